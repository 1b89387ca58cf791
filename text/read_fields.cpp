/*
 * Cleans single fields and lines of graph text and words the places and values that messages show.
 * fileField gives a field's value without quotes and blanks, nameOfField the name with its quoted
 * blanks kept; isPlainNumberField and isEmptyField consult both to tell a value from a quoted
 * name. Returned views point into the caller's text, which must outlive them.
 */
#include "text/read_fields.h"

#include "text/number_text.h"


namespace velorn {

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view fileField(std::string_view f)
{
    f = trimBlanks(f);
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    if (f.size() >= 2 && ((f.front() == '"' && f.back() == '"') || (f.front() == '\'' && f.back() == '\'')))
        f = trimBlanks(f.substr(1, f.size() - 2));
    return f;
}

std::string nameOfField(std::string_view raw)
{
    const std::string_view t = trimBlanks(raw);
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return std::string(fileField(raw));
    // Inside double quotes every character is the name's, blanks around
    // too: a writer quotes a name just to keep them.
    const std::string_view f = t.substr(1, t.size() - 2);
    std::string out;
    for (size_t k = 0; k < f.size(); ++k) {
        out += f[k];
        // The first quote of a pair is already in out, so skipping the second turns a""b into a"b.
        if (f[k] == '"' && k + 1 < f.size() && f[k + 1] == '"') ++k;
    }
    return out;
}

bool isPlainNumberField(std::string_view f)
{
    const std::string_view plain = fileField(f);
    // Without a double quote the name equals the value, so no string is built. "7" in quotes
    // passes; " 7 " in quotes fails, as its name keeps the blanks.
    return isPlainNumber(plain) && (f.find('"') == std::string_view::npos || nameOfField(f) == plain);
}

bool isEmptyField(std::string_view f) { return fileField(f).empty() && nameOfField(f).empty(); }

std::string shown(std::string_view field)
{
    std::string s(field.substr(0, 40));
    if (field.size() > 40) {
        // Do not cut inside a UTF-8 sequence.
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        // The lead byte goes along with its continuation bytes, even when the character ended
        // exactly at byte 40.
        if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
        s += "...";
    }
    return "\"" + s + "\"";
}

int64_t digitsField(std::string_view f)
{
    int64_t v = 0;
    for (char c : f) {
        // Tested before v grows, so v stays at or below 1000000009 and cannot overflow. Leading
        // zeros are accepted: "007" gives 7.
        if (c < '0' || c > '9' || v > 100000000) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string lineNo(int64_t line) { return "line " + std::to_string(line); }

std::string at(int64_t line, size_t field) { return lineNo(line) + ", field " + std::to_string(field); }

bool equalsIgnoringCase(std::string_view a, std::string_view lowerB)
{
    if (a.size() != lowerB.size()) return false;
    // Only a is folded, so an upper-case letter in lowerB can never match.
    for (size_t k = 0; k < a.size(); ++k)
        if ((a[k] >= 'A' && a[k] <= 'Z' ? a[k] - 'A' + 'a' : a[k]) != lowerB[k]) return false;
    return true;
}

std::string asciiLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isCommentLine(std::string_view line)
{
    line = trimBlanks(line);
    return !line.empty() && (line[0] == '#' || line[0] == '%');
}

Words blankSeparatedWords(std::string_view line)
{
    Words w;
    forEachWord(line, [&](std::string_view word) {
        if (w.count_ < Words::kKept) w.words_[w.count_] = word;
        // The ninth word is counted but not stored, and ends the scan.
        return ++w.count_ <= Words::kKept;
    });
    return w;
}

}  // namespace velorn
