/*
 * Writes the graph as GraphML or DOT in one pass: first a node line for each vertex, then an edge
 * line for each weight found in the upper half of the table. Node ids are settled and escaped
 * before anything is written, because edges refer to nodes by the same strings. Marked edges are
 * put in a hash set up front, so each edge needs just one lookup. Output goes through a buffer
 * that gets a chance to flush after each node and edge.
 */
#include "exports/graph_export.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "document/cell_value.h"
#include "text/buffered_text.h"
#include "text/xml_escape.h"

namespace velorn {

namespace {

// The colours the graph window draws a path and a tree in.
const char kPathColour[] = "#dc500a";
// Used in DOT output alone; GraphML carries the mark without a colour.
const char kTreeColour[] = "#1e6ed2";

// Puts a backslash before quotes and backslashes, so a"b is written as "a\"b", and turns each line
// break character into one blank.
std::string dotQuoted(std::string_view s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n' || c == '\r') c = ' ';
        out += c;
    }
    return out + '"';
}

// One key for both directions of an edge: the smaller number goes in the high 32 bits, so (5, 2)
// and (2, 5) both give 2 * 2^32 + 5 = 8589934597.
uint64_t pairKey(int32_t u, int32_t v)
{
    if (u > v) std::swap(u, v);
    return (static_cast<uint64_t>(static_cast<uint32_t>(u)) << 32) | static_cast<uint32_t>(v);
}

// Node ids as written: the vertices' labels when no two are alike as
// written (DOT writes a line break as a blank), else their numbers (names
// then go in an attribute of their own).
std::vector<std::string> nodeIds(const VertexNames& names, int32_t n, bool graphml, bool& unique)
{
    auto written = [&](const std::string& id) { return graphml ? xmlEscaped(id) : dotQuoted(id); };
    // One slot more than there are vertices, so that ids are indexed by the vertex number, which
    // starts at 1.
    std::vector<std::string> ids(static_cast<size_t>(n) + 1);
    std::unordered_set<std::string> seen;
    unique = true;
    for (int32_t v = 1; v <= n; ++v) {
        ids[static_cast<size_t>(v)] = written(names.label(v));
        // Compares the ids in their escaped form. Once a duplicate turns up, the && stops further
        // inserts, as the set is no longer needed.
        unique = unique && seen.insert(ids[static_cast<size_t>(v)]).second;
    }
    // All ids change together: replacing only the duplicates could make a number collide with
    // another vertex's label, say a vertex named "3".
    if (!unique)
        for (int32_t v = 1; v <= n; ++v) ids[static_cast<size_t>(v)] = written(std::to_string(v));
    return ids;
}

}  // namespace

void writeGraph(const Table& input, int32_t n, const VertexNames& names, const EdgeMarks& marks,
                ExportFormat format, TextSink& out, SearchControl* control)
{
    std::unordered_set<uint64_t> marked;
    // Marks may name an edge in either direction, while the loop below meets it only as u < v;
    // pairKey makes the two agree.
    for (const auto& [u, v] : marks.edges) marked.insert(pairKey(u, v));
    bool unique = true;
    const bool graphml = format == ExportFormat::GraphML;
    const std::vector<std::string> ids = nodeIds(names, n, graphml, unique);
    // With unique labels the id already shows the name, so a separate attribute is needed only
    // when the ids fell back to numbers.
    const bool nameAttribute = !names.empty() && !unique;
    const char* colour = marks.kind == EdgeMarks::Tree ? kTreeColour : kPathColour;

    Buffered b(out);
    if (graphml) {
        b.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
              "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n");
        // Declared under the same condition as the node data that refers to it.
        if (nameAttribute) b.put("  <key id=\"name\" for=\"node\" attr.name=\"name\" attr.type=\"string\"/>\n");
        b.put("  <key id=\"weight\" for=\"edge\" attr.name=\"weight\" attr.type=\"long\"/>\n"
              "  <key id=\"marked\" for=\"edge\" attr.name=\"marked\" attr.type=\"boolean\">"
              "<default>false</default></key>\n"
              "  <graph id=\"velorn\" edgedefault=\"undirected\">\n");
        for (int32_t v = 1; v <= n; ++v) {
            b.put("    <node id=\"");
            b.put(ids[static_cast<size_t>(v)]);
            if (nameAttribute) {
                b.put("\"><data key=\"name\">");
                // Escaped here because the label comes straight from names, unlike the ids, which
                // nodeIds has already escaped.
                b.put(xmlEscaped(names.label(v)));
                b.put("</data></node>\n");
            } else {
                b.put("\"/>\n");
            }
            b.mayFlush();
        }
    } else {
        b.put("graph velorn {\n  node [shape=circle];\n");
        for (int32_t v = 1; v <= n; ++v) {
            b.put("  ");
            b.put(ids[static_cast<size_t>(v)]);
            if (nameAttribute) {
                b.put(" [label=");
                b.put(dotQuoted(names.label(v)));
                b.put("]");
            }
            b.put(";\n");
            b.mayFlush();
        }
    }

    if (control) control->total = n;
    const CellStore& cells = input.cells();
    // Starting each column's search at u + 1 leaves out the diagonal and the mirrored half, and
    // jumping from one filled cell to the next passes over empty ones.
    for (int32_t u = 1; u <= n; ++u) {
        // Upper half of column u: each pair once, u < v.
        for (int32_t v = cells.nextFilledInColumn(u, u + 1, n + 1); v <= n; v = cells.nextFilledInColumn(u, v + 1, n + 1)) {
            const Weight w = inputWeight(input, u, v);
            // A filled cell may still hold a text that gives no edge.
            if (w == kNoEdge) continue;
            const bool mark = marked.count(pairKey(u, v)) != 0;
            if (graphml) {
                b.put("    <edge source=\"");
                b.put(ids[static_cast<size_t>(u)]);
                b.put("\" target=\"");
                b.put(ids[static_cast<size_t>(v)]);
                b.put("\"><data key=\"weight\">");
                b.putInt64(w);
                // Unmarked edges carry no marked element and rely on the default of false declared
                // in the header.
                b.put(mark ? "</data><data key=\"marked\">true</data></edge>\n" : "</data></edge>\n");
            } else {
                b.put("  ");
                b.put(ids[static_cast<size_t>(u)]);
                b.put(" -- ");
                b.put(ids[static_cast<size_t>(v)]);
                b.put(" [label=\"");
                b.putInt64(w);
                b.put("\", weight=");
                b.putInt64(w);
                if (mark) {
                    b.put(", marked=true, color=\"");
                    b.put(colour);
                    b.put("\", penwidth=3");
                }
                b.put("];\n");
            }
            b.mayFlush();
        }
        // Cancelling and progress are handled after every 64th column, at u = 64, 128 and so on,
        // which keeps their cost out of the other columns. A cancel that throws here leaves the
        // output without its closing lines.
        if ((u & 63) == 0) {
            checkCancel(control);
            if (control) control->done = u;
        }
    }
    b.put(graphml ? "  </graph>\n</graphml>\n" : "}\n");
    // Passes on what is still in the buffer, the closing lines included.
    b.flush();
}

}  // namespace velorn
