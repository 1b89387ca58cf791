// A field of delimited text as Velorn writes it, so that it reads back as
// the same text: quoted when it holds the separator, a quote or a line
// end, or has blanks around it (a reader drops those otherwise); a quote
// inside is doubled.
#pragma once

#include <string>
#include <string_view>

namespace velorn {

bool needsQuotes(std::string_view field, char sep);

// The field between double quotes, each quote inside doubled.
std::string quotedField(std::string_view field);

// The field as written: as it is, or quoted when it needs it.
std::string csvField(std::string_view field, char sep);

}  // namespace velorn
