// Which format a weight file or pasted text is in, decided from its own
// signature first and its file name's extension second. Also refuses,
// with what the file is and what to do, files that are no graph text:
// spreadsheets, images, PDF documents, archives.
#pragma once

#include <string_view>

#include "formats/format_names.h"

namespace velorn {

// Throws GraphFileError when the raw bytes are a known kind of file that
// is not text (before any decoding).
void refuseNonText(std::string_view bytes, std::string_view extension);

// The format of decoded text; `extension` is the file name's, lower case
// without the dot ("" for pastes and pipes). Throws GraphFileError when
// the text is recognisably something else (a web page, JSON, other XML).
GraphFormat detectFormat(std::string_view text, std::string_view extension);

// The extension of a path, lower case, without the dot.
std::string_view extensionOf(std::string_view path, char (&buf)[16]);

}  // namespace velorn
