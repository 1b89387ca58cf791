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

// Whether a quoted field of `row` is still open at its end, starting from
// `open` (the state at the row's start).
bool quoteOpenAtEnd(std::string_view row, bool open);

// Calls f(line) for each row of `text`, line ends removed; stops early when
// f returns false. A row whose quoted field holds line ends spans several
// lines (`lines` of f(line, lines) counts them, for the numbers an editor
// shows; f(line) alone is called when it takes one argument).
template <class F>
void forEachLine(std::string_view text, F&& f)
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
    while (pos < text.size()) {
        size_t end = ends.find(text, pos);
        int64_t lines = 1;
        if (nextQuote(pos) < end) {
            // A quoted field may hold line ends: the row goes on to the line
            // where it closes (or to the end of the text).
            bool open = quoteOpenAtEnd(text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos), false);
            while (open && end != std::string_view::npos) {
                const size_t next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
                size_t after = ends.find(text, next);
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
