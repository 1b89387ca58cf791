#include "tables/graph_text.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <optional>

#include "tables/buffered_text.h"
#include "tables/int_text.h"
#include "search/graph_rules.h"
#include "tables/matrix_tables.h"

namespace velorn {

// ---------------------------------------------------------------- splitting

char fieldSeparator(std::string_view line)
{
    for (char sep : {'\t', ',', ';'})
        if (line.find(sep) != std::string_view::npos) return sep;
    return ' ';
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    forEachField(line, [&](std::string_view f) { fields.push_back(f); });
    return fields;
}

namespace {

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view lowerB)
{
    if (a.size() != lowerB.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if ((a[k] >= 'A' && a[k] <= 'Z' ? a[k] - 'A' + 'a' : a[k]) != lowerB[k]) return false;
    return true;
}

// Weight of a field as the weight rule reads it, 0 when it fails;
// `canonical` tells whether the field is exactly FormatInt of it.
int32_t weightOf(std::string_view field, bool& canonical)
{
    // The common case without the general conversion: 1 to 4 plain digits.
    canonical = false;
    if (!field.empty() && field.size() <= 4 && field[0] >= '1' && field[0] <= '9') {
        int32_t v = 0;
        bool digits = true;
        for (char ch : field) {
            if (ch < '0' || ch > '9') {
                digits = false;
                break;
            }
            v = v * 10 + (ch - '0');
        }
        if (digits) {
            canonical = true;
            return v;
        }
    }
    const std::optional<int32_t> v = tryParseInt(field);
    return v && isWeight(*v) ? *v : 0;
}

// tryParseInt, with plain decimals of up to 9 digits (every vertex number
// and weight a file normally holds) read without the general rules.
std::optional<int32_t> parseNumber(std::string_view f)
{
    if (!f.empty() && f.size() <= 9) {
        int32_t v = 0;
        for (char ch : f) {
            if (ch < '0' || ch > '9') return tryParseInt(f);
            v = v * 10 + (ch - '0');  // at most 999999999
        }
        return v;
    }
    return tryParseInt(f);
}

int32_t weightOf(std::string_view field)
{
    bool canonical;
    return weightOf(field, canonical);
}

}  // namespace

bool isNoEdgeText(std::string_view field)
{
    field = trimBlanks(field);
    return field.empty() || field == "0" || field == "~" || field == "-" || field == "\xE2\x88\x9E" ||
           equalsIgnoringCase(field, "inf");
}

// ---------------------------------------------------------------- paste

PasteBlock measurePaste(std::string_view text)
{
    PasteBlock b;
    forEachLine(text, [&](std::string_view line) {
        ++b.rows;
        int64_t n = 0;
        forEachField(line, [&](std::string_view) { ++n; });
        b.cols = std::max(b.cols, n);
        return true;
    });
    return b;
}

int64_t verticesNeeded(const PasteBlock& block, int32_t col, int32_t row)
{
    return std::max<int64_t>(col + block.cols - 1, row + block.rows - 1);
}

namespace {

// Applies the rows of a paste in groups: rows of one width inside one band
// of tiles go in as two block writes (the cells, and their mirrors), which
// costs a fraction of writing row by row across 157 tiles each.
class PasteWriter {
public:
    PasteWriter(CellStore& cells, int32_t col0, int32_t row0, std::vector<int32_t> widths)
        : cells_(cells), col0_(col0), row0_(row0), widths_(std::move(widths))
    {
    }

    PasteOutcome outcome;

    void row(std::string_view line, int32_t row)
    {
        const int32_t w = widths_[static_cast<size_t>(row - row0_)];
        if (rows_ > 0 && (w != w_ || row % CellStore::kTileSide == 0)) flush();
        if (rows_ == 0) {
            r0_ = row;
            w_ = w;
        }
        int32_t col = col0_;
        forEachField(line, [&](std::string_view field) {
            bool canonical;
            const int32_t weight = weightOf(field, canonical);
            if (!weight && !isNoEdgeText(field) && outcome.failed++ == 0) {
                outcome.failedCol = col;
                outcome.failedRow = row;
                outcome.failedText = std::string(field);
            }
            CellCode code = weight && canonical && col != row ? CellStore::codeOfInt(weight) : CellStore::kEmpty;
            const bool pool = weight && !canonical && col != row;
            // The mirror was applied earlier in this paste when it lies in
            // a row above; compare the checked texts.
            if (col < row && inBlock(row, col)) {
                if (differs(col, row, code, pool ? field : std::string_view()) && outcome.disagreed++ == 0) {
                    outcome.disagreedCol = col;
                    outcome.disagreedRow = row;
                }
            }
            codes_.push_back(code);
            pooledHere_.push_back(pool);
            if (pool) pooled_.push_back({col, row, field});
            ++col;
        });
        ++rows_;
    }

