/*
 * Turns the text of a square weight matrix, labelled or not, into a graph, or into a question when
 * two readings are possible. readMatrix runs collect, which splits the text into counted lines,
 * then decide, which settles shape and labels in a Layout, then fill, which reads the weights by
 * that Layout. Lines and label texts are views into the caller's text, which must outlive them.
 * When decide sets its question, its Layout is unfinished and must not go to fill. unlabelBlock
 * uses the first two steps and returns the fields as text in vertex order.
 */
#include "formats/matrix_reader.h"

#include <algorithm>
#include <functional>
#include <span>
#include <unordered_map>

#include "base/graph_rules.h"
#include "formats/format_names.h"
#include "graph/read_notes.h"
#include "graph/vertex_ids.h"
#include "graph/weight_field.h"
#include "text/int_text.h"
#include "text/number_text.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// One data line with its field counts. sep and quoted must be set before countFields runs, because
// they steer how it splits the line.
struct Line {
    std::string_view text;
    int64_t number = 0;  // as an editor shows it
    uint32_t fields = 0;
    uint32_t used = 0;   // fields up to the last one that is not empty
    char sep = ',';
    bool quoted = false;  // holds a quote: split by the quoting rule
};

// Counts in one of three ways. A quoted line needs the full field walk, since a separator inside
// quotes splits nothing. A blank-separated line has no empty fields, so used equals fields.
// Otherwise counting separators is enough: "3,,5,," has 4 of them, so 5 fields, and without its
// empty end "3,,5" has 2, so used is 3.
void countFields(Line& l)
{
    const std::string_view s = l.text;
    if (l.quoted) {
        uint32_t n = 0;
        l.used = 0;
        forEachField(s, [&](std::string_view f) {
            ++n;
            if (!fileField(f).empty()) l.used = n;
        });
        l.fields = n;
        return;
    }
    if (l.sep == ' ') {
        uint32_t n = 0;
        forEachField(s, [&](std::string_view) { ++n; });
        l.fields = l.used = n;
        return;
    }
    l.fields = 1 + static_cast<uint32_t>(std::count(s.begin(), s.end(), l.sep));
    size_t end = s.size();
    while (end > 0 && (s[end - 1] == l.sep || s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '"')) --end;
    // A line of separators and blanks alone shrinks to end 0 and gets used 0, which collect and
    // findShape take as an empty row.
    l.used = end == 0 ? 0 : 1 + static_cast<uint32_t>(std::count(s.begin(), s.begin() + static_cast<ptrdiff_t>(end), l.sep));
}

// Cuts by the same three rules as countFields. The quoted walk passes over the whole line and
// keeps the first field it is handed; the other two stop at the first separator, or take the whole
// line if there is none.
std::string_view firstField(const Line& l)
{
    if (l.quoted) {
        std::string_view first;
        bool done = false;
        forEachField(l.text, [&](std::string_view f) {
            if (!done) first = f;
            done = true;
        });
        return first;
    }
    if (l.sep == ' ') {
        // Leading blanks go first; otherwise an indented line would give an empty first field.
        const std::string_view t = trimBlanks(l.text);
        return t.substr(0, t.find_first_of(" \t"));
    }
    return l.text.substr(0, l.text.find(l.sep));
}

std::string fieldsText(size_t n) { return std::to_string(n) + (n == 1 ? " field" : " fields"); }

// Data lines; trailing lines that hold only empty fields are counted, and
// kept only as far as a square could need them.
struct Lines {
    std::vector<Line> lines;
    size_t trailingEmpty = 0;  // of lines.size(), the last ones that are empty
    int64_t droppedEmpty = 0;  // further trailing empty lines, never needed
};

Lines collect(std::string_view text, SearchControl* control)
{
    Lines out;
    // An empty line is held back in empties until a line with content follows, and only then
    // becomes a row. What is still held at the end of the text is the trailing block, which
    // findShape may drop.
    size_t pending = 0;
    std::vector<Line> empties;
    forEachDataLine(
        text,
        [&](std::string_view s, int64_t number) {
            Line l;
            l.text = s;
            l.number = number;
            l.sep = fieldSeparator(s);
            l.quoted = s.find('"') != std::string_view::npos;
            countFields(l);
            if (l.used == 0) {
                ++pending;
                // At most MaxVertices + 3 empty lines are stored while pending counts on, so
                // memory stays bounded. A pending above empties.size() later shows that rows are
                // missing from the store.
                if (empties.size() <= static_cast<size_t>(MaxVertices) + 2) empties.push_back(l);
                return true;
            }
            if (pending) {
                if (pending > empties.size())
                    throw GraphFileError(lineNo(l.number) + ": more than " + std::to_string(MaxVertices + 1) +
                                         " empty rows before it; a matrix has at most " + std::to_string(MaxVertices) +
                                         " rows (and a label row)");
                out.lines.insert(out.lines.end(), empties.begin(), empties.end());
                empties.clear();
                pending = 0;
            }
            out.lines.push_back(l);
            // Stops during reading: MaxVertices vertices and a label row make MaxVertices + 1
            // lines, so a longer text cannot be a matrix. One line of slack is left to the later
            // vertex checks.
            if (out.lines.size() > static_cast<size_t>(MaxVertices) + 2)
                throw GraphFileError("holds a matrix of " + std::to_string(out.lines.size() - 1) +
                                     " vertices or more; " + atMostVertices());
            return true;
        },
        control);
    // The trailing lines stay at the end of the list, so findShape can drop some by lowering its
    // line count. Those counted but not stored go to droppedEmpty, which the notes and the check
    // for an all-empty text need.
    out.trailingEmpty = empties.size();
    out.droppedEmpty = static_cast<int64_t>(pending - empties.size());
    out.lines.insert(out.lines.end(), empties.begin(), empties.end());
    return out;
}

