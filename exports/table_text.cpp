#include "exports/table_text.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "base/graph_rules.h"
#include "document/cell_strip.h"
#include "graph/vertex_ids.h"
#include "graph/weight_field.h"
#include "text/buffered_text.h"
#include "text/csv_field.h"
#include "text/int_text.h"
#include "text/number_text.h"
#include "text/read_fields.h"

namespace velorn {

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
                    (code == CellStore::kEmpty ||
                     (code >= CellStore::codeOfInt(kMinWeight) && code <= CellStore::codeOfInt(kMaxWeight))))
                    continue;
                const std::string a = cells.text(c, r), b = cells.text(r, c);
                const int32_t wa = typedWeight(a), wb = typedWeight(b);
                if (!a.empty() && !wa)
                    throw std::runtime_error("Row " + std::to_string(r) + ", column " + std::to_string(c) + " holds " +
                                             shown(a) + ", which is not a weight " + weightRange());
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

// Whether row 1 reads (empty), then a weight in every other cell, all
// different and either 1 .. n - 1 in some order or counting up: a file
// reader would take it for labels around a smaller matrix, or ask.
bool looksLabelled(const CellStore& cells, int32_t n)
{
    if (n < 3) return false;
    std::vector<bool> seen(static_cast<size_t>(kMaxWeight) + 1, false);
    bool vertexNumbers = true, ascending = true;
    int32_t last = 0;
    for (int32_t k = 2; k <= n; ++k) {
        const int32_t w = typedWeight(cells.text(k, 1));
        if (w < 1 || seen[static_cast<size_t>(w)]) return false;
        seen[static_cast<size_t>(w)] = true;
        vertexNumbers &= w <= n - 1;
        ascending &= w > last;
        last = w;
    }
    return vertexNumbers || ascending;
}

// Names a matrix cannot give back are refused before anything is
// written: one that reads as "no edge", or names that are all the numbers
// 1 .. n or 0 .. n - 1, which open as vertex numbers, not as names.
// Returns whether the names say more than the vertices' own numbers.
bool checkMatrixNames(const VertexNames& names, int32_t n)
{
    std::vector<int64_t> values;
    bool ownNumbers = true;
    for (int32_t k = 1; k <= n; ++k) {
        const std::string& label = names.label(k);
        if (isNoEdgeText(label))
            throw std::runtime_error("Vertex " + std::to_string(k) + " is named " + shown(label) +
                                     ", which a matrix reads as no edge; rename it, or save as GraphML, GML or Pajek, "
                                     "which keep any name");
        const NumberText t = readNumber(label);
        if (t.whole() && t.value >= 0) values.push_back(t.value);
        ownNumbers &= label == std::to_string(k);
    }
    if (ownNumbers) return false;
    if (values.size() != static_cast<size_t>(n)) return true;
    std::sort(values.begin(), values.end());
    for (const int64_t first : {1, 0}) {
        bool run = true;
        for (size_t k = 0; k < values.size() && run; ++k) run = values[k] == first + static_cast<int64_t>(k);
        if (run)
            throw std::runtime_error("The vertex names are the numbers " + std::to_string(first) + " to " +
                                     std::to_string(first + n - 1) +
                                     " in another order or spelling, which a matrix opens as vertex numbers; rename "
                                     "the vertices (a letter in one name is enough)");
    }
    return true;
}

}  // namespace

void writeWeightMatrix(const Table& input, int32_t n, TextSink& out, SearchControl* control, const VertexNames& names,
                       char sep)
{
    checkWritable(input, n, control);
    // Names that are the vertices' own numbers are left out: labels that
    // say nothing more would only raise the question whether they are labels.
    const bool named = !names.empty() && checkMatrixNames(names, n);
    const CellStore& cells = input.cells();
    const bool labels = named || looksLabelled(cells, n);
    std::vector<std::string> label;
    if (labels) {
        for (int32_t k = 1; k <= n; ++k) label.push_back(csvField(names.label(k), sep));
        // Names go under a corner that is no number: names that all look
        // like numbers would otherwise open as vertex numbers, and a first
        // name such as "*Vertices" or "p" would make the file look like
        // a Pajek or DIMACS file.
        Buffered head(out);
        if (named) head.put("vertex");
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
            // A line of tabs alone reads as a blank line, not as a row: a
            // row without weights says "0" (no edge) on its diagonal.
            bool blankRow = !labels && sep != ',';
            for (int32_t c = 0; c < n && blankRow; ++c)
                blankRow = c == r0 + r || strip.at(c, r) == CellStore::kEmpty;
            for (int32_t c = 0; c < n; ++c) {
                if (c) b.put(sep);
                if (c != r0 + r) putField(b, cells, strip.at(c, r), sep);
                else if (blankRow) b.put('0');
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
    refuseNamesReadAsVertexNumbers(names, n, "an edge list");
    const CellStore& cells = input.cells();
    Buffered b(out);
    b.put("u,v,w\n");
    std::vector<std::string> label;
    // Names that are the vertices' own numbers are written as numbers. Any
    // other names are kept, numbers too ("5", "7"): they open as names, or
    // with the question whether they are names (those that would open as
    // other vertex numbers were refused above).
    bool ownNumbers = true;
    for (int32_t k = 1; k <= n && !names.empty() && ownNumbers; ++k) ownNumbers = names.label(k) == FormatInt(k);
    if (!names.empty() && !ownNumbers)
        for (int32_t k = 1; k <= n; ++k) label.push_back(csvField(names.label(k), ','));
    auto putVertex = [&](int32_t v) {
        if (label.empty()) b.putInt(v);
        else b.put(label[static_cast<size_t>(v - 1)]);
    };
    // A vertex alone on its line keeps its place: a reader numbers names
    // in the order they first appear, and a vertex without edges would be
    // lost. Before each edge, every vertex up to its ends that has not
    // appeared yet gets such a line (pandas sees empty fields there;
    // NetworkX skips the line).
    std::vector<uint8_t> seen(static_cast<size_t>(n) + 1, 0);
    int32_t next = 1;  // the first vertex not yet written
    // upTo may be n + 1, past the last vertex: every vertex left alone.
    auto appear = [&](int32_t upTo) {
        for (; next <= std::min(upTo, n); ++next) {
            if (seen[static_cast<size_t>(next)]) continue;
            seen[static_cast<size_t>(next)] = 1;
            if (next < upTo) {
                // Alone, a name with a blank or a semicolon would split the
                // line by that rule: quoted, it stays one field.
                const std::string name = names.label(next);
                if (!label.empty() && name.find_first_of(" \t;") != std::string::npos) b.put(quotedField(name));
                else putVertex(next);
                b.put('\n');
            }
        }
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
            if (!seen[static_cast<size_t>(u)]) {
                appear(u);
                seen[static_cast<size_t>(u)] = 1;
            }
            if (!seen[static_cast<size_t>(v)]) {
                appear(v);
                seen[static_cast<size_t>(v)] = 1;
            }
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
    appear(n + 1);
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

}  // namespace velorn
