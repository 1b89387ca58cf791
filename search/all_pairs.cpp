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
Prepared prepare(const CellStore& in, int32_t n, std::vector<int32_t>& d)
{
    d.assign(static_cast<size_t>(n) * n, 0);
    std::vector<CellCode> codes(static_cast<size_t>(n));
    Prepared kind = Prepared::Fast;
    for (int32_t i = 0; i < n; ++i) {
        in.readColumn(i + 1, 1, n, codes.data());
        const bool plain = in.columnIsPlain(i + 1, 1, n);
        int32_t* col = &d[static_cast<size_t>(i) * n];
        for (int32_t j = 0; j < n; ++j) {
            const CellCode c = codes[static_cast<size_t>(j)];
            int32_t v;
            if (i == j)
                v = 0;
            else if (c == CellStore::kEmpty)
                v = kNoPath;
            else if (plain || c > 0)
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

CellCode codeOfResult(int64_t v)
{
    return v > 99999 ? CellStore::kTilde : CellStore::codeOfInt(static_cast<int32_t>(v));
}

template <typename Value>
void writeResults(Table& out, int32_t n, const std::vector<Value>& d)
{
    CellStore& cells = out.cells();
    std::vector<CellCode> codes(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const Value* col = &d[static_cast<size_t>(i) * n];
        bool negative = false;
        for (int32_t j = 0; j < n; ++j) {
            negative |= col[j] < 0;
            codes[static_cast<size_t>(j)] = col[j] < 0 ? CellStore::kEmpty : codeOfResult(col[j]);
        }
        cells.writeColumn(i + 1, 1, n, codes.data());
        if (negative)
            for (int32_t j = 0; j < n; ++j)
                if (col[j] < 0) cells.setText(i + 1, j + 1, FormatInt(static_cast<int32_t>(col[j])));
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

void runAllPairs(MatrixTables& t, std::string_view countText)
{
    const int32_t n = ParseInt(countText);
    if (n <= 0) return;
    if (n > MaxVertices) throw std::length_error("more vertices than the tables can hold");

    std::vector<int32_t> d;
    switch (prepare(t.StringGrid1.cells(), n, d)) {
    case Prepared::Failing:
        failLikeCellByCell(t, n);
    case Prepared::Negative: {
        std::vector<int64_t> wide(d.begin(), d.end());
        d = {};
        floydWarshallPlain(wide.data(), n);
        writeResults(t.StringGrid2, n, wide);
        break;
    }
    case Prepared::Fast:
        for (int32_t& v : d) v = std::min(v, kNoPath);
        floydWarshall(d.data(), n);
        writeResults(t.StringGrid2, n, d);
        break;
    }
    t.StringGrid2.cellsChanged();
}

}  // namespace velorn
