#include "formats/graph_format.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/graph_rules.h"
#include "formats/adjacency_list_reader.h"
#include "formats/edge_list_reader.h"
#include "formats/format_names.h"
#include "formats/networkx_lines_reader.h"
#include "text/graph_file_error.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// The part of a text that decides its format: more than the first two
// lines of any matrix a program writes (a 9999-vertex row of long
// decimals is 250 KB).
constexpr size_t kDetectBytes = size_t(1) << 20;

// Lines counted to tell rows of weights from edges: enough to see more
// lines than a row of at most four fields has fields, plus one.
constexpr int64_t kDecidingLines = 6;

const char kSaveAsCsv[] = "save it as CSV (comma-separated values) from your spreadsheet first, then open that file";

bool startsWithIgnoringCase(std::string_view s, std::string_view lowerPrefix)
{
    return s.size() >= lowerPrefix.size() && equalsIgnoringCase(s.substr(0, lowerPrefix.size()), lowerPrefix);
}

// Forms Velorn recognises but does not read, and what to write instead.
[[noreturn]] void refuseForm(const char* form, const char* writers)
{
    throw GraphFileError(std::string("is ") + form + ", which Velorn does not read; write the graph as GraphML instead (" +
                         writers + ") and open that");
}

// DOT: "graph", "digraph" or "strict" after any comments, its body in "{".
bool isDot(std::string_view text)
{
    size_t k = 0;
    for (;;) {
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\r' || text[k] == '\n')) ++k;
        if (text.substr(k, 2) == "/*") {
            const size_t end = text.find("*/", k + 2);
            if (end == std::string_view::npos) return false;
            k = end + 2;
        } else if (text.substr(k, 2) == "//" || text.substr(k, 1) == "#") {
            k = text.find('\n', k);
            if (k == std::string_view::npos) return false;
        } else {
            break;
        }
    }
    const std::string_view rest = text.substr(k, 4096);
    if (!rest.starts_with("graph") && !rest.starts_with("digraph") && !rest.starts_with("strict")) return false;
    const size_t brace = rest.find('{'), bracket = rest.find('[');
    return brace != std::string_view::npos && (bracket == std::string_view::npos || brace < bracket);
}

// NetworkX's adjacency lists start with comment lines of their own: the
// command that wrote them, then "# GMT" and the time.
bool networkxAdjacencyHeader(std::string_view text)
{
    int lines = 0;
    bool found = false;
    forEachLine(text.substr(0, 4096), [&](std::string_view line) {
        found = trimBlanks(line).starts_with("# GMT ");
        return !found && ++lines < 3;
    });
    return found;
}

// A matrix whose first row and column name the vertices (as Velorn,
// pandas and spreadsheets save one) may have names that an edge list takes
// for its columns ("u", "v", "w") or that hold NetworkX data: its rows tell
// it, each as wide as the label row and starting with the next of its
// labels, in order, as many rows as labels. Of a wide one, the first 64
// rows are enough.
bool isLabelledMatrix(std::string_view prefix)
{
    constexpr size_t kRowsLooked = 64;
    std::vector<std::string> labels;  // after the corner, the first 64
    size_t width = 0, rows = 0;
    bool fits = true;
    forEachLine(prefix, [&](std::string_view line) {
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t[0] == '#' || (t[0] == '%' && !t.starts_with("%%"))) return true;
        if (width == 0) {
            forEachField(line, [&](std::string_view f) {
                if (width++ > 0 && labels.size() < kRowsLooked) labels.push_back(nameOfField(f));
            });
            fits = width >= 3;
            return fits;
        }
        size_t k = 0;
        std::string label;
        forEachField(line, [&](std::string_view f) {
            if (k++ == 0) label = nameOfField(f);
        });
        fits = k == width && rows < labels.size() && label == labels[rows];
        ++rows;
        return fits && rows < kRowsLooked;
    });
    return fits && rows >= 2 && rows == std::min(width - 1, kRowsLooked);
}

std::string_view firstWord(std::string_view line)
{
    line = trimBlanks(line);
    size_t k = 0;
    while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
    return line.substr(0, k);
}

}  // namespace

std::string_view extensionOf(std::string_view path, char (&buf)[16])
{
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot - 1 >= sizeof buf) return {};
    size_t n = 0;
    for (char c : name.substr(dot + 1)) buf[n++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return std::string_view(buf, n);
}

