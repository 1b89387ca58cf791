// A small XML reader for GraphML, safe on any input: no document type
// declarations (refused, so no entity of the file's own is ever
// expanded), no external anything, only the five predefined entities and
// character references, and a bounded element depth. Elements must nest
// properly. Namespace prefixes are dropped from names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velorn {

struct XmlAttribute {
    std::string_view name;
    std::string value;  // entities replaced
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view name, const std::vector<XmlAttribute>& attributes, int64_t line) = 0;
    virtual void end(std::string_view name, int64_t line) = 0;
    // Character data between tags (entities replaced, CDATA included).
    virtual void text(std::string_view text, int64_t line) = 0;
};

inline constexpr int kMaxXmlDepth = 64;

// Calls the handler for each element and text. Throws GraphFileError with
// the line for anything that is not well-formed or not allowed.
void readXml(std::string_view xml, XmlHandler& handler);

// The value of the attribute `name`, or nullptr.
const std::string* xmlAttribute(const std::vector<XmlAttribute>& attributes, std::string_view name);

}  // namespace velorn
