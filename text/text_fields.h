// Rows and fields of graph text, the same for pastes and every delimited
// file:
// - rows end at "\n", "\r\n" or "\r"; a final empty line is no row;
// - a field that starts with a double quote (RFC 4180) runs to the quote
//   that closes it, a doubled quote inside standing for one: separators
//   and line ends inside it belong to the field;
// - a row holding a tab is split at tabs; else a row holding a semicolon
//   whose commas all stand between digits ("1;31,0;7") at semicolons, the
//   commas being decimal commas; else at commas, else at semicolons, else
//   at runs of blanks (leading and trailing blanks then make no field).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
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

// Whether a quoted field of `row` is still open at its end, starting from
// `open` (the state at the row's start).
bool quoteOpenAtEnd(std::string_view row, bool open);

// Calls f(line) for each row of `text`, line ends removed; stops early when
// f returns false. A row whose quoted field holds line ends spans several
// lines (`lines` of f(line, lines) counts them, for the numbers an editor
// shows; f(line) alone is called when it takes one argument).
// tick(offset) is called at least every LineEndFinder::kWindow bytes
// scanned inside a long line or row. Without `QuotedRows` every line is a
// row of its own (forms whose quotes never hold a line end).
template <bool QuotedRows = true, class F, class Tick>
void forEachLine(std::string_view text, F&& f, Tick&& tick)
{
    LineEndFinder ends;
    size_t pos = 0;
    // Most texts hold no quote: where the next one is, found once.
    size_t quote = 0;
    auto nextQuote = [&](size_t from) {
        if (quote != std::string_view::npos && quote < from) {
            const void* p = from < text.size() ? std::memchr(text.data() + from, '"', text.size() - from) : nullptr;
            quote = p ? static_cast<size_t>(static_cast<const char*>(p) - text.data()) : std::string_view::npos;
        }
        return quote;
    };
    auto call = [&](std::string_view row, int64_t lines) {
        if constexpr (std::is_invocable_v<F&, std::string_view, int64_t>) return f(row, lines);
        else return f(row);
    };
    // The next line end from `from` on, ticking after every window without one.
    auto findEnd = [&](size_t from) {
        size_t to = from;
        size_t end;
        do {
            to = text.size() - to > LineEndFinder::kWindow ? to + LineEndFinder::kWindow : text.size();
            end = ends.find(text, from, to);
            if (end == std::string_view::npos && to < text.size()) tick(to);
        } while (end == std::string_view::npos && to < text.size());
        return end;
    };
    while (pos < text.size()) {
        size_t end = findEnd(pos);
        int64_t lines = 1;
        if (QuotedRows && nextQuote(pos) < end) {
            // A quoted field may hold line ends: the row goes on to the line
            // where it closes (or to the end of the text).
            bool open = quoteOpenAtEnd(text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos), false);
            size_t ticked = pos;
            while (open && end != std::string_view::npos) {
                const size_t next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
                if (next - ticked >= LineEndFinder::kWindow) tick(ticked = next);
                size_t after = findEnd(next);
                const size_t stop = after == std::string_view::npos ? text.size() : after;
                open = quoteOpenAtEnd(text.substr(next, stop - next), true);
                end = after;
                ++lines;
            }
        }
        if (end == std::string_view::npos) {
            call(text.substr(pos), lines);
            return;
        }
        if (!call(text.substr(pos, end - pos), lines)) return;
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

// Splits a row that holds a quote (quoted fields kept whole, quotes and
// all), apart so the common rows need no frame for it.
void forEachQuotedField(std::string_view line, char sep, const std::function<void(std::string_view)>& f);

// Calls f(field) for each field of one row.
template <class F>
void forEachField(std::string_view line, F&& f)
{
    const char sep = fieldSeparator(line);
    if (std::memchr(line.data(), '"', line.size())) return forEachQuotedField(line, sep, f);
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
