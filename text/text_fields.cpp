#include "text/text_fields.h"

namespace velorn {

namespace {

bool commasAreDecimal(std::string_view line)
{
    for (size_t k = line.find(','); k != std::string_view::npos; k = line.find(',', k + 1)) {
        if (k == 0 || k + 1 >= line.size()) return false;
        const char before = line[k - 1], after = line[k + 1];
        if (before < '0' || before > '9' || after < '0' || after > '9') return false;
    }
    return true;
}

}  // namespace

char fieldSeparator(std::string_view line)
{
    if (line.find('\t') != std::string_view::npos) return '\t';
    const bool comma = line.find(',') != std::string_view::npos;
    const bool semicolon = line.find(';') != std::string_view::npos;
    if (semicolon && (!comma || commasAreDecimal(line))) return ';';
    if (comma) return ',';
    return ' ';
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    forEachField(line, [&](std::string_view f) { fields.push_back(f); });
    return fields;
}

}  // namespace velorn
