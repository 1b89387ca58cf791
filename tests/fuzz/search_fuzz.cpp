// Both searches on small tables holding any texts, against the cell-by-cell
// versions in literal_searches.h: the same failure message (or none) and
// the same texts in both tables afterwards, also after a failure.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "derived/search_commands.h"
#include "document/matrix_tables.h"
#include "fuzz_support.h"
#include "fuzz_tables.h"
#include "literal_searches.h"
#include "search/single_source.h"
#include "text/int_text.h"

namespace {

using velorn::MatrixTables;
using velorn::fuzz::quoted;

// Columns and rows compared: past the largest block (10) and table (13).
constexpr int kSpan = 16;

std::string drawWeightText(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
    case 1:
    case 2: return {};
    case 3:
    case 4:
    case 5: return std::to_string(in.ConsumeIntegralInRange<int>(1, 15));
    case 6: return std::to_string(in.ConsumeIntegralInRange<int>(1, 9999));
    case 7: return std::to_string(in.ConsumeIntegral<int32_t>());
    default: return velorn::fuzz::drawText(in, 8);
    }
}

// Count texts whose value stays within a small block, in any spelling.
std::string drawCountText(FuzzedDataProvider& in)
{
    std::string text;
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
    case 1: text = std::to_string(in.ConsumeIntegralInRange<int>(-1, 10)); break;
    case 2: {
        static const char* const spellings[] = {" 5", "+5", "05", "$A", "x3", "0X4", "-$2", "$FFFFFFFF", "8 ",
                                                "",   "-",  "a",  "2.5", " ", "-0",  "+0",  "00010"};
        text = in.PickValueInArray(spellings);
        break;
    }
    default: text = velorn::fuzz::drawText(in, 6);
    }
    const std::optional<int32_t> n = velorn::tryParseInt(text);
    if (n && *n > 10) text = std::to_string(*n % 11);
    return text;
}

struct Outcome {
    bool threw = false;
    std::string message;
};

template <typename Run>
Outcome capture(Run&& run)
{
    try {
        run();
        return {};
    } catch (const velorn::ConversionError& e) {
        return {true, std::string("ConversionError: ") + e.what()};
    } catch (const std::exception& e) {
        return {true, std::string("other exception: ") + e.what()};
    }
}

// Codes of empty cells, "~" and integers mean the same in any two stores;
// only pooled texts need their text compared.
bool sameCell(const velorn::Table& a, const velorn::Table& b, int c, int r)
{
    const velorn::CellCode x = a.cells().code(c, r), y = b.cells().code(c, r);
    if (x >= velorn::CellStore::kTilde && y >= velorn::CellStore::kTilde) return x == y;
    return a.text(c, r) == b.text(c, r);
}

void compareTables(const MatrixTables& got, const MatrixTables& want, const std::string& step)
{
    for (int c = 0; c < kSpan; ++c)
        for (int r = 0; r < kSpan; ++r) {
            FUZZ_CHECK(sameCell(got.StringGrid1, want.StringGrid1, c, r),
                       step + ": input (" + std::to_string(c) + ", " + std::to_string(r) + ") is " +
                           quoted(got.StringGrid1.text(c, r)) + ", reference " + quoted(want.StringGrid1.text(c, r)));
            FUZZ_CHECK(sameCell(got.StringGrid2, want.StringGrid2, c, r),
                       step + ": result (" + std::to_string(c) + ", " + std::to_string(r) + ") is " +
                           quoted(got.StringGrid2.text(c, r)) + ", reference " + quoted(want.StringGrid2.text(c, r)));
        }
    FUZZ_CHECK(got.StringGrid1.colCount() == want.StringGrid1.colCount() &&
                   got.StringGrid2.rowCount() == want.StringGrid2.rowCount() && got.SelectedRow == want.SelectedRow &&
                   got.SelectedCol == want.SelectedCol && got.NumberedUpTo == want.NumberedUpTo,
               step + ": sizes or unit state differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The searches first: one byte chooses how many run and which, so the
    // shortest inputs run both.
    const uint8_t plan = in.ConsumeIntegral<uint8_t>();
    const int runs = 1 + plan % 3;
    MatrixTables& fast = velorn::fuzz::reusedTables(0, kSpan);
    MatrixTables& literal = velorn::fuzz::reusedTables(1, kSpan);
    const std::string count = drawCountText(in);
    const std::optional<int32_t> n = velorn::tryParseInt(count);
    const int tableSize = in.ConsumeBool() && n && *n >= 2 ? *n + 1 : in.ConsumeIntegralInRange<int>(1, 13);
    for (MatrixTables* t : {&fast, &literal}) {
        velorn::startUp(*t);
        for (velorn::Table* table : {&t->StringGrid1, &t->StringGrid2}) {
            table->setColCount(tableSize);
            table->setRowCount(tableSize);
        }
        velorn::NumberHeaders(*t);
    }

    // Input cells, usually mirrored as weight entry would leave them; a few
    // stray texts in the result table, which the searches must clear or
    // leave alone.
    const bool symmetric = in.ConsumeBool();
    for (int c = 1; c <= 12; ++c)
        for (int r = symmetric ? c : 1; r <= 12; ++r) {
            const std::string text = drawWeightText(in);
            if (text.empty()) continue;
            for (MatrixTables* t : {&fast, &literal}) {
                t->StringGrid1.setText(c, r, text);
                if (symmetric && c != r) t->StringGrid1.setText(r, c, text);
            }
        }
    for (int k = in.ConsumeIntegralInRange<int>(0, 6); k > 0; --k) {
        const int c = in.ConsumeIntegralInRange<int>(0, kSpan - 1), r = in.ConsumeIntegralInRange<int>(0, kSpan - 1);
        const std::string text = velorn::fuzz::drawText(in, 6);
        fast.StringGrid2.setText(c, r, text);
        literal.StringGrid2.setText(c, r, text);
    }
    const int32_t start = in.ConsumeIntegralInRange<int>(0, 15) == 0 ? in.ConsumeIntegralInRange<int32_t>(1, 9999)
                                                                     : in.ConsumeIntegralInRange<int32_t>(1, 12);
    fast.SelectedRow = literal.SelectedRow = start;

    // One to three searches in a row: a second one meets the first's output.
    for (int k = 0; k < runs; ++k) {
        const bool allPairs = (plan >> (2 + k)) & 1;
        const std::string step = std::string(allPairs ? "runAllPairs" : "runSingleSource") + "(" + quoted(count) +
                                 "), start " + std::to_string(start) + ", run " + std::to_string(k + 1);
        const Outcome got = capture([&] {
            allPairs ? velorn::runAllPairs(fast, count) : velorn::runSingleSource(fast, count);
        });
        const Outcome want = capture([&] {
            allPairs ? velorn::literal::allPairs(literal, count) : velorn::literal::singleSource(literal, count);
        });
        FUZZ_CHECK(got.threw == want.threw && got.message == want.message,
                   step + ": " + (got.threw ? got.message : "no failure") + ", reference " +
                       (want.threw ? want.message : "no failure"));
        compareTables(fast, literal, step);
    }
    return 0;
}
