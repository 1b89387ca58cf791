// The tiled cell store against a plain map of texts: random writes of
// texts and codes, rectangle clears and table resizes, with every read
// compared to the map and the store's counters (pooled texts, live tiles,
// the cheap range summaries) checked against what the map holds.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/cell_store.h"
#include "document/table.h"
#include "fuzz_support.h"
#include "text/int_text.h"

namespace {

using velorn::CellCode;
using velorn::CellStore;
using velorn::fuzz::quoted;

using Cell = std::pair<int, int>;  // (col, row)
// Hashes a cell by packing its column into the upper 32 bits and its row into the lower 32, so two
// different cells never give the same packed key.
struct CellHash {
    size_t operator()(const Cell& c) const
    {
        // The casts through uint32_t stop a negative value from sign-extending over the other
        // half; cell (1, 2) packs to 0x100000002.
        return std::hash<uint64_t>()(static_cast<uint64_t>(static_cast<uint32_t>(c.first)) << 32 |
                                     static_cast<uint32_t>(c.second));
    }
};
// Looked up once a cell for every check: a hash, not a tree.
using Model = std::unordered_map<Cell, std::string, CellHash>;

constexpr int kTile = CellStore::kTileSide;
// Cells whose column or row reaches this limit are still written and read as text, but the harness
// asks for no code there and leaves them out of the pool and tile counts.
constexpr int kLimit = CellStore::kTiledLimit;

// Stored as a number, not in the pool: "~" and the canonical decimals of
// 0 .. 2147483646 (no sign, no leading zero).
bool storedPlain(const std::string& s)
{
    if (s == "~") return true;
    if (s.empty() || s.size() > 10) return false;
    if (!std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return false;
    // "0" itself passes, while "007" must keep its zeros and so counts as a pooled text.
    if (s.size() > 1 && s[0] == '0') return false;
    // Ten digits against ten digits compare as text in numeric order, so nothing is parsed that
    // could overflow: "2147483646" passes and "2147483647" does not.
    return s.size() < 10 || s <= "2147483646";
}

// Decodes on its own, without textOfCode, so the model does not inherit a mistake of the store. A
// number's code is its value plus one: code 1 reads "0" and code 301 reads "300". It has no case
// for pooled codes, which drawCode never yields.
std::string textOfTestCode(CellCode c)
{
    if (c == CellStore::kEmpty) return {};
    if (c == CellStore::kTilde) return "~";
    return std::to_string(static_cast<int64_t>(c) - 1);
}

// Each write goes to both the table and the model, in the same step; the checks mean nothing if
// one is changed alone. The data provider is held by reference and has to outlive the harness.
struct Harness {
    velorn::Table table{6, 6};
    Model model;
    FuzzedDataProvider& in;

    const CellStore& cells() const { return table.cells(); }

    // Empty text erases the entry, so the model holds only cells with text. checkAll relies on
    // this: a stored empty string would be counted as a pooled text and as a live tile.
    void put(int col, int row, const std::string& text)
    {
        if (text.empty())
            model.erase({col, row});
        else
            model[{col, row}] = text;
    }

    // Uses find because operator[] would insert an empty entry for each cell merely looked at.
    std::string expected(int col, int row) const
    {
        const auto it = model.find({col, row});
        return it == model.end() ? std::string() : it->second;
    }

    // Mostly a few tiles around the origin, sometimes the edge of the tiled
    // part, sometimes the far side of it.
    Cell drawCell()
    {
        // Five of the eight values take the default, near the origin.
        switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
            return {in.ConsumeIntegralInRange<int>(kLimit - 70, kLimit + 70),
                    in.ConsumeIntegralInRange<int>(0, 140)};
        case 1:
            return {in.ConsumeIntegralInRange<int>(0, 140),
                    in.ConsumeIntegralInRange<int>(kLimit - 70, kLimit + 70)};
        case 2:
            return {in.ConsumeIntegralInRange<int>(0, 20000), in.ConsumeIntegralInRange<int>(0, 20000)};
        default:
            return {in.ConsumeIntegralInRange<int>(0, 3 * kTile), in.ConsumeIntegralInRange<int>(0, 3 * kTile)};
        }
    }

    // A rectangle inside the tiled part, usually small, sometimes a whole
    // tile or more so the whole-tile paths run.
    void drawRect(int& col0, int& row0, int& cols, int& rows)
    {
        const bool aligned = in.ConsumeBool();
        // Larger than two tiles one time in four: the model's check of
        // every cell is what such a block costs.
        const int span = in.ConsumeIntegralInRange<int>(0, 3) == 0 ? 2 * kTile + 5 : 9;
        col0 = aligned ? kTile * in.ConsumeIntegralInRange<int>(0, 2) : in.ConsumeIntegralInRange<int>(0, 3 * kTile);
        row0 = aligned ? kTile * in.ConsumeIntegralInRange<int>(0, 2) : in.ConsumeIntegralInRange<int>(0, 3 * kTile);
        // This replaces the corner drawn above, aligned or not, while the sizes below are still
        // drawn the same way.
        if (in.ConsumeIntegralInRange<int>(0, 9) == 0) {  // against the end of the tiled part
            col0 = kLimit - in.ConsumeIntegralInRange<int>(1, 2 * kTile);
            row0 = kLimit - in.ConsumeIntegralInRange<int>(1, 2 * kTile);
        }
        cols = aligned && in.ConsumeBool() ? kTile : in.ConsumeIntegralInRange<int>(0, span);
        rows = aligned && in.ConsumeBool() ? kTile : in.ConsumeIntegralInRange<int>(0, span);
        // Cuts the rectangle off at the limit: a corner at kLimit - 5 with 9 columns keeps 5.
        // Sizes of zero are possible, so empty rectangles get tested too.
        cols = std::min(cols, kLimit - col0);
        rows = std::min(rows, kLimit - row0);
    }

    // Gives only empty, "~" and number codes, including both ends of the number range. Pooled
    // texts enter through the text setters instead.
    CellCode drawCode()
    {
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0: return CellStore::kEmpty;
        case 1: return CellStore::kTilde;
        case 2: return CellStore::codeOfInt(in.ConsumeIntegralInRange<int32_t>(0, 2147483646));
        case 3: return CellStore::codeOfInt(0);
        default: return CellStore::codeOfInt(in.ConsumeIntegralInRange<int32_t>(1, 300));
        }
    }