    void flush()
    {
        if (rows_ == 0) return;
        const int32_t h = rows_, w = w_;
        // Mirrors: column r0 + r, rows col0 .. col0 + w - 1 take row r's
        // codes, which is the order they came in.
        cells_.writeBlock(r0_, col0_, h, w, codes_.data(), static_cast<size_t>(w));
        transposed_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c)
                transposed_[static_cast<size_t>(c) * h + r] = codes_[static_cast<size_t>(r) * w + c];
        cells_.writeBlock(col0_, r0_, w, h, transposed_.data(), static_cast<size_t>(h));
        // A pair with both cells in this group: the later row's field wins
        // both cells, as when applied row by row.
        const int32_t lo = std::max(r0_, col0_), hi = std::min(r0_ + h, col0_ + w);
        for (int32_t b = lo; b < hi; ++b)
            for (int32_t a = lo; a < b; ++a) {
                const CellCode code = codes_[static_cast<size_t>(b - r0_) * w + (a - col0_)];
                cells_.writeColumn(a, b, 1, &code);
                cells_.writeColumn(b, a, 1, &code);
            }
        for (const Pooled& p : pooled_) {
            // Skipped when a later row of this group gives the pair again.
            if (p.col > p.row && p.col < r0_ + h && inBlock(p.row, p.col)) continue;
            cells_.setText(p.col, p.row, p.text);
            cells_.setText(p.row, p.col, p.text);
        }
        rows_ = 0;
        codes_.clear();
        pooledHere_.clear();
        pooled_.clear();
    }

private:
    struct Pooled {
        int32_t col, row;
        std::string_view text;
    };

    bool inBlock(int32_t c, int32_t r) const
    {
        return r >= row0_ && r - row0_ < static_cast<int32_t>(widths_.size()) && c >= col0_ &&
               c - col0_ < widths_[static_cast<size_t>(r - row0_)];
    }

    // Whether the checked text of (col, row) now differs from `code` (or
    // the pooled `text` when not empty).
    bool differs(int32_t col, int32_t row, CellCode code, std::string_view text) const
    {
        if (col >= r0_ && rows_ > 0) {
            // Given by row `col` of this group, not yet written.
            const size_t at = static_cast<size_t>(col - r0_) * w_ + static_cast<size_t>(row - col0_);
            if (pooledHere_[at]) {
                for (auto it = pooled_.rbegin(); it != pooled_.rend(); ++it)
                    if (it->col == row && it->row == col) return it->text != text;
            }
            return !text.empty() || codes_[at] != code;
        }
        if (!text.empty()) return cells_.text(col, row) != text;
        return cells_.code(col, row) != code;
    }

    CellStore& cells_;
    const int32_t col0_, row0_;
    const std::vector<int32_t> widths_;
    int32_t r0_ = 0, w_ = 0, rows_ = 0;  // the group being gathered
    std::vector<CellCode> codes_;        // its checked codes, row by row
    std::vector<bool> pooledHere_;       // ... whose text goes to the pool
    std::vector<Pooled> pooled_;
    std::vector<CellCode> transposed_;
};

}  // namespace

StagedPaste::StagedPaste(std::string_view text, int32_t col, int32_t row) : text_(text), col_(col), row_(row)
{
    assert(col >= 1 && row >= 1);
}

StagedPaste::~StagedPaste() = default;

PasteBlock StagedPaste::measure()
{
    // Widths of the rows, so a cell knows whether its mirror lies in the
    // block and was applied before it.
    if (!measured_) {
        forEachLine(text_, [&](std::string_view line) {
            int32_t n = 0;
            forEachField(line, [&](std::string_view) { ++n; });
            widths_.push_back(n);
            return true;
        });
        measured_ = true;
    }
    PasteBlock b;
    b.rows = static_cast<int64_t>(widths_.size());
    for (int32_t w : widths_) b.cols = std::max<int64_t>(b.cols, w);
    return b;
}

void StagedPaste::prepare(const CellStore& input, SearchControl* control)
{
    const PasteBlock block = measure();
    if (control) control->total = static_cast<int64_t>(widths_.size());
    // Every cell the paste writes lies in a row's run of fields or in its
    // mirror: the tiles holding the block and its mirror come over whole.
    const int rows = static_cast<int>(block.rows), cols = static_cast<int>(block.cols);
    tiles_ = CellStore::tilesOf(col_, row_, cols, rows);
    constexpr int kSide = CellStore::kTiledLimit / CellStore::kTileSide;
    std::vector<bool> taken(static_cast<size_t>(kSide) * kSide);
    for (const CellStore::TileKey k : tiles_) taken[static_cast<size_t>(k.col) * kSide + k.row] = true;
    for (const CellStore::TileKey k : CellStore::tilesOf(row_, col_, rows, cols))
        if (!taken[static_cast<size_t>(k.col) * kSide + k.row]) tiles_.push_back(k);
    staged_ = input.makeSibling();
    input.copyTilesTo(*staged_, tiles_);
    PasteWriter writer(*staged_, col_, row_, widths_);
    int32_t row = row_;
    forEachLine(text_, [&](std::string_view line) {
        if ((row & 63) == 0) {
            checkCancel(control);
            if (control) control->done = row - row_;
        }
        writer.row(line, row++);
        return true;
    });
    writer.flush();
    outcome_ = writer.outcome;
}

