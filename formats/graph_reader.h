// Reading a weight file or a pasted text into a graph: bytes checked and
// decoded (text/text_encoding.h), the format recognised (formats/
// graph_format.h), then the format's own reader. Every error names the
// format it was read as (formats/format_names.h) and says what is wrong;
// the window adds the file's name.
#pragma once

#include <string>
#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"
#include "text/byte_source.h"

namespace velorn {

// `bytes` is the whole file, read once (readAllBytes); it may be
// converted in place (UTF-16). `extension`: lower case, no dot, "" when
// there is none. Throws GraphFileError, or Cancelled when control asks.
ReadOutcome readGraphText(GraphBytes& bytes, std::string_view extension, const ReadAnswers& answers,
                          SearchControl* control = nullptr);
// The same on text in memory (a copy is decoded).
ReadOutcome readGraphText(std::string_view text, std::string_view extension, const ReadAnswers& answers,
                          SearchControl* control = nullptr);

// The same from a source read once.
ReadOutcome readGraph(ByteSource& source, std::string_view extension = {}, const ReadAnswers& answers = {},
                      SearchControl* control = nullptr);

}  // namespace velorn
