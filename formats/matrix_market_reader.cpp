#include "formats/matrix_market_reader.h"

#include <vector>

#include "base/graph_rules.h"
#include "formats/format_names.h"
#include "graph/read_notes.h"
#include "graph/weight_field.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// Takes digits only, so an empty field, a sign or a decimal point is refused. Twelve digits at
// most keep the value below 10^12, far from overflowing int64_t.
int64_t sizeOf(std::string_view s, int64_t line)
{
    int64_t v = 0;
    if (s.empty() || s.size() > 12) throw GraphFileError(lineNo(line) + ": " + shown(s) + " is not a size");
    for (char c : s) {
        if (c < '0' || c > '9') throw GraphFileError(lineNo(line) + ": " + shown(s) + " is not a size");
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

ReadOutcome readMatrixMarket(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    ReadOutcome out;
    out.format = formatName(GraphFormat::MatrixMarket).name;
    // The banner: %%MatrixMarket matrix FORMAT FIELD SYMMETRY.
    std::string_view banner = text.substr(0, text.find_first_of("\r\n"));
    const std::vector<std::string_view> b = blankSeparatedWords(banner);
    // The words are compared in lower case, so capitals in the header do not matter. Words after
    // the fifth are ignored.
    if (b.size() < 5 || asciiLower(b[1]) != "matrix")
        throw GraphFileError("line 1: the header should read \"%%MatrixMarket matrix coordinate integer symmetric\" "
                             "(or array, real, pattern, general); this one is " + shown(banner));
    const std::string format = asciiLower(b[2]), field = asciiLower(b[3]), symmetry = asciiLower(b[4]);
    if (format != "coordinate" && format != "array")
        throw GraphFileError("line 1: the format " + shown(b[2]) + " is neither coordinate nor array");
    // This turns away complex matrices, which the format also allows.
    if (field != "integer" && field != "real" && field != "double" && field != "pattern")
        throw GraphFileError("line 1: a " + std::string(b[3]) +
                             " matrix holds no weights Velorn can read; weights are whole numbers (integer, real "
                             "or pattern)");
    // Skew-symmetric and Hermitian matrices end here: their mirrored entries are not plain copies,
    // as an undirected weight needs.
    if (symmetry != "general" && symmetry != "symmetric")
        throw GraphFileError("line 1: a " + std::string(b[4]) +
                             " matrix cannot be the weights of an undirected graph; save it as general or symmetric");
    // An array line is nothing but a value and a pattern has none, so the two cannot go together.
    if (format == "array" && field == "pattern")
        throw GraphFileError("line 1: an array matrix cannot be a pattern");
    const bool pattern = field == "pattern", symmetric = symmetry == "symmetric";
    // A negative n means that the size line has not been read yet; promised is used for coordinate
    // files only.
    int64_t n = -1, promised = -1, entries = 0, diagonal = 0, decimals = 0;
    int64_t row = 1, col = 1;  // array: the next entry, column by column
    GraphBuilder builder;
    std::vector<Arc> arcs;  // general: the entries, to see whether they are symmetric
    forEachDataLine(
        text,
        [&](std::string_view line, int64_t number) {
            const std::vector<std::string_view> w = blankSeparatedWords(line);
            if (n < 0) {
                // Coordinate files need exactly three numbers here; for an array, two are enough
                // and further words are ignored.
                if (w.size() < 2 || (format == "coordinate" && w.size() != 3))
                    throw GraphFileError(lineNo(number) + ": the size line should give rows, columns" +
                                         (format == "coordinate" ? " and entries" : "") + "; it reads " +
                                         shown(line));
                const int64_t rows = sizeOf(w[0], number), cols = sizeOf(w[1], number);
                if (rows != cols)
                    throw GraphFileError("is a " + std::to_string(rows) + " x " + std::to_string(cols) +
                                         " matrix; the weights of a graph are a square matrix");
                // The limits are checked before n is set, so every row and column accepted later
                // lies within MaxVertices when it is cast to int32_t.
                if (rows > MaxVertices)
                    throw GraphFileError("is a matrix of " + std::to_string(rows) + " vertices; " + atMostVertices());
                if (rows < MinVertices)
                    throw GraphFileError("is a matrix of " + std::to_string(rows) + " vertices; " + atLeastVertices());
                n = rows;
                if (format == "coordinate") promised = sizeOf(w[2], number);
                return true;
            }
            int64_t i, j;
            std::string_view value;
            // The value's place on its line, counted from 1: in the coordinate line "2 1 5" the
            // weight is field 3, in an array line it is field 1.
            size_t valueField;
            if (format == "coordinate") {
                if (w.size() != (pattern ? 2u : 3u))
                    throw GraphFileError(lineNo(number) + " should hold a row, a column" +
                                         (pattern ? "" : " and a value") + "; it reads " + shown(line));
                i = sizeOf(w[0], number);
                j = sizeOf(w[1], number);
                // Rows and columns count from 1 to n, as the graph's vertices do, so no shift is
                // needed.
                if (i < 1 || j < 1 || i > n || j > n)
                    throw GraphFileError(lineNo(number) + ": the entry (" + std::string(w[0]) + ", " +
                                         std::string(w[1]) + ") lies outside the " + std::to_string(n) + " x " +
                                         std::to_string(n) + " matrix");
                value = pattern ? std::string_view() : w[2];
                valueField = 3;
            } else {
                if (w.size() != 1)
                    throw GraphFileError(lineNo(number) + " should hold one value; it reads " + shown(line));
                // Once the last entry is placed, col is n + 1, so any further line is caught here.
                if (col > n)
                    throw GraphFileError(lineNo(number) + ": more values than the " + std::to_string(n) + " x " +
                                         std::to_string(n) + " matrix holds");
                i = row, j = col;
                value = w[0];
                valueField = 1;
                // A symmetric array stores each column from its diagonal down. For n = 3 the order
                // is (1,1), (2,1), (3,1), (2,2), (3,2), (3,3); a general one restarts each column
                // at row 1.
                if (++row > n) {
                    ++col;
                    row = symmetric ? col : 1;
                }
            }
            // Counted before zeros and the diagonal are dropped, because the size covers those
            // entries too.
            ++entries;
            bool decimal = false;
            // An array writes every pair, 0 for no edge; a coordinate entry
            // is an edge, and a stored 0 is no weight.
            const uint16_t weight =
                pattern ? 1 : weightField(value, false, format == "array", number, valueField, decimal);
            decimals += decimal;
            if (i == j) {
                // An edge needs two different vertices, so the diagonal never reaches the builder;
                // entries other than 0 are counted for a note.
                diagonal += weight != 0;
                return true;
            }
            if (!weight) return true;
            builder.add(static_cast<int32_t>(i), static_cast<int32_t>(j), weight);
            // A symmetric file stores one half by definition, so its arcs say nothing about
            // direction and are not kept.
            if (!symmetric) arcs.push_back({static_cast<int32_t>(i), static_cast<int32_t>(j), weight});
            return true;
        },
        control);
    if (n < 0) throw GraphFileError("has no size line (rows, columns, entries) after its header");
    // For n = 4 a symmetric array holds 4 * 5 / 2 = 10 values and a general one 16; a coordinate
    // file states its own count.
    const int64_t expected = format == "coordinate" ? promised : symmetric ? n * (n + 1) / 2 : n * n;
    if (entries != expected)
        throw GraphFileError("holds " + std::to_string(entries) + " entries, but its size line promises " +
                             std::to_string(expected) + "; the file may have been cut short");
    // For a symmetric file the list is empty. A general matrix with 5 at (2,1) and 7 at (1,2)
    // differs from its mirror and can lead to the question about direction.
    const ArcShape shape = arcShape(std::move(arcs));
    if (shape == ArcShape::Directed)
        if (std::optional<ReadQuestion> q = askDirected("a general matrix whose entries differ from their mirror "
                                                        "entries across the diagonal",
                                                        answers, out.notes)) {
            // Returns before finishEdges, so an outcome with this question carries no graph.
            out.question = std::move(q);
            return out;
        }
    if (shape == ArcShape::OneTriangle)
        out.notes.push_back("The matrix holds entries on one side of its diagonal only; each was mirrored across "
                            "the diagonal.");
    // The size is passed on separately because a vertex without entries appears in no edge, yet
    // still belongs to the graph.
    out.graph = finishEdges(builder, static_cast<int32_t>(n), out.notes);
    if (pattern)
        out.notes.push_back("The file is a pattern (edges without weights); every edge got weight 1.");
    if (diagonal) out.notes.push_back(diagonalNote(diagonal));
    if (decimals) out.notes.push_back(decimalsNote(decimals));
    return out;
}

}  // namespace velorn
