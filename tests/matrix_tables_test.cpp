#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "document/matrix_tables.h"
#include "document/random_fill.h"
#include "document/weight_rule.h"
#include "text/int_text.h"

namespace velorn {
namespace {

// Header texts of both tables along row 0 and column 0, "." for empty.
std::string headers(const MatrixTables& t, int upTo)
{
    std::string s;
    for (const Table* table : {&t.StringGrid1, &t.StringGrid2})
        for (int k = 0; k <= upTo; ++k) {
            const std::string a = table->text(k, 0), b = table->text(0, k);
            s += (a.empty() ? "." : a) + (a == b ? "" : "!" + b) + " ";
        }
    return s;
}

TEST(MatrixTables, StartUpNumbersBothTables)
{
    MatrixTables t;
    t.SelectedCol = 4;
    startUp(t);
    EXPECT_EQ(headers(t, 6), ". 1 2 3 4 5 . . 1 2 3 4 5 . ");
    EXPECT_EQ(t.NumberedUpTo, 6);
    EXPECT_EQ(t.SelectedCol, 1);
    EXPECT_EQ(t.SelectedRow, 1);
    EXPECT_EQ(t.StringGrid1.colCount(), 6);
    EXPECT_EQ(t.StringGrid2.rowCount(), 6);
}

struct CountCase {
    const char* name;
    const char* text;
    int size;  // expected ColCount/RowCount of both tables afterwards
};

class VertexCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(VertexCountTest, SizesBothTablesOrIgnores)
{
    MatrixTables t;
    startUp(t);
    applyVertexCount(t, GetParam().text);
    for (const Table* table : {&t.StringGrid1, &t.StringGrid2}) {
        EXPECT_EQ(table->colCount(), GetParam().size);
        EXPECT_EQ(table->rowCount(), GetParam().size);
    }
    EXPECT_EQ(t.NumberedUpTo, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Table, VertexCountTest,
                         ::testing::Values(CountCase{"Twelve", "12", 13}, CountCase{"Two", "2", 3},
                                           CountCase{"Max", "9999", 10000}, CountCase{"PlusSeven", "+7", 8},
                                           CountCase{"LeadingZeros", "007", 8}, CountCase{"Hex", "$A", 11},
                                           CountCase{"One", "1", 6}, CountCase{"Zero", "0", 6},
                                           CountCase{"Negative", "-5", 6}, CountCase{"Empty", "", 6},
                                           CountCase{"LoneSign", "-", 6}, CountCase{"Decimal", "1,5", 6},
                                           CountCase{"BeyondTheControl", "10000", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixTables, NumberingIsIncrementalAndRenumbersAfterAShrink)
{
    MatrixTables t;
    startUp(t);
    applyVertexCount(t, "10");
    EXPECT_EQ(headers(t, 11), ". 1 2 3 4 5 6 7 8 9 10 . . 1 2 3 4 5 6 7 8 9 10 . ");

    // Header texts are not rewritten on a shrink; tamper with a hidden one
    // to see that the regrowth writes it again.
    applyVertexCount(t, "3");
    EXPECT_EQ(t.NumberedUpTo, 4);
    EXPECT_EQ(t.StringGrid1.text(7, 0), "7");
    t.StringGrid1.setText(7, 0, "x");
    t.StringGrid1.setText(2, 0, "y");
    applyVertexCount(t, "10");
    EXPECT_EQ(t.StringGrid1.text(7, 0), "7");
    EXPECT_EQ(t.StringGrid1.text(2, 0), "y");  // below the old size: kept
    EXPECT_EQ(t.NumberedUpTo, 11);
}

TEST(MatrixTables, NumberHeadersWritesNothingWhenAhead)
{
    MatrixTables t;
    t.NumberedUpTo = 9;
    NumberHeaders(t);
    EXPECT_EQ(t.NumberedUpTo, 6);
    EXPECT_EQ(t.StringGrid1.text(1, 0), "");
}

TEST(MatrixTables, ClearTableReachesOnlyTheVisibleDataCells)
{
    MatrixTables t;
    startUp(t);
    applyVertexCount(t, "10");
    for (Table* table : {&t.StringGrid1, &t.StringGrid2}) {
        table->setText(2, 3, "5");
        table->setText(9, 9, "8");
    }
    applyVertexCount(t, "3");
    ClearTable(t, InputTable);
    EXPECT_EQ(t.StringGrid1.text(2, 3), "");
    EXPECT_EQ(t.StringGrid1.text(9, 9), "8");
    EXPECT_EQ(t.StringGrid1.text(2, 0), "2");
    EXPECT_EQ(t.StringGrid2.text(2, 3), "5");

    ClearTable(t, static_cast<TableKind>(0));
    ClearTable(t, static_cast<TableKind>(3));
    EXPECT_EQ(t.StringGrid2.text(2, 3), "5");
    ClearTable(t, ResultTable);
    EXPECT_EQ(t.StringGrid2.text(2, 3), "");
    EXPECT_EQ(t.StringGrid2.text(9, 9), "8");
    applyVertexCount(t, "10");
    EXPECT_EQ(t.StringGrid1.text(9, 9), "8");
}

struct WeightCase {
    const char* name;
    const char* typed;
    const char* kept;  // text of the cell and of its mirror afterwards
};

class WeightCheckTest : public ::testing::TestWithParam<WeightCase> {};

TEST_P(WeightCheckTest, KeepsOnlyWeightsAndMirrors)
{
    Table in(6, 6);
    in.setText(4, 2, "old");
    in.setText(2, 4, GetParam().typed);
    checkWeight(in, 2, 4);
    EXPECT_EQ(in.text(2, 4), GetParam().kept);
    EXPECT_EQ(in.text(4, 2), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WeightCheckTest,
    ::testing::Values(WeightCase{"Plain", "37", "37"}, WeightCase{"One", "1", "1"},
                      WeightCase{"Max", "9999", "9999"}, WeightCase{"TooBig", "10000", ""},
                      WeightCase{"Zero", "0", ""}, WeightCase{"Negative", "-5", ""},
                      WeightCase{"LoneMinus", "-", ""}, WeightCase{"Letter", "a", ""},
                      WeightCase{"Empty", "", ""}, WeightCase{"Blank", " ", ""},
                      WeightCase{"LeadingZeroKeptAsTyped", "05", "05"}, WeightCase{"PlusKept", "+5", "+5"},
                      WeightCase{"HexKept", "$A", "$A"}, WeightCase{"TrailingBlank", "5 ", ""},
                      WeightCase{"Fraction", "2.5", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeightCheck, DiagonalEndsEmpty)
{
    Table in(6, 6);
    in.setText(3, 3, "7");
    checkWeight(in, 3, 3);
    EXPECT_EQ(in.text(3, 3), "");
}

TEST(RandomFill, SymmetricWeightsOneToTenDiagonalUntouched)
{
    Table in(40, 40);
    in.setText(5, 5, "keep");
    in.setText(50, 3, "hidden");
    fillRandom(in, 7);
    for (int c = 1; c < 40; ++c)
        for (int r = 1; r < 40; ++r) {
            if (c == r) continue;
            const std::string t = in.text(c, r);
            EXPECT_EQ(t, in.text(r, c));
            if (!t.empty()) {
                const int v = ParseInt(t);
                EXPECT_TRUE(v >= 1 && v <= 10) << t;
            }
        }
    EXPECT_EQ(in.text(5, 5), "keep");
    EXPECT_EQ(in.text(50, 3), "hidden");
    EXPECT_EQ(in.text(1, 0), "");
}

TEST(RandomFill, TwoVerticesDrawOnePairAndOneVertexNone)
{
    for (uint64_t seed = 0; seed < 50; ++seed) {
        Table in(3, 3);
        fillRandom(in, seed);
        EXPECT_EQ(in.text(2, 1), in.text(1, 2));
    }
    Table tiny(2, 2);
    tiny.setText(1, 1, "x");
    fillRandom(tiny, 1);
    EXPECT_EQ(tiny.text(1, 1), "x");
}

// The fill's rules written out apart from its code: splitmix64 from the
// seed, its outputs taken in turn column by column down to the diagonal
// (column c: rows 1 .. c - 1), each mirrored. An output's top 53 bits are
// u * 2^53, u in [0, 1); the pair gets floor(15 u) - 4 when that is
// positive (weights 1 .. 10, a fifteenth each) and no edge otherwise (a
// third). 15 u * 2^53 needs 57 bits, so the floor is exact in 64.
class SplitMix64 {
public:
    explicit SplitMix64(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {
        state_ += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    uint64_t state_;
};

std::string ruleCell(uint64_t bits)
{
    const int x = static_cast<int>((15 * (bits >> 11)) >> 53) - 4;
    return x > 0 ? std::to_string(x) : std::string();
}

// Both generators against splitmix64's published outputs for seed 1234567.
TEST(RandomFill, GeneratorIsSplitMix64)
{
    const uint64_t published[] = {6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL,
                                  4593380528125082431ULL, 16408922859458223821ULL};
    SplitMix64 rule(1234567);
    UnitRandom random(1234567);
    for (const uint64_t want : published) {
        EXPECT_EQ(rule.next(), want);
        EXPECT_EQ(random.nextBits(), want);
    }
}

// Past several 64-column strips, where the fill writes blocks and mirrors
// them tile by tile; seeds at both ends of the range too.
TEST(RandomFill, EveryCellFollowsTheRulesColumnByColumn)
{
    constexpr int m = 200;
    for (const uint64_t seed : {uint64_t{0}, uint64_t{99}, ~uint64_t{0}}) {
        Table in(m + 1, m + 1);
        fillRandom(in, seed);
        SplitMix64 rule(seed);
        for (int c = 2; c <= m; ++c)
            for (int r = 1; r < c; ++r) {
                const std::string want = ruleCell(rule.next());
                ASSERT_EQ(in.text(c, r), want) << "seed " << seed << " column " << c << " row " << r;
                ASSERT_EQ(in.text(r, c), want) << "seed " << seed << " mirror of column " << c << " row " << r;
            }
        for (int v = 1; v <= m; ++v) ASSERT_EQ(in.text(v, v), "") << "seed " << seed << " diagonal " << v;
    }
}

// Edges appear with probability 2/3 and weights 1..10 are equally likely:
// over 5 million pairs every frequency sits within 5 sigma of its mean.
TEST(RandomFill, DistributionMatchesTheDraw)
{
    Table in(3163, 3163);
    fillRandom(in, 2024);
    long counts[11] = {};
    long pairs = 0;
    for (int c = 2; c < 3163; ++c)
        for (int r = 1; r < c; ++r, ++pairs) {
            const CellCode code = in.cells().code(c, r);
            counts[code == CellStore::kEmpty ? 0 : CellStore::intOfCode(code)]++;
        }
    const double none = pairs / 3.0, each = pairs / 15.0;
    EXPECT_NEAR(counts[0], none, 5 * std::sqrt(pairs * (1 / 3.0) * (2 / 3.0)));
    for (int w = 1; w <= 10; ++w) EXPECT_NEAR(counts[w], each, 5 * std::sqrt(pairs * (1 / 15.0) * (14 / 15.0))) << w;
}

// The integer form of floor(u * 15) agrees with the floating-point one.
TEST(RandomFill, DrawIsFloorOfFifteenU)
{
    UnitRandom a(3), b(3);
    for (int k = 0; k < 100000; ++k) {
        const double u = a.next();
        EXPECT_EQ(UnitRandom::draw(b.nextBits()), static_cast<int>(std::floor(u * 15.0)) - 4);
    }
    EXPECT_EQ(UnitRandom::draw(0), -4);
    EXPECT_EQ(UnitRandom::draw(~0ull), 10);
}

TEST(RandomFill, ClockSeedsDiffer)
{
    EXPECT_NE(clockSeed(), clockSeed());
}

}  // namespace
}  // namespace velorn
