#include "tables/graph_text.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

#include "tables/buffered_text.h"
#include "tables/int_text.h"
#include "search/graph_rules.h"
#include "tables/matrix_tables.h"
#include "tables/read_fields.h"

namespace velorn {

namespace {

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

int32_t weightOf(std::string_view field)
{
    bool canonical;
    return weightOf(field, canonical);
}

}  // namespace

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

std::string countOf(int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::vector<std::string> pasteNotes(const PasteOutcome& o)
{
    std::vector<std::string> notes;
    if (o.disagreed)
        notes.push_back(countOf(o.disagreed, "pair", "pairs") +
                        " of the pasted block gave two different weights; the later one was kept (first at row " +
                        std::to_string(o.disagreedRow) + ", column " + std::to_string(o.disagreedCol) + ").");
    if (o.failed) {
        std::string text = o.failedText.substr(0, 40);
        notes.push_back(countOf(o.failed, "field", "fields") + " held no weight from 1 to 9999 and left " +
                        (o.failed == 1 ? "its" : "each") + " cell empty (first at row " + std::to_string(o.failedRow) +
                        ", column " + std::to_string(o.failedCol) + ": \"" + text + "\").");
    }
    if (o.decimals)
        notes.push_back(countOf(o.decimals, "number", "numbers") +
                        " written as decimals (such as \"80.0\") went in as the whole numbers they are.");
    return notes;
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
        const bool decimalComma = fieldSeparator(line) == ';';
        forEachField(line, [&](std::string_view field) {
            bool canonical;
            int32_t weight = weightOf(field, canonical);
            bool noEdge = !weight && isNoEdgeText(field);
            if (!weight && !noEdge) {
                // The number rule: "80.0" is typed "80", "0.0" is "0".
                const NumberText n = readNumber(trimBlanks(field), decimalComma);
                if (n.kind == NumberText::Decimal && (isWeight(n.value) || n.value == 0)) {
                    weight = static_cast<int32_t>(n.value);
                    canonical = true;
                    noEdge = weight == 0;
                    ++outcome.decimals;
                }
            }
            if (!weight && !noEdge && outcome.failed++ == 0) {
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

// ---------------------------------------------------------------- loading

void loadGraph(Table& input, const Graph& g)
{
    assert(input.colCount() > g.n && input.rowCount() > g.n);
    const int32_t n = g.n;
    // A strip of 64 columns at a time. Dense: filled so that the pair list
    // is read in its own order (above the diagonal down each column, below
    // it along each row). Sparse: each column's edges, both ends, found
    // through a count-sorted index.
    constexpr int32_t kStrip = CellStore::kTileSide;
    std::vector<CellCode> strip(static_cast<size_t>(kStrip) * static_cast<size_t>(n));
    auto codeOf = [](uint16_t w) { return w ? CellStore::codeOfInt(w) : CellStore::kEmpty; };
    Table::Bulk bulk(input);
    std::vector<uint32_t> start;
    std::vector<std::pair<uint16_t, uint16_t>> byColumn;  // (row, weight)
    if (!g.dense()) {
        start.assign(static_cast<size_t>(n) + 2, 0);
        for (const GraphEdge& e : g.edges) ++start[e.a + 1], ++start[e.b + 1];
        for (int32_t c = 1; c <= n + 1; ++c) start[static_cast<size_t>(c)] += start[static_cast<size_t>(c - 1)];
        byColumn.resize(g.edges.size() * 2);
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (const GraphEdge& e : g.edges) {
            byColumn[next[e.b]++] = {e.a, e.w};
            byColumn[next[e.a]++] = {e.b, e.w};
        }
    }
    for (int32_t c0 = 1; c0 <= n; c0 += kStrip) {
        const int32_t w = std::min(kStrip, n - c0 + 1);
        if (!g.dense()) {
            std::fill(strip.begin(), strip.begin() + static_cast<ptrdiff_t>(w) * n, CellStore::kEmpty);
            for (int32_t k = 0; k < w; ++k) {
                const int32_t c = c0 + k;
                for (uint32_t i = start[static_cast<size_t>(c)]; i < start[static_cast<size_t>(c) + 1]; ++i)
                    strip[static_cast<size_t>(k) * n + byColumn[i].first - 1] = codeOf(byColumn[i].second);
            }
            bulk.cells().writeBlock(c0, 1, w, n, strip.data(), static_cast<size_t>(n));
            continue;
        }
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

namespace {

// A name as a field: quoted when it holds the separator, a quote or a line
// end, or has blanks around it.
std::string nameField(const std::string& name, char sep)
{
    if (name.find_first_of(std::string("\"\r\n") + sep) == std::string::npos && trimBlanks(name) == name) return name;
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

// Whether row 1 reads (empty), then 1 .. n - 1 in some order: it would
// open as labels around a smaller matrix.
bool looksLabelled(const CellStore& cells, int32_t n)
{
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int32_t k = 2; k <= n; ++k) {
        const int32_t w = weightOf(cells.text(k, 1));
        if (w < 1 || w > n - 1 || seen[static_cast<size_t>(w)]) return false;
        seen[static_cast<size_t>(w)] = true;
    }
    return true;
}

}  // namespace

void writeWeightMatrix(const Table& input, int32_t n, TextSink& out, SearchControl* control, const VertexNames& names,
                       char sep)
{
    checkWritable(input, n, control);
    const CellStore& cells = input.cells();
    const bool labels = !names.empty() || looksLabelled(cells, n);
    std::vector<std::string> label;
    if (labels) {
        bool allNumbers = true;
        for (int32_t k = 1; k <= n; ++k) {
            label.push_back(nameField(names.label(k), sep));
            allNumbers &= readNumber(names.label(k)).kind != NumberText::NotANumber;
        }
        // Names that all look like numbers need a corner that is no number,
        // or they would open as vertex numbers.
        Buffered head(out);
        if (allNumbers && !names.empty()) head.put("vertex");
        for (int32_t k = 1; k <= n; ++k) {
            head.put(sep);
            head.put(label[static_cast<size_t>(k - 1)]);
            head.mayFlush();
        }
        head.put('\n');
        head.flush();
    }
    Buffered b(out);
    Strip strip(cells, 1, n);
    for (int32_t r0 = 0; r0 < n; r0 += CellStore::kTileSide) {
        checkCancel(control);
        const int32_t h = std::min<int32_t>(CellStore::kTileSide, n - r0);
        strip.load(1 + r0, h);
        for (int32_t r = 0; r < h; ++r) {
            if (labels) {
                b.put(label[static_cast<size_t>(r0 + r)]);
                b.put(sep);
            }
            for (int32_t c = 0; c < n; ++c) {
                if (c) b.put(sep);
                if (c != r0 + r) putField(b, cells, strip.at(c, r), sep);
            }
            b.put('\n');
            b.mayFlush();
        }
    }
    b.flush();
}

void writeEdgeList(const Table& input, int32_t n, TextSink& out, SearchControl* control, const VertexNames& names)
{
    checkWritable(input, n, control);
    const CellStore& cells = input.cells();
    Buffered b(out);
    b.put("u,v,w\n");
    std::vector<std::string> label;
    if (!names.empty())
        for (int32_t k = 1; k <= n; ++k) label.push_back(nameField(names.label(k), ','));
    auto putVertex = [&](int32_t v) {
        if (label.empty()) b.putInt(v);
        else b.put(label[static_cast<size_t>(v - 1)]);
    };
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
            putVertex(u);
            b.put(',');
            putVertex(v);
            b.put(',');
            putField(b, cells, code, ',');
            b.put('\n');
            b.mayFlush();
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
