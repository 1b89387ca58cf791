#include "text/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "text/graph_file_error.h"

namespace velorn {

namespace {

// Line number (from 1) of byte `at`.
int64_t lineAt(std::string_view s, size_t at)
{
    int64_t line = 1;
    for (size_t k = 0; k < at && k < s.size(); ++k) line += s[k] == '\n';
    return line;
}

// Length of the valid UTF-8 sequence at s[k], 0 when it is not one.
size_t sequenceAt(std::string_view s, size_t k)
{
    const unsigned char c = static_cast<unsigned char>(s[k]);
    if (c < 0x80) return 1;
    size_t len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
    else return 0;
    if (k + len > s.size()) return 0;
    for (size_t i = 1; i < len; ++i) {
        const unsigned char d = static_cast<unsigned char>(s[k + i]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Position of the first invalid byte, or npos. ASCII goes 8 bytes at a time.
size_t firstInvalid(std::string_view s)
{
    size_t k = 0;
    while (k < s.size()) {
        if (k + 8 <= s.size()) {
            uint64_t w;
            std::memcpy(&w, s.data() + k, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                k += 8;
                continue;
            }
        }
        const size_t len = sequenceAt(s, k);
        if (len == 0) return k;
        k += len;
    }
    return std::string_view::npos;
}


std::string fromUtf16(std::string_view s, bool bigEndian)
{
    if (s.size() % 2) throw GraphFileError("is UTF-16 text with an odd number of bytes: it was cut short; save it "
                                           "again, preferably as UTF-8");
    std::string out;
    out.reserve(s.size() / 2);
    int64_t line = 1;
    auto unit = [&](size_t k) {
        const unsigned char a = static_cast<unsigned char>(s[k]), b = static_cast<unsigned char>(s[k + 1]);
        return bigEndian ? static_cast<uint32_t>(a << 8 | b) : static_cast<uint32_t>(b << 8 | a);
    };
    for (size_t k = 0; k < s.size(); k += 2) {
        uint32_t cp = unit(k);
        if (cp >= 0xD800 && cp <= 0xDBFF && k + 3 < s.size()) {
            const uint32_t low = unit(k + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                k += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            throw GraphFileError("is not valid UTF-16 text (line " + std::to_string(line) +
                                 " holds a broken character); save it again, preferably as UTF-8");
        if (cp == 0)
            throw GraphFileError("is not a text file (line " + std::to_string(line) + " holds a zero character)");
        line += cp == '\n';
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace

void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isValidUtf8(std::string_view s)
{
    return firstInvalid(s) == std::string_view::npos;
}

DecodedText decodeText(GraphBytes& bytes)
{
    const std::string_view all = bytes.view();
    if (all.starts_with("\xFF\xFE") || all.starts_with("\xFE\xFF")) {
        bytes.replace(fromUtf16(all.substr(2), all[0] == '\xFE'));
        return {bytes.view(), true};
    }
    std::string_view text = all;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (const void* zero = std::memchr(text.data(), 0, text.size())) {
        const size_t at = static_cast<size_t>(static_cast<const char*>(zero) - text.data());
        // Every other byte zero: UTF-16 that lost its byte-order mark.
        size_t zeros = 0, probe = std::min<size_t>(text.size(), 512);
        for (size_t k = 0; k < probe; ++k) zeros += text[k] == 0;
        if (probe >= 4 && zeros * 2 >= probe - 1)
            throw GraphFileError("looks like UTF-16 text without a byte-order mark; save it as UTF-8 (or as UTF-16 "
                                 "with a byte-order mark) and open it again");
        throw GraphFileError("is not a text file (line " + std::to_string(lineAt(text, at)) + " holds a zero byte)");
    }
    const size_t bad = firstInvalid(text);
    if (bad != std::string_view::npos)
        throw GraphFileError("is not UTF-8 text (line " + std::to_string(lineAt(text, bad)) +
                             "); save it as UTF-8 and open it again");
    return {text, false};
}

}  // namespace velorn