// Expects the number of vertices, so callers take a label row off the line count first: 5 lines
// with a label row are 4 vertices.
void checkVertexCount(int64_t n)
{
    if (n > MaxVertices)
        throw GraphFileError("holds a matrix of " + std::to_string(n) + " vertices; " + atMostVertices());
    if (n < MinVertices)
        throw GraphFileError("holds a matrix of " + std::to_string(n) + " vertex; " + atLeastVertices());
}

// In a file of 4 full lines, Square has 4 fields in each, NoCorner 3 in the first and 4 below,
// LabelRow 3 in each and LabelColumn 5 in each. Square says nothing yet about labels: decide works
// out whether the first row and column hold labels or weights.
enum class Shape { Square, NoCorner, LabelRow, LabelColumn };

// findShape fills shape, lineCount and width; decide and mapLabels fill the rest. Vertices count
// from 1, so rowVertex[0] = 3 means that the first data line belongs to vertex 3. A label row or
// label column has no entry in rowVertex or colVertex.
struct Layout {
    Shape shape = Shape::Square;
    size_t lineCount = 0;   // lines used (trailing empties dropped)
    uint32_t width = 0;     // fields per line used (label column included)
    bool labelRow = false, labelCol = false;
    int32_t n = 0;
    std::vector<int32_t> rowVertex;  // per data line
    std::vector<int32_t> colVertex;  // per data field
    // May be true only when data line k and data field k both belong to vertex k, because fill
    // then places weights by position alone.
    bool identity = true;
    VertexNames names;
    std::vector<std::string> notes;
};

// A line fits a width that cuts off nothing but empty fields: with used 3 and fields 5 it fits 3,
// 4 and 5. An empty line fits any width, so a blank row rules out no shape.
bool fits(const Line& l, uint32_t w) { return l.used == 0 || (l.used <= w && w <= l.fields); }

// Finds the shape. Lines whose field counts fit exactly come before lines
// with empty fields a spreadsheet added at their ends; a square (with or
// without labels around it) before a label row or column alone; then the
// fewest trailing empty lines dropped.
bool findShape(const Lines& in, Layout& layout)
{
    const std::vector<Line>& lines = in.lines;
    struct Try {
        Shape shape;
        int64_t width, firstWidth;  // as lines + these
    };
    const Try squares[] = {{Shape::Square, 0, 0}, {Shape::NoCorner, 0, -1}};
    const Try single[] = {{Shape::LabelRow, -1, -1}, {Shape::LabelColumn, 1, 1}};
    // The nesting of the loops is the ranking, and the first hit wins. Example: 5 lines of 4
    // fields, the last one blank, become a Square of 4 lines at drop 1, before LabelRow with all 5
    // lines is tried, because the squares run through their drops first.
    for (bool exact : {true, false}) {
        for (const auto& family : {std::span<const Try>(squares), std::span<const Try>(single)}) {
            for (size_t drop = 0; drop <= in.trailingEmpty; ++drop) {
                const size_t count = lines.size() - drop;
                if (count == 0) return false;
                auto fitsLine = [&](const Line& l, int64_t w) {
                    // A single line less a label row gives width 0, which is refused before the
                    // cast to unsigned.
                    if (w <= 0) return false;
                    if (exact) return l.used == 0 || l.fields == static_cast<uint32_t>(w);
                    return fits(l, static_cast<uint32_t>(w));
                };
                for (const Try& t : family) {
                    const int64_t w = static_cast<int64_t>(count) + t.width;
                    const int64_t fw = static_cast<int64_t>(count) + t.firstWidth;
                    // A missing corner has to show as exactly one field fewer, also in the lenient
                    // pass, where a padded or blank first line would otherwise fit.
                    if (t.shape == Shape::NoCorner && lines[0].fields != fw) continue;
                    if (!fitsLine(lines[0], fw)) continue;
                    bool ok = true;
                    for (size_t k = 1; k < count && ok; ++k) ok = fitsLine(lines[k], w);
                    if (!ok) continue;
                    layout.shape = t.shape;
                    layout.lineCount = count;
                    layout.width = static_cast<uint32_t>(w);
                    return true;
                }
            }
        }
    }
    return false;
}

// Called with at least one line after findShape has failed. Ragged lines are reported first,
// measured against the second line because the first may lack its corner field; then a vertex
// count beyond the limits; then the plain "not square". Blank lines after the second are not held
// against the shape.
[[noreturn]] void shapeError(const Lines& in)
{
    const std::vector<Line>& lines = in.lines;
    // lines[1] is read next, so a single line has to end here: checkVertexCount(1) must throw.
    if (lines.size() == 1) checkVertexCount(1);
    const Line& second = lines[1];
    for (size_t k = 2; k < lines.size(); ++k)
        if (lines[k].fields != second.fields && lines[k].used != 0)
            throw MatrixShapeError("has ragged lines: " + lineNo(second.number) + " has " +
                                   fieldsText(second.fields) + ", " + lineNo(lines[k].number) + " has " +
                                   fieldsText(lines[k].fields) + "; every line of a matrix has one field per vertex");
    if (lines[0].fields != second.fields && lines[0].fields + 1 != second.fields)
        throw MatrixShapeError("has ragged lines: " + lineNo(lines[0].number) + " has " +
                               fieldsText(lines[0].fields) + ", " + lineNo(second.number) + " has " +
                               fieldsText(second.fields) + "; every line of a matrix has one field per vertex");
    // Measures the larger side, less one for possible labels: 900 lines of 3 fields count as 899
    // vertices. A file beyond the limit is thus refused for its size rather than its shape.
    checkVertexCount(std::max<int64_t>(static_cast<int64_t>(lines.size()), second.fields) - 1);
    throw MatrixShapeError("is not square: " + std::to_string(lines.size()) + " lines of " +
                           fieldsText(second.fields) + "; a weight matrix has one line and one field per vertex");
}

// ---------------------------------------------------------------- labels