PasteOutcome StagedPaste::commit(Table& input)
{
    assert(staged_);
    assert(row_ + static_cast<int64_t>(widths_.size()) - 1 < input.rowCount());
    Table::Bulk bulk(input);
    bulk.cells().swapTiles(*staged_, tiles_);
    return outcome_;
}

PasteOutcome applyPaste(Table& input, std::string_view text, int32_t col, int32_t row)
{
    StagedPaste paste(text, col, row);
    paste.prepare(input.cells());
    return paste.commit(input);
}

// ---------------------------------------------------------------- sources

size_t MemorySource::read(char* buf, size_t cap)
{
    const size_t n = std::min(cap, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
}

FileSource::FileSource(const std::string& path)
{
    f_ = std::fopen(path.c_str(), "rb");
    if (!f_) throw GraphFileError(std::string("cannot be read: ") + std::strerror(errno));
    if (std::fseek(f_, 0, SEEK_END) == 0) size_ = std::ftell(f_);
    std::rewind(f_);
}

FileSource::~FileSource()
{
    if (f_) std::fclose(f_);
}

size_t FileSource::read(char* buf, size_t cap)
{
    const size_t n = std::fread(buf, 1, cap, f_);
    if (n == 0 && std::ferror(f_)) throw GraphFileError(std::string("cannot be read: ") + std::strerror(errno));
    return n;
}

void FileSource::rewind()
{
    std::rewind(f_);
}

// ---------------------------------------------------------------- reading

namespace {

// A valid line is at most 10000 fields of a weight and a separator with
// some blanks; far longer lines are not a graph.
constexpr size_t kMaxLine = 16u << 20;
constexpr size_t kChunk = 1u << 20;

std::string lineNo(int64_t line) { return "line " + std::to_string(line); }

std::string at(int64_t line, size_t field) { return lineNo(line) + ", field " + std::to_string(field); }

// A field as a message shows it: quoted, long ones cut.
std::string shown(std::string_view field)
{
    std::string s(field.substr(0, 40));
    if (field.size() > 40) {
        // Do not cut inside a UTF-8 sequence.
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
        s += "...";
    }
    return "\"" + s + "\"";
}

bool validUtf8(std::string_view s)
{
    size_t k = 0;
    while (k < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[k]);
        if (c < 0x80) {
            ++k;
            continue;
        }
        int len;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
        else return false;
        if (k + static_cast<size_t>(len) > s.size()) return false;
        for (int i = 1; i < len; ++i) {
            const unsigned char d = static_cast<unsigned char>(s[k + static_cast<size_t>(i)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        k += static_cast<size_t>(len);
    }
    return true;
}

// Lines of a source that arrives in chunks: line ends removed, byte-order
// mark skipped, and the same line numbers as an editor shows.
class LineReader {
public:
    explicit LineReader(ByteSource& source) : source_(source) { source_.rewind(); }

    // The next line, valid until the next call; false at the end.
    bool next(std::string_view& line)
    {
        for (;;) {
            const size_t end = ends_.find(buf_, pos_);
            if (end != std::string::npos && (buf_[end] == '\n' || end + 1 < buf_.size() || eof_)) {
                line = std::string_view(buf_).substr(pos_, end - pos_);
                pos_ = end + (buf_[end] == '\r' && end + 1 < buf_.size() && buf_[end + 1] == '\n' ? 2 : 1);
                ++number_;
                return true;
            }
            if (eof_) {
                if (pos_ >= buf_.size()) return false;
                line = std::string_view(buf_).substr(pos_);
                pos_ = buf_.size();
                ++number_;
                return true;
            }
            if (buf_.size() - pos_ > kMaxLine) throw GraphFileError(lineNo(number_ + 1) + " is too long for a graph");
            fill();
        }
    }

    int64_t number() const { return number_; }
    int64_t bytesRead() const { return bytesRead_; }

private:
    void fill()
    {
        ends_.reset();
        buf_.erase(0, pos_);
        pos_ = 0;
        const size_t old = buf_.size();
        buf_.resize(old + kChunk);
        const size_t n = source_.read(buf_.data() + old, kChunk);
        buf_.resize(old + n);
        bytesRead_ += static_cast<int64_t>(n);
        if (n == 0) eof_ = true;
        if (first_ && buf_.size() >= 3) {
            if (buf_.compare(0, 3, "\xEF\xBB\xBF") == 0) buf_.erase(0, 3);
            first_ = false;
        } else if (first_ && eof_) {
            first_ = false;
        }
        if (first_ && !eof_) fill();  // fewer than 3 bytes so far
    }

    ByteSource& source_;
    LineEndFinder ends_;
    std::string buf_;
    size_t pos_ = 0;
    int64_t number_ = 0;
    int64_t bytesRead_ = 0;
    bool eof_ = false;
    bool first_ = true;
};

bool isComment(std::string_view line)
{
    line = trimBlanks(line);
    return !line.empty() && (line[0] == '#' || line[0] == '%');
}

bool isBlank(std::string_view line)
{
    return trimBlanks(line).empty();
}

// A field of a file: blanks around it and one pair of double quotes
// (spreadsheets quote on export) removed.
std::string_view fileField(std::string_view f)
{
    f = trimBlanks(f);
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = trimBlanks(f.substr(1, f.size() - 2));
    return f;
}

bool isNumber(std::string_view f)
{
    return parseNumber(f).has_value();
}

// What the first pass learns about the data lines (not comments, not blank).
struct Shape {
    int64_t lines = 0;
    int64_t firstLine = 0;        // physical number of the first data line
    std::vector<std::string> first;  // its fields, when there are few enough
    size_t firstCount = 0;
    int64_t secondLine = 0;
    size_t restCount = 0;         // fields of the second data line
    int64_t raggedLine = 0;       // first later line whose count differs from it
    size_t raggedCount = 0;
    bool allThree = true;
    bool colFromOne = true;       // data line k starts with the label k
    bool colAfterHeader = true;   // data line k >= 2 starts with the label k - 1
};

bool isLabel(std::string_view field, int64_t k)
{
    const std::optional<int32_t> v = parseNumber(fileField(field));
    return v && *v == k;
}

Shape measure(ByteSource& source, SearchControl* control)
{
    Shape s;
    LineReader lines(source);
    std::string_view line;
    while (lines.next(line)) {
        if (line.find('\0') != std::string_view::npos)
            throw GraphFileError("is not a text file (" + lineNo(lines.number()) + " holds a zero byte)");
        if (!validUtf8(line)) throw GraphFileError("is not UTF-8 text (" + lineNo(lines.number()) + ")");
        if (isComment(line) || isBlank(line)) continue;
        if ((lines.number() & 1023) == 0) {
            checkCancel(control);
            if (control) control->done = lines.bytesRead();
        }
        ++s.lines;
        size_t count = 0;
        forEachField(line, [&](std::string_view f) {
            if (count == 0) {
                s.colFromOne &= isLabel(f, s.lines);
                if (s.lines >= 2) s.colAfterHeader &= isLabel(f, s.lines - 1);
            }
            if (s.lines == 1 && count <= MaxVertices + 1) s.first.emplace_back(fileField(f));
            ++count;
        });
        s.allThree &= count == 3;
        if (s.lines == 1) {
            s.firstLine = lines.number();
            s.firstCount = count;
        } else if (s.lines == 2) {
            s.secondLine = lines.number();
            s.restCount = count;
        } else if (count != s.restCount && s.raggedLine == 0) {
            s.raggedLine = lines.number();
            s.raggedCount = count;
        }
    }
    return s;
}

std::string fields(size_t n) { return std::to_string(n) + (n == 1 ? " field" : " fields"); }

// Fields first[from ..] read 1, 2, 3, ..., and there are `count` of them.
bool labelsFrom(const Shape& s, size_t from, size_t count)
{
    if (s.first.size() != s.firstCount || s.firstCount != from + count) return false;
    for (size_t k = 0; k < count; ++k)
        if (!isLabel(s.first[from + k], static_cast<int64_t>(k) + 1)) return false;
    return true;
}

struct MatrixLayout {
    int32_t n = 0;
    bool labelRow = false;
    bool labelCol = false;
};

void checkVertexCount(int64_t n)
{
    if (n > MaxVertices)
        throw GraphFileError("holds a matrix of " + std::to_string(n) + " vertices; at most 9999 are possible");
    if (n < 2) throw GraphFileError("holds a matrix of " + std::to_string(n) + " vertex; a graph needs at least 2");
}

MatrixLayout matrixLayout(const Shape& s)
{
    const int64_t lines = s.lines;
    if (lines == 1) checkVertexCount(1);
    if (s.raggedLine)
        throw GraphFileError("has ragged lines: " + lineNo(s.secondLine) + " has " + fields(s.restCount) + ", " +
                             lineNo(s.raggedLine) + " has " + fields(s.raggedCount));
    const int64_t rest = static_cast<int64_t>(s.restCount);
    const int64_t first = static_cast<int64_t>(s.firstCount);
    MatrixLayout m;
    if (first == rest) {
        if (rest == lines) {
            // Square: labels only when the first line and column both hold
            // them (a corner field before the first line's labels).
            if (!isNumber(s.first.empty() ? "" : s.first[0]) && labelsFrom(s, 1, static_cast<size_t>(lines - 1)) &&
                s.colAfterHeader) {
                checkVertexCount(lines - 1);
                return {static_cast<int32_t>(lines - 1), true, true};
            }
            checkVertexCount(lines);
            return {static_cast<int32_t>(lines), false, false};
        }
        if (rest == lines + 1 && s.colFromOne) {
            checkVertexCount(lines);
            return {static_cast<int32_t>(lines), false, true};
        }
        if (rest == lines - 1 && labelsFrom(s, 0, static_cast<size_t>(rest))) {
            checkVertexCount(rest);
            return {static_cast<int32_t>(rest), true, false};
        }
        checkVertexCount(std::max(lines, rest));
        throw GraphFileError("is not square: " + std::to_string(lines) + " lines of " + fields(s.restCount));
    }
    // Labels along the top without a corner field, then lines that start
    // with their labels.
    if (rest == lines && first == lines - 1 && labelsFrom(s, 0, static_cast<size_t>(first)) && s.colAfterHeader) {
        checkVertexCount(first);
        return {static_cast<int32_t>(first), true, true};
    }
    checkVertexCount(std::max(lines, rest) - 1);
    throw GraphFileError("has ragged lines: " + lineNo(s.firstLine) + " has " + fields(s.firstCount) + ", " +
                         lineNo(s.secondLine) + " has " + fields(s.restCount));
}

std::string weightText(uint16_t w) { return w ? "weight " + std::to_string(w) : "no edge"; }

Graph readMatrix(ByteSource& source, const MatrixLayout& m, SearchControl* control)
{
    const int32_t n = m.n;
    Graph g;
    g.form = GraphForm::Matrix;
    g.n = n;
    g.upper.assign(Graph::pairIndex(1, n) + static_cast<size_t>(n - 1), 0);
    std::vector<int64_t> lineOfRow(static_cast<size_t>(n) + 1, 0);
    // Lines come a band of 64 at a time: a line's fields left of the
    // diagonal land in the pair list one after another, but those right of
    // it would land a column apart each. They wait in the band and go in
    // 64 pairs at a time.
    constexpr int32_t kBand = CellStore::kTileSide;
    std::vector<uint16_t> band(static_cast<size_t>(kBand) * static_cast<size_t>(n), 0);
    int32_t i0 = 1;  // vertex of the band's first line
    auto flushBand = [&](int32_t end) {  // lines i0 .. end - 1 are in the band
        for (int32_t j = i0 + 1; j <= n; ++j) {
            uint16_t* to = &g.upper[Graph::pairIndex(i0, j)];
            for (int32_t i = i0; i < std::min(end, j); ++i)
                to[i - i0] = band[static_cast<size_t>(i - i0) * n + static_cast<size_t>(j - 1)];
        }
        i0 = end;
    };
    const size_t skip = m.labelCol ? 1 : 0;
    LineReader lines(source);
    std::string_view line;
    int32_t i = m.labelRow ? 0 : 1;  // vertex of the current line
    while (lines.next(line)) {
        if (isComment(line) || isBlank(line)) continue;
        if (i == 0) {
            i = 1;
            continue;
        }
        checkCancel(control);
        if (control) control->done = control->total / 2 + lines.bytesRead();
        lineOfRow[static_cast<size_t>(i)] = lines.number();
        uint16_t* row = &band[static_cast<size_t>(i - i0) * n];
        const uint16_t* left = i > 1 ? &g.upper[Graph::pairIndex(1, i)] : nullptr;
        size_t field = 0;
        forEachField(line, [&](std::string_view raw) {
            const size_t k = field++;
            if (k < skip) return;
            const int32_t j = static_cast<int32_t>(k - skip) + 1;
            if (j == i) return;  // the diagonal is ignored
            const std::string_view f = fileField(raw);
            uint16_t w = 0;
            if (!isNoEdgeText(f)) {
                w = static_cast<uint16_t>(weightOf(f));
                if (!w) throw GraphFileError(at(lines.number(), k + 1) + ": " + shown(f) +
                                             " is not a weight from 1 to 9999");
            }
            if (j > i) {
                row[j - 1] = w;
                return;
            }
            // Line j gave this pair before: still in the band, or in the list.
            const uint16_t mirror = j >= i0 ? band[static_cast<size_t>(j - i0) * n + static_cast<size_t>(i - 1)]
                                            : left[j - 1];
            if (mirror != w)
                throw GraphFileError(at(lines.number(), k + 1) + " has " + weightText(w) + ", but " +
                                     at(lineOfRow[static_cast<size_t>(j)], static_cast<size_t>(i) + skip) +
                                     " has " + weightText(mirror) + ": the matrix is not symmetric");
        });
        ++i;
        if (i - i0 == kBand) flushBand(i);
    }
    flushBand(i);
    return g;
}

int32_t vertexOf(std::string_view f, int64_t line, size_t field)
{
    const std::optional<int32_t> v = parseNumber(f);
    if (!v || *v < 0) throw GraphFileError(at(line, field) + ": " + shown(f) + " is not a vertex number");
    if (*v == 0) throw GraphFileError(at(line, field) + ": there is no vertex 0; vertices are numbered from 1");
    if (*v > MaxVertices)
        throw GraphFileError(at(line, field) + ": vertex " + std::to_string(*v) + " is more than 9999 vertices allow");
    return *v;
}

// The next line that holds data: comments and blank lines are skipped, and
// so is the header line while `header` is still set.
bool nextDataLine(LineReader& lines, std::string_view& line, bool& header)
{
    while (lines.next(line)) {
        if (isComment(line) || isBlank(line)) continue;
        if (header) {
            header = false;
            continue;
        }
        return true;
    }
    return false;
}

// The first line of the list that names the pair (u, v), either way round.
int64_t firstLineOf(ByteSource& source, bool header, int32_t u, int32_t v)
{
    LineReader lines(source);
    std::string_view line;
    while (nextDataLine(lines, line, header)) {
        const std::vector<std::string_view> f = splitFields(line);
        const std::optional<int32_t> a = tryParseInt(fileField(f[0])), b = tryParseInt(fileField(f[1]));
        if (a && b && ((*a == u && *b == v) || (*a == v && *b == u))) return lines.number();
    }
    return 0;
}

Graph readEdgeList(ByteSource& source, bool header, SearchControl* control)
{
    Graph g;
    g.form = GraphForm::EdgeList;
    int32_t n = 0;
    LineReader lines(source);
    std::string_view line;
    while (nextDataLine(lines, line, header)) {
        if ((lines.number() & 1023) == 0) {
            checkCancel(control);
            if (control) control->done = control->total / 2 + lines.bytesRead();
        }
        std::string_view f[3];
        size_t k = 0;
        forEachField(line, [&](std::string_view raw) { f[k++] = fileField(raw); });
        const int64_t at_ = lines.number();
        const int32_t u = vertexOf(f[0], at_, 1), v = vertexOf(f[1], at_, 2);
        const int32_t w = weightOf(f[2]);
        if (!w) throw GraphFileError(at(at_, 3) + ": " + shown(f[2]) + " is not a weight from 1 to 9999");
        if (u == v) throw GraphFileError(lineNo(at_) + ": an edge from vertex " + std::to_string(u) + " to itself");
        const int32_t hi = std::max(u, v), lo = std::min(u, v);
        if (hi > n) {
            n = hi;
            g.upper.resize(Graph::pairIndex(1, n) + static_cast<size_t>(n - 1), 0);
        }
        uint16_t& slot = g.upper[Graph::pairIndex(lo, hi)];
        if (slot && slot != w) {
            const uint16_t before = slot;
            throw GraphFileError(lineNo(at_) + " gives the edge " + std::to_string(u) + "-" + std::to_string(v) +
                                 " weight " + std::to_string(w) + ", but " +
                                 lineNo(firstLineOf(source, header, u, v)) + " gave it weight " +
                                 std::to_string(before));
        }
        slot = static_cast<uint16_t>(w);
    }
    g.n = std::max(n, 2);
    g.upper.resize(Graph::pairIndex(1, g.n) + static_cast<size_t>(g.n - 1), 0);
    return g;
}

}  // namespace

Graph readGraph(ByteSource& source, SearchControl* control)
{
    int64_t size = 0;
    if (auto* file = dynamic_cast<FileSource*>(&source)) size = file->size();
    // Two passes over the bytes: shape, then weights.
    if (control) control->total = 2 * size;
    const Shape s = measure(source, control);
    if (s.lines == 0) throw GraphFileError("holds no weights");
    // A header names the columns: some field is neither a number nor one
    // of the ways a matrix writes "no edge".
    const bool header = std::any_of(s.first.begin(), s.first.end(),
                                    [](const std::string& f) { return !isNumber(f) && !isNoEdgeText(f); });
    if (s.allThree && (s.lines != 3 || header)) return readEdgeList(source, header, control);
    return readMatrix(source, matrixLayout(s), control);
}

void loadGraph(Table& input, const Graph& g)
{
    assert(input.colCount() > g.n && input.rowCount() > g.n);
    const int32_t n = g.n;
    // A strip of 64 columns at a time, filled so that the pair list is read
    // in its own order: above the diagonal down each column, below it along
    // each row.
    constexpr int32_t kStrip = CellStore::kTileSide;
    std::vector<CellCode> strip(static_cast<size_t>(kStrip) * static_cast<size_t>(n));
    auto codeOf = [](uint16_t w) { return w ? CellStore::codeOfInt(w) : CellStore::kEmpty; };
    Table::Bulk bulk(input);
    for (int32_t c0 = 1; c0 <= n; c0 += kStrip) {
        const int32_t w = std::min(kStrip, n - c0 + 1);
        for (int32_t k = 0; k < w; ++k) {
            const int32_t c = c0 + k;
            CellCode* col = &strip[static_cast<size_t>(k) * n];
            if (c > 1) {
                const uint16_t* up = &g.upper[Graph::pairIndex(1, c)];
                for (int32_t r = 1; r < c; ++r) col[r - 1] = codeOf(up[r - 1]);
            }
            col[c - 1] = CellStore::kEmpty;
        }
        for (int32_t r = c0 + 1; r <= n; ++r) {
            const uint16_t* along = &g.upper[Graph::pairIndex(1, r)];
            for (int32_t k = 0; k < w && c0 + k < r; ++k)
                strip[static_cast<size_t>(k) * n + static_cast<size_t>(r - 1)] = codeOf(along[c0 + k - 1]);
        }
        bulk.cells().writeBlock(c0, 1, w, n, strip.data(), static_cast<size_t>(n));
    }
}

// ---------------------------------------------------------------- writing

namespace {

void putField(Buffered& b, const CellStore& cells, CellCode code, char sep)
{
    if (code == CellStore::kEmpty) return;
    if (CellStore::isIntCode(code)) {
        b.putInt(CellStore::intOfCode(code));
        return;
    }
    if (code == CellStore::kTilde) {
        b.put('~');
        return;
    }
    const std::string_view text = cells.poolText(code);
    if (sep == ',') b.putCsv(text);
    else b.put(text);
}

// Checks that the block can be written as a graph and read back the same.
// A strip of 64 columns is compared with the strip of 64 rows that mirrors
// it, both read column by column, so no cell is fetched across tiles.
void checkWritable(const Table& input, int32_t n, SearchControl* control)
{
    const CellStore& cells = input.cells();
    constexpr int32_t kStrip = CellStore::kTileSide;
    std::vector<CellCode> cols(static_cast<size_t>(kStrip) * static_cast<size_t>(n));
    std::vector<CellCode> rows(static_cast<size_t>(kStrip) * static_cast<size_t>(n));
    for (int32_t c0 = 1; c0 <= n; c0 += kStrip) {
        checkCancel(control);
        const int32_t w = std::min(kStrip, n - c0 + 1);
        // cols[k * n + r - 1] = (c0 + k, r); rows[(r - 1) * kStrip + k] = (r, c0 + k).
        for (int32_t k = 0; k < w; ++k) cells.readColumn(c0 + k, 1, n, &cols[static_cast<size_t>(k) * n]);
        for (int32_t r = 1; r <= n; ++r)
            cells.readColumn(r, c0, w, &rows[static_cast<size_t>(r - 1) * kStrip]);
        for (int32_t k = 0; k < w; ++k) {
            const int32_t c = c0 + k;
            for (int32_t r = 1; r <= n; ++r) {
                if (r == c) continue;
                const CellCode code = cols[static_cast<size_t>(k) * n + static_cast<size_t>(r - 1)];
                const CellCode mirror = rows[static_cast<size_t>(r - 1) * kStrip + static_cast<size_t>(k)];
                if (code == mirror &&
                    (code == CellStore::kEmpty || (code >= CellStore::codeOfInt(1) && code <= CellStore::codeOfInt(9999))))
                    continue;
                const std::string a = cells.text(c, r), b = cells.text(r, c);
                const int32_t wa = weightOf(a), wb = weightOf(b);
                if (!a.empty() && !wa)
                    throw std::runtime_error("Row " + std::to_string(r) + ", column " + std::to_string(c) + " holds " +
                                             shown(a) + ", which is not a weight from 1 to 9999");
                if (!b.empty() && !wb) continue;  // reported at its own turn
                if (wa != wb)
                    throw std::runtime_error("Row " + std::to_string(r) + ", column " + std::to_string(c) + " holds " +
                                             shown(a) + " but row " + std::to_string(c) + ", column " +
                                             std::to_string(r) + " holds " + shown(b) +
                                             "; the weights are not symmetric");
            }
        }
    }
}

}  // namespace

void writeCells(const Table& table, int32_t col, int32_t row, int32_t cols, int32_t rows, char sep, TextSink& out,
                SearchControl* control)
{
    const CellStore& cells = table.cells();
    Buffered b(out);
    Strip strip(cells, col, cols);
    if (control) control->total = rows;
    for (int32_t r0 = 0; r0 < rows; r0 += CellStore::kTileSide) {
        checkCancel(control);
        const int32_t h = std::min<int32_t>(CellStore::kTileSide, rows - r0);
        strip.load(row + r0, h);
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t c = 0; c < cols; ++c) {
                if (c) b.put(sep);
                putField(b, cells, strip.at(c, r), sep);
            }
            b.put('\n');
            b.mayFlush();
        }
        if (control) control->done = r0 + h;
    }
    b.flush();
}

void writeWeightMatrix(const Table& input, int32_t n, TextSink& out, SearchControl* control)
{
    checkWritable(input, n, control);
    const CellStore& cells = input.cells();
    // A first line reading "(empty), 1, 2, ..., n - 1" would open as labels
    // around a smaller matrix: such a block gets real labels.
    bool labels = true;
    for (int32_t k = 2; k <= n && labels; ++k) labels = weightOf(cells.text(k, 1)) == k - 1;
    Buffered b(out);
    if (labels) {
        for (int32_t k = 1; k <= n; ++k) {
            b.put(',');
            b.putInt(k);
        }
        b.put('\n');
    }
    Strip strip(cells, 1, n);
    for (int32_t r0 = 0; r0 < n; r0 += CellStore::kTileSide) {
        checkCancel(control);
        const int32_t h = std::min<int32_t>(CellStore::kTileSide, n - r0);
        strip.load(1 + r0, h);
        for (int32_t r = 0; r < h; ++r) {
            if (labels) {
                b.putInt(r0 + r + 1);
                b.put(',');
            }
            for (int32_t c = 0; c < n; ++c) {
                if (c) b.put(',');
                if (c != r0 + r) putField(b, cells, strip.at(c, r), ',');
            }
            b.put('\n');
            b.mayFlush();
        }
    }
    b.flush();
}

void writeEdgeList(const Table& input, int32_t n, TextSink& out, SearchControl* control)
{
    checkWritable(input, n, control);
    const CellStore& cells = input.cells();
    Buffered b(out);
    b.put("u,v,w\n");
    // Ordered by v, then u: the reader fills its pair list in that order,
    // one run after another.
    std::vector<CellCode> column(static_cast<size_t>(n));
    for (int32_t v = 2; v <= n; ++v) {
        if ((v & 63) == 0) checkCancel(control);
        // Column v above the diagonal: the pairs (u, v), u < v.
        cells.readColumn(v, 1, v - 1, column.data());
        for (int32_t u = 1; u < v; ++u) {
            const CellCode code = column[static_cast<size_t>(u - 1)];
            if (code == CellStore::kEmpty) continue;
            b.putInt(u);
            b.put(',');
            b.putInt(v);
            b.put(',');
            putField(b, cells, code, ',');
            b.put('\n');
        }
        b.mayFlush();
    }
    b.flush();
}

std::string copyText(const Table& table, int32_t col, int32_t row, int32_t cols, int32_t rows,
                     SearchControl* control)
{
    StringSink sink;
    // Most cells are short numbers: room for three bytes each, so the text
    // rarely has to move while it grows.
    sink.text().reserve(static_cast<size_t>(cols) * static_cast<size_t>(rows) * 3 + static_cast<size_t>(rows));
    writeCells(table, col, row, cols, rows, '\t', sink, control);
    return std::move(sink.text());
}

bool holdsWeights(const Table& input, int32_t n)
{
    std::vector<CellCode> column(static_cast<size_t>(n));
    for (int32_t c = 1; c <= n; ++c) {
        input.cells().readColumn(c, 1, n, column.data());
        for (CellCode code : column)
            if (code != CellStore::kEmpty) return true;
    }
    return false;
}

uint64_t weightsFingerprint(const Table& input, int32_t n)
{
    uint64_t h = 1469598103934665603ull ^ static_cast<uint32_t>(n);
    std::vector<CellCode> column(static_cast<size_t>(n));
    for (int32_t c = 1; c <= n; ++c) {
        input.cells().readColumn(c, 1, n, column.data());
        for (CellCode code : column) {
            if (code < CellStore::kTilde) {
                // Pool indices say nothing about the text: hash the text.
                for (char ch : input.cells().poolText(code)) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
            }
            h = (h ^ static_cast<uint32_t>(code < CellStore::kTilde ? -2 : code)) * 1099511628211ull;
        }
    }
    return h;
}

}  // namespace velorn
