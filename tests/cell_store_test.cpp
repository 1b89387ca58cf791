/*
 * Checks a sparse grid that keeps each cell's text as a number code, and the table built on top of
 * it. Texts with a plain code are stored as that code, other texts go through a pool, and cells
 * sit in tiles of 64 by 64 that come and go with their contents. The tests write by cell, column,
 * block and thread, then compare texts, codes and the counts of tiles, wide tiles and pooled
 * texts. The last test resizes a table inside a document and expects its cells to survive.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "document/cell_store.h"
#include "document/matrix_tables.h"
#include "document/table.h"

namespace velorn {
namespace {

TEST(CellStore, KeepsEveryTextExactly)
{
    CellStore s;
    const char* texts[] = {"0", "7", "9999", "100000", "2147483646", "2147483647", "05", "+5", " 7", "$A",
                           "-3", "~", "~~", "abc", "Жук", "1 ", "00"};
    int row = 1;
    for (const char* t : texts) s.setText(3, row++, t);
    row = 1;
    for (const char* t : texts) EXPECT_EQ(s.text(3, row++), t);
    // The 17 texts fill rows 1 to 17, so row is now 18, a cell never written, which must read as
    // empty.
    EXPECT_EQ(s.text(3, row), "");
    EXPECT_EQ(s.text(0, 0), "");
}

TEST(CellStore, PlainCodesOnlyForCanonicalTexts)
{
    EXPECT_EQ(plainCodeOf(""), CellStore::kEmpty);
    EXPECT_EQ(plainCodeOf("~"), CellStore::kTilde);
    EXPECT_EQ(plainCodeOf("0"), CellStore::codeOfInt(0));
    EXPECT_EQ(plainCodeOf("2147483646"), CellStore::codeOfInt(2147483646));
    // A text has a plain code only if the code turns back into exactly that text: "05" would come
    // back as "5". 2147483647 is one past the largest number with a code.
    for (const char* t : {"2147483647", "05", "+5", "-1", " 1", "1 ", "$1", "00", "99999999999"})
        EXPECT_EQ(plainCodeOf(t), std::nullopt) << t;
}

TEST(CellStore, FarCellsAndOverwrites)
{
    CellStore s;
    s.setText(2000000000, 5, "far");
    s.setText(5, 2000000000, "x");
    EXPECT_EQ(s.text(2000000000, 5), "far");
    EXPECT_EQ(s.text(5, 2000000000), "x");
    EXPECT_TRUE(s.isEmpty(2000000000, 6));
    s.setText(2000000000, 5, "");
    EXPECT_TRUE(s.isEmpty(2000000000, 5));

    s.setText(1, 1, "abc");
    s.setText(1, 1, "12");
    s.setText(1, 2, "x");
    s.setText(1, 2, "y");
    EXPECT_EQ(s.text(1, 1), "12");
    EXPECT_EQ(s.text(1, 2), "y");
    EXPECT_EQ(s.poolSize(), 1u);
}

TEST(CellStore, MemoryFollowsTheWrittenArea)
{
    CellStore s;
    EXPECT_EQ(s.tileCount(), 0u);
    s.setText(9999, 9999, "1");
    s.setText(0, 0, "1");
    // Cell (9999, 9999) lies in tile 156 each way, as 156 x 64 = 9984, and (0, 0) in tile 0.
    // Nothing is allocated between them.
    EXPECT_EQ(s.tileCount(), 2u);
    s.setText(9999, 9999, "");
    EXPECT_EQ(s.tileCount(), 1u);
    s.setText(3, 3, "x");
    // Covers the cells (0, 0) and (3, 3) of one tile; emptying both must give back the tile and
    // the pooled "x".
    s.clearRect(0, 0, 10, 10);
    EXPECT_EQ(s.tileCount(), 0u);
    EXPECT_EQ(s.poolSize(), 0u);
}

TEST(CellStore, ColumnBlocksMatchSingleCells)
{
    CellStore s;
    std::vector<CellCode> codes(200);
    for (int k = 0; k < 200; ++k) codes[k] = k % 3 == 0 ? CellStore::kEmpty : CellStore::codeOfInt(k);
    codes[5] = CellStore::kTilde;
    // Row 60 is k = 30 of the block below, a multiple of 3 and so empty. The block write must
    // release this text from the pool.
    s.setText(7, 60, "pooled");
    s.writeColumn(7, 30, 200, codes.data());
    for (int k = 0; k < 200; ++k) EXPECT_EQ(s.code(7, 30 + k), codes[k]) << k;
    EXPECT_EQ(s.text(7, 35), "~");
    EXPECT_EQ(s.poolSize(), 0u);
    // Rows 30 to 229 include the "~" at row 35; rows 64 to 199 hold just numbers and empty cells.
    EXPECT_FALSE(s.columnIsPlain(7, 30, 200));
    EXPECT_TRUE(s.columnIsPlain(7, 64, 136));

    std::vector<CellCode> back(250);
    s.readColumn(7, 0, 250, back.data());
    for (int k = 0; k < 250; ++k) EXPECT_EQ(back[k], k >= 30 && k < 230 ? codes[k - 30] : 0) << k;
}

// Small codes keep one byte a cell; the first wider one widens its tile
// alone, and a whole-tile write of small codes narrows it again.
TEST(CellStore, TilesWidenOnlyWhenACodeNeedsIt)
{
    CellStore s;
    std::vector<CellCode> codes(64 * 64, CellStore::codeOfInt(7));
    codes[5] = CellStore::kTilde;
    s.writeBlock(64, 64, 64, 64, codes.data(), 64);
    // 253 still fits in one byte, 254 below does not. This cell opens a second tile, covering 192
    // to 255 each way.
    s.setText(200, 200, "253");
    EXPECT_EQ(s.tileCount(), 2u);
    EXPECT_EQ(s.wideTileCount(), 0u);

    s.setText(70, 70, "254");
    s.setText(201, 200, "05");
    EXPECT_EQ(s.wideTileCount(), 2u);
    EXPECT_EQ(s.text(70, 70), "254");
    // A block is laid out column by column, so codes[5] belongs to column 64, row 64 + 5 = 69.
    EXPECT_EQ(s.text(64, 69), "~");
    EXPECT_EQ(s.text(201, 200), "05");
    EXPECT_EQ(s.text(200, 200), "253");

    s.writeBlock(64, 64, 64, 64, codes.data(), 64);
    // The tile that stays wide is the one still holding "05".
    EXPECT_EQ(s.wideTileCount(), 1u);
    EXPECT_EQ(s.text(70, 70), "7");
}

// Threads writing their own tile columns leave what one thread leaves,
// over tiles already there (narrow, wide, partly covered) and with pooled
// texts in the store (which keeps it on one thread).
TEST(CellStore, ColumnsWrittenOnThreadsMatchOneThread)
{
    const auto codeAt = [](int c, int r) {
        const int v = (c * 131 + r * 7) % 400;
        // For c = 5, r = 3: 655 + 21 = 676, so v = 276, a number that needs a wide tile. Values 1
        // to 19 leave gaps.
        return v == 0 ? CellStore::kTilde : v < 20 ? CellStore::kEmpty : CellStore::codeOfInt(v);
    };
    const auto fill = [&](int c, CellCode* out) {
        for (int r = 0; r < 150; ++r) out[r] = codeAt(c, r + 3);
    };
    for (const bool pooled : {false, true}) {
        CellStore one, many;
        for (CellStore* s : {&one, &many}) {
            s->setText(10, 10, "254");
            s->setText(140, 100, "7");
            s->setText(300, 5, "kept");
            if (pooled) s->setText(70, 70, "x");
        }
        one.writeColumns(5, 3, 200, 150, fill, 1);
        many.writeColumns(5, 3, 200, 150, fill, 4);
        // Tile widths must not depend on how the columns were split among threads, so the counts
        // are compared as well as the cells.
        EXPECT_EQ(one.tileCount(), many.tileCount());
        EXPECT_EQ(one.wideTileCount(), many.wideTileCount());
        EXPECT_EQ(many.text(300, 5), "kept");
        for (int c = 0; c < 320; c += 3)
            for (int r = 0; r < 160; ++r) {
                ASSERT_EQ(one.code(c, r), many.code(c, r)) << c << "," << r;
                if (c >= 5 && c < 205 && r >= 3 && r < 153) ASSERT_EQ(many.code(c, r), codeAt(c, r));
            }
    }
}

TEST(CellStore, ZeroCountersFollowWrites)
{
    CellStore s;
    EXPECT_FALSE(s.rangeMayHoldZero(1, 1, 100, 100));
    s.setText(50, 70, "0");
    EXPECT_TRUE(s.rangeMayHoldZero(1, 1, 100, 100));
    // The zero sits at row 70, in the tile of rows 64 to 127, which a range ending near row 40
    // does not touch.
    EXPECT_FALSE(s.rangeMayHoldZero(1, 1, 40, 40));
    // "00" is a text of its own, not a zero, so overwriting must take the zero back out of the
    // count.
    s.setText(50, 70, "00");
    EXPECT_FALSE(s.rangeMayHoldZero(1, 1, 100, 100));
}

// Random writes, clears and block writes against a plain map.
TEST(CellStore, AgreesWithAMapModel)
{
    std::mt19937 rng(12345);
    CellStore s;
    std::map<std::pair<int, int>, std::string> model;
    const char* texts[] = {"", "", "0", "1", "9999", "~", "05", "x", "-7", "$A"};
    for (int step = 0; step < 20000; ++step) {
        const int c = static_cast<int>(rng() % 150), r = static_cast<int>(rng() % 150);
        switch (rng() % 10) {
        case 0: {
            const int w = static_cast<int>(rng() % 70), h = static_cast<int>(rng() % 70);
            s.clearRect(c, r, w, h);
            for (int x = c; x < c + w; ++x)
                for (int y = r; y < r + h; ++y) model.erase({x, y});
            break;
        }
        case 1: {
            std::vector<CellCode> codes(static_cast<size_t>(rng() % 90));
            // Codes from -1 to 2; the model learns their texts through textOfCode, so the two
            // sides stay comparable.
            for (CellCode& code : codes) code = static_cast<CellCode>(rng() % 4) - 1;
            s.writeColumn(c, r, static_cast<int>(codes.size()), codes.data());
            for (size_t k = 0; k < codes.size(); ++k) {
                const std::string t = s.textOfCode(codes[k]);
                if (t.empty())
                    model.erase({c, r + static_cast<int>(k)});
                else
                    model[{c, r + static_cast<int>(k)}] = t;
            }
            break;
        }
        default: {
            const std::string t = texts[rng() % 10];
            s.setText(c, r, t);
            if (t.empty())
                model.erase({c, r});
            else
                model[{c, r}] = t;
        }
        }
    }
    size_t pooled = 0;
    for (int c = 0; c < 230; ++c)
        for (int r = 0; r < 230; ++r) {
            auto it = model.find({c, r});
            const std::string want = it == model.end() ? "" : it->second;
            ASSERT_EQ(s.text(c, r), want) << c << "," << r;
            // Counts cells, not distinct texts: two cells holding "x" add two.
            pooled += !plainCodeOf(want).has_value();
        }
    EXPECT_EQ(s.poolSize(), pooled);
}

TEST(Table, ShrinkHidesAndGrowShowsTheSameCells)
{
    MatrixTables doc;
    Table& t = doc.StringGrid2;
    t.setColCount(11);
    t.setRowCount(11);
    std::vector<std::string> seen;
    const Subscription s = doc.subscribe(Rank::Cells, [&](const DocumentChange& c) {
        seen.push_back(std::string(c.result.count ? "count" : "") + (c.result.cellsChanged() ? "cells" : ""));
    });
    t.setText(9, 2, "42");
    t.setColCount(4);
    t.setRowCount(4);
    t.setColCount(4);  // same count: nothing
    EXPECT_EQ(t.text(9, 2), "42");
    t.setColCount(11);
    t.setRowCount(11);
    EXPECT_EQ(t.text(9, 2), "42");
    // One "cells" for the text and one "count" for each of the four real resizes; showing the
    // hidden cell again is no cell change.
    EXPECT_EQ(seen, (std::vector<std::string>{"cells", "count", "count", "count", "count"}));
}

}  // namespace
}  // namespace velorn
