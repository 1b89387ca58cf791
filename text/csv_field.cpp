#include "text/csv_field.h"

namespace velorn {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool needsQuotes(std::string_view field, char sep)
{
    // A tab, or a semicolon, in a row of commas would make a reader split
    // the row at it instead (text_fields.h).
    for (char c : field)
        if (c == sep || c == '"' || c == '\r' || c == '\n' || (sep == ',' && (c == '\t' || c == ';'))) return true;
    // "#" or "%" first would make the line a comment where the field starts
    // it; "<", "{" or "[" first would make a file that starts with it look
    // like XML or JSON.
    if (field.empty()) return false;
    const char first = field.front();
    // Single quotes around it would be taken off as quotes.
    const bool inSingleQuotes = field.size() >= 2 && first == '\'' && field.back() == '\'';
    return isBlank(first) || isBlank(field.back()) || first == '#' || first == '%' || first == '<' || first == '{' ||
           first == '[' || inSingleQuotes;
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
