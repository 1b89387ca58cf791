// Rows and fields of graph text, the same for pastes and every delimited
// file:
// - rows end at "\n", "\r\n" or "\r"; a final empty line is no row;
// - a row holding a tab is split at tabs; else a row holding a semicolon
//   whose commas all stand between digits ("1;31,0;7") at semicolons, the
//   commas being decimal commas; else at commas, else at semicolons, else
//   at runs of blanks (leading and trailing blanks then make no field).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace velorn {

// Finds line ends, remembering where the next "\n" and the next "\r" are,
// so a text that uses only one kind is still scanned once.
class LineEndFinder {
public:
    void reset() { nl_ = cr_ = kUnknown; }
    // The first "\n" or "\r" in s at or after pos, or npos.
    size_t find(std::string_view s, size_t pos)
    {
        if (nl_ == kUnknown || (nl_ != npos && nl_ < pos)) nl_ = scan(s, pos, '\n');
        if (cr_ == kUnknown || (cr_ != npos && cr_ < pos)) cr_ = scan(s, pos, '\r');
        return nl_ < cr_ ? nl_ : cr_;
    }

private:
    static constexpr size_t npos = std::string_view::npos;
    static constexpr size_t kUnknown = npos - 1;
    static size_t scan(std::string_view s, size_t pos, char c)
    {
        const void* p = pos < s.size() ? std::memchr(s.data() + pos, c, s.size() - pos) : nullptr;
        return p ? static_cast<size_t>(static_cast<const char*>(p) - s.data()) : npos;
    }
    size_t nl_ = kUnknown, cr_ = kUnknown;
};

// Calls f(line) for each row of `text`, line ends removed; stops early when
// f returns false.
template <class F>
void forEachLine(std::string_view text, F&& f)
{
    LineEndFinder ends;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = ends.find(text, pos);
        if (end == std::string_view::npos) {
            f(text.substr(pos));
            return;
        }
        if (!f(text.substr(pos, end - pos))) return;
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

// '\t', ';' when every comma of the line is a decimal comma ("31,0"),
// else ',', ';' or ' ' (runs of blanks), by the rule above.
char fieldSeparator(std::string_view line);

// Calls f(field) for each field of one row.
template <class F>
void forEachField(std::string_view line, F&& f)
{
    const char sep = fieldSeparator(line);
    const char* p = line.data();
    const char* const end = p + line.size();
    if (sep == ' ') {
        for (;;) {
            while (p != end && *p == ' ') ++p;
            if (p == end) return;
            const char* start = p;
            while (p != end && *p != ' ') ++p;
            f(std::string_view(start, static_cast<size_t>(p - start)));
        }
    }
    // Fields are short: a plain loop beats a library search per field.
    const char* start = p;
    for (; p != end; ++p) {
        if (*p == sep) {
            f(std::string_view(start, static_cast<size_t>(p - start)));
            start = p + 1;
        }
    }
    f(std::string_view(start, static_cast<size_t>(end - start)));
}

std::vector<std::string_view> splitFields(std::string_view line);

}  // namespace velorn
