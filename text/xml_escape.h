// Text inside XML or HTML: markup characters as entities.
#pragma once

#include <string>
#include <string_view>

namespace velorn {

// Text with &, <, >, " and ' as entities: safe in element text and in
// attribute values quoted either way.
std::string xmlEscaped(std::string_view s);

}  // namespace velorn
