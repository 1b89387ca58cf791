/*
 * Saves a search result as CSV, with "~" either kept as shown or replaced by its exact distance.
 * Cells are read as codes: an integer code is written at once, a "~" in numbers mode is looked up
 * in an exact tree, and other texts come from the cell pool. All-pairs results pass through in
 * strips of rows, and FarDistances gets the trees for a strip before its rows are written; a
 * single-source result needs two columns and at most one tree. Both writers test for gone weights
 * before they put the header, so that error leaves the sink untouched.
 */
#include "exports/results_file.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "derived/exact_routes.h"
#include "document/cell_strip.h"
#include "text/buffered_text.h"
#include "text/int_text.h"

namespace velorn {

int32_t ResultSource::vertexCount() const
{
    // Row 0 and column 0 hold no vertex, hence the two - 1. With origin.n = 5 and a table of 6
    // columns and 5 rows this gives min(5, 5, 4) = 4; an empty table would give -1, which the max
    // turns into 0.
    return std::max(0, std::min({origin.n, result.colCount() - 1, result.rowCount() - 1}));
}

const char kNoResultsMessage[] = "There are no results to save: run \"Deikstra\" or \"Floid\" first.";

namespace {
const char kWeightsGone[] =
    "The weights changed after these results, so the distances shown as \"~\" cannot be worked out any more. "
    "Run the search again, or save the results as shown.";

// The value of a result cell that is no plain code: a text the searches
// left (a negative sum from unchecked weights), as a number where it is one.
void putPoolText(Buffered& b, std::string_view text, ResultsType type)
{
    if (type == ResultsType::Numbers)
        if (const std::optional<int32_t> v = tryParseInt(text)) {
            b.putInt(*v);
            return;
        }
    b.putCsv(text);
}

bool holdsTilde(const CellStore& cells, int32_t col, int32_t n, std::vector<CellCode>& codes)
{
    if (cells.columnIsPlain(col, 1, n)) return false;
    codes.resize(static_cast<size_t>(n));
    cells.readColumn(col, 1, n, codes.data());
    return std::find(codes.begin(), codes.end(), CellStore::kTilde) != codes.end();
}

}  // namespace

void checkExactResults(const ResultSource& s)
{
    // With the weights at hand a "~" can be worked out later, so the table is not scanned. Without
    // them a single "~" is enough to throw, even one that means no path, since the two kinds
    // cannot be told apart.
    if (s.exact) return;
    const int32_t n = s.vertexCount();
    std::vector<CellCode> codes;
    for (int32_t c = 1; c <= n; ++c)
        if (holdsTilde(s.result.cells(), c, n, codes)) throw ResultsError(kWeightsGone);
}

// Keeps a reference to the source, which has to outlive this object. There is one tree slot per
// strip row, so prepare() takes at most kTileSide rows.
FarDistances::FarDistances(const ResultSource& s, SearchControl* control)
    : s_(s), control_(control), trees_(CellStore::kTileSide)
{
}

FarDistances::~FarDistances() = default;

void FarDistances::prepare(const Strip& strip, int32_t r0, int32_t h)
{
    const int32_t n = s_.vertexCount();
    // A row's "~" cells in its own part are far, not cut off: their
    // numbers come from a tree of the row's vertex.
    std::vector<int32_t> needed;  // rows of the strip, 0-based
    // Drops the last strip's trees; a row that needs none would otherwise return the tree of
    // another vertex.
    std::fill(trees_.begin(), trees_.end(), nullptr);
    for (int32_t i = 0; i < h; ++i) {
        const int32_t r = r0 + i + 1;
        for (int32_t c = 0; c < n; ++c) {
            if (strip.at(c, i) != CellStore::kTilde) continue;
            // The parts and edge lists are asked for at the first "~" and kept for later strips,
            // so a result without "~" never pays for them.
            if (parts_.empty()) {
                if (!s_.exact) throw ResultsError(kWeightsGone);
                parts_ = s_.exact->parts(n, control_);
                lists_ = s_.exact->edgeLists(n, control_);
            }
            // Equal parts mean that a path exists. If row vertex 3 and column vertex 7 share a
            // part, their "~" is a far distance and row 3 needs a tree; one such cell settles it,
            // as the tree covers the whole row.
            if (parts_[static_cast<size_t>(c) + 1] == parts_[static_cast<size_t>(r)]) {
                needed.push_back(i);
                break;
            }
        }
    }
    // With edge lists only the far vertices are worked out, from the row's
    // shown distances; else from a tree of the row's vertex.
    for (int32_t i : needed) {
        checkCancel(control_);
        const int32_t r = r0 + i + 1;
        auto t = std::make_shared<ShortestTree>();
        // Column c of the strip is vertex c + 1. The shown numbers go in as known, the rest stay
        // kNoDistance for completeDistances to work out. Only source and distance are set here, so
        // this tree answers for distances and not for routes.
        if (lists_) {
            t->source = r;
            t->distance.assign(static_cast<size_t>(n) + 1, kNoDistance);
            for (int32_t c = 0; c < n; ++c)
                if (CellStore::isIntCode(strip.at(c, i))) t->distance[static_cast<size_t>(c) + 1] = CellStore::intOfCode(strip.at(c, i));
            completeDistances(*lists_, t->distance);
            trees_[static_cast<size_t>(i)] = std::move(t);
        } else {
            trees_[static_cast<size_t>(i)] = s_.exact->tree(n, r, control_);
        }
    }
}

namespace {

void writeAllPairsResults(const ResultSource& s, ResultsType type, TextSink& out, SearchControl* control)
{
    const int32_t n = s.vertexCount();
    const CellStore& cells = s.result.cells();
    const bool exact = type == ResultsType::Numbers;
    if (exact) checkExactResults(s);
    Buffered b(out);
    b.put("vertex");
    for (int32_t c = 1; c <= n; ++c) {
        b.put(',');
        b.putCsv(s.names.label(c));
    }
    b.put('\n');
    if (control) control->total = n;
    FarDistances far(s, control);
    Strip strip(cells, 1, n);
    for (int32_t r0 = 0; r0 < n; r0 += CellStore::kTileSide) {
        checkCancel(control);
        const int32_t h = std::min<int32_t>(CellStore::kTileSide, n - r0);
        strip.load(1 + r0, h);
        if (exact) far.prepare(strip, r0, h);
        for (int32_t i = 0; i < h; ++i) {
            const int32_t r = r0 + i + 1;
            const ShortestTree* tree = exact ? far.tree(i) : nullptr;
            b.putCsv(s.names.label(r));
            for (int32_t c = 0; c < n; ++c) {
                b.put(',');
                const CellCode code = strip.at(c, i);
                if (CellStore::isIntCode(code)) {
                    b.putInt(CellStore::intOfCode(code));
                } else if (code == CellStore::kTilde) {
                    // Without a tree, or where it does not reach the vertex, nothing is put after
                    // the comma: the empty field means no path.
                    if (!exact) b.put('~');
                    else if (tree && tree->reaches(c + 1)) b.putInt64(tree->distance[static_cast<size_t>(c) + 1]);
                } else if (code != CellStore::kEmpty) {
                    putPoolText(b, cells.poolText(code), type);
                }
            }
            b.put('\n');
            b.mayFlush();
            if (control) control->done = r;
        }
    }
    b.flush();
}

void writeSingleSourceResults(const ResultSource& s, ResultsType type, TextSink& out, SearchControl* control)
{
    const int32_t n = s.vertexCount();
    const CellStore& cells = s.result.cells();
    std::vector<CellCode> distance(static_cast<size_t>(n)), from(static_cast<size_t>(n));
    if (n > 0) {
        cells.readColumn(1, 1, n, distance.data());
        cells.readColumn(2, 1, n, from.data());
    }
    auto fromOf = [&](int32_t k) {
        const CellCode c = from[static_cast<size_t>(k)];
        return CellStore::isIntCode(c) ? CellStore::intOfCode(c) : 0;
    };
    // A "~" with a predecessor is far, not cut off: its number comes from
    // the exact tree of the start.
    std::shared_ptr<const ShortestTree> tree;
    // The distances here are all from one start, so the first far cell is enough to fetch the tree
    // and end the loop.
    if (type == ResultsType::Numbers)
        for (int32_t k = 0; k < n; ++k)
            if (distance[static_cast<size_t>(k)] == CellStore::kTilde && fromOf(k) != 0) {
                if (!s.exact) throw ResultsError(kWeightsGone);
                // The tables may have shrunk below the start; then no tree is asked for and the
                // far fields stay empty.
                if (s.origin.start >= 1 && s.origin.start <= n) tree = s.exact->tree(n, s.origin.start, control);
                break;
            }
    Buffered b(out);
    b.put("vertex,distance,from\n");
    for (int32_t k = 0; k < n; ++k) {
        const int32_t v = k + 1;
        b.putCsv(s.names.label(v));
        b.put(',');
        const CellCode d = distance[static_cast<size_t>(k)];
        if (CellStore::isIntCode(d)) {
            b.putInt(CellStore::intOfCode(d));
        } else if (d == CellStore::kTilde) {
            if (type == ResultsType::AsShown) b.put('~');
            else if (tree && tree->reaches(v)) b.putInt64(tree->distance[static_cast<size_t>(v)]);
        } else if (d != CellStore::kEmpty) {
            putPoolText(b, cells.poolText(d), type);
        }
        b.put(',');
        const int32_t f = fromOf(k);
        if (f >= 1) b.putCsv(s.names.label(f));
        b.put('\n');
        b.mayFlush();
        if ((v & 1023) == 0) checkCancel(control);
    }
    b.flush();
}

}  // namespace

void writeResults(const ResultSource& source, ResultsType type, TextSink& out, SearchControl* control)
{
    switch (source.origin.kind) {
    case ResultOrigin::AllPairs: writeAllPairsResults(source, type, out, control); return;
    case ResultOrigin::SingleSource: writeSingleSourceResults(source, type, out, control); return;
    case ResultOrigin::None: break;
    }
    throw ResultsError(kNoResultsMessage);
}

}  // namespace velorn
