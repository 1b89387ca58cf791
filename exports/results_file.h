// The results as a file that other programs read: a header row, then one
// row per vertex whose first field names it (its name where the graph has
// names, else its number).
//
// After "Floid": "vertex,1,2,...,n", then the N x N distances, row r
// holding the distances from r. After "Deikstra": "vertex,distance,from",
// then one row per vertex, `from` empty for the start and for the
// vertices that cannot be reached.
//
// Two types. "as shown": the texts of the result table, "~" included.
// "numbers" (the default): every distance as its exact number, those the
// table shows as "~" worked out from the weights, and an empty field where
// there is no path, so that every column but the vertices reads as
// numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/search_control.h"
#include "derived/table_paths.h"
#include "document/cell_strip.h"
#include "search/exact_paths.h"
#include "graph/vertex_names.h"
#include "text/text_sink.h"

namespace velorn {

class ExactRoutes;

enum class ResultsType { Numbers, AsShown };

// What a results file is made from.
struct ResultSource {
    const Table& input;
    const Table& result;
    ResultOrigin origin;       // the search that wrote `result`
    const VertexNames& names;
    // Exact distances from the weights the result was computed from; null
    // when the weights changed after the search, so that "~" can no
    // longer be told apart.
    ExactRoutes* exact = nullptr;

    // Vertices the file has rows for: the search's count, or fewer when
    // the tables have shrunk since.
    int32_t vertexCount() const;
};

// The result cannot be written: no search result, or (numbers) a "~"
// whose weights are gone. The message says what to do.
class ResultsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a save without a result says.
extern const char kNoResultsMessage[];

// Throws ResultsError before writing anything when there is no result;
// Cancelled; the ConversionError of an unreadable weight.
void writeResults(const ResultSource& source, ResultsType type, TextSink& out, SearchControl* control = nullptr);

// Throws ResultsError when an all-pairs result holds "~" and its weights
// are gone, so its exact numbers cannot be worked out.
void checkExactResults(const ResultSource& source);

// The exact distances behind the "~" of an all-pairs result, a strip of
// rows at a time: prepare() for the strip's rows r0 + 1 .. r0 + h, then
// tree(i) for its row i (0-based) is null when the row's "~" are all cut
// off (no path), else the tree whose distances they are.
class FarDistances {
public:
    FarDistances(const ResultSource& source, SearchControl* control);
    ~FarDistances();
    void prepare(const Strip& strip, int32_t r0, int32_t h);
    const ShortestTree* tree(int32_t i) const { return trees_[static_cast<size_t>(i)].get(); }

private:
    const ResultSource& s_;
    SearchControl* control_;
    std::vector<int32_t> parts_;  // found at the first "~"
    std::shared_ptr<const EdgeLists> lists_;
    std::vector<std::shared_ptr<const ShortestTree>> trees_;
};

}  // namespace velorn