struct Labels {
    // As classify sets them: None is unusable (no labels, a repeat, an empty one or a way of
    // writing "no edge"). FromOne and FromZero are complete number ranges in any order, Numbers
    // are distinct numbers that form neither range, and Names are distinct texts that are not all
    // plain numbers.
    enum Kind { None, FromOne, FromZero, Numbers, Names } kind = None;
    bool inOrder = false;
    std::vector<std::string_view> text;  // fileField of each
    std::vector<std::string_view> raw;   // as written
    std::vector<std::string> name;       // nameOfField of each: blanks in quotes kept
    // Usable when all labels are plain numbers. From the first one that is not, classify stores 0,
    // which merely keeps the list as long as text.
    std::vector<int64_t> value;
    bool numeric = true;  // every label is a number text
};

bool isNumberText(std::string_view s) { return readFileNumber(s, true).kind != NumberText::NotANumber; }

// In files numbers are decimal: "xa" or "$A" is a name.
bool isName(std::string_view s) { return !s.empty() && !isFileNoEdgeText(s) && !isNumberText(s); }

// Labels: all numbers in their plain form (vertex numbers), or names: none
// empty, none a way of writing "no edge", all different. Names that are
// all number texts ("1.0", "01") are `numeric`: they could be weights.
Labels classify(std::vector<std::string_view> raw)
{
    Labels l;
    l.raw = std::move(raw);
    for (std::string_view r : l.raw) l.text.push_back(fileField(r)), l.name.push_back(nameOfField(r));
    const size_t m = l.text.size();
    if (m == 0) return l;
    bool numbers = true, names = true;
    for (size_t k = 0; k < m; ++k) {
        const std::string_view s = l.text[k];
        numbers &= isPlainNumberField(l.raw[k]);
        names &= !s.empty() && !isFileNoEdgeText(s);
        l.numeric &= isNumberText(s);
        l.value.push_back(numbers ? readFileNumber(s).value : 0);
    }
    // Distinct numbers with least 1 and greatest m must be exactly 1 to m, so looking at both ends
    // of the sorted list is enough. 3, 1, 2 gives FromOne with inOrder false; 1, 5, 7 ends at 7
    // with m = 3 and gives Numbers. A repeat leaves kind at None.
    if (numbers) {
        std::vector<int64_t> sorted = l.value;
        std::sort(sorted.begin(), sorted.end());
        const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
        if (!distinct) return l;
        l.kind = sorted.front() == 1 && sorted.back() == static_cast<int64_t>(m)       ? Labels::FromOne
                 : sorted.front() == 0 && sorted.back() == static_cast<int64_t>(m) - 1 ? Labels::FromZero
                                                                                       : Labels::Numbers;
        l.inOrder = sorted == l.value;
        return l;
    }
    if (names) {
        // Repeats are looked for in name, where blanks inside quotes are kept, so labels that
        // differ just in such blanks stay different.
        std::vector<std::string> sorted = l.name;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) l.kind = Labels::Names;
    }
    return l;
}

bool anyName(const Labels& l)
{
    return std::any_of(l.text.begin(), l.text.end(), [](std::string_view s) { return isName(s); });
}

// With k = 3, five labels give the first three and then dots; exactly three give no dots.
std::string firstOf(const std::vector<std::string_view>& text, size_t k)
{
    std::string s;
    for (size_t i = 0; i < text.size() && i < k; ++i) s += (i ? ", " : "") + shown(text[i]);
    return s + (text.size() > k ? ", ..." : "");
}

// Vertices of the column labels (in their order) and of the row labels.
// Both lists must name the same vertices.
void mapLabels(const Labels& cols, const Labels& rows, Layout& layout, const std::string& problemWhere)
{
    // The column labels set the numbering. Row labels are looked up among them on the name path
    // alone; on the number path values turn into vertices unchecked, so callers compare both lists
    // first or pass the same list twice. Row labels 2, 0, 1 counted from zero give rowVertex 3, 1,
    // 2.
    const size_t m = cols.text.size();
    layout.n = static_cast<int32_t>(m);
    layout.colVertex.assign(m, 0);
    layout.rowVertex.assign(rows.text.size(), 0);
    const bool byNumber = cols.kind == Labels::FromOne || cols.kind == Labels::FromZero;
    if (byNumber) {
        const IdShift shift(cols.kind == Labels::FromZero);
        for (size_t k = 0; k < m; ++k) layout.colVertex[k] = static_cast<int32_t>(shift.vertex(cols.value[k]));
        for (size_t k = 0; k < rows.text.size(); ++k)
            layout.rowVertex[k] = static_cast<int32_t>(shift.vertex(rows.value[k]));
    } else {
        // The keys are views of the strings in cols.name, which stay in place. Views into names
        // would break when that vector grows or is moved into the layout.
        std::unordered_map<std::string_view, int32_t> vertexOf;
        std::vector<std::string> names;
        for (size_t k = 0; k < m; ++k) {
            layout.colVertex[k] = static_cast<int32_t>(k) + 1;
            vertexOf[cols.name[k]] = static_cast<int32_t>(k) + 1;
            names.push_back(cols.name[k]);
        }
        for (size_t k = 0; k < rows.text.size(); ++k) {
            const auto it = vertexOf.find(rows.name[k]);
            if (it == vertexOf.end())
                throw GraphFileError(problemWhere + ": the row label " + shown(rows.text[k]) +
                                     " is not among the column labels; the first row and the first column must label "
                                     "the same vertices");
            layout.rowVertex[k] = it->second;
        }
        layout.names = VertexNames(std::move(names));
    }
    // One label out of place clears identity and sends fill down its slower path. Named columns
    // are numbered in their own order, so for names the order of the rows decides.
    for (size_t k = 0; k < m; ++k) layout.identity &= layout.colVertex[k] == static_cast<int32_t>(k) + 1;
    for (size_t k = 0; k < rows.text.size(); ++k) layout.identity &= layout.rowVertex[k] == static_cast<int32_t>(k) + 1;
    if (cols.kind == Labels::FromZero) {
        layout.notes.push_back(cols.inOrder && rows.inOrder
                                   ? "The first row and column label the vertices 0 to " + std::to_string(m - 1) +
                                         "; each label was shifted by one, so label 0 is vertex 1."
                                   : "The first row and column label the vertices 0 to " + std::to_string(m - 1) +
                                         " in another order; each label was shifted by one (label 0 is vertex 1), "
                                         "and each weight went to the pair its labels name.");
    } else if (cols.kind == Labels::FromOne && !(cols.inOrder && rows.inOrder)) {
        layout.notes.push_back("The first row and column label the vertices 1 to " + std::to_string(m) +
                               " in another order; each weight went to the pair its labels name.");
    } else if (!byNumber) {
        layout.notes.push_back("The first row and column name the vertices (" + firstOf(cols.text, 3) +
                               "); the names are kept, and the tables number the vertices 1 to " + std::to_string(m) +
                               " in the order of the first row.");
    }
}

