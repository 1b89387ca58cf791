// The steps of both searches as people read them: the caption of each
// step, the trace as CSV for spreadsheets and scripts, and a printable
// HTML page with one table per step. Values are shown as the result table
// shows them (decimals up to 99999, "~" beyond and for unreached
// vertices), so the last step reads exactly like the result table; the
// CSV keeps the numbers the search holds (100000 for no path).
#pragma once

#include <cstdint>
#include <string>

#include "graph/vertex_names.h"
#include "search/all_pairs_steps.h"
#include "search/single_source_steps.h"
#include "text/text_sink.h"

namespace velorn {

// A distance as the result table shows it.
std::string shownDistance(int64_t distance);

// "Start: the weights, 0 on the diagonal, ~ for no edge" for step 0;
// "Pivot 3 of 12: 8 distances improved through vertex 3" after.
std::string pivotCaption(const AllPairsSteps& steps, int32_t k, const VertexNames& names);
// "Start: vertex 1 at distance 0, every other vertex unreached" for step 0;
// "Pass 1, scanning vertex 5: 2 improved" after; "Pass 4 finds no pending
// vertex: the search ends" for the last pass.
std::string scanCaption(const SingleSourceSteps& steps, int32_t s, const VertexNames& names);
// "unreached", "pending" or "scanned".
const char* stateName(uint8_t state);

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

// A self-contained page: a heading, then per step its caption and a table
// with the changed cells marked ("before → after"). No scripts, no links.
void writeAllPairsStepsHtml(const AllPairsSteps& steps, const VertexNames& names, TextSink& out,
                            SearchControl* control = nullptr);
void writeSingleSourceStepsHtml(const SingleSourceSteps& steps, const VertexNames& names, TextSink& out,
                                SearchControl* control = nullptr);

}  // namespace velorn
