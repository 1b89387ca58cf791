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
#include <utility>
#include <vector>

#include "base/search_control.h"

namespace velorn {

// Finds line ends, remembering where the next "\n" and the next "\r" are
// (or how far there is none), so a text that uses only one kind is still
// scanned once. Positions asked for never decrease.
class LineEndFinder {
public:
    void reset() { nl_ = cr_ = Next(); }
    // The first "\n" or "\r" in s at or after pos and before `to`, or npos.
    // Scans at most a window past `to`, so a caller that moves `to` on by
    // a window at a time looks at no byte twice and can check between.
    size_t find(std::string_view s, size_t pos, size_t to = npos)
    {
        if (to > s.size()) to = s.size();
        const size_t n = nl_.find(s, pos, to, '\n'), r = cr_.find(s, pos, to, '\r');
        return n < r ? n : r;
    }
    static constexpr size_t kWindow = kCancelCheckBytes;

private:
    static constexpr size_t npos = std::string_view::npos;
    struct Next {
        size_t at = npos;  // the first c at or after the last pos, when below `clear`
        size_t clear = 0;  // no c from the last pos up to here, other than at `at`
        size_t find(std::string_view s, size_t pos, size_t to, char c)
        {
            if (at != npos && at >= pos) return at < to ? at : npos;
            const size_t from = at == npos && clear > pos ? clear : pos;
            if (from >= to) return npos;
            const size_t end = s.size() - to > kWindow ? to + kWindow : s.size();
            const void* p = std::memchr(s.data() + from, c, end - from);
            at = p ? static_cast<size_t>(static_cast<const char*>(p) - s.data()) : npos;
            clear = p ? at : end;
            return at < to ? at : npos;
        }
    };
    Next nl_, cr_;
};

// Calls f(line) for each row of `text`, line ends removed; stops early when
// f returns false. tick(offset) is called at least every
// LineEndFinder::kWindow bytes scanned inside a long line.
template <class F, class Tick>
void forEachLine(std::string_view text, F&& f, Tick&& tick)
{
    LineEndFinder ends;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t to = pos;
        size_t end;
        do {
            to = text.size() - to > LineEndFinder::kWindow ? to + LineEndFinder::kWindow : text.size();
            end = ends.find(text, pos, to);
            if (end == std::string_view::npos && to < text.size()) tick(to);
        } while (end == std::string_view::npos && to < text.size());
        if (end == std::string_view::npos) {
            f(text.substr(pos));
            return;
        }
        if (!f(text.substr(pos, end - pos))) return;
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

template <class F>
void forEachLine(std::string_view text, F&& f)
{
    forEachLine(text, std::forward<F>(f), [](size_t) {});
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
