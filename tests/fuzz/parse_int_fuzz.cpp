// ParseInt and tryParseInt against a second reading of the integer-text
// rules, written here from the rules alone and in another way (digit
// strings compared as strings, not accumulated), plus FormatInt round
// trips and the exact failure message.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "text/int_text.h"

namespace {

using velorn::fuzz::quoted;

// An empty string passes, so both callers test `s.empty()` first.
bool allOf(std::string_view s, std::string_view allowed)
{
    for (char ch : s)
        if (allowed.find(ch) == std::string_view::npos) return false;
    return true;
}

// Text of zeros alone gives "0", not an empty view, so "000" still has a digit to convert.
std::string_view withoutLeadingZeros(std::string_view digits)
{
    const size_t k = digits.find_first_not_of('0');
    return k == std::string_view::npos ? std::string_view("0") : digits.substr(k);
}

// Digit strings without leading zeros compare as numbers by length first.
bool notAbove(std::string_view digits, std::string_view limit)
{
    // Comparing as text is right only at equal length, since "9" sorts after "10".
    return digits.size() != limit.size() ? digits.size() < limit.size() : digits <= limit;
}

// Works in the order blanks, sign, prefix, digits, and gives nullopt for a text that is no 32-bit
// integer. Only blanks in front are skipped: " 7" reads as 7, "7 " fails.
std::optional<int32_t> referenceParse(std::string_view s)
{
    const size_t start = s.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    s.remove_prefix(start);
    bool negative = false;
    // A non-blank character was found above, so `s[0]` exists. After a lone "+" the rest is empty
    // and fails below.
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.starts_with("0x") || s.starts_with("0X")) {
        s.remove_prefix(2);
    } else if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) {
        s.remove_prefix(1);
    } else {
        if (s.empty() || !allOf(s, "0123456789")) return std::nullopt;
        const std::string_view d = withoutLeadingZeros(s);
        // The negative range reaches one further: "-2147483648" passes, "2147483648" does not.
        if (!notAbove(d, negative ? "2147483648" : "2147483647")) return std::nullopt;
        // 64 bits, because 2147483648 must fit before it is negated.
        int64_t v = 0;
        std::from_chars(d.data(), d.data() + d.size(), v);
        return static_cast<int32_t>(negative ? -v : v);
    }
    if (s.empty() || !allOf(s, "0123456789abcdefABCDEF")) return std::nullopt;
    const std::string_view d = withoutLeadingZeros(s);
    if (d.size() > 8) return std::nullopt;  // more than 32 bits
    uint32_t bits = 0;
    std::from_chars(d.data(), d.data() + d.size(), bits, 16);
    // Hex digits are a bit pattern, negated modulo 2^32: "$FFFFFFFF" reads as -1, "-$FFFFFFFF" as
    // 1, and "-$80000000" stays -2147483648.
    if (negative) bits = ~bits + 1u;
    return static_cast<int32_t>(bits);
}

std::string hexOf(uint32_t v)
{
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, 16).ptr;
    return std::string(buf, end);
}

// Holds both parsers to one expected result: where tryParseInt gives no value, ParseInt must throw
// ConversionError.
void checkText(std::string_view text)
{
    const std::optional<int32_t> expected = referenceParse(text);
    const std::optional<int32_t> got = velorn::tryParseInt(text);
    FUZZ_CHECK(got == expected, "tryParseInt(" + quoted(text) + ") = " + (got ? std::to_string(*got) : "fails") +
                                    ", expected " + (expected ? std::to_string(*expected) : "failure"));
    try {
        const int32_t v = velorn::ParseInt(text);
        FUZZ_CHECK(expected && v == *expected, "ParseInt(" + quoted(text) + ") returned " + std::to_string(v));
    } catch (const velorn::ConversionError& e) {
        FUZZ_CHECK(!expected, "ParseInt(" + quoted(text) + ") threw although the text is an integer");
        std::string message = "'" + std::string(text) + "' is not a valid integer value";
        // what() is a C string: a text holding NUL shows up to it only.
        message.resize(std::min(message.size(), message.find('\0')));
        FUZZ_CHECK(std::string_view(e.what()) == message, "message " + quoted(e.what()) + " for " + quoted(text));
        // Unlike the message, `text()` must give back the whole input, bytes after a NUL included.
        FUZZ_CHECK(e.text() == text, "ConversionError::text() " + quoted(e.text()) + " for " + quoted(text));
    }
}

void checkInt(int32_t v)
{
    const std::string decimal = std::to_string(v);
    FUZZ_CHECK(velorn::FormatInt(v) == decimal, "FormatInt(" + decimal + ") = " + quoted(velorn::FormatInt(v)));
    // The longest result, "-2147483648", takes 11 characters.
    char buf[16];
    const int len = velorn::formatIntTo(v, buf);
    FUZZ_CHECK(std::string_view(buf, static_cast<size_t>(len)) == decimal, "formatIntTo(" + decimal + ")");
    FUZZ_CHECK(velorn::ParseInt(decimal) == v, "ParseInt(FormatInt(" + decimal + "))");

    // Other spellings of the same value.
    const uint32_t bits = static_cast<uint32_t>(v);
    // The sign is cut from the text because negating the lowest int32_t would overflow.
    const std::string magnitude = decimal[0] == '-' ? decimal.substr(1) : decimal;
    // For -5 these are "  -0005", "$fffffffb", "0X000fffffffb" and "-x5".
    const std::string spellings[] = {
        "  " + std::string(decimal[0] == '-' ? "-" : "+") + "000" + magnitude,
        "$" + hexOf(bits),
        "0X000" + hexOf(bits),
        "-x" + hexOf(0u - bits),
    };
    // An empty optional equals no value, so a refused spelling fails here too.
    for (const std::string& s : spellings)
        FUZZ_CHECK(velorn::tryParseInt(s) == v, quoted(s) + " should read as " + decimal);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // The raw input goes in whole, then the same bytes are used again to draw a number and a text.
    checkText(raw);

    FuzzedDataProvider in(data, size);
    checkInt(in.ConsumeIntegral<int32_t>());
    const std::string built = velorn::fuzz::drawText(in, 16);
    checkText(built);
    // Whatever the built text parses to, such as 16 from "0x10", also goes through the formatting
    // checks.
    if (const std::optional<int32_t> v = velorn::tryParseInt(built)) checkInt(*v);
    return 0;
}
