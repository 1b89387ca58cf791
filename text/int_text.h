// Text <-> integer conversions shared by every table rule and both searches.
//
// ParseInt accepts: leading spaces; one optional sign directly before the
// digits; then hex after "$", "x", "X", "0x" or "0X" (1+ hex digits, at most
// 32 bits, taken as two's complement, negated after "-"), or 1+ decimal
// digits within the signed 32-bit range. Nothing may follow the digits.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velorn {

// Message: "'<text>' is not a valid integer value", text unchanged.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Throws ConversionError when the text is not an integer.
int32_t ParseInt(std::string_view text);

// Same rules, without the exception.
std::optional<int32_t> tryParseInt(std::string_view text);

// Plain decimal: "-" for negatives, no plus, no leading zeros, no grouping.
std::string FormatInt(int32_t value);

// Writes FormatInt(value) to buf (at least 11 bytes); returns the length.
int formatIntTo(int32_t value, char* buf);

// The value of a text that is exactly FormatInt of a value >= 0 (digits
// without a leading zero, or "0") and has at most `maxDigits` digits; -1
// for every other text. Nearly every field of a large file or table is
// such a text, so each reader tries this before its general rule.
inline int64_t plainDigits(std::string_view text, size_t maxDigits)
{
    if (text.empty() || text.size() > maxDigits) return -1;
    if (text[0] == '0') return text.size() == 1 ? 0 : -1;
    int64_t v = 0;
    for (char ch : text) {
        if (static_cast<unsigned>(ch - '0') >= 10) return -1;
        v = v * 10 + (ch - '0');
    }
    return v;
}

// How many digits FormatInt writes for a value >= 0.
constexpr size_t decimalDigits(int64_t value) { return value < 10 ? 1 : 1 + decimalDigits(value / 10); }

}  // namespace velorn
