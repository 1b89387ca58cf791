// Graphs as text: the block a user pastes, the weight files a user opens
// and saves, and the cell texts that leave the window (copy, saved
// results). No Qt here: the window hands over bytes and gets back a table
// change, an outcome to show, or an error message to show.
//
// Text conventions shared by paste and files:
// - rows end at "\n", "\r\n" or "\r"; a final empty line is no row;
// - a row holding a tab is split at tabs, else at commas, else at
//   semicolons, else at runs of blanks (leading and trailing blanks then
//   make no field);
// - a field reads as "no edge" when it is empty, "0", "~", "-", "inf" or
//   "∞" (blanks around it ignored); as a weight when the weight rule of
//   checkWeight accepts it (an integer text of 1 .. 9999).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_control.h"
#include "tables/table.h"
#include "tables/weight_rule.h"

namespace velorn {

// ---------------------------------------------------------------- splitting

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

// '\t', ',', ';' or ' ' (runs of blanks), by the rule above.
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

// The field's meaning by the conventions above.
bool isNoEdgeText(std::string_view field);
// isWeightText: tables/weight_rule.h.

// ---------------------------------------------------------------- paste

// Rows and the widest row of a pasted text.
struct PasteBlock {
    int64_t rows = 0;
    int64_t cols = 0;
};
PasteBlock measurePaste(std::string_view text);

// Vertex count a block placed with its top-left corner at (col, row) needs.
int64_t verticesNeeded(const PasteBlock& block, int32_t col, int32_t row);

// What a paste met besides weights and plain "no edge" texts. Positions are
// (column, row) of the input table; 0 when there is none.
struct PasteOutcome {
    int64_t disagreed = 0;  // pairs given twice with different checked texts
    int32_t disagreedCol = 0, disagreedRow = 0;
    int64_t failed = 0;  // fields that are neither a weight nor no edge
    int32_t failedCol = 0, failedRow = 0;
    std::string failedText;
};

// Applies each field as if typed and confirmed in its cell: the weight rule
// decides, then the mirror, then the empty diagonal, row by row, left to
// right. The block must fit the table's current size. One change signal.
PasteOutcome applyPaste(Table& input, std::string_view text, int32_t col, int32_t row);

// The same paste in two steps, so the long part can run on another thread
// and be dropped: prepare() works out whole tiles of the table with the
// block in them, in a store of its own (any thread, while nothing writes
// the table; Cancelled when control asks); commit() swaps them into the
// table (the table's thread) in O(tiles), and the tiles they replaced stay
// here for the history. `text` must outlive the object.
class StagedPaste {
public:
    StagedPaste(std::string_view text, int32_t col, int32_t row);
    ~StagedPaste();
    StagedPaste(const StagedPaste&) = delete;
    StagedPaste& operator=(const StagedPaste&) = delete;

    // Rows and the widest row; prepare() measures first when not yet done.
    PasteBlock measure();
    // `input` is the table's store; only header cells (the count) may
    // change in it before the commit.
    void prepare(const CellStore& input, SearchControl* control = nullptr);
    // The block must fit the table's current size.
    PasteOutcome commit(Table& input);
    // After the commit: what the swapped tiles held before, and where.
    std::unique_ptr<CellStore> takeReplaced() { return std::move(staged_); }
    const std::vector<CellStore::TileKey>& tiles() const { return tiles_; }

private:
    std::string_view text_;
    int32_t col_, row_;
    std::vector<int32_t> widths_;
    bool measured_ = false;
    std::unique_ptr<CellStore> staged_;
    std::vector<CellStore::TileKey> tiles_;
    PasteOutcome outcome_;
};

// ---------------------------------------------------------------- files

// A file that cannot be read as a graph; the message names the line and
// field, never the file (the window adds it).
class GraphFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes of a file or of memory, readable more than once.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to cap bytes; 0 at the end. Throws GraphFileError when reading fails.
    virtual size_t read(char* buf, size_t cap) = 0;
    virtual void rewind() = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    size_t read(char* buf, size_t cap) override;
    void rewind() override { pos_ = 0; }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// Reads a file by path; throws GraphFileError when it cannot be opened.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    size_t read(char* buf, size_t cap) override;
    void rewind() override;
    int64_t size() const { return size_; }

private:
    std::FILE* f_ = nullptr;
    int64_t size_ = 0;
};

enum class GraphForm { Matrix, EdgeList };

// A read graph: vertex count and the weight of each pair, 0 for no edge.
struct Graph {
    GraphForm form = GraphForm::Matrix;
    int32_t n = 0;
    // Pair (i, j), 1 <= i < j, at (j - 1) * (j - 2) / 2 + i - 1: the index
    // depends on the pair only, so an edge list can grow it.
    std::vector<uint16_t> upper;

    static size_t pairIndex(int32_t i, int32_t j)
    {
        return static_cast<size_t>(j - 1) * static_cast<size_t>(j - 2) / 2 + static_cast<size_t>(i - 1);
    }
    uint16_t weight(int32_t i, int32_t j) const
    {
        if (i == j) return 0;
        return i < j ? upper[pairIndex(i, j)] : upper[pairIndex(j, i)];
    }
};

// Reads a weight matrix or an edge list (UTF-8, byte-order mark skipped,
// "#" and "%" lines are comments, blank lines ignored). Throws
// GraphFileError, or Cancelled when control asks.
Graph readGraph(ByteSource& source, SearchControl* control = nullptr);

// Writes the graph into the input table's block (1 .. g.n, 1 .. g.n) as
// plain decimals, diagonal empty; the table must already have g.n + 1
// columns and rows. Cells outside the block keep their text. One signal.
void loadGraph(Table& input, const Graph& g);

// ---------------------------------------------------------------- writing

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write(std::string_view text) = 0;
};

class StringSink : public TextSink {
public:
    void write(std::string_view text) override { text_.append(text); }
    std::string& text() { return text_; }

private:
    std::string text_;
};

// The input block of n vertices as a comma-separated matrix: n lines of n
// fields, each the cell's text, empty for no edge and on the diagonal.
// Throws std::runtime_error, before writing anything, when a cell holds a
// text that is not a weight or the block is not symmetric, since the file
// could not be opened again.
void writeWeightMatrix(const Table& input, int32_t n, TextSink& out, SearchControl* control = nullptr);

// The same weights as an edge list: "u,v,w", then one line per edge, u < v,
// ordered by v and then u.
void writeEdgeList(const Table& input, int32_t n, TextSink& out, SearchControl* control = nullptr);

// Cells of columns col .. col + cols - 1 and rows row .. row + rows - 1,
// texts as stored, fields separated by `sep`, each row ended by "\n". With
// sep ',' a field holding a comma, quote or line end is quoted.
void writeCells(const Table& table, int32_t col, int32_t row, int32_t cols, int32_t rows, char sep, TextSink& out,
                SearchControl* control = nullptr);

// The clipboard text of a rectangle: writeCells with tabs.
std::string copyText(const Table& table, int32_t col, int32_t row, int32_t cols, int32_t rows,
                     SearchControl* control = nullptr);

// True when the input block of n vertices holds at least one non-empty cell.
bool holdsWeights(const Table& input, int32_t n);

// Changes when any cell text of the input block of n vertices, or n, does.
uint64_t weightsFingerprint(const Table& input, int32_t n);

}  // namespace velorn
