// Weight entry under random event sequences: raw writes of any text, cell
// selections, checks, count changes, random fills and clears. Each check
// must leave exactly the outcome its rule gives, touch no other cell, and
// every pair that passed a check must keep the weight-matrix invariant
// (equal mirror cells, empty diagonal, values 1 .. 9999) until a raw write
// lands on it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/matrix_tables.h"
#include "document/random_fill.h"
#include "document/weight_rule.h"
#include "fuzz_support.h"
#include "text/int_text.h"

namespace {

using velorn::MatrixTables;
using velorn::Table;
using velorn::DocumentChange;
using velorn::Rank;
using velorn::Subscription;
using velorn::fuzz::quoted;

using Pair = std::pair<int32_t, int32_t>;  // (min, max) of the two coordinates

Pair pairOf(int32_t col, int32_t row) { return {std::min(col, row), std::max(col, row)}; }

std::string at(int32_t col, int32_t row) { return "(" + std::to_string(col) + ", " + std::to_string(row) + ")"; }

// A weight, read by the rules for integer texts: canonical or not, 1 .. 9999.
bool isWeight(const std::string& s)
{
    const std::optional<int32_t> v = velorn::tryParseInt(s);
    return v && *v >= 1 && *v <= 9999;
}

// Fills and clears are skipped above this size: they would cost the run
// seconds per input without reaching any new rule.
constexpr int kMaxFilled = 70;

struct Harness {
    FuzzedDataProvider& in;
    MatrixTables t;
    std::set<Pair> checked;              // passed a check, not raw-written since
    std::vector<std::pair<int, int>> touched;  // cells the input table reported
    Subscription subscription;

    Harness(FuzzedDataProvider& input) : in(input)
    {
        velorn::startUp(t);
        subscription = t.subscribe(Rank::Cells, [this](const DocumentChange& c) {
            for (int k = 0; k < c.input.listed; ++k) touched.push_back(c.input.cells[k]);
            if (c.input.manyCells) touched.emplace_back(-1, -1);
        });
    }

    int32_t drawCoordinate()
    {
        const int size = t.StringGrid1.colCount();
        switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0: return in.ConsumeIntegralInRange<int32_t>(0, 10300);
        case 1: return in.ConsumeIntegralInRange<int32_t>(std::max(0, size - 3), size + 3);
        default: return in.ConsumeIntegralInRange<int32_t>(0, std::min(size + 1, 12));
        }
    }

    void checkPair(int32_t col, int32_t row, const char* after)
    {
        const std::string a = t.StringGrid1.text(col, row);
        const std::string b = t.StringGrid1.text(row, col);
        const std::string where = std::string(" after ") + after + " at " + at(col, row);
        FUZZ_CHECK(a == b, "mirror differs: " + quoted(a) + " / " + quoted(b) + where);
        FUZZ_CHECK(col != row || a.empty(), "diagonal holds " + quoted(a) + where);
        FUZZ_CHECK(a.empty() || isWeight(a), "not a weight: " + quoted(a) + where);
    }

    void checkAllPairs(const char* after)
    {
        for (const auto& [c, r] : checked) checkPair(c, r, after);
    }

    void rawWrite()
    {
        const int32_t col = drawCoordinate(), row = drawCoordinate();
        const std::string text = velorn::fuzz::drawText(in);
        t.StringGrid1.setText(col, row, text);
        checked.erase(pairOf(col, row));
        FUZZ_CHECK(t.StringGrid1.text(col, row) == text, "setText did not store " + quoted(text));
    }

    void select()
    {
        // Either table: the handler does not look at which one.
        const int32_t col = in.ConsumeIntegralInRange<int32_t>(1, 12);
        const int32_t row = in.ConsumeIntegralInRange<int32_t>(1, 12);
        velorn::selectCell(t, col, row);
        FUZZ_CHECK(t.SelectedCol == col && t.SelectedRow == row, "selectCell did not remember " + at(col, row));
    }