    void setText()
    {
        const auto [col, row] = drawCell();
        std::string text;
        if (in.ConsumeIntegralInRange<int>(0, 4) == 0) {
            text = table.text(col, row);  // rewrite a cell with its own text
        } else {
            text = velorn::fuzz::drawText(in);
        }
        table.setText(col, row, text);
        put(col, row, text);
    }

    // A view into the pool must survive being written over itself.
    void setTextFromPool()
    {
        const auto [col, row] = drawCell();
        if (col >= kLimit || row >= kLimit) return;
        const CellCode c = cells().code(col, row);
        // Pooled codes are those below kTilde; the rest have no pool text to view.
        if (c >= CellStore::kTilde) return;
        const std::string_view view = cells().poolText(c);
        // The copy is taken before the write, because the view may no longer show the old text
        // afterwards, and the model needs that text.
        const std::string copy(view);
        velorn::Table::Bulk(table).cells().setText(col, row, view);
        put(col, row, copy);
    }

    void writeBlock()
    {
        int col0, row0, cols, rows;
        drawRect(col0, row0, cols, rows);
        // The distance between columns in the buffer, up to 3 more than the rows. With 4 rows and
        // a distance of 6, column 2, row 1 is at 2 * 6 + 1 = 13. The gap entries never reach the
        // model, so a store that used them would differ from it.
        const size_t ld = static_cast<size_t>(std::max(rows, 0)) + in.ConsumeIntegralInRange<size_t>(0, 3);
        // The extra element keeps the buffer non-empty when the rectangle has no cells.
        std::vector<CellCode> codes(static_cast<size_t>(std::max(cols, 0)) * ld + 1);
        const int mode = in.ConsumeIntegralInRange<int>(0, 3);
        const CellCode same = drawCode();
        for (CellCode& c : codes) c = mode == 0 ? same : drawCode();
        {
            // The inner braces end the Bulk before the model is updated and later steps read the
            // table.
            velorn::Table::Bulk bulk(table);
            if (cols == 1 && in.ConsumeBool())
                bulk.cells().writeColumn(col0, row0, rows, codes.data());
            else
                bulk.cells().writeBlock(col0, row0, cols, rows, codes.data(), ld);
        }
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r)
                put(col0 + c, row0 + r, textOfTestCode(codes[static_cast<size_t>(c) * ld + r]));
    }

    void clearRect()
    {
        int col0, row0, cols, rows;
        drawRect(col0, row0, cols, rows);
        velorn::Table::Bulk(table).cells().clearRect(col0, row0, cols, rows);
        // Walks the model, not the rectangle, so the cost follows the texts held. erase returns
        // the next iterator, as the erased one is no longer valid.
        for (auto it = model.begin(); it != model.end();) {
            const auto [c, r] = it->first;
            const bool inside = c >= col0 && c < col0 + cols && r >= row0 && r < row0 + rows;
            it = inside ? model.erase(it) : std::next(it);
        }
    }

    // The model is left alone on purpose: a smaller count must not lose text, and later checks
    // still read cells beyond it.
    void resize()
    {
        const int count = in.ConsumeIntegralInRange<int>(0, 10001);
        if (in.ConsumeBool())
            table.setColCount(count);
        else
            table.setRowCount(count);
    }

    void checkCell(int col, int row)
    {
        const std::string want = expected(col, row);
        const std::string got = table.text(col, row);
        FUZZ_CHECK(got == want, "cell (" + std::to_string(col) + ", " + std::to_string(row) + ") reads " +
                                    quoted(got) + ", model " + quoted(want));
        FUZZ_CHECK(cells().isEmpty(col, row) == want.empty(), "isEmpty of (" + std::to_string(col) + ", " +
                                                                  std::to_string(row) + ")");
        if (col < kLimit && row < kLimit)
            FUZZ_CHECK(cells().textOfCode(cells().code(col, row)) == want,
                       "code of (" + std::to_string(col) + ", " + std::to_string(row) + ")");
    }

    void readColumn()
    {
        int col0, row0, cols, rows;
        drawRect(col0, row0, cols, rows);
        // One element past the range holds a marker that must survive the read.
        std::vector<CellCode> codes(static_cast<size_t>(rows) + 1, 12345);
        cells().readColumn(col0, row0, rows, codes.data());
        FUZZ_CHECK(codes[static_cast<size_t>(rows)] == 12345, "readColumn wrote past its range");
        bool plain = true, zero = false;
        for (int r = 0; r < rows; ++r) {
            const std::string want = expected(col0, row0 + r);
            FUZZ_CHECK(cells().textOfCode(codes[static_cast<size_t>(r)]) == want,
                       "readColumn at (" + std::to_string(col0) + ", " + std::to_string(row0 + r) + ")");
            // "~" is tested separately because storedPlain accepts it, though it makes a column
            // not plain. Empty cells leave it plain.
            plain &= !(want == "~" || (!want.empty() && !storedPlain(want)));
        }
        // The summaries may be pessimistic, never wrong.
        if (cells().columnIsPlain(col0, row0, rows))
            FUZZ_CHECK(plain, "columnIsPlain on a range holding \"~\" or a pooled text");
        for (int c = col0; c < col0 + cols; ++c)
            for (int r = row0; r < row0 + rows; ++r) zero |= expected(c, r) == "0";
        // Only a "no" is tested, as a "yes" may be overcautious. This covers the whole rectangle,
        // unlike the column check above.
        if (!cells().rangeMayHoldZero(col0, row0, cols, rows))
            FUZZ_CHECK(!zero, "rangeMayHoldZero false on a range holding \"0\"");
    }

    void checkAll()
    {
        size_t pooled = 0;
        std::set<std::pair<int, int>> tiles;
        for (const auto& [cell, text] : model) {
            checkCell(cell.first, cell.second);
            if (cell.first < kLimit && cell.second < kLimit) {
                // Counted per cell, not per distinct text: two cells both holding "ab" require a
                // poolSize of 2.
                pooled += !storedPlain(text);
                tiles.insert({cell.first / kTile, cell.second / kTile});
            }
        }
        FUZZ_CHECK(cells().poolSize() == pooled, "poolSize " + std::to_string(cells().poolSize()) +
                                                     ", pooled texts " + std::to_string(pooled));
        // Since tiles are derived from cells with text, a tile whose last text was cleared must no
        // longer be counted by the store.
        FUZZ_CHECK(cells().tileCount() == tiles.size(), "tileCount " + std::to_string(cells().tileCount()) +
                                                            ", tiles holding text " + std::to_string(tiles.size()));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Harness h{.in = in};
    // Ends at 200 steps or when the input runs out, which bounds the time one input takes.
    for (int step = 0; step < 200 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
        case 1:
        case 2: h.setText(); break;
        case 3: h.setTextFromPool(); break;
        case 4:
        case 5: h.writeBlock(); break;
        case 6: h.clearRect(); break;
        case 7: h.resize(); break;
        case 8: h.readColumn(); break;
        default: {
            const auto [col, row] = h.drawCell();
            h.checkCell(col, row);
        }
        }
        // A full check visits the whole model, so it runs only after steps 0, 16, 32 and so on.
        if (step % 16 == 0) h.checkAll();
    }
    // Covers the steps since the last periodic check: after 20 steps, those numbered 17 to 19.
    h.checkAll();
    return 0;
}
