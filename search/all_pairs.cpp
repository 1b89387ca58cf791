#include "search/all_pairs.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>

#include "search/floyd_warshall.h"
#include "tables/int_text.h"

namespace velorn {

namespace {

int64_t saturate32(int64_t v)
{
    return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

enum class Prepared { Fast, Negative, Failing };

// Working values of the block as the copy and prepare steps leave them.
// Fast: every weight >= 0 (clamped to kNoPath, which changes no text:
// a path over such an edge shows "~" either way).
Prepared prepare(const CellStore& in, int32_t n, BigArray<int32_t>& d)
{
    d = BigArray<int32_t>(static_cast<size_t>(n) * n);
    std::vector<CellCode> codes(static_cast<size_t>(n));
    Prepared kind = Prepared::Fast;
    for (int32_t i = 0; i < n; ++i) {
        in.readColumn(i + 1, 1, n, codes.data());
        int32_t* col = &d[static_cast<size_t>(i) * n];
        if (in.columnIsPlain(i + 1, 1, n)) {
            // Empty or canonical integers only: one branch-free pass.
            for (int32_t j = 0; j < n; ++j) {
                const CellCode c = codes[static_cast<size_t>(j)];
                col[j] = c == CellStore::kEmpty ? kNoPath : CellStore::intOfCode(c);
            }
            col[i] = 0;
            continue;
        }
        for (int32_t j = 0; j < n; ++j) {
            const CellCode c = codes[static_cast<size_t>(j)];
            int32_t v;
            if (i == j)
                v = 0;
            else if (c == CellStore::kEmpty)
                v = kNoPath;
            else if (c > 0)
                v = CellStore::intOfCode(c);
            else {
                const std::optional<int32_t> parsed = tryParseInt(in.textOfCode(c));
                if (!parsed) return Prepared::Failing;
                v = *parsed;
            }
            if (v < 0) kind = Prepared::Negative;
            col[j] = v;
        }
    }
    return kind;
}

CellCode codeOfResult(int32_t v)
{
    return v > 99999 ? CellStore::kTilde : CellStore::codeOfInt(v);
}

// A tile's width of columns at a time, aligned to the tiles, so that the
// store gets whole tiles to write.
constexpr int32_t kStrip = CellStore::kTileSide;

template <typename RowSource>
void writeResults(Table& out, int32_t n, const RowSource& rowOf)
{
    CellStore& cells = out.cells();
    std::vector<int32_t> values(static_cast<size_t>(n));
    std::vector<CellCode> strip(static_cast<size_t>(kStrip) * n);
    std::vector<std::pair<int32_t, int32_t>> negatives;
    for (int32_t i0 = 0; i0 < n;) {
        const int32_t cols = std::min(kStrip - (i0 + 1) % kStrip, n - i0);
        for (int32_t c = 0; c < cols; ++c) {
            CellCode* codes = &strip[static_cast<size_t>(c) * n];
            rowOf(i0 + c, codes);  // values first, turned into codes in place
            for (int32_t j = 0; j < n; ++j) {
                const int32_t v = codes[j];
                if (v < 0) negatives.emplace_back(i0 + c, j);
                codes[j] = v < 0 ? CellStore::kEmpty : codeOfResult(v);
            }
        }
        cells.writeBlock(i0 + 1, 1, cols, n, strip.data(), static_cast<size_t>(n));
        for (const auto& [i, j] : negatives) {
            rowOf(i, values.data());
            cells.setText(i + 1, j + 1, FormatInt(values[static_cast<size_t>(j)]));
        }
        negatives.clear();
        i0 += cols;
    }
}

// A text in the block does not convert: replay the cell-by-cell algorithm
// on the texts until it meets it, so the result table holds exactly what
// that algorithm leaves (copied texts, prepared ones, the first column
// pass partly relaxed), then throw.
[[noreturn]] void failLikeCellByCell(MatrixTables& t, int32_t n)
{
    Table& out = t.StringGrid2;
    const Table& in = t.StringGrid1;
    CellStore& cells = out.cells();
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) cells.setText(i, j, in.cells().text(i, j));
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) {
            if (i == j)
                cells.setText(i, i, "0");
            else if (cells.isEmpty(i, j))
                cells.setText(i, j, "100000");
        }
    try {
        const int32_t k = 1;
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t j = 1; j <= n; ++j) {
                const int64_t a = ParseInt(cells.text(i, k));
                const int64_t b = ParseInt(cells.text(k, j));
                const int64_t c = ParseInt(cells.text(i, j));
                cells.setText(i, j, FormatInt(static_cast<int32_t>(saturate32(std::min(c, a + b)))));
            }
    } catch (...) {
        out.cellsChanged();
        throw;
    }
    assert(false && "a failing text must stop the first pass");
    throw ConversionError("");
}

}  // namespace

void floydWarshallPlain(int64_t* d, int32_t n)
{
    const size_t sn = static_cast<size_t>(n);
    for (size_t k = 0; k < sn; ++k)
        for (size_t i = 0; i < sn; ++i)
            for (size_t j = 0; j < sn; ++j)
                d[i * sn + j] = saturate32(std::min(d[i * sn + j], d[i * sn + k] + d[k * sn + j]));
}

AllPairsOutcome computeAllPairs(const MatrixTables& t, std::string_view countText, SearchControl* control)
{
    AllPairsOutcome outcome;
    const int32_t n = ParseInt(countText);
    if (n <= 0) return outcome;
    if (n > MaxVertices) throw std::length_error("more vertices than the tables can hold");
    outcome.n = n;

    BigArray<int32_t> d;
    switch (prepare(t.StringGrid1.cells(), n, d)) {
    case Prepared::Failing:
        outcome.kind = AllPairsOutcome::Failing;
        break;
    case Prepared::Negative:
        outcome.kind = AllPairsOutcome::Plain;
        outcome.wide.assign(d.data(), d.data() + d.size());
        d.reset();
        floydWarshallPlain(outcome.wide.data(), n);
        break;
    case Prepared::Fast:
        outcome.kind = AllPairsOutcome::Closed;
        outcome.closed = closeDistances(std::move(d), n, control);
        break;
    }
    return outcome;
}

void commitAllPairs(MatrixTables& t, AllPairsOutcome&& outcome)
{
    const int32_t n = outcome.n;
    switch (outcome.kind) {
    case AllPairsOutcome::Nothing: return;
    case AllPairsOutcome::Failing: failLikeCellByCell(t, n);
    case AllPairsOutcome::Plain:
        writeResults(t.StringGrid2, n, [&](int32_t i, int32_t* out) {
            const int64_t* row = &outcome.wide[static_cast<size_t>(i) * n];
            for (int32_t j = 0; j < n; ++j) out[j] = static_cast<int32_t>(row[j]);
        });
        break;
    case AllPairsOutcome::Closed:
        writeResults(t.StringGrid2, n, [&](int32_t i, int32_t* out) { outcome.closed.row(i, out); });
        break;
    }
    t.StringGrid2.cellsChanged();
}

void runAllPairs(MatrixTables& t, std::string_view countText)
{
    commitAllPairs(t, computeAllPairs(t, countText));
}

}  // namespace velorn