void refuseNonText(std::string_view b, std::string_view ext)
{
    auto is = [&](std::string_view sig) { return b.substr(0, sig.size()) == sig; };
    if (is("PK\x03\x04")) {
        if (ext == "xlsx" || ext == "xlsm")
            throw GraphFileError(std::string("is an Excel workbook, not text; ") + kSaveAsCsv);
        if (ext == "ods") throw GraphFileError(std::string("is an OpenDocument spreadsheet, not text; ") + kSaveAsCsv);
        throw GraphFileError(std::string("is a ZIP archive, not text (spreadsheets such as .xlsx and .ods are "
                                         "archives); if it is a spreadsheet, ") + kSaveAsCsv +
                             "; otherwise unpack it and open the weight file inside");
    }
    if (is("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        throw GraphFileError(std::string("is an Excel (.xls) or other Office document, not text; ") + kSaveAsCsv);
    if (is("%PDF-"))
        throw GraphFileError("is a PDF document, not text; Velorn reads graphs as text (a weight matrix or an edge "
                             "list): export the table as CSV from the program that made the PDF");
    const char* image = is("\x89PNG\r\n\x1A\n")                                   ? "a PNG image"
                        : is("\xFF\xD8\xFF")                                       ? "a JPEG image"
                        : is("GIF87a") || is("GIF89a")                             ? "a GIF image"
                        : is("BM") && (ext == "bmp" || ext == "")                  ? "a BMP image"
                        : is("II*\0") || is("MM\0*")                               ? "a TIFF image"
                        : is("RIFF") && b.size() >= 12 && b.substr(8, 4) == "WEBP" ? "a WebP image"
                                                                                   : nullptr;
    if (image)
        throw GraphFileError(std::string("is ") + image +
                             ", not text; Velorn reads graphs as text: type the weights in, or save them from your "
                             "spreadsheet as CSV and open that file");
    if (is("\x1F\x8B")) throw GraphFileError("is compressed (gzip); unpack it first and open the file inside");
    if (is("BZh") && ext == "bz2") throw GraphFileError("is compressed (bzip2); unpack it first and open the file inside");
    if (is("\xFD" "7zXZ")) throw GraphFileError("is compressed (xz); unpack it first and open the file inside");
}

GraphFormat detectFormat(std::string_view text, std::string_view ext)
{
    // Only the start decides, so a file of one line of a gigabyte costs no
    // more to recognise than one of a kilobyte.
    const std::string_view prefix = text.substr(0, kDetectBytes);
    std::string_view head = text.substr(0, 4096);
    const size_t lead = head.find_first_not_of(" \t\r\n");
    const std::string_view start = lead == std::string_view::npos ? std::string_view() : head.substr(lead);
    if (startsWithIgnoringCase(start, "%%matrixmarket")) return GraphFormat::MatrixMarket;
    if (start.starts_with("<")) {
        if (head.find("<graphml") != std::string_view::npos) return GraphFormat::Graphml;
        if (startsWithIgnoringCase(start, "<!doctype html") || startsWithIgnoringCase(start, "<html"))
            throw GraphFileError("is a web page (HTML), not graph text; save the table it shows as CSV and open that");
        if (ext == "graphml") return GraphFormat::Graphml;
        throw GraphFileError("is an XML file but not GraphML (it has no <graphml> element); Velorn reads " +
                             readableFormats());
    }
    if (start.starts_with("{") || (start.starts_with("[") && ext == "json"))
        throw GraphFileError("is JSON, which Velorn does not read; write the graph as an edge list (NetworkX: "
                             "write_weighted_edgelist) or as GraphML and open that");
    // Forms told by their start: only the part looked at is passed on.
    if (ext == "dot" || ext == "gv" || isDot(prefix)) refuseForm("a DOT (Graphviz) file", "NetworkX: write_graphml; igraph: write_graphml");
    if (ext == "lgl" || looksLikeLgl(prefix)) return GraphFormat::Lgl;
    if (ext == "adjlist" || networkxAdjacencyHeader(prefix))
        return isMultilineAdjacency(prefix) ? GraphFormat::MultilineAdjacencyList : GraphFormat::AdjacencyList;
    // The first data line decides the line-based formats. One that runs
    // past the part looked at is no header and no edge.
    auto runsPast = [&](std::string_view line) {
        const size_t end = static_cast<size_t>(line.data() - prefix.data()) + line.size();
        return end == prefix.size() && end < text.size() && text[end] != '\n' && text[end] != '\r';
    };
    std::string_view first;
    std::string_view firstRaw;
    bool firstCut = false;
    forEachLine(prefix, [&](std::string_view line) {
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t[0] == '#' || (t[0] == '%' && !t.starts_with("%%"))) return true;
        first = t;
        firstRaw = line;
        firstCut = runsPast(line);
        return false;
    });
    const std::string_view word = firstWord(first);
    if (word == "LEDA.GRAPH") refuseForm("a LEDA graph", "igraph: write_graphml; NetworkX: write_graphml");
    if (word == "graph" || word == "Creator" || word == "Version") {
        const size_t g = prefix.find("graph");
        size_t k = g == std::string_view::npos ? g : g + 5;
        while (k < prefix.size() && (prefix[k] == ' ' || prefix[k] == '\t' || prefix[k] == '\r' || prefix[k] == '\n')) ++k;
        if (k < prefix.size() && prefix[k] == '[') return GraphFormat::Gml;
    }
    if (first.starts_with("*") && (startsWithIgnoringCase(first, "*vertices") || startsWithIgnoringCase(first, "*network")))
        return GraphFormat::Pajek;
    if (word == "c" || word == "p") {
        bool problem = false;
        forEachLine(text.substr(0, 1 << 16), [&](std::string_view line) {
            // Any DIMACS problem line: its reader names the ones it does not read.
            const Words p = blankSeparatedWords(line);
            problem = p.size() >= 2 && p[0] == "p" &&
                      (p[1] == "sp" || p[1] == "max" || p[1] == "min" || p[1] == "edge" || p[1] == "col" ||
                       p[1] == "cnf" || p[1] == "asn" || p[1] == "aux");
            const std::string_view w = firstWord(line);
            return !problem && (w == "c" || w.empty() || w == "p");
        });
        if (problem || ext == "gr") return GraphFormat::Dimacs;
    }
    if (ext == "mtx")
        throw GraphFileError(std::string("is not ") + formatName(GraphFormat::MatrixMarket).readAs +
                             ": it does not start with \"%%MatrixMarket\"");
    if (ext == "gml") return GraphFormat::Gml;
    if (ext == "net" || ext == "paj") return GraphFormat::Pajek;
    if (ext == "gr") return GraphFormat::Dimacs;
    if (ext == "graphml") return GraphFormat::Graphml;
    if (first.empty() || firstCut) return GraphFormat::Matrix;  // its reader says what is wrong
    if (isNetworkxLine(first)) return isLabelledMatrix(prefix) ? GraphFormat::Matrix : GraphFormat::NetworkxLines;
    if (isEdgeListHeader(firstRaw)) return isLabelledMatrix(prefix) ? GraphFormat::Matrix : GraphFormat::EdgeList;
    // Rows of weights or edges: by the count of fields and of the first few
    // lines.
    int64_t lines = 0, all = 0;  // lines with a field that is not empty; all lines
    size_t fields = 0;
    bool cut = false;
    forEachLine(prefix, [&](std::string_view line) {
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t[0] == '#' || t[0] == '%') return true;
        // Lines of edges are short: one that runs past the part looked at
        // belongs to a matrix, and its fields are not all there.
        if (runsPast(line)) {
            cut = true;
            return false;
        }
        ++all;
        // A line of separators only (spreadsheets add them) is no row.
        if (t.find_first_not_of(",;\t \"") == std::string_view::npos) return true;
        size_t n = 0;
        if (lines < 2) forEachField(line, [&](std::string_view) { ++n; });
        // The wider of the first two lines: a label row may lack the corner.
        if (++lines <= 2) fields = std::max(fields, n);
        return lines <= kDecidingLines;
    });
    if (cut) return GraphFormat::Matrix;
    // Three lines of three fields: a 3-vertex matrix or three edges. Other
    // lines of three fields are edges.
    if (fields == 3) return lines == 3 || all == 3 ? GraphFormat::MatrixOrEdgeList : GraphFormat::EdgeList;
    if (fields <= 4 && lines > static_cast<int64_t>(fields) + 1) return GraphFormat::EdgeList;
    return GraphFormat::Matrix;
}

}  // namespace velorn
