/*
 * Writes the graph as GraphML text: key declarations, then nodes, then edges, gathered in one
 * string that is handed to the sink in pieces. Names are checked before anything is written, so a
 * refusal leaves the sink untouched.
 */
#include "formats/graphml_writer.h"

#include "graph/vertex_ids.h"
#include "text/text_sink.h"
#include "text/xml_escape.h"

namespace velorn {

void writeGraphml(const Graph& g, const VertexNames& names, TextSink& out,
                  const std::vector<GraphmlEdgeAttribute>& extra)
{
    refuseNamesReadAsVertexNumbers(names, g.n, "a GraphML file");
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
         "  <key id=\"weight\" for=\"edge\" attr.name=\"weight\" attr.type=\"int\"/>\n";
    // The ids e0, e1 and so on follow the order of extra and cannot clash with the id "weight";
    // the edge loop must number them the same way.
    for (size_t k = 0; k < extra.size(); ++k)
        s += "  <key id=\"e" + std::to_string(k) + "\" for=\"edge\" attr.name=\"" + xmlEscaped(extra[k].name) +
             "\" attr.type=\"" + xmlEscaped(extra[k].type) + "\"/>\n";
    s += "  <graph edgedefault=\"undirected\">\n";
    // Vertices count from 1, so slot 0 stays unused. Each label is escaped once here and reused by
    // all its edges.
    std::vector<std::string> id(static_cast<size_t>(g.n) + 1);
    for (int32_t v = 1; v <= g.n; ++v) {
        id[static_cast<size_t>(v)] = xmlEscaped(names.label(v));
        s += "    <node id=\"" + id[static_cast<size_t>(v)] + "\"/>\n";
        // Sends the text on once it passes 1 MiB, so memory does not grow with the whole file.
        if (s.size() > (1u << 20)) out.write(s), s.clear();
    }
    g.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
        s += "    <edge source=\"" + id[static_cast<size_t>(a)] + "\" target=\"" + id[static_cast<size_t>(b)] +
             "\"><data key=\"weight\">" + std::to_string(w) + "</data>";
        for (size_t k = 0; k < extra.size(); ++k) {
            const std::string v = extra[k].value(a, b);
            if (!v.empty()) s += "<data key=\"e" + std::to_string(k) + "\">" + xmlEscaped(v) + "</data>";
        }
        s += "</edge>\n";
        if (s.size() > (1u << 20)) out.write(s), s.clear();
    });
    s += "  </graph>\n</graphml>\n";
    out.write(s);
}

}  // namespace velorn
