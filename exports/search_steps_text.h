// The steps of both searches as people read them: the trace as CSV for
// spreadsheets and scripts, and a printable HTML page with one table per
// step and its caption (step_captions.h). Values are shown as the result table
// shows them (decimals up to 99999, "~" beyond and for unreached
// vertices), so the last step reads exactly like the result table; the
// CSV keeps the numbers the search holds (100000 for no path).
#pragma once

#include <cstdint>
#include <string>

#include "exports/step_captions.h"
#include "graph/vertex_names.h"
#include "search/all_pairs_steps.h"
#include "search/single_source_steps.h"
#include "search/textbook_dijkstra.h"
#include "text/text_sink.h"

namespace velorn {

// A distance as the result table shows it.
std::string shownDistance(int64_t distance);

// "pivot,row,column,before,after", then one line per value that went down,
// in the order the search lowers them (pivot, then row, then column; the
// row is the first vertex of the pair the search keeps, the column the
// second). Streams: any size, O(n^2) memory. Throws what a weight read
// throws, and Cancelled.
void writeAllPairsStepsCsv(const WeightView& weights, TextSink& out, SearchControl* control = nullptr);
void writeAllPairsStepsCsv(const AllPairsSteps& steps, TextSink& out);

// "pass,scanned,vertex,before,after", then one line per improvement in the
// order the scan makes them, `before` empty while the vertex was
// unreached; a scan that improves nothing gives "pass,scanned,,,".
void writeSingleSourceStepsCsv(const WeightView& weights, int32_t start, TextSink& out,
                               SearchControl* control = nullptr);
void writeSingleSourceStepsCsv(const SingleSourceSteps& steps, TextSink& out);

// "step,settled,distance,vertex,before,after": per step, one line per
// label lowered while relaxing the settled vertex's edges, in increasing
// vertex order, `before` empty where the vertex was unreached; a settled
// vertex that lowers none gives "step,settled,distance,,,". The vertices
// never reached are never settled.
void writeTextbookStepsCsv(const WeightView& weights, int32_t start, TextSink& out, SearchControl* control = nullptr);
void writeTextbookStepsCsv(const TextbookSteps& steps, TextSink& out);

// A self-contained page: a heading, a legend of the colours, the rule and
// its pseudocode, then per step its caption and a table with the changed
// cells marked ("before → after"); "—" where a vertex has no predecessor.
// No scripts, no links.
void writeAllPairsStepsHtml(const AllPairsSteps& steps, const VertexNames& names, TextSink& out,
                            SearchControl* control = nullptr);
void writeSingleSourceStepsHtml(const SingleSourceSteps& steps, const VertexNames& names, TextSink& out,
                                SearchControl* control = nullptr);
void writeTextbookStepsHtml(const TextbookSteps& steps, const VertexNames& names, TextSink& out,
                            SearchControl* control = nullptr);

}  // namespace velorn