// Compares sorted lists, so order plays no part; as the usable kinds hold no repeats, equal lists
// mean equal sets. If either side is Names both are compared by name, because value holds zeros
// where a label is not a plain number.
bool sameSet(const Labels& a, const Labels& b)
{
    if (a.text.size() != b.text.size()) return false;
    if (a.kind == Labels::Names || b.kind == Labels::Names) {
        std::vector<std::string> x = a.name, y = b.name;
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        return x == y;
    }
    std::vector<int64_t> x = a.value, y = b.value;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

// Expects that a check has already failed: for two matching lists it would still fall through to
// the mismatch text. Unusable lists are named first, since comparing them would say little.
std::string labelProblem(const Labels& cols, const Labels& rows)
{
    if (cols.kind == Labels::None)
        return "the labels of the first row repeat or are missing (" + firstOf(cols.text, 4) + ")";
    if (rows.kind == Labels::None)
        return "the labels of the first column repeat or are missing (" + firstOf(rows.text, 4) + ")";
    return "the first row labels " + firstOf(cols.text, 4) + " but the first column labels " +
           firstOf(rows.text, 4) + "; both must label the same vertices";
}

// Numbers with gaps (labels that are certain, such as pandas' index of
// NetworkX nodes 1, 5, 7) are kept as names.
Labels asNames(Labels l)
{
    // FromOne and FromZero keep their kind, so mapLabels still maps them by value.
    if (l.kind == Labels::Numbers) l.kind = Labels::Names;
    return l;
}

// ---------------------------------------------------------------- weights

// A matrix that is neither symmetric nor one triangle: a directed graph.
class NotSymmetric : public GraphFileError {
public:
    using GraphFileError::GraphFileError;
};

// Filled during one call of fill and turned into notes by finishNotes. upperOnly and lowerOnly are
// settled after the last line, since a single late pair can rule out a triangle.
struct FillStats {
    int64_t decimals = 0, diagonal = 0;
    int64_t differing = 0;  // read as undirected: pairs whose two weights differed
    bool upperOnly = false, lowerOnly = false;
};

std::string weightText(uint16_t w) { return w ? "weight " + std::to_string(w) : "no edge"; }

// Reads the weights by the layout into a dense graph. Every pair is given
// twice (once from each end): both the same, or one triangle empty
// throughout (mirrored); anything else is not symmetric.
Graph fill(const Lines& in, const Layout& layout, FillStats& stats, SearchControl* control, bool undirected = false)
{
    const int32_t n = layout.n;
    const size_t first = layout.labelRow ? 1 : 0;
    const size_t skip = layout.labelCol ? 1 : 0;
    const std::vector<Line>& lines = in.lines;
    Graph g;
    g.n = n;
    g.upper = BigArray<uint16_t>(Graph::pairCount(n));
    // Position of each vertex's line, and of its field, for messages.
    std::vector<int32_t> rowPos(static_cast<size_t>(n) + 1, -1);
    std::vector<size_t> fieldOfVertex(static_cast<size_t>(n) + 1, 0);
    for (size_t k = 0; k < layout.rowVertex.size(); ++k) rowPos[static_cast<size_t>(layout.rowVertex[k])] = static_cast<int32_t>(k);
    for (size_t k = 0; k < layout.colVertex.size(); ++k) fieldOfVertex[static_cast<size_t>(layout.colVertex[k])] = k + skip + 1;
    int64_t matched = 0, firstOnly = 0, secondOnly = 0;
    std::string oneSided;  // the first pair given from one end only
    // Runs at the second visit to a pair: theirs is the stored slot with the weight from the
    // earlier line, mine comes from the present line. What is left in the slot is the graph's
    // weight. 5 against 3, read as undirected, leaves 3; mine 5 against an empty slot leaves 5.
    auto compare = [&](uint16_t mine, uint16_t& theirs, int64_t line, size_t field, int32_t a, int32_t b) {
        if (mine == theirs) {
            matched += mine != 0;
            return;
        }
        const std::string message = at(line, field) + " has " + weightText(mine) + ", but " +
                                    at(lines[first + static_cast<size_t>(rowPos[static_cast<size_t>(b)])].number,
                                       fieldOfVertex[static_cast<size_t>(a)]) +
                                    " has " + weightText(theirs) + ": the matrix is not symmetric";
        if (undirected && mine && theirs) {
            // A directed matrix read as undirected: the smaller weight.
            ++stats.differing;
            theirs = std::min(mine, theirs);
            return;
        }
        if (mine && theirs) throw NotSymmetric(message);
        // A pair given from one end may belong to a lone triangle, so it is not yet an error. The
        // first such message is kept until the whole matrix has been read.
        if (oneSided.empty()) oneSided = message;
        if (theirs) ++firstOnly;
        else {
            ++secondOnly;
            theirs = mine;
        }
    };
    auto weightAt = [&](std::string_view raw, const Line& l, size_t k) {
        bool decimal;
        const uint16_t w = weightField(raw, l.sep == ';', true, l.number, k + 1, decimal);
        stats.decimals += decimal;
        return w;
    };
    // Diagonal fields are counted for a note but not stored. Blank, no-edge and zero fields are
    // not counted.
    auto diagonal = [&](std::string_view raw) {
        if (raw.empty()) return;
        const FieldWeight w = readFileWeight(fileField(raw), true);
        if (w.kind != FieldWeight::NoEdge && w.kind != FieldWeight::Zero) ++stats.diagonal;
    };
    if (layout.identity) {
        // Lines come a band of 64 at a time: a line's fields left of the
        // diagonal land in the pair list one after another, but those right
        // of it would land a column apart each. They wait in the band and go
        // in 64 pairs at a time.
        constexpr int32_t kBand = 64;
        // Cell (i - i0) * n + j - 1 holds field j of line i. The buffer is reused for the next
        // band without clearing, so a line must write all its cells right of the diagonal, with 0
        // if need be, or weights from 64 lines earlier would show through.
        std::vector<uint16_t> band(static_cast<size_t>(kBand) * static_cast<size_t>(n), 0);
        int32_t i0 = 1;
        // Writes the pairs i < j of lines i0 to end - 1 and moves i0 to end. Pairs (1, j) to (j -
        // 1, j) lie side by side in upper, so one index for (i0, j) serves the whole run. The band
        // has to be complete by then, as later lines look for its weights in upper once i0 has
        // moved.
        auto flushBand = [&](int32_t end) {
            for (int32_t j = i0 + 1; j <= n; ++j) {
                uint16_t* to = &g.upper[Graph::pairIndex(i0, j)];
                for (int32_t i = i0; i < std::min(end, j); ++i)
                    to[i - i0] = band[static_cast<size_t>(i - i0) * n + static_cast<size_t>(j - 1)];
            }
            i0 = end;
        };
        for (int32_t i = 1; i <= n; ++i) {
            const Line& l = lines[first + static_cast<size_t>(i - 1)];
            if ((i & 63) == 0) {
                checkCancel(control);
                // Progress is the distance between two views, which has a meaning because the
                // lines point into one text.
                if (control) control->done = l.text.data() - lines[0].text.data();
            }
            uint16_t* row = &band[static_cast<size_t>(i - i0) * n];
            uint16_t* left = i > 1 ? &g.upper[Graph::pairIndex(1, i)] : nullptr;
            size_t k = 0;
            // k moves on for labels and surplus fields too, since it is what ties a field to its
            // column. With a label column, f = 0 is the label and f = 4 is column 4.
            auto take = [&](std::string_view raw, uint16_t w) {
                const size_t f = k++;
                if (f < skip) return;
                const int32_t j = static_cast<int32_t>(f - skip) + 1;
                if (j > n) return;  // empty, by the shape
                if (j == i) return diagonal(raw);
                if (j > i) {
                    row[j - 1] = w;
                    return;
                }
                // Line j of the current band is not flushed yet, so its weight is still in the
                // band; older lines are in upper. For i = 70 the band starts at 65: column 66 is
                // compared with the band, column 3 with left[2].
                uint16_t& mirror = j >= i0 ? band[static_cast<size_t>(j - i0) * n + static_cast<size_t>(i - 1)] : left[j - 1];
                compare(w, mirror, l.number, f + 1, i, j);
            };
            auto general = [&](std::string_view raw) {
                const size_t f = k;
                // A label or a diagonal field need not be a weight, so it must not go through
                // weightAt. take gets 0 for it and does not use that value.
                const bool label = f < skip, diag = f >= skip && static_cast<int32_t>(f - skip) + 1 == i;
                take(raw, label || diag ? 0 : weightAt(raw, l, f));
            };
            if (l.sep == ' ' || l.quoted) {
                forEachField(l.text, general);
            } else {
                // Most fields of a large file are empty, "0" or a plain
                // weight: those are read here, everything else by the field
                // rule.
                const char sep = l.sep;
                const char* p = l.text.data();
                const char* const end = p + l.text.size();
                // The end is tested after the field is handled, so "3,5," gives three fields, the
                // last one empty, just as countFields counted them. Quoted lines do not come here,
                // so a separator is sure to end a field.
                for (;;) {
                    const char* q = p;
                    while (q != end && *q != sep) ++q;
                    const std::string_view field(p, static_cast<size_t>(q - p));
                    // An empty field is weight 0. A negative result means that the digits are not
                    // a plain weight, and the field then goes to the general rule, as labels and
                    // the diagonal do.
                    const int64_t v = field.empty() ? 0 : plainDigits(field, kWeightDigits);
                    const size_t f = k;
                    if (v >= 0 && f >= skip && static_cast<int32_t>(f - skip) + 1 != i)
                        take(field, static_cast<uint16_t>(v));
                    else
                        general(field);
                    if (q == end) break;
                    p = q + 1;
                }
            }
            // Fields a short line leaves out are empty.
            for (int32_t j = std::max<int32_t>(i + 1, static_cast<int32_t>(k - std::min(k, skip)) + 1); j <= n; ++j)
                row[j - 1] = 0;
            if (i + 1 - i0 == kBand) flushBand(i + 1);
        }
        // Writes the last, partly filled band. If n is a multiple of 64 that band has just gone
        // out, i0 is n + 1 and nothing is left to write.
        flushBand(n + 1);
    } else {
        for (size_t p = 0; p < layout.rowVertex.size(); ++p) {
            const Line& l = lines[first + p];
            if ((p & 63) == 0) checkCancel(control);
            const int32_t a = layout.rowVertex[p];
            size_t k = 0;
            forEachField(l.text, [&](std::string_view raw) {
                const size_t f = k++;
                if (f < skip || f - skip >= layout.colVertex.size()) return;
                const int32_t b = layout.colVertex[f - skip];
                if (a == b) return diagonal(raw);
                const uint16_t w = weightAt(raw, l, f);
                uint16_t& slot = g.upper[Graph::pairIndex(std::min(a, b), std::max(a, b))];
                // The position of the lines decides which visit is the first, not the vertex
                // numbers. With lines for vertices 3, 1, 2, the first line stores pair (1, 3),
                // because vertex 1 has its line further down; the second line finds vertex 3 above
                // it and compares.
                if (rowPos[static_cast<size_t>(b)] > static_cast<int32_t>(p)) slot = w;
                else compare(w, slot, l.number, f + 1, a, b);
            });
        }
    }
    if (firstOnly || secondOnly) {
        // It is one triangle if the one-sided pairs all came from the earlier line, or all from
        // the later one, and no pair came from both. Ten pairs from earlier lines alone give
        // upperOnly; one matching pair beside them makes the matrix not symmetric. Read as
        // undirected, the one-sided pairs keep their weight and count as differing.
        if (matched || (firstOnly && secondOnly) || stats.differing) {
            if (!undirected) throw NotSymmetric(oneSided);
            stats.differing += firstOnly + secondOnly;
        } else {
            stats.upperOnly = firstOnly > 0;
            stats.lowerOnly = secondOnly > 0;
        }
    }
    return g;
}

// Read without labels as asked, a shape that is square only with them.
std::string notSquareUnlabelled(const Line& l, size_t count)
{
    return "is not square without labels: " + std::to_string(count) + " lines, and " + lineNo(l.number) + " has " +
           fieldsText(l.fields) + "; it is a matrix only with its first row or column as labels";
}

// Works out shape and labels. `question` is set when the first row and
// column may be either and `answers` does not say; `plainValid` tells
// whether the plain reading holds (checked only then).
Layout decide(const Lines& in, const ReadAnswers& answers, std::optional<ReadQuestion>& question,
              const std::function<bool(const Layout&)>& plainValid)
{
    Layout layout;
    if (in.lines.empty()) throw GraphFileError("holds no weights");
    // Only separators: a graph without edges when they make a square (as a
    // table without weights is saved), else nothing at all. More lines
    // than a matrix may have are refused for that below.
    if (in.trailingEmpty == in.lines.size() && in.lines.size() <= static_cast<size_t>(MaxVertices)) {
        // findShape cannot judge this case, as empty lines fit any width, so the counts must match
        // exactly here: 3 lines of ",," have 3 fields each and make a graph without edges.
        const size_t n = in.lines.size();
        const bool square = in.droppedEmpty == 0 && n >= static_cast<size_t>(MinVertices) &&
                            std::all_of(in.lines.begin(), in.lines.end(), [&](const Line& l) { return l.fields == n; });
        if (!square)
            throw GraphFileError("holds no weights, only separators" +
                                 std::string(n > 1 ? ", and its lines make no square" : "") +
                                 "; a graph of N vertices without edges is N lines of N empty fields");
    }
    if (!findShape(in, layout)) shapeError(in);
    const std::vector<Line>& lines = in.lines;
    const size_t count = layout.lineCount;
    // Adds the lines findShape left out to those collect counted but did not store.
    const size_t dropped = in.lines.size() - count + static_cast<size_t>(in.droppedEmpty);
    if (dropped) layout.notes.push_back(countOf(static_cast<int64_t>(dropped), "empty row", "empty rows") +
                                        " at the end (only separators) " + (dropped == 1 ? "was" : "were") +
                                        " ignored.");
    // The largest surplus among lines with content: 6 fields at width 4 give 2. The min keeps the
    // unsigned difference from wrapping for a narrower line, such as the first one of NoCorner.
    uint32_t extra = 0;
    for (size_t k = 0; k < count; ++k)
        if (lines[k].used) extra = std::max(extra, lines[k].fields - std::min(lines[k].fields, layout.width));
    if (extra) layout.notes.push_back(countOf(extra, "empty field", "empty fields") +
                                      " at the end of the lines (only separators) " + (extra == 1 ? "was" : "were") +
                                      " ignored.");

    auto rowLabels = [&](size_t from) {
        std::vector<std::string_view> t;
        for (size_t k = from; k < count; ++k) {
            t.push_back(trimBlanks(firstField(lines[k])));
        }
        return t;
    };
    // Takes fields from up to, but not including, to: (1, count) leaves out the corner and surplus
    // fields, (0, count - 1) reads a first line that has no corner.
    auto colLabels = [&](size_t from, size_t to) {
        std::vector<std::string_view> t;
        size_t i = 0;
        forEachField(lines[0].text, [&](std::string_view x) {
            if (i >= from && i < to) t.push_back(trimBlanks(x));
            ++i;
        });
        return t;
    };
    auto plain = [&](Layout& l) {
        l.labelRow = l.labelCol = false;
        l.n = static_cast<int32_t>(count);
        l.rowVertex.resize(count);
        l.colVertex.resize(count);
        for (size_t k = 0; k < count; ++k) l.rowVertex[k] = l.colVertex[k] = static_cast<int32_t>(k) + 1;
        l.identity = true;
    };
    const std::string where = lineNo(lines[0].number);
    switch (layout.shape) {
    case Shape::Square: {
        // answers.labels has three states: == false is an answered no, while !answers.labels below
        // means not answered. With fewer than 3 lines, labels would leave one vertex at most, so
        // the fields are weights.
        if (count < 3 || answers.labels == false) {
            plain(layout);
            break;
        }
        const std::string_view corner = fileField(colLabels(0, 1).front());
        Labels cols = classify(colLabels(1, count)), rows = classify(rowLabels(1));
        // One name in the corner, first row or first column settles it, because a name cannot be a
        // weight. From then on bad labels are an error and no reason to fall back to weights.
        const bool certain = isName(corner) || anyName(cols) || anyName(rows);
        if (certain || answers.labels == true) {
            cols = asNames(cols), rows = asNames(rows);
            if (cols.kind == Labels::None || rows.kind == Labels::None || !sameSet(cols, rows))
                throw GraphFileError(where + " and the first column " +
                                     (certain ? "hold labels" : "were to be read as labels") + ", but " +
                                     labelProblem(cols, rows) + ". Correct the labels and open the file again");
        }
        // Numbers (or number texts) in both, distinct, around a corner that
        // writes no edge: labels, or the first vertex's weights.
        // A 0 among numbers other than 0 .. N - 1 writes "no edge": no label.
        const bool zero = cols.kind == Labels::Numbers &&
                          std::find(cols.value.begin(), cols.value.end(), 0) != cols.value.end();
        const bool numeric = cols.numeric && rows.numeric && cols.kind != Labels::None &&
                             rows.kind != Labels::None && isFileNoEdgeText(corner) && !zero;
        // Without a name or an answer, labels need numbers on both sides, the same set on each,
        // and a corner that writes no edge. Anything else is read as weights without a question.
        if (!certain && answers.labels != true && (!numeric || !sameSet(asNames(cols), asNames(rows)))) {
            plain(layout);
            break;
        }
        layout.labelRow = layout.labelCol = true;
        checkVertexCount(static_cast<int64_t>(count) - 1);
        const bool vertexNumbers = (cols.kind == Labels::FromOne || cols.kind == Labels::FromZero) && cols.kind == rows.kind;
        // pandas' and NetworkX's own form: 1 .. N or 0 .. N - 1 in order
        // around an empty corner.
        const bool usual = vertexNumbers && corner.empty() && cols.inOrder && rows.inOrder;
        if (!vertexNumbers) cols = asNames(cols), rows = asNames(rows);
        // The label reading is worked out in a copy, because mapLabels adds names and notes that
        // must not show if the weights win.
        Layout labelled = layout;
        mapLabels(cols, rows, labelled, where);
        if (!certain && !usual && !answers.labels) {
            Layout p = layout;
            plain(p);
            // Labels count up (pandas' and NetworkX's node order) or are
            // the vertex numbers; a row of weights in no order is weights.
            bool ascending = true;
            for (size_t k = 1; k < cols.text.size(); ++k)
                ascending &= readFileNumber(cols.text[k - 1]).value < readFileNumber(cols.text[k]).value;
            // plainValid reads the whole matrix, so the cheap tests come first. Labels 7, 5 that
            // also hold as weights are taken as weights unasked; 5, 7 or the vertex numbers 2, 1
            // lead to the question. If the plain reading fails, the labels stand.
            if (!vertexNumbers && !ascending && plainValid(p)) {
                layout = std::move(p);
                break;
            }
            if (plainValid(p)) {
                ReadQuestion q;
                q.kind = ReadQuestion::Labels;
                const std::string lo = cols.kind == Labels::FromZero ? "0" : "1";
                // There are count - 1 labels: with 4 lines they run from 1 to 3, or from 0 to 2.
                const std::string hi = std::to_string(cols.kind == Labels::FromZero ? count - 2 : count - 1);
                const std::string numbers =
                    vertexNumbers ? "the numbers " + lo + " to " + hi + (cols.inOrder && rows.inOrder ? "" : " in another order")
                                  : firstOf(cols.text, 4);
                q.text = (vertexNumbers ? "Read the first row and column as vertex labels " + lo + " \xE2\x80\xA6 " + hi + "?"
                                        : std::string("Read the first row and column as vertex labels?")) +
                         "\n\nThey hold " + numbers + ", which could also be weights" +
                         (corner.empty() ? std::string() : ", around the corner " + shown(corner)) +
                         ". As labels, the graph has " + std::to_string(count - 1) + " vertices" +
                         (vertexNumbers ? " and each weight goes to the pair its labels name"
                                        : std::string(", named by them")) +
                         "; as weights, it has " + std::to_string(count) +
                         " vertices and the first row holds the edges of vertex 1.";
                q.options = {"Labels (" + std::to_string(count - 1) + " vertices)",
                             "Weights (" + std::to_string(count) + " vertices)"};
                // The layout returned here has no vertices mapped yet, so a caller must look at
                // the question before using it.
                question = q;
                return layout;
            }
        }
        layout = std::move(labelled);
        break;
    }
    case Shape::NoCorner: {
        if (answers.labels == false) throw MatrixShapeError(notSquareUnlabelled(lines[0], count));
        // The short first line already says that these are labels, so unusable or differing lists
        // are an error and nothing is asked.
        Labels cols = classify(colLabels(0, count - 1)), rows = classify(rowLabels(1));
        if (cols.kind == Labels::Numbers || cols.kind == Labels::Names) cols = asNames(cols), rows = asNames(rows);
        if (cols.kind == Labels::None || rows.kind == Labels::None || !sameSet(cols, rows))
            throw GraphFileError(where + " has one field fewer than the lines below it, so it should label the "
                                         "columns and the first column the rows, but " +
                                 labelProblem(cols, rows) + ". Correct the labels and open the file again");
        layout.labelRow = layout.labelCol = true;
        checkVertexCount(static_cast<int64_t>(count) - 1);
        mapLabels(cols, rows, layout, where);
        break;
    }
    case Shape::LabelRow: {
        if (answers.labels == false) throw MatrixShapeError(notSquareUnlabelled(lines[0], count));
        Labels cols = asNames(classify(colLabels(0, count - 1)));
        if (cols.kind == Labels::None)
            throw GraphFileError(where + " should label the columns (the file has one line more than it has fields), "
                                         "but " + labelProblem(cols, cols) + ". Correct the labels and open the file "
                                                                             "again");
        layout.labelRow = true;
        checkVertexCount(static_cast<int64_t>(count) - 1);
        // The lines follow the label row's order.
        mapLabels(cols, cols, layout, where);
        break;
    }
    case Shape::LabelColumn: {
        // With a single line, 1 % 1 is 0, so the message uses that line instead of reading past
        // the end.
        if (answers.labels == false) throw MatrixShapeError(notSquareUnlabelled(lines[1 % count], count));
        Labels rows = asNames(classify(rowLabels(0)));
        if (rows.kind == Labels::None)
            throw GraphFileError("the first column should label the rows (each line has one field more than there "
                                 "are lines), but " + labelProblem(rows, rows) +
                                 ". Correct the labels and open the file again");
        layout.labelCol = true;
        checkVertexCount(static_cast<int64_t>(count));
        mapLabels(rows, rows, layout, where);
        break;
    }
    }
    // The label cases have checked count or count - 1 themselves. This check has to wait until the
    // reading is settled, since one line above the limit is still allowed when it holds labels.
    if (!layout.labelRow && !layout.labelCol) checkVertexCount(static_cast<int64_t>(count));
    return layout;
}

// At most one of the two triangle notes appears, and none together with the note on differing
// weights, as fill sets the triangle flags only when no pair differed.
void finishNotes(const FillStats& stats, std::vector<std::string>& notes)
{
    if (stats.upperOnly)
        notes.push_back("The matrix holds only its upper triangle; each weight was mirrored across the diagonal.");
    if (stats.lowerOnly)
        notes.push_back("The matrix holds only its lower triangle; each weight was mirrored across the diagonal.");
    if (stats.diagonal) notes.push_back(diagonalNote(stats.diagonal));
    if (stats.differing)
        notes.push_back(countOf(stats.differing, "pair", "pairs") + " of vertices had different weights (or an edge) in "
                        "their two directions; each kept its smaller weight.");
    if (stats.decimals) notes.push_back(decimalsNote(stats.decimals));
}

// Tries the plain reading by filling a graph and throwing it away. It runs without the undirected
// option, so a matrix that is not symmetric does not hold. Exceptions other than GraphFileError
// pass through.
bool plainHolds(const Lines& in, const Layout& layout)
{
    try {
        FillStats stats;
        fill(in, layout, stats, nullptr);
        return true;
    } catch (const GraphFileError&) {
        return false;
    }
}

}  // namespace

