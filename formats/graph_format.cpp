#include "formats/graph_format.h"

#include <algorithm>
#include <string>

#include "base/graph_rules.h"
#include "formats/adjacency_list_reader.h"
#include "formats/edge_list_reader.h"
#include "formats/format_names.h"
#include "formats/networkx_lines_reader.h"
#include "text/graph_file_error.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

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
    if (ext == "dot" || ext == "gv" || isDot(text)) refuseForm("a DOT (Graphviz) file", "NetworkX: write_graphml; igraph: write_graphml");
    if (ext == "lgl" || looksLikeLgl(text)) return GraphFormat::Lgl;
    if (ext == "adjlist" || networkxAdjacencyHeader(text))
        return isMultilineAdjacency(text) ? GraphFormat::MultilineAdjacencyList : GraphFormat::AdjacencyList;
    // The first data line decides the line-based formats.
    std::string_view first;
    std::string_view firstRaw;
    forEachLine(text, [&](std::string_view line) {
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t[0] == '#' || (t[0] == '%' && !t.starts_with("%%"))) return true;
        first = t;
        firstRaw = line;
        return false;
    });
    const std::string_view word = firstWord(first);
    if (word == "LEDA.GRAPH") refuseForm("a LEDA graph", "igraph: write_graphml; NetworkX: write_graphml");
    if (word == "graph" || word == "Creator" || word == "Version") {
        const size_t g = text.find("graph");
        size_t k = g == std::string_view::npos ? g : g + 5;
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\r' || text[k] == '\n')) ++k;
        if (k < text.size() && text[k] == '[') return GraphFormat::Gml;
    }
    if (first.starts_with("*") && (startsWithIgnoringCase(first, "*vertices") || startsWithIgnoringCase(first, "*network")))
        return GraphFormat::Pajek;
    if (word == "c" || word == "p") {
        bool problem = false;
        forEachLine(text.substr(0, 1 << 16), [&](std::string_view line) {
            // Any DIMACS problem line: its reader names the ones it does not read.
            const std::vector<std::string_view> p = blankSeparatedWords(line);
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
    if (first.empty()) return GraphFormat::Matrix;  // its reader says it holds no weights
    if (isNetworkxLine(first)) return GraphFormat::NetworkxLines;
    if (isEdgeListHeader(firstRaw)) return GraphFormat::EdgeList;
    // Rows of weights or edges: by the count of fields and lines.
    int64_t lines = 0, all = 0;  // lines with a field that is not empty; all lines
    size_t fields = 0;
    forEachLine(text, [&](std::string_view line) {
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t[0] == '#' || t[0] == '%') return true;
        ++all;
        // A line of separators only (spreadsheets add them) is no row.
        if (t.find_first_not_of(",;\t \"") == std::string_view::npos) return true;
        size_t n = 0;
        if (lines < 2) forEachField(line, [&](std::string_view) { ++n; });
        // The wider of the first two lines: a label row may lack the corner.
        if (++lines <= 2) fields = std::max(fields, n);
        return lines <= MaxVertices + 2;
    });
    // Three lines of three fields: a 3-vertex matrix or three edges. Other
    // lines of three fields are edges.
    if (fields == 3) return lines == 3 || all == 3 ? GraphFormat::MatrixOrEdgeList : GraphFormat::EdgeList;
    if (fields <= 4 && lines > static_cast<int64_t>(fields) + 1) return GraphFormat::EdgeList;
    return GraphFormat::Matrix;
}

}  // namespace velorn
