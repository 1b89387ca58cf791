#include "document/paste.h"

#include <algorithm>
#include <cassert>

#include "graph/read_notes.h"
#include "graph/weight_field.h"
#include "text/text_fields.h"

namespace velorn {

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

std::vector<std::string> pasteNotes(const PasteOutcome& o)
{
    std::vector<std::string> notes;
    if (o.disagreed)
        notes.push_back(countOf(o.disagreed, "pair", "pairs") +
                        " of the pasted block gave two different weights; the later one was kept (first at row " +
                        std::to_string(o.disagreedRow) + ", column " + std::to_string(o.disagreedCol) + ").");
    if (o.failed) {
        std::string text = o.failedText.substr(0, 40);
        notes.push_back(countOf(o.failed, "field", "fields") + " held no weight " + weightRange() + " and left " +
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
            // "80.0" goes in as typed "80", "0.0" as "0"; other weights as
            // they were written.
            const FieldWeight read = readFieldWeight(field, decimalComma);
            const int32_t weight = read.kind == FieldWeight::Weight ? read.value : 0;
            const bool canonical = read.plain || read.decimal;
            const bool noEdge = read.kind == FieldWeight::NoEdge;
            outcome.decimals += read.decimal;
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

}  // namespace velorn
