#include "text/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/graph_file_error.h"

namespace velorn {

namespace {

// Line number (from 1) of byte `at`.
int64_t lineAt(std::string_view s, size_t at)
{
    return 1 + std::count(s.begin(), s.begin() + static_cast<ptrdiff_t>(std::min(at, s.size())), '\n');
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
size_t firstInvalid(std::string_view s, SearchControl* control = nullptr)
{
    size_t k = 0, nextCheck = 0;
    while (k < s.size()) {
        if (k >= nextCheck) {
            checkCancel(control);
            nextCheck = k + kCancelCheckBytes;
        }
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

// UTF-16 text (without its byte-order mark), one code point at a time:
// f(cp), or throws GraphFileError for a broken pair or a zero character.
template <class F>
void forEachUtf16(std::string_view s, bool bigEndian, SearchControl* control, F&& f)
{
    if (s.size() % 2) throw GraphFileError("is UTF-16 text with an odd number of bytes: it was cut short; save it "
                                           "again, preferably as UTF-8");
    int64_t line = 1;
    auto unit = [&](size_t k) {
        const unsigned char a = static_cast<unsigned char>(s[k]), b = static_cast<unsigned char>(s[k + 1]);
        return bigEndian ? static_cast<uint32_t>(a << 8 | b) : static_cast<uint32_t>(b << 8 | a);
    };
    size_t nextCheck = 0;
    for (size_t k = 0; k < s.size(); k += 2) {
        if (k >= nextCheck) {
            checkCancel(control);
            nextCheck = k + kCancelCheckBytes;
        }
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
        f(cp, k);
    }
}

size_t utf8Length(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// Writes cp as UTF-8 at p; returns the bytes written.
size_t putUtf8(char* p, uint32_t cp)
{
    if (cp < 0x80) {
        p[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        p[0] = static_cast<char>(0xC0 | (cp >> 6));
        p[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        p[0] = static_cast<char>(0xE0 | (cp >> 12));
        p[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        p[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    p[0] = static_cast<char>(0xF0 | (cp >> 18));
    p[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    p[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    p[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// The UTF-8 text of UTF-16 bytes, replacing them: measured and checked in
// a first pass, then written into memory of its exact size while the
// UTF-16 bytes already converted are given back.
void fromUtf16(GraphBytes& bytes, bool bigEndian, SearchControl* control)
{
    const std::string_view s = bytes.view().substr(2);
    size_t size = 0;
    forEachUtf16(s, bigEndian, control, [&](uint32_t cp, size_t) { size += utf8Length(cp); });
    BigArray<char> out(size);
    size_t at = 0, released = 0;
    forEachUtf16(s, bigEndian, control, [&](uint32_t cp, size_t k) {
        at += putUtf8(out.data() + at, cp);
        if (k - released >= kCancelCheckBytes * 16) {
            bytes.releaseFront(k + 2);  // s starts after the byte-order mark
            released = k;
        }
    });
    bytes.replace(std::move(out), size);
}

}  // namespace

void appendUtf8(std::string& out, uint32_t cp)
{
    char buf[4];
    out.append(buf, putUtf8(buf, cp));
}

bool isValidUtf8(std::string_view s)
{
    return firstInvalid(s) == std::string_view::npos;
}

DecodedText decodeText(GraphBytes& bytes, SearchControl* control)
{
    const std::string_view all = bytes.view();
    if (all.starts_with("\xFF\xFE") || all.starts_with("\xFE\xFF")) {
        fromUtf16(bytes, all[0] == '\xFE', control);
        return {bytes.view(), true};
    }
    std::string_view text = all;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    refuseZeroBytes(text, control);
    const size_t bad = firstInvalid(text, control);
    if (bad != std::string_view::npos)
        throw GraphFileError("is not UTF-8 text (line " + std::to_string(lineAt(text, bad)) +
                             "); save it as UTF-8 and open it again");
    return {text, false};
}

}  // namespace velorn
