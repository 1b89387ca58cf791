/*
 * Classifies a field by working on its digits as text, so no floating-point rounding can enter.
 * Both readers try the cheap plainDigits first and end with readDecimal; only readNumber asks
 * tryParseInt in between, which is how it takes hex. The no-edge tests stand apart from the
 * readers, so "0" is both a number and a no-edge text.
 */
#include "text/number_text.h"

#include "text/int_text.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// Beyond the 32-bit range, yet small enough that v * 10 + d below cannot overflow int64_t before
// the cap applies.
constexpr int64_t kSaturated = int64_t(1) << 40;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits [point digits] [e [sign] digits], at least one digit in
// the mantissa. The value is whole when every digit right of the point,
// after the exponent moved it, is 0.
NumberText readDecimal(std::string_view s, bool decimalComma)
{
    size_t k = 0;
    bool negative = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
    const size_t intStart = k;
    while (k < s.size() && isDigit(s[k])) ++k;
    const std::string_view intDigits = s.substr(intStart, k - intStart);
    std::string_view fracDigits;
    if (k < s.size() && (s[k] == '.' || (decimalComma && s[k] == ','))) {
        const size_t fracStart = ++k;
        while (k < s.size() && isDigit(s[k])) ++k;
        fracDigits = s.substr(fracStart, k - fracStart);
    }
    // Rejects "." and "+", while "5." and ".5" pass with one side empty.
    if (intDigits.empty() && fracDigits.empty()) return {};
    int64_t exponent = 0;
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        ++k;
        bool expNegative = false;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) expNegative = s[k++] == '-';
        const size_t expStart = k;
        while (k < s.size() && isDigit(s[k])) {
            // Later digits are skipped but not added, which keeps the exponent below 1000000
            // however long the text is.
            if (exponent < 100000) exponent = exponent * 10 + (s[k] - '0');
            ++k;
        }
        if (k == expStart) return {};
        if (expNegative) exponent = -exponent;
    }
    if (k != s.size()) return {};
    // The digits as one run with the point after `pointAt` of them.
    const int64_t total = static_cast<int64_t>(intDigits.size() + fracDigits.size());
    // "8.0e+01" has the digits 80 and pointAt 1 + 1 = 2, so no digit is left for the fraction and
    // v becomes 80. "5e-3" gets pointAt -2, and its 5 makes it a fraction.
    const int64_t pointAt = static_cast<int64_t>(intDigits.size()) + exponent;
    auto digit = [&](int64_t i) {
        return i < static_cast<int64_t>(intDigits.size()) ? intDigits[static_cast<size_t>(i)]
                                                           : fracDigits[static_cast<size_t>(i) - intDigits.size()];
    };
    NumberText n;
    n.kind = NumberText::Decimal;
    for (int64_t i = std::max<int64_t>(pointAt, 0); i < total; ++i)
        if (digit(i) != '0') n.kind = NumberText::Fraction;
    int64_t v = 0;
    for (int64_t i = 0; i < pointAt; ++i) {
        const int d = i < total ? digit(i) - '0' : 0;
        // A nonzero v reaches this bound within a dozen or so digits, so "1e99999" does not loop
        // 100000 times.
        if (v != 0 && v >= kSaturated / 10) {
            v = kSaturated;
            break;
        }
        v = v * 10 + d;
        if (v == 0 && i >= total) break;  // zeros after zeros stay 0
    }
    n.value = negative ? -v : v;
    return n;
}

}  // namespace

NumberText readNumber(std::string_view field, bool decimalComma)
{
    if (const int64_t v = plainDigits(field, 9); v >= 0) return {NumberText::Whole, v};
    // "3000000000" does not fit 32 bits and falls through to readDecimal, which makes it Decimal;
    // readFileNumber calls the same text Whole.
    if (const std::optional<int32_t> v = tryParseInt(field)) return {NumberText::Whole, *v};
    return readDecimal(trimBlanks(field), decimalComma);
}

NumberText readFileNumber(std::string_view field, bool decimalComma)
{
    if (const int64_t v = plainDigits(field, 9); v >= 0) return {NumberText::Whole, v};
    const std::string_view t = trimBlanks(field);
    NumberText n = readDecimal(t, decimalComma);
    // Digits alone (with a sign or leading zeros) are an integer text.
    if (n.kind == NumberText::Decimal && t.find_first_of(".,eE") == std::string_view::npos) n.kind = NumberText::Whole;
    return n;
}

// 18 digits fit int64_t; a longer run of digits gives false and so counts as a name.
bool isPlainNumber(std::string_view field) { return plainDigits(field, 18) >= 0; }

bool isFileNoEdgeText(std::string_view field)
{
    if (isNoEdgeText(field)) return true;
    field = trimBlanks(field);
    return field.size() == 3 && (field[0] | 0x20) == 'n' && (field[1] | 0x20) == 'a' && (field[2] | 0x20) == 'n';
}

bool isNoEdgeText(std::string_view field)
{
    field = trimBlanks(field);
    // The last text is the infinity sign in UTF-8. Spellings are compared exactly, so "0.0" and
    // "-inf" give false.
    if (field.empty() || field == "0" || field == "~" || field == "-" || field == "\xE2\x88\x9E") return true;
    if (field.size() != 3) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(field[0]) == 'i' && lower(field[1]) == 'n' && lower(field[2]) == 'f';
}

}  // namespace velorn