ReadOutcome readMatrix(std::string_view text, const ReadAnswers& answers, SearchControl* control, MatrixFacts* facts)
{
    const Lines in = collect(text, control);
    ReadOutcome out;
    out.format = formatName(GraphFormat::Matrix).name;
    std::optional<ReadQuestion> question;
    // plainHolds is handed over as a callback, so its full extra read happens only if decide
    // really has to weigh labels against weights.
    Layout layout = decide(in, answers, question, [&](const Layout& l) { return plainHolds(in, l); });
    if (question) {
        out.question = std::move(question);
        return out;
    }
    FillStats stats;
    try {
        // Unless the answer is already "undirected", the strict reading runs, and its NotSymmetric
        // error is what leads to the question about direction.
        out.graph = fill(in, layout, stats, control, answers.undirected.value_or(false));
    } catch (const NotSymmetric& e) {
        out.question = askDirected(std::string(e.what()), answers, out.notes);
        // Without a question to ask, the original error goes on to the caller.
        if (!out.question) throw;
        return out;
    }
    if (facts) facts->diagonal = stats.diagonal;
    out.names = std::move(layout.names);
    out.notes = std::move(layout.notes);
    finishNotes(stats, out.notes);
    return out;
}

// An empty result means either that the text is no labelled square or that decide has a question;
// the caller tells the two apart by question.
std::optional<UnlabelledBlock> unlabelBlock(std::string_view text, const ReadAnswers& answers,
                                            std::optional<ReadQuestion>& question)
{
    Lines in;
    // A text that collect refuses counts as no block. decide runs outside this try, so faulty
    // labels in a block of the right shape do reach the caller as an error.
    try {
        in = collect(text, nullptr);
    } catch (const GraphFileError&) {
        return std::nullopt;
    }
    if (in.lines.size() < 3) return std::nullopt;
    Layout layout;
    // The shape is tested here first because decide throws on a text that has none. decide then
    // finds it again in a Layout of its own.
    if (!findShape(in, layout) || layout.shape != Shape::Square) return std::nullopt;
    layout = decide(in, answers, question, [&](const Layout& l) { return plainHolds(in, l); });
    if (question || !layout.labelRow) return std::nullopt;
    // The fields as they were, moved to the cells their labels name: the
    // lines in vertex order, each line's fields in vertex order.
    const int32_t n = layout.n;
    std::vector<size_t> lineOf(static_cast<size_t>(n) + 1, 0);
    // 1 + p steps over the label row: if the second data line belongs to vertex 1, lineOf[1] is 2.
    for (size_t p = 0; p < layout.rowVertex.size(); ++p) lineOf[static_cast<size_t>(layout.rowVertex[p])] = 1 + p;
    UnlabelledBlock block;
    block.n = n;
    std::vector<std::string_view> row(static_cast<size_t>(n));
    for (int32_t a = 1; a <= n; ++a) {
        const Line& l = in.lines[lineOf[static_cast<size_t>(a)]];
        std::fill(row.begin(), row.end(), std::string_view());
        size_t k = 0;
        forEachField(l.text, [&](std::string_view raw) {
            const size_t f = k++;
            if (f < 1 || f - 1 >= layout.colVertex.size()) return;
            // With column labels 2, 1, 3 the first field after the row label goes to row[1], the
            // cell of vertex 2. Cells that no field reaches stay empty.
            row[static_cast<size_t>(layout.colVertex[f - 1] - 1)] = fileField(raw);
        });
        for (int32_t c = 0; c < n; ++c) {
            if (c) block.text += '\t';
            const std::string_view f = row[static_cast<size_t>(c)];
            // Marks where this field starts, so that the replacement below leaves the text written
            // before it alone.
            const size_t at = block.text.size();
            block.text += f;
            // A decimal comma of a ";" line stays readable between tabs.
            if (l.sep == ';') std::replace(block.text.begin() + static_cast<ptrdiff_t>(at), block.text.end(), ',', '.');
        }
        block.text += '\n';
    }
    block.names = std::move(layout.names);
    block.notes = std::move(layout.notes);
    if (block.notes.empty())
        block.notes.push_back("The block's first row and column hold the vertex numbers 1 to " + std::to_string(n) +
                              "; they were read as labels, so the weights went to the vertices they name.");
    return block;
}

}  // namespace velorn