    void check()
    {
        int32_t col = t.SelectedCol, row = t.SelectedRow;
        if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
            col = drawCoordinate();
            row = drawCoordinate();
        }
        const std::string before = t.StringGrid1.text(col, row);
        const std::string kept = isWeight(before) ? before : std::string();
        const std::string mirrorBefore = t.StringGrid1.text(row, col);
        touched.clear();
        velorn::checkWeight(t.StringGrid1, col, row);
        const std::string want = col == row ? std::string() : kept;
        FUZZ_CHECK(t.StringGrid1.text(col, row) == want,
                   "check of " + at(col, row) + " on " + quoted(before) + " left " +
                       quoted(t.StringGrid1.text(col, row)) + ", expected " + quoted(want));
        FUZZ_CHECK(t.StringGrid1.text(row, col) == want, "mirror of " + at(col, row) + " holds " +
                                                              quoted(t.StringGrid1.text(row, col)) + ", expected " +
                                                              quoted(want) + " (was " + quoted(mirrorBefore) + ")");
        for (const auto& [c, r] : touched)
            FUZZ_CHECK((c == col && r == row) || (c == row && r == col),
                       "check of " + at(col, row) + " wrote cell " + at(c, r));
        checked.insert(pairOf(col, row));
        checkPair(col, row, "checkWeight");
    }

    void count()
    {
        const size_t len = in.ConsumeIntegralInRange<size_t>(0, 4);
        std::string text;
        for (size_t k = 0; k < len; ++k)
            text += in.ConsumeBool() ? static_cast<char>('0' + in.ConsumeIntegralInRange<int>(0, 9))
                                     : in.ConsumeIntegral<char>();
        // A count of thousands makes every later step clear and check
        // tables of millions of cells: one count in sixteen may be large.
        if (const std::optional<int32_t> large = velorn::tryParseInt(text);
            large && *large > 300 && in.ConsumeIntegralInRange<int>(0, 15) != 0)
            text = std::to_string(*large % 300);
        const std::optional<int32_t> n = velorn::tryParseInt(text);
        const bool applies = n && *n >= 2 && *n <= velorn::MaxVertices;
        const int oldCount = t.StringGrid1.colCount();
        const int32_t numbered = t.NumberedUpTo;
        const Table* tables[] = {&t.StringGrid1, &t.StringGrid2};
        velorn::applyVertexCount(t, text);
        const int want = applies ? *n + 1 : oldCount;
        for (const Table* table : tables)
            FUZZ_CHECK(table->colCount() == want && table->rowCount() == want,
                       "count " + quoted(text) + " gave " + std::to_string(table->colCount()) + " x " +
                           std::to_string(table->rowCount()) + ", expected " + std::to_string(want));
        FUZZ_CHECK(t.NumberedUpTo == want, "NumberedUpTo " + std::to_string(t.NumberedUpTo) + " after count " +
                                               quoted(text));
        // Headers written now: from the old NumberedUpTo on (raw writes may
        // have put anything into the others). Only the first few and the
        // last few: big tables are big.
        for (int k = applies ? numbered : want; k < want;
             k = k < numbered + 20 && k + 1 < want ? k + 1 : std::max(k + 1, want - 3))
            for (const Table* table : tables)
                FUZZ_CHECK(table->text(k, 0) == std::to_string(k) && table->text(0, k) == std::to_string(k),
                           "header " + std::to_string(k) + " after count " + quoted(text));
        // A checked pair on a header line may now hold a header number in
        // both cells, which keeps it valid.
    }

    void fill()
    {
        const int m = t.StringGrid1.colCount() - 1;
        if (m > kMaxFilled) return;
        std::vector<std::string> diagonal;
        for (int k = 0; k <= m + 1; ++k) diagonal.push_back(t.StringGrid1.text(k, k));
        // Pairs that passed a check stay valid through it: it writes only
        // weights or nothing, both mirror cells alike.
        velorn::fillRandom(t.StringGrid1, in.ConsumeIntegral<uint64_t>());
        for (int c = 1; c <= m; ++c)
            for (int r = 1; r < c; ++r) {
                const std::string w = t.StringGrid1.text(c, r);
                FUZZ_CHECK(w == t.StringGrid1.text(r, c), "random fill not symmetric at " + at(c, r));
                const std::optional<int32_t> v = velorn::tryParseInt(w);
                FUZZ_CHECK(w.empty() || (v && *v >= 1 && *v <= 10 && velorn::FormatInt(*v) == w),
                           "random fill wrote " + quoted(w) + " at " + at(c, r));
            }
        for (int k = 0; k <= m + 1; ++k)
            FUZZ_CHECK(t.StringGrid1.text(k, k) == diagonal[static_cast<size_t>(k)],
                       "random fill wrote the diagonal at " + std::to_string(k));
    }

    void clear()
    {
        const int m = t.StringGrid1.colCount() - 1;
        const velorn::TableKind kind = in.PickValueInArray(
            {velorn::InputTable, velorn::ResultTable, static_cast<velorn::TableKind>(in.ConsumeIntegral<uint8_t>())});
        const int edge = std::min(m + 2, kMaxFilled);
        std::vector<std::string> before1, before2;
        for (int c = 0; c <= edge; ++c)
            for (int r = 0; r <= edge; ++r) {
                before1.push_back(t.StringGrid1.text(c, r));
                before2.push_back(t.StringGrid2.text(c, r));
            }
        velorn::ClearTable(t, kind);
        size_t k = 0;
        for (int c = 0; c <= edge; ++c)
            for (int r = 0; r <= edge; ++r, ++k) {
                const bool inside = c >= 1 && r >= 1 && c <= m && r <= m;
                const std::string want1 = inside && kind == velorn::InputTable ? std::string() : before1[k];
                const std::string want2 = inside && kind == velorn::ResultTable ? std::string() : before2[k];
                FUZZ_CHECK(t.StringGrid1.text(c, r) == want1, "ClearTable(" + std::to_string(kind) +
                                                                  ") left input " + at(c, r) + " " +
                                                                  quoted(t.StringGrid1.text(c, r)));
                FUZZ_CHECK(t.StringGrid2.text(c, r) == want2, "ClearTable(" + std::to_string(kind) +
                                                                  ") left result " + at(c, r) + " " +
                                                                  quoted(t.StringGrid2.text(c, r)));
            }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Harness h(in);
    for (int step = 0; step < 300 && in.remaining_bytes() > 0; ++step) {
        const char* what = "";
        switch (in.ConsumeIntegralInRange<int>(0, 15)) {
        case 0:
        case 1:
        case 2:
        case 3: h.rawWrite(); what = "a raw write"; break;
        case 4:
        case 5: h.select(); what = "selectCell"; break;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10: h.check(); what = "checkWeight"; break;
        case 11:
        case 12: h.count(); what = "applyVertexCount"; break;
        case 13: h.fill(); what = "fillRandom"; break;
        default: h.clear(); what = "ClearTable"; break;
        }
        h.checkAllPairs(what);
    }
    return 0;
}
