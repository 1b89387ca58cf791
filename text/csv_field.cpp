#include "text/csv_field.h"

namespace velorn {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool needsQuotes(std::string_view field, char sep)
{
    for (char c : field)
        if (c == sep || c == '"' || c == '\r' || c == '\n') return true;
    return !field.empty() && (isBlank(field.front()) || isBlank(field.back()));
}

std::string quotedField(std::string_view field)
{
    std::string q = "\"";
    for (char c : field) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

std::string csvField(std::string_view field, char sep)
{
    return needsQuotes(field, sep) ? quotedField(field) : std::string(field);
}

}  // namespace velorn
