// What every reader of graph text shares: data lines with the numbers an
// editor shows, fields as a file writes them (blanks, quotes), the way a
// message quotes a field, and a weight read by the number rule with an
// error that names line, field and value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/search_control.h"
#include "text/graph_file_error.h"
#include "text/text_fields.h"

namespace velorn {

std::string_view trimBlanks(std::string_view s);

// Blanks around it and one pair of quotes (double or single) removed.
std::string_view fileField(std::string_view f);

// A name as a file writes it: fileField, but inside double quotes every
// character, blanks around too, a doubled quote being one quote (CSV).
std::string nameOfField(std::string_view f);

// A plain number (text/number_text.h) that quotes do not make a name:
// "1\t" in double quotes keeps its tab, and is a name.
bool isPlainNumberField(std::string_view f);

// Whether a field holds nothing: blanks, or quotes around blanks only. In
// double quotes blanks are a name (a writer quotes them to keep them).
bool isEmptyField(std::string_view f);

// Quoted for a message, long ones cut.
std::string shown(std::string_view field);

// A count or a vertex number as line formats write them: the value of a
// field of decimal digits (0 when empty), or -1 when it holds anything
// else or runs past a billion.
int64_t digitsField(std::string_view f);

std::string lineNo(int64_t line);                // "line 7"
std::string at(int64_t line, size_t field);      // "line 7, field 3"

bool equalsIgnoringCase(std::string_view a, std::string_view lowerB);
// ASCII letters made lower case, every other byte kept.
std::string asciiLower(std::string_view s);

// "#" or "%" as the first non-blank character.
bool isCommentLine(std::string_view line);

// f(line, number) for each line that is not blank and not a comment,
// numbered from 1 as an editor shows them; stops when f returns false.
// Checks `control` for Cancel and reports bytes done, at least every
// kCancelCheckBytes, also inside one long line. `QuotedRows` as for
// forEachLine.
template <bool QuotedRows = true, class F>
void forEachDataLine(std::string_view text, F&& f, SearchControl* control = nullptr)
{
    int64_t number = 0;
    const char* const base = text.data();
    size_t nextCheck = 0;
    auto tick = [&](size_t offset) {
        checkCancel(control);
        if (control) control->done = static_cast<int64_t>(offset);
        nextCheck = offset + kCancelCheckBytes;
    };
    forEachLine<QuotedRows>(
        text,
        [&](std::string_view line, int64_t lines) {
            ++number;
            // A row with line ends in a quoted field is numbered by its first line.
            const int64_t first = number;
            number += lines - 1;
            const size_t offset = static_cast<size_t>(line.data() - base);
            if (offset >= nextCheck) tick(offset);
            // A line that starts with a digit is data: most lines of a large file.
            const bool digit = !line.empty() && static_cast<unsigned>(line[0] - '0') < 10;
            if (!digit && (trimBlanks(line).empty() || isCommentLine(line))) return true;
            return f(line, first);
        },
        tick);
}

// The first words of a line separated by blanks and tabs: a line of a
// million words costs no more than one of nine, in memory and in time.
class Words {
public:
    static constexpr size_t kKept = 8;
    // The count of words, or kKept + 1 when there are more.
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // k < kKept and k < size().
    std::string_view operator[](size_t k) const { return words_[k]; }

private:
    friend Words blankSeparatedWords(std::string_view line);
    std::string_view words_[kKept];
    size_t count_ = 0;
};

Words blankSeparatedWords(std::string_view line);

// f(word) for each word of a line separated by blanks and tabs, in order,
// until f returns false: a line of a million words needs no list of them.
template <class F>
void forEachWord(std::string_view line, F&& f)
{
    size_t p = 0;
    for (;;) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
        if (p == line.size()) return;
        const size_t s = p;
        while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
        if (!f(line.substr(s, p - s))) return;
    }
}

}  // namespace velorn
