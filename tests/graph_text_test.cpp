/*
 * Checks how graph text is taken apart, pasted, saved and opened again, from single fields up to
 * whole files. Splitting and number tests come first, since paste and file reading both build on
 * those rules; table-driven cases feed one test body each. Paste tests write text into a Table and
 * compare its cells through rows(), with one-field-at-a-time typing as the model for random
 * blocks. Save tests write a table into a StringSink, feed that text back through readGraphText
 * and compare the cells or names that come out. Cells are addressed column first, then row, with
 * vertices starting at 1, and an edge occupies two mirrored cells.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/input_block.h"
#include "document/matrix_tables.h"
#include "document/paste.h"
#include "document/random_fill.h"
#include "document/weight_rule.h"
#include "exports/table_text.h"
#include "formats/graph_reader.h"
#include "graph/vertex_names.h"
#include "graph/weight_field.h"
#include "text/csv_field.h"
#include "text/int_text.h"
#include "text/number_text.h"
#include "text/read_fields.h"
#include "text/text_fields.h"
#include "text/text_sink.h"

namespace velorn {
namespace {

// No parts and a single empty part both give "", so an expected "" does not tell the two apart.
// Two parts of which the second is empty do show, as in "a|".
std::string joined(const std::vector<std::string_view>& parts)
{
    std::string s;
    for (size_t k = 0; k < parts.size(); ++k) s += (k ? "|" : "") + std::string(parts[k]);
    return s;
}

std::string lines(std::string_view text)
{
    std::vector<std::string_view> v;
    forEachLine(text, [&](std::string_view line) {
        v.push_back(line);
        return true;
    });
    return joined(v);
}

// ---------------------------------------------------------------- splitting

struct SplitCase {
    // Becomes the suffix of the generated test's name, so it must be unique within its table and
    // hold only letters, digits or underscores, or GoogleTest rejects the suite.
    const char* name;
    const char* line;
    const char* fields;  // joined by "|"
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// The separator is picked for the line as a whole: a tab beats a comma, and a comma beats a
// semicolon unless the commas read as decimal ones. In "1;2,x" the comma has no digit after it and
// splits the line; in "1;31,0;;7" it sits between digits, so the semicolons split and "31,0" stays
// one field.
TEST_P(SplitTest, SeparatorRules)
{
    EXPECT_EQ(joined(splitFields(GetParam().line)), GetParam().fields);
}

// Tabs, commas and semicolons keep empty fields, so "1\t" has two fields. Blanks separate as runs
// and add none at either end, so "  7   8 9  " has just three.
INSTANTIATE_TEST_SUITE_P(
    GraphText, SplitTest,
    ::testing::Values(SplitCase{"Tabs", "1\t\t~\t0", "1||~|0"}, SplitCase{"TabsWinOverCommas", "1,2\t3", "1,2|3"},
                      SplitCase{"Commas", "1,,3", "1||3"}, SplitCase{"CommasKeepBlanks", "1, 2", "1| 2"},
                      SplitCase{"CommasWinOverSemicolons", "1;2,x", "1;2|x"},
                      SplitCase{"DecimalCommasUnderSemicolons", "1;31,0;;7", "1|31,0||7"}, SplitCase{"Semicolons", "4;;5", "4||5"},
                      SplitCase{"BlankRuns", "  7   8 9  ", "7|8|9"}, SplitCase{"OneField", "12", "12"},
                      SplitCase{"EmptyLine", "", ""}, SplitCase{"TrailingTab", "1\t", "1|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphText, LinesEndAtAnyLineEndAndAFinalEmptyLineIsNone)
{
    EXPECT_EQ(lines("a\r\nb\rc\nd"), "a|b|c|d");
    EXPECT_EQ(lines("a\n"), "a");
    EXPECT_EQ(lines("a\n\n"), "a|");
    // A carriage return with its line feed is one line end, not two: here that leaves one empty
    // line between "a" and "b". Counted singly, there would be three.
    EXPECT_EQ(lines("a\r\n\r\nb"), "a||b");
    EXPECT_EQ(lines("\n"), "");
    EXPECT_EQ(lines(""), "");
}

// The two predicates do not cover all texts between them: "00", "7 " and "1.5" are neither a
// weight nor a plain "no edge". Blanks are also treated differently, since " ~ " passes with
// blanks on both sides while a weight may have one before it but not after it.
TEST(GraphText, FieldMeanings)
{
    for (const char* none : {"", " ", "0", "~", "-", "inf", "INF", "Inf", "\xE2\x88\x9E", " ~ "})
        EXPECT_TRUE(isNoEdgeText(none)) << none;
    for (const char* weight : {"1", "9999", "05", " 7", "+3", "$A", "0x10"}) EXPECT_TRUE(isWeightText(weight)) << weight;
    for (const char* other : {"10000", "-3", "7 ", "1.5", "abc", "0", "~", "infinity"}) {
        EXPECT_FALSE(isWeightText(other)) << other;
    }
    EXPECT_FALSE(isNoEdgeText("infinity"));
    EXPECT_FALSE(isNoEdgeText("00"));
}

struct NumberCase {
    const char* name;
    const char* text;
    bool decimalComma;
    NumberText::Kind kind;
    int64_t value;
};

class NumberRuleTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRuleTest, ReadsWholeNumbersInEveryForm)
{
    const NumberText n = readNumber(GetParam().text, GetParam().decimalComma);
    EXPECT_EQ(n.kind, GetParam().kind);
    // The value means something only for a whole number, so cases such as "12.5" or "abc" carry 0
    // merely to fill the field.
    if (n.whole()) {
        EXPECT_EQ(n.value, GetParam().value);
    }
}

// Decimal is a whole number written with a decimal mark or an exponent, Fraction one that is not
// whole. The written form alone does not decide: "250e-1" is 25 and so Decimal, while "1e-1" is a
// tenth and so Fraction.
constexpr auto W = NumberText::Whole, D = NumberText::Decimal, F = NumberText::Fraction, X = NumberText::NotANumber;

// "1e99999" comes out as 2 to the power 40, a ceiling far above 9999, so a later range check can
// refuse it without the number having overflowed. The cast to int64_t is needed because that shift
// does not fit an int. "31,0" is a number only when the caller allows decimal commas.
INSTANTIATE_TEST_SUITE_P(
    GraphText, NumberRuleTest,
    ::testing::Values(NumberCase{"Plain", "80", false, W, 80}, NumberCase{"TypedForms", "$A", false, W, 10},
                      NumberCase{"PointZero", "80.0", false, D, 80}, NumberCase{"TwoDecimals", "7.00", false, D, 7},
                      NumberCase{"Exponent", "8.0e+01", false, D, 80},
                      NumberCase{"NumpyDefault", "8.000000000000000000e+01", false, D, 80},
                      NumberCase{"ShortExponent", "1e1", false, D, 10}, NumberCase{"TrailingPoint", "5.", false, D, 5},
                      NumberCase{"ZeroDecimal", "0.000000000000000000e+00", false, D, 0},
                      NumberCase{"DecimalComma", "31,0", true, D, 31}, NumberCase{"CommaNotDecimal", "31,0", false, X, 0},
                      NumberCase{"Fraction", "12.5", false, F, 0}, NumberCase{"SmallExponent", "1e-1", false, F, 0},
                      NumberCase{"NegativeExponentWhole", "250e-1", false, D, 25},
                      NumberCase{"Huge", "1e99999", false, D, int64_t(1) << 40}, NumberCase{"Word", "abc", false, X, 0},
                      NumberCase{"ExponentOnly", "e5", false, X, 0}, NumberCase{"Dot", ".", false, X, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The field rule sorts each text into one kind; a file and a paste each
// react to the kind, and neither may drift from it.
struct FieldCase {
    const char* name;
    const char* text;
    bool decimalComma;
    FieldWeight::Kind kind;
    uint16_t value;
    bool decimal;
    // A weight typed without decimals keeps its spelling ("05", " 7", "$A"), a decimal one is
    // rewritten in plain digits ("80.0" becomes "80"), and the rest leave the cell empty.
    const char* pasted;  // the cell after pasting the field
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// FieldCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldWeightTest : public ::testing::TestWithParam<FieldCase> {};

// Classifies the text once with readFieldWeight, then runs the same text through the file path and
// the paste path and checks that each reacts to that kind.
TEST_P(FieldWeightTest, OneKindThatAFileAndAPasteBothFollow)
{
    const FieldCase& c = GetParam();
    const FieldWeight w = readFieldWeight(c.text, c.decimalComma);
    EXPECT_EQ(w.kind, c.kind);
    EXPECT_EQ(w.value, c.value);
    EXPECT_EQ(w.decimal, c.decimal);

    // A matrix file, where "no edge" may be written: a file's reader takes
    // the blanks around a field off first, so only fields without them.
    if (fileField(c.text) == c.text) {
        bool decimal = false;
        try {
            // The 3 and 2 are the line and field that the error message must name. A text is
            // either returned as a value or reported by exception, and the two branches together
            // check both outcomes.
            EXPECT_EQ(weightField(c.text, c.decimalComma, true, 3, 2, decimal), c.value);
            EXPECT_EQ(decimal, c.decimal);
            // Zero is accepted here and read as 0, while the paste below counts it as failed: "00"
            // in a matrix file is no edge, but typed into a cell it is a mistake.
            EXPECT_TRUE(c.kind == FieldWeight::Weight || c.kind == FieldWeight::NoEdge || c.kind == FieldWeight::Zero);
        } catch (const GraphFileError& e) {
            // The whole message is rebuilt, because its wording depends on the kind: a fraction is
            // told that weights are whole numbers. A text that typedWeight accepts also gets the
            // hint about decimal digits, since files and typing do not take the same spellings.
            EXPECT_EQ(e.what(), "line 3, field 2: " + shown(c.text) +
                                    (c.kind == FieldWeight::Fraction
                                         ? " is not a whole number; weights are whole numbers from 1 to 9999"
                                         : " is not a weight from 1 to 9999") +
                                    (typedWeight(c.text) ? " (numbers in files are written in decimal digits)" : ""));
        }
    }

    // A paste: the field alone at (2, 1), followed by an empty one.
    Table in(4, 4);
    // The trailing separator fixes how the line is split. Without the tab, " 7" would be split at
    // blanks and lose the one in front, and "" would be no field at all. With the semicolon, the
    // comma in "31,0" stays inside the field.
    const PasteOutcome o = applyPaste(in, std::string(c.text) + (c.decimalComma ? ";" : "\t"), 2, 1);
    EXPECT_EQ(in.text(2, 1), c.pasted);
    // Zero, Fraction and NotAWeight all count as failed; an intended "no edge" does not.
    EXPECT_EQ(o.failed, c.kind == FieldWeight::Weight || c.kind == FieldWeight::NoEdge ? 0 : 1);
    // "0.0" counts as a decimal although it empties the cell, while "12.5" does not, because it
    // never became a whole number.
    EXPECT_EQ(o.decimals, c.decimal ? 1 : 0);
}

constexpr auto Wt = FieldWeight::Weight, No = FieldWeight::NoEdge, Z = FieldWeight::Zero,
               Fr = FieldWeight::Fraction, Na = FieldWeight::NotAWeight;

// "1e5" is a whole number, 100000, but lies above 9999, so it is NotAWeight and its decimal flag
// stays false. "0.0" is NoEdge with the flag set, whereas "00" and "+0" are Zero.
INSTANTIATE_TEST_SUITE_P(
    GraphText, FieldWeightTest,
    ::testing::Values(
        FieldCase{"Plain", "80", false, Wt, 80, false, "80"}, FieldCase{"Largest", "9999", false, Wt, 9999, false, "9999"},
        FieldCase{"LeadingZero", "05", false, Wt, 5, false, "05"},
        FieldCase{"BlankBefore", " 7", false, Wt, 7, false, " 7"}, FieldCase{"Hex", "$A", false, Wt, 10, false, "$A"},
        FieldCase{"Decimal", "80.0", false, Wt, 80, true, "80"},
        FieldCase{"Exponent", "8.0e+01", false, Wt, 80, true, "80"},
        FieldCase{"DecimalComma", "31,0", true, Wt, 31, true, "31"}, FieldCase{"Empty", "", false, No, 0, false, ""},
        FieldCase{"ZeroText", "0", false, No, 0, false, ""}, FieldCase{"Tilde", "~", false, No, 0, false, ""},
        FieldCase{"Infinity", "inf", false, No, 0, false, ""},
        FieldCase{"DecimalZero", "0.0", false, No, 0, true, ""},
        FieldCase{"ZeroOtherwise", "00", false, Z, 0, false, ""}, FieldCase{"SignedZero", "+0", false, Z, 0, false, ""},
        FieldCase{"Fraction", "12.5", false, Fr, 0, false, ""},
        FieldCase{"TooLarge", "10000", false, Na, 0, false, ""},
        FieldCase{"DecimalTooLarge", "1e5", false, Na, 0, false, ""},
        FieldCase{"Negative", "-3", false, Na, 0, false, ""},
        // Typing refuses a blank after a number, and so does a paste.
        FieldCase{"BlankAfter", "7 ", false, Na, 0, false, ""}, FieldCase{"Word", "abc", false, Na, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields are quoted when a reader would otherwise split them or drop
// their blanks.
struct CsvCase {
    const char* name;
    const char* text;
    char sep;
    // The exact characters that go into the file, including the enclosing quotes; a quote inside a
    // quoted field is doubled.
    const char* written;
};

// Has the same role as the PrintTo for FieldCase, and must likewise stay beside its type.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class CsvFieldTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvFieldTest, QuotedExactlyWhenAReaderWouldChangeIt)
{
    EXPECT_EQ(csvField(GetParam().text, GetParam().sep), GetParam().written);
}

// Quoting is not symmetric between separators: among tabs "a,b" stays bare, because tabs win over
// commas, but among commas a tab or a semicolon forces quotes. Single quotes matter only as a pair
// around the text, so "''" is quoted and "a'" is not.
INSTANTIATE_TEST_SUITE_P(
    GraphText, CsvFieldTest,
    ::testing::Values(CsvCase{"Plain", "a b", ',', "a b"}, CsvCase{"Empty", "", ',', ""},
                      CsvCase{"Separator", "a,b", ',', "\"a,b\""}, CsvCase{"OtherSeparator", "a,b", '\t', "a,b"},
                      CsvCase{"Tab", "a\tb", '\t', "\"a\tb\""}, CsvCase{"Quote", "say \"hi\"", ',', "\"say \"\"hi\"\"\""},
                      CsvCase{"LineEnd", "a\nb", ',', "\"a\nb\""}, CsvCase{"Return", "a\rb", '\t', "\"a\rb\""},
                      CsvCase{"BlankBefore", " a", ',', "\" a\""}, CsvCase{"BlankAfter", "a ", '\t', "\"a \""},
                      CsvCase{"TabAfter", "a\t", ',', "\"a\t\""},
                      // A tab or a semicolon would make a reader split a row of commas at it.
                      CsvCase{"TabAmongCommas", "a\tb", ',', "\"a\tb\""}, CsvCase{"SemicolonAmongCommas", "x;y", ',', "\"x;y\""},
                      // A line that starts with it would be a comment.
                      CsvCase{"CommentMark", "#a", '\t', "\"#a\""}, CsvCase{"PercentMark", "%a", ',', "\"%a\""},
                      CsvCase{"InSingleQuotes", "''", ',', "\"''\""}, CsvCase{"OneSingleQuote", "a'", ',', "a'"}),
    [](const auto& info) { return std::string(info.param.name); });


// ---------------------------------------------------------------- paste

TEST(GraphText, PasteBlockSizeAndVerticesNeeded)
{
    // The rows are 3, 1 and 2 fields wide, each split by its own separator; the block takes the
    // widest, and the final line end adds no row.
    const PasteBlock b = measurePaste("1\t2\t3\n4\n5,6\r\n");
    EXPECT_EQ(b.rows, 3);
    EXPECT_EQ(b.cols, 3);
    // An edge is mirrored, so the table must reach the larger of the last column and the last row.
    // From column 4, row 2 the block ends at column 4+3-1=6 and row 2+3-1=4, giving 6; from column
    // 2, row 9 the last row, 9+3-1=11, decides.
    EXPECT_EQ(verticesNeeded(b, 1, 1), 3);
    EXPECT_EQ(verticesNeeded(b, 4, 2), 6);
    EXPECT_EQ(verticesNeeded(b, 2, 9), 11);
    EXPECT_EQ(measurePaste("").rows, 0);
}

// "r: a b c" lines of the input block, "." for empty.
std::string rows(const Table& t, int n)
{
    std::string s;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            const std::string x = t.text(c, r);
            s += (c > 1 ? " " : "") + (x.empty() ? "." : x);
        }
        s += r < n ? "/" : "";
    }
    return s;
}

TEST(GraphText, PasteReadsDecimalsAsTheWholeNumbersTheyAre)
{
    Table in(6, 6);
    // The fields land in columns 2 to 5 of row 1 and are mirrored into column 1. The comma in
    // "31,0" is a decimal one, so the semicolons split; "0.0" is counted among the three decimals
    // even though its cell stays empty.
    const PasteOutcome o = applyPaste(in, "80.0;31,0;0.0;12.5\n", 2, 1);
    EXPECT_EQ(rows(in, 5), ". 80 31 . ./80 . . . ./31 . . . ./. . . . ./. . . . .");
    EXPECT_EQ(o.decimals, 3);
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.failedText, "12.5");
    const std::vector<std::string> notes = pasteNotes(o);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1], "3 numbers written as decimals (such as \"80.0\") went in as the whole numbers they are.");
}

TEST(GraphText, PasteAppliesEachFieldAsTypedAndMirrors)
{
    Table in(5, 5);
    // Both halves are set by hand because setText writes a single cell and mirrors nothing. The
    // old 9 is there so that the pasted "~" has something to empty, in the mirrored cell too.
    in.setText(4, 1, "9");
    in.setText(1, 4, "9");
    const PasteOutcome o = applyPaste(in, "x\t05\t~\n3\t7\t0\n", 2, 1);
    // (2,1) "x" fails and is counted; (3,1) "05" stays as written; "~" and
    // "0" empty their cells quietly; (2,2) is diagonal; row 2 mirrors.
    EXPECT_EQ(rows(in, 4), ". . 05 ./. . 7 ./05 7 . ./. . . .");
    // Only "x" is counted: the 3 that falls on the diagonal is dropped without being a failure.
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.failedCol, 2);
    EXPECT_EQ(o.failedRow, 1);
    EXPECT_EQ(o.failedText, "x");
    EXPECT_EQ(o.disagreed, 0);  // no pair lies in the block twice
}

TEST(GraphText, PasteLaterFieldOfAPairWinsAndIsCounted)
{
    Table in(4, 4);
    // Rows 1..3 from (1,1): (2,1)=5 and (1,2)=6 disagree; (3,1)=4 and
    // (1,3)=4 agree; (3,2)=abc, (2,3)= empty agree once checked.
    const PasteOutcome o = applyPaste(in, ",5,4\n6,,\n4,abc,\n", 1, 1);
    EXPECT_EQ(rows(in, 3), ". 6 4/6 . ./4 . .");
    // The place reported is that of the later field, column 1, row 2, where the 6 replaced the 5
    // in both halves. The pair holding 4 twice is not counted.
    EXPECT_EQ(o.disagreed, 1);
    EXPECT_EQ(o.disagreedCol, 1);
    EXPECT_EQ(o.disagreedRow, 2);
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.failedCol, 2);
    EXPECT_EQ(o.failedRow, 3);
}

TEST(GraphText, StagedPasteTouchesTheTableOnlyOnCommit)
{
    Table in(6, 6);
    in.setText(2, 1, "4");
    in.setText(1, 2, "4");
    StagedPaste paste("1\t05\n~\t3\n", 2, 3);
    // Preparing works from the cells alone, so the table must still look untouched afterwards;
    // commit is the step that changes it. The 05 lands on column 3, row 3, which is the diagonal,
    // and is dropped.
    paste.prepare(in.cells());
    EXPECT_EQ(rows(in, 5), ". 4 . . ./4 . . . ./. . . . ./. . . . ./. . . . .");
    paste.commit(in);
    EXPECT_EQ(rows(in, 5), ". 4 . . ./4 . 1 . ./. 1 . 3 ./. . 3 . ./. . . . .");

    SearchControl control;
    // The flag is raised before prepare starts, so the cancellation has to surface as an exception
    // there, ahead of any commit.
    control.cancel = true;
    const std::string text = std::string(70, '\n') + "1";
    StagedPaste cancelled(text, 1, 1);
    EXPECT_THROW(cancelled.prepare(in.cells(), &control), Cancelled);
}

// Oracle: each field written into its cell as the editor would, then the
// weight rule of checkWeight on that cell.
void pasteByTyping(Table& in, std::string_view text, int col0, int row0)
{
    int row = row0;
    forEachLine(text, [&](std::string_view line) {
        int col = col0;
        forEachField(line, [&](std::string_view f) {
            in.setText(col, row, f);
            // The check must follow each single write. Run after the whole block, it could no
            // longer tell which field of a mirrored pair came later, and the later one has to win.
            checkWeight(in, col, row);
            ++col;
        });
        ++row;
        return true;
    });
}

TEST(GraphText, PasteMatchesTypingEveryFieldOnRandomBlocks)
{
    // A fixed seed gives the same blocks on each run, because the standard defines the output of
    // mt19937; adding or removing a draw changes all later rounds.
    std::mt19937 rng(7);
    const char* texts[] = {"", "0", "1", "12", "05", "~", "-", "abc", "9999", "10000", " 3", "$F", "inf"};
    const char* seps[] = {"\t", ",", ";", " "};
    for (int round = 0; round < 600; ++round) {
        // The first 500 rounds use 2 to 8 vertices, where mirrored pairs often meet inside the
        // block; the last 100 go up to 141.
        const int n = 2 + static_cast<int>(rng() % (round < 500 ? 7 : 140));
        Table a(n + 1, n + 1), b(n + 1, n + 1);
        fillRandom(a, rng());
        // Both tables must start equal, so that old contents which a paste should replace or keep
        // are compared as well.
        for (int c = 1; c <= n; ++c)
            for (int r = 1; r <= n; ++r) b.setText(c, r, a.text(c, r));
        const int col = 1 + static_cast<int>(rng() % n), row = 1 + static_cast<int>(rng() % n);
        const char* sep = seps[rng() % 4];
        std::string text;
        // Rectangular blocks half of the time: rows of one width are
        // written in groups.
        const bool square = rng() % 2;
        // The width is capped so the block ends within the vertices: with n = 8 and col = 6 it is
        // 1 to 3, reaching column 8 at most.
        const int fixedWidth = 1 + static_cast<int>(rng() % static_cast<unsigned>(n - col + 1));
        for (int r = row; r <= n; ++r) {
            const int width = square ? fixedWidth : 1 + static_cast<int>(rng() % static_cast<unsigned>(n - col + 1));
            for (int c = 0; c < width; ++c) {
                std::string t = texts[rng() % std::size(texts)];
                // Empty texts and texts with a blank are kept for tabs. Between blanks an empty
                // text would vanish into the run and shift the fields after it.
                if (std::string(sep) != "\t" && (t.empty() || t.find(' ') != std::string::npos)) t = "7";
                text += (c ? sep : "") + t;
            }
            text += rng() % 2 ? "\n" : "\r\n";
        }
        applyPaste(a, text, col, row);
        pasteByTyping(b, text, col, row);
        // Only the cells are compared, because typing yields no counts; those are pinned by the
        // smaller paste tests.
        ASSERT_EQ(rows(a, n), rows(b, n)) << "text " << text << " at " << col << "," << row;
    }
}

// ---------------------------------------------------------------- reading

Graph read(std::string_view text)
{
    std::string bytes(text);
    const ReadOutcome r = readGraphText(bytes, "", {});
    // A question means the text has more than one reading. EXPECT is used because ASSERT returns
    // without a value and so cannot stand in a function that returns a Graph.
    EXPECT_FALSE(r.question);
    return r.graph;
}

// ---------------------------------------------------------------- writing and round trips

TEST(GraphText, CopyTextShowsCellsAsStored)
{
    Table t(4, 4);
    t.setText(1, 1, "0");
    t.setText(2, 1, "~");
    t.setText(3, 2, "a\tb");
    t.setText(1, 2, "05");
    // The first pair of numbers is the starting column and row, the second the count of columns
    // and rows: 1, 1, 3, 2 is three columns by two rows. Nothing is quoted, so the tab inside
    // "a\tb" goes out bare, whereas writeCells below quotes its fields.
    EXPECT_EQ(copyText(t, 1, 1, 3, 2), "0\t~\t\n05\t\ta\tb\n");
    EXPECT_EQ(copyText(t, 2, 2, 1, 1), "\n");
    StringSink csv;
    t.setText(3, 2, "x,\"y\"");
    writeCells(t, 1, 1, 3, 2, ',', csv);
    EXPECT_EQ(csv.text(), "0,~,\n05,,\"x,\"\"y\"\"\"\n");
}

void randomTables(MatrixTables& t, int n, uint64_t seed)
{
    startUp(t);
    // The count is set before filling, because fillRandom gets only the table and a seed and has
    // to take the size from the table.
    applyVertexCount(t, FormatInt(n));
    fillRandom(t.StringGrid1, seed);
}

// Opens `text` into fresh tables of the read size.
void openInto(MatrixTables& t, std::string_view text)
{
    const Graph g = read(text);
    startUp(t);
    applyVertexCount(t, FormatInt(g.n));
    loadGraph(t.StringGrid1, g);
}

TEST(GraphText, SaveThenOpenGivesTheSameCells)
{
    for (int n : {2, 3, 5, 64, 65, 300}) {
        for (uint64_t seed : {1u, 2u}) {
            MatrixTables t;
            randomTables(t, n, seed);
            // Weights above one byte and a non-canonical one.
            t.StringGrid1.setText(1, 2, "9999");
            // The mirrored cell needs the same text, or the writers would refuse the table as not
            // symmetric.
            t.StringGrid1.setText(2, 1, "9999");
            // Both forms are written from the same table and opened into separate ones, so neither
            // reading can hide a loss in the other.
            StringSink matrix, list;
            writeWeightMatrix(t.StringGrid1, n, matrix);
            writeEdgeList(t.StringGrid1, n, list);
            MatrixTables a, b;
            openInto(a, matrix.text());
            EXPECT_EQ(rows(a.StringGrid1, n), rows(t.StringGrid1, n)) << n;
            openInto(b, list.text());
            EXPECT_EQ(rows(b.StringGrid1, n), rows(t.StringGrid1, n)) << n;
            EXPECT_EQ(weightsFingerprint(a.StringGrid1, n), weightsFingerprint(t.StringGrid1, n));
        }
    }
}

// With weights 1 and 2 the bare matrix would be ",1,2", "1,,5", "2,5,", which is just as well a
// labelled matrix of two vertices joined by 5. A line and column of labels removes the doubt. With
// 7 and 5 no such reading arises and the matrix is saved bare.
TEST(GraphText, MatrixThatLooksLabelledIsSavedWithLabels)
{
    // Row 1 reads (empty), then weights a reader could take for labels around
    // a 2-vertex matrix (1 .. 2 in any order, or numbers counting up); weights
    // in no order open as weights without a question.
    struct Case {
        const char* w12;
        const char* w13;
        const char* saved;
    };
    for (const Case& k : {Case{"1", "2", ",1,2,3\n1,,1,2\n2,1,,5\n3,2,5,\n"},
                          Case{"2", "1", ",1,2,3\n1,,2,1\n2,2,,5\n3,1,5,\n"},
                          Case{"5", "7", ",1,2,3\n1,,5,7\n2,5,,5\n3,7,5,\n"},
                          Case{"7", "5", ",7,5\n7,,5\n5,5,\n"}}) {
        MatrixTables t;
        startUp(t);
        applyVertexCount(t, "3");
        // Writes each weight into both halves; the edge between vertices 2 and 3 is 5 in each
        // case.
        for (auto [c, r, w] : {std::tuple{2, 1, k.w12}, {3, 1, k.w13}, {3, 2, "5"}}) {
            t.StringGrid1.setText(c, r, w);
            t.StringGrid1.setText(r, c, w);
        }
        StringSink out;
        writeWeightMatrix(t.StringGrid1, 3, out);
        EXPECT_EQ(out.text(), k.saved);
        MatrixTables a;
        openInto(a, out.text());
        EXPECT_EQ(rows(a.StringGrid1, 3), rows(t.StringGrid1, 3)) << k.saved;
    }
}

// A save writes the cell's text as stored, so "05" goes out as "05". Opening turns it into a
// number, so it comes back as "5": the weight survives the round trip, the spelling does not.
TEST(GraphText, SaveFormsAndNonCanonicalTexts)
{
    MatrixTables t;
    startUp(t);
    applyVertexCount(t, "3");
    t.StringGrid1.setText(2, 1, "05");
    t.StringGrid1.setText(1, 2, "05");
    StringSink m, e;
    writeWeightMatrix(t.StringGrid1, 3, m);
    writeEdgeList(t.StringGrid1, 3, e);
    EXPECT_EQ(m.text(), ",05,\n05,,\n,,\n");
    EXPECT_EQ(e.text(), "u,v,w\n1,2,05\n3\n");  // vertex 3 has no edges: a line of its own
    MatrixTables a;
    openInto(a, m.text());
    EXPECT_EQ(rows(a.StringGrid1, 3), ". 5 ./5 . ./. . .");
}

TEST(GraphText, SaveRefusesBlocksThatWouldNotOpenAgain)
{
    Table t(4, 4);
    // Column 2, row 1 gets the 7 and column 1, row 2 the 8; the messages name the row first, the
    // reverse of the argument order.
    t.setText(2, 1, "7");
    t.setText(1, 2, "8");
    StringSink out;
    try {
        writeWeightMatrix(t, 3, out);
        // Reached only if the writer did not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Row 2, column 1 holds \"8\" but row 1, column 2 holds \"7\"; the weights are not symmetric");
    }
    // Equal texts in both halves get past the symmetry rule, so the refusal here comes from the
    // weight rule.
    t.setText(2, 1, "0");
    t.setText(1, 2, "0");
    try {
        writeEdgeList(t, 3, out);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Row 2, column 1 holds \"0\", which is not a weight from 1 to 9999");
    }
    // Both writers share this sink, so one check shows that neither put out anything before
    // refusing.
    EXPECT_EQ(out.text(), "");
}

// Every form a save can take opens again to the same graph and names, or
// the save is refused with its reason before anything is written.
TEST(GraphText, SavedNamesAndEmptyRowsOpenAgainOrAreRefused)
{
    struct Case {
        const char* name;
        std::vector<std::string> names;  // empty: no names
        char sep;
        bool edge;       // 1-2 weighs 5; else no edge at all
        const char* refusal;  // a part of the reason, or nullptr: it opens again
    };
    const Case cases[] = {
        // A line of tabs alone would read as a blank line.
        {"TabsNoEdges", {}, '\t', false, nullptr},
        {"TabsVertexWithoutEdges", {}, '\t', true, nullptr},
        // Names that only look like numbers, and numbers with gaps.
        {"DecimalNames", {"1.5", "2", "x"}, ',', true, nullptr},
        {"NumbersWithGaps", {"10", "20", "30"}, ',', true, nullptr},
        {"SameNumberTwoSpellings", {"1", "01", "a"}, ',', true, nullptr},
        // Quoted to keep what a reader would change: blanks, a tab, a comment mark.
        {"QuotedNames", {" pad ", "tab\there", "#hash"}, ',', true, nullptr},
        {"QuotedNamesInTabs", {"%pct", "x;y", " b"}, '\t', true, nullptr},
        {"NamesThatLookLikeMarkup", {"<n>", "{a}", "[b]"}, '\t', true, nullptr},
        {"BlanksInQuotesTellNamesApart", {"\t<<", "<<\t", "<<"}, '\t', true, nullptr},
        {"NumberWithBlanksInQuotes", {"1", "2", " 1"}, ',', true, nullptr},
        {"OwnNumbers", {"1", "2", "3"}, '\t', true, nullptr},
        {"NoEdgeName", {"a", "-", "c"}, ',', true, "named \"-\", which a matrix reads as no edge"},
        {"NumbersInAnotherOrder", {"2", "1", "3"}, ',', true, "the numbers 1 to 3 in another order"},
        {"NumbersFromZero", {"0", "1", "2"}, '\t', true, "named \"0\", which a matrix reads as no edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatrixTables t;
        startUp(t);
        applyVertexCount(t, "3");
        if (c.edge) t.StringGrid1.setText(2, 1, "5"), t.StringGrid1.setText(1, 2, "5");
        StringSink out;
        try {
            writeWeightMatrix(t.StringGrid1, 3, out, nullptr, VertexNames(c.names), c.sep);
        } catch (const std::runtime_error& e) {
            ASSERT_TRUE(c.refusal) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            EXPECT_EQ(out.text(), "");
            continue;
        }
        ASSERT_FALSE(c.refusal) << out.text();
        std::string bytes = out.text();
        const ReadOutcome r = readGraphText(bytes, c.sep == ',' ? "csv" : "tsv", {});
        ASSERT_FALSE(r.question);
        EXPECT_EQ(r.graph.n, 3) << out.text();
        // A weight of 0 stands for no edge in the graph that was read.
        EXPECT_EQ(r.graph.weight(1, 2), c.edge ? 5 : 0) << out.text();
        // Labels are numbered from 1 and the list from 0, hence v - 1. Cases without names skip
        // the comparison.
        for (int32_t v = 1; v <= 3 && !c.names.empty(); ++v) EXPECT_EQ(r.names.label(v), c.names[v - 1]) << out.text();
    }
}

// Names that are numbers other than the vertices' own stay names in an
// edge list: written as vertex numbers, "5" and "7" were lost.
TEST(GraphText, EdgeListKeepsNamesThatAreNumbers)
{
    MatrixTables t;
    startUp(t);
    applyVertexCount(t, "3");
    t.StringGrid1.setText(2, 1, "5"), t.StringGrid1.setText(1, 2, "5");
    // The second set equals the vertices' own numbers, so names that coincide with them are
    // covered as well.
    for (const std::vector<std::string>& names : {std::vector<std::string>{"5", "7", "9"}, {"1", "2", "3"}}) {
        StringSink out;
        writeEdgeList(t.StringGrid1, 3, out, nullptr, VertexNames(names));
        std::string bytes = out.text();
        ReadAnswers asNames;
        // Settles beforehand that the ids are names, so "5" is a label and not vertex number 5.
        // Vertex 3 has no edge, so its name can come back only from its own line in the list.
        asNames.idsAreNumbers = false;
        const ReadOutcome r = readGraphText(bytes, "csv", asNames);
        ASSERT_FALSE(r.question) << out.text();
        ASSERT_EQ(r.graph.n, 3) << out.text();
        EXPECT_EQ(r.graph.weight(1, 2), 5) << out.text();
        for (int32_t v = 1; v <= 3; ++v) EXPECT_EQ(r.names.label(v), names[v - 1]) << out.text();
    }
}

TEST(GraphText, FingerprintAndHoldsWeights)
{
    MatrixTables t;
    randomTables(t, 40, 3);
    const uint64_t before = weightsFingerprint(t.StringGrid1, 40);
    EXPECT_TRUE(holdsWeights(t.StringGrid1, 40));
    // One half of the pair is changed, without its mirror, and that alone must alter the
    // fingerprint.
    t.StringGrid1.setText(7, 9, "05");
    EXPECT_NE(weightsFingerprint(t.StringGrid1, 40), before);
    // The same table taken over 39 vertices must differ from 40, so the vertex count passed in
    // matters to the result.
    EXPECT_NE(weightsFingerprint(t.StringGrid1, 39), weightsFingerprint(t.StringGrid1, 40));
    ClearTable(t, InputTable);
    EXPECT_FALSE(holdsWeights(t.StringGrid1, 40));
}

}  // namespace
}  // namespace velorn
