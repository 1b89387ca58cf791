/*
 * Converts 32-bit integers to and from text. tryParseInt does the parsing and returns an empty
 * optional for bad input; ParseInt wraps it and throws ConversionError instead. In the other
 * direction formatIntTo fills a caller's buffer, and FormatInt wraps it to return a string.
 */
#include "text/int_text.h"

#include <cstring>

namespace velorn {

namespace {

std::string conversionMessage(std::string_view text)
{
    std::string m;
    m.reserve(text.size() + 32);
    m += '\'';
    m += text;
    m += "' is not a valid integer value";
    return m;
}

int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(conversionMessage(text)), text_(text)
{
}

// Only spaces are skipped, and only in front: "12 " and "- 5" both give nullopt.
std::optional<int32_t> tryParseInt(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n) return std::nullopt;

    size_t hexStart = std::string_view::npos;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X')
        hexStart = i + 1;
    else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        hexStart = i + 2;

    if (hexStart != std::string_view::npos) {
        if (hexStart == n) return std::nullopt;
        uint64_t v = 0;
        for (size_t k = hexStart; k < n; ++k) {
            const int d = hexDigit(text[k]);
            if (d < 0) return std::nullopt;
            v = v * 16 + static_cast<uint64_t>(d);
            // Checked per digit, so v cannot overflow however long the text is. "$FFFFFFFF" passes
            // and ends as -1.
            if (v > 0xFFFFFFFFull) return std::nullopt;
        }
        // Two's complement of the 32 bits, then the sign; wraps like the
        // machine arithmetic it models ("-$80000000" is INT32_MIN).
        const uint32_t bits = static_cast<uint32_t>(v);
        const uint32_t result = negative ? 0u - bits : bits;
        return static_cast<int32_t>(result);
    }

    int64_t v = 0;
    // The negative side reaches one further: "-2147483648" parses, "2147483648" does not.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (size_t k = i; k < n; ++k) {
        const char ch = text[k];
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
        if (v > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -v : v);
}

int32_t ParseInt(std::string_view text)
{
    const std::optional<int32_t> v = tryParseInt(text);
    if (!v) throw ConversionError(text);
    return *v;
}

// buf needs room for 11 bytes ("-2147483648"). No terminator is written, so the returned length
// alone marks the end.
int formatIntTo(int32_t value, char* buf)
{
    char tmp[12];
    int len = 0;
    // Negated as unsigned because -INT32_MIN does not fit int32_t; here it becomes 2147483648.
    uint32_t u = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // Runs at least once, so 0 gives "0". Digits come out lowest first and are copied backwards
    // below.
    do {
        tmp[len++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    int out = 0;
    if (value < 0) buf[out++] = '-';
    while (len > 0) buf[out++] = tmp[--len];
    return out;
}

std::string FormatInt(int32_t value)
{
    char buf[12];
    return std::string(buf, static_cast<size_t>(formatIntTo(value, buf)));
}

}  // namespace velorn
