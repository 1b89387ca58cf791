// The character encodings a weight file may come in: UTF-8 with or without
// a byte-order mark, and UTF-16 (either byte order) with one, as some
// spreadsheets and Windows tools save "Unicode text". Everything after this
// step is UTF-8.
#pragma once

#include <cstdint>

#include <string>
#include <string_view>

#include "text/byte_source.h"

namespace velorn {

struct DecodedText {
    std::string_view text;  // UTF-8, byte-order mark removed
    bool fromUtf16 = false;
};

// Decodes `bytes` (UTF-16 is converted and replaces them, so the result
// views `bytes`; the UTF-16 bytes are given back as they are converted).
// Throws GraphFileError when the text is not UTF-8 or UTF-16 text: a zero
// byte, a broken sequence, UTF-16 without a byte-order mark; Cancelled
// when control asks (checked every kCancelCheckBytes).
DecodedText decodeText(GraphBytes& bytes, SearchControl* control = nullptr);

// Whether s is valid UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view s);

// Appends code point cp as UTF-8.
void appendUtf8(std::string& out, uint32_t cp);

}  // namespace velorn
