/*
 * Chooses the separator of a row and cuts the row into fields, with double-quoted text kept as
 * content. The separator is decided from a copy whose quoted content is masked, while the fields
 * are cut from the original row. quoteOpenAtEnd comes a step earlier: the line scan asks it
 * whether a row goes on to the next line.
 */
#include "text/text_fields.h"

#include <string>

namespace velorn {

namespace {

// Runs before the separator is known, so any candidate separator or blank in front of the quote
// counts. The quote in 5"x opens nothing.
bool opensField(std::string_view s, size_t k)
{
    return k == 0 || s[k - 1] == ',' || s[k - 1] == ';' || s[k - 1] == '\t' || s[k - 1] == ' ';
}

// The row with what quoted fields hold made blank, so the separator rule
// sees only the separators between fields.
std::string withoutQuoted(std::string_view line)
{
    std::string out(line);
    bool open = false;
    for (size_t k = 0; k < out.size(); ++k) {
        if (out[k] != '"') {
            // 'x' is neither a separator nor a digit, and replacing byte for byte keeps k valid
            // for both line and out.
            if (open) out[k] = 'x';
            continue;
        }
        if (!open) {
            open = opensField(line, k);
        } else if (k + 1 < out.size() && out[k + 1] == '"') {
            out[k] = out[k + 1] = 'x';
            ++k;
        } else {
            open = false;
        }
    }
    return out;
}

bool commasAreDecimal(std::string_view line)
{
    for (size_t k = line.find(','); k != std::string_view::npos; k = line.find(',', k + 1)) {
        // One comma without a digit on each side settles it for the whole row; a row without
        // commas gives true.
        if (k == 0 || k + 1 >= line.size()) return false;
        const char before = line[k - 1], after = line[k + 1];
        if (before < '0' || before > '9' || after < '0' || after > '9') return false;
    }
    return true;
}

}  // namespace

// For a row over several lines, the result for one line is passed as `open` for the next.
bool quoteOpenAtEnd(std::string_view row, bool open)
{
    for (size_t k = row.find('"'); k != std::string_view::npos; k = row.find('"', k + 1)) {
        if (!open) {
            open = opensField(row, k);
        } else if (k + 1 < row.size() && row[k + 1] == '"') {
            ++k;
        } else {
            open = false;
        }
    }
    return open;
}

void forEachQuotedField(std::string_view line, char sep, const std::function<void(std::string_view)>& f)
{
    size_t k = 0;
    const size_t n = line.size();
    if (sep == ' ') {
        for (;;) {
            while (k < n && (line[k] == ' ' || line[k] == '\t')) ++k;
            if (k == n) return;
            const size_t start = k;
            bool open = false;
            for (; k < n && (open || (line[k] != ' ' && line[k] != '\t')); ++k) {
                if (line[k] != '"') continue;
                // Only a quote that is the word's first character opens; a later one is ordinary
                // text.
                if (!open) open = k == start;
                else if (k + 1 < n && line[k + 1] == '"') ++k;
                else open = false;
            }
            f(line.substr(start, k - start));
        }
    }
    size_t start = 0;
    bool open = false, atStart = true;
    for (; k < n; ++k) {
        const char c = line[k];
        if (open) {
            if (c == '"') {
                if (k + 1 < n && line[k + 1] == '"') ++k;
                else open = false;
            }
            continue;
        }
        if (c == sep) {
            f(line.substr(start, k - start));
            start = k + 1;
            atStart = true;
            continue;
        }
        // atStart survives blanks, so in 1, "a,b" the quote still opens and the inner comma does
        // not split.
        if (c == '"' && atStart) open = true;
        if (c != ' ' && c != '\t') atStart = false;
    }
    // Runs even when nothing is left: "a,b," gives three fields, the last empty, and an empty line
    // gives one empty field.
    f(line.substr(start));
}

char fieldSeparator(std::string_view line)
{
    if (line.find('"') != std::string_view::npos) {
        const std::string bare = withoutQuoted(line);
        // Recurses at most once, since masking an already masked row changes nothing.
        if (bare != line) return fieldSeparator(std::string_view(bare));
    }
    if (line.find('\t') != std::string_view::npos) return '\t';
    const bool comma = line.find(',') != std::string_view::npos;
    const bool semicolon = line.find(';') != std::string_view::npos;
    // "1;31,0;7" is split at semicolons, but "a,1;2" at commas, because its comma follows a
    // letter.
    if (semicolon && (!comma || commasAreDecimal(line))) return ';';
    if (comma) return ',';
    return ' ';
}

// The fields are views into line and still carry their quotes.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    forEachField(line, [&](std::string_view f) { fields.push_back(f); });
    return fields;
}

}  // namespace velorn
