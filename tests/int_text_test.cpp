/*
 * Pins down how text becomes a 32-bit integer and how an integer becomes text. One table of inputs
 * drives both parsers side by side: where a value is expected both must give it, otherwise the
 * optional one must come back empty and the throwing one must raise an error that carries the
 * text. The later tests take what the table can't hold: a NUL inside the text, the written form,
 * the digits-only shortcut and the round trip between writer and parser.
 */
#include <gtest/gtest.h>

#include <optional>

#include "text/int_text.h"

namespace velorn {
namespace {

// An empty `value` means both parsers must refuse the text. `name` becomes the test's name suffix,
// so it has to be unique and made of letters and digits.
struct ParseCase {
    const char* name;
    const char* text;
    std::optional<int32_t> value;
};

class ParseIntTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIntTest, AcceptsExactlyTheIntegerForms)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(tryParseInt(c.text), c.value);
    if (c.value) {
        EXPECT_EQ(ParseInt(c.text), *c.value);
    } else {
        // FAIL() records the failure and returns from the test body, so accepting a bad text can't
        // pass as a refusal.
        try {
            ParseInt(c.text);
            FAIL() << "accepted '" << c.text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(c.text) + "' is not a valid integer value");
            EXPECT_EQ(e.text(), c.text);
        }
    }
}

// Decimal texts are range checked, while hexadecimal ones are read as a 32-bit pattern:
// "$FFFFFFFF" is -1, and a minus sign negates within 32 bits, so "-$FFFFFFFF" is 1 and
// "-$80000000" stays INT32_MIN. A 33rd bit is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseIntTest,
    ::testing::Values(
        // decimal
        ParseCase{"Zero", "0", 0}, ParseCase{"Plain", "37", 37}, ParseCase{"LeadingZeros", "007", 7},
        ParseCase{"Plus", "+5", 5}, ParseCase{"Minus", "-12", -12}, ParseCase{"MinusZero", "-0", 0},
        ParseCase{"Max", "2147483647", 2147483647}, ParseCase{"Min", "-2147483648", INT32_MIN},
        ParseCase{"MaxPlusOne", "2147483648", std::nullopt},
        ParseCase{"MinMinusOne", "-2147483649", std::nullopt},
        ParseCase{"ManyZerosThenMax", "0000000002147483647", 2147483647},
        ParseCase{"Huge", "99999999999999999999", std::nullopt},
        // blanks
        ParseCase{"LeadingSpaces", "   42", 42}, ParseCase{"SpaceThenSign", "  -3", -3},
        ParseCase{"TrailingSpace", "42 ", std::nullopt}, ParseCase{"SpaceAfterSign", "- 3", std::nullopt},
        ParseCase{"LeadingTab", "\t4", std::nullopt}, ParseCase{"OnlySpaces", "   ", std::nullopt},
        ParseCase{"Empty", "", std::nullopt},
        // signs
        ParseCase{"LonePlus", "+", std::nullopt}, ParseCase{"LoneMinus", "-", std::nullopt},
        ParseCase{"TwoSigns", "--4", std::nullopt}, ParseCase{"PlusMinus", "+-4", std::nullopt},
        // hexadecimal
        ParseCase{"Dollar", "$A", 10}, ParseCase{"LowerX", "x1f", 31}, ParseCase{"UpperX", "X1F", 31},
        ParseCase{"ZeroX", "0x10", 16}, ParseCase{"ZeroUpperX", "0X10", 16},
        ParseCase{"NegativeHex", "-$10", -16}, ParseCase{"SpacesSignHex", "  +0x7", 7},
        ParseCase{"AllOnes", "$FFFFFFFF", -1}, ParseCase{"TopBit", "$80000000", INT32_MIN},
        ParseCase{"NegatedTopBit", "-$80000000", INT32_MIN}, ParseCase{"NegatedAllOnes", "-$FFFFFFFF", 1},
        ParseCase{"HexLeadingZeros", "$000000000001", 1},
        ParseCase{"ThirtyThreeBits", "$100000000", std::nullopt},
        ParseCase{"PrefixOnly", "$", std::nullopt}, ParseCase{"ZeroXOnly", "0x", std::nullopt},
        ParseCase{"BadHexDigit", "$G", std::nullopt}, ParseCase{"DoublePrefix", "0x$1", std::nullopt},
        ParseCase{"ZeroZeroX", "00x5", std::nullopt},
        // other
        ParseCase{"Fraction", "1.5", std::nullopt}, ParseCase{"Comma", "1,5", std::nullopt},
        ParseCase{"Letter", "a", std::nullopt}, ParseCase{"Tilde", "~", std::nullopt},
        ParseCase{"Exponent", "1e3", std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ParseInt, EmbeddedNulIsNotTheEnd)
{
    // The explicit length 2 keeps the NUL in the view; without it the view would end after "1" and
    // parse as 1.
    EXPECT_EQ(tryParseInt(std::string_view("1\0", 2)), std::nullopt);
}

TEST(FormatInt, PlainDecimal)
{
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(7), "7");
    EXPECT_EQ(FormatInt(100000), "100000");
    EXPECT_EQ(FormatInt(-45), "-45");
    EXPECT_EQ(FormatInt(INT32_MAX), "2147483647");
    EXPECT_EQ(FormatInt(INT32_MIN), "-2147483648");
}

// The quick path of every reader: exactly the texts FormatInt writes, up
// to a number of digits; every other text goes to the general rules.
TEST(PlainDigits, OnlyWhatFormatIntWritesWithinTheDigits)
{
    // -1 can mean refusal because accepted values are never negative. With a limit of 4, 9999
    // passes but "10000" has one digit too many.
    for (int32_t v : {0, 7, 10, 9999}) EXPECT_EQ(plainDigits(FormatInt(v), 4), v);
    EXPECT_EQ(plainDigits("2147483646", 10), 2147483646);
    for (const char* other : {"", "05", "00", "10000", "+5", " 5", "5 ", "-1", "1a", "$A"})
        EXPECT_EQ(plainDigits(other, 4), -1) << other;
    static_assert(decimalDigits(0) == 1 && decimalDigits(9999) == 4 && decimalDigits(10000) == 5);
}

TEST(FormatInt, RoundTripsThroughParseInt)
{
    // The counter is 64 bits wide because the last step of 458759 goes past INT32_MAX, which would
    // overflow an int32_t before the loop could end.
    for (int64_t v = INT32_MIN; v <= INT32_MAX; v += 65537 * 7)
        EXPECT_EQ(ParseInt(FormatInt(static_cast<int32_t>(v))), v);
}

}  // namespace
}  // namespace velorn
