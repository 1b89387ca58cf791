#include "formats/graph_writers.h"

#include <stdexcept>
#include <string>

#include "graph/vertex_ids.h"
#include "text/read_fields.h"
#include "text/text_sink.h"

namespace velorn {

namespace {

// Gathers text into pieces of about 1 MB before it goes out.
class Pieces {
public:
    explicit Pieces(TextSink& out) : out_(out) {}
    ~Pieces() { out_.write(s_); }
    Pieces& operator<<(const std::string& t)
    {
        s_ += t;
        if (s_.size() > (1u << 20)) out_.write(s_), s_.clear();
        return *this;
    }

private:
    TextSink& out_;
    std::string s_;
};

// GML strings are ASCII: NetworkX reads "&#233;" for every other
// character, "&quot;" and "&amp;" for the quote and the ampersand.
std::string gmlString(const std::string& name)
{
    std::string q = "\"";
    for (size_t k = 0; k < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[k]);
        if (c < 0x80) {
            q += c == '"' ? "&quot;" : c == '&' ? "&amp;" : std::string(1, static_cast<char>(c));
            ++k;
            continue;
        }
        const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        uint32_t cp = c & (len == 4 ? 0x07 : len == 3 ? 0x0F : 0x1F);
        for (int i = 1; i < len && k + static_cast<size_t>(i) < name.size(); ++i)
            cp = cp << 6 | (static_cast<unsigned char>(name[k + static_cast<size_t>(i)]) & 0x3F);
        q += "&#" + std::to_string(cp) + ";";
        k += static_cast<size_t>(len);
    }
    return q + "\"";
}

// Pajek labels in double quotes, a quote or backslash inside escaped by a
// backslash, as NetworkX's read_pajek (shlex) reads them.
std::string pajekString(const std::string& name)
{
    std::string q = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

}  // namespace

void writeMatrixMarket(const Graph& g, TextSink& out)
{
    Pieces p(out);
    p << "%%MatrixMarket matrix coordinate integer symmetric\n% written by Velorn: the weights of an undirected graph\n";
    p << std::to_string(g.n) + " " + std::to_string(g.n) + " " + std::to_string(g.edgeCount()) + "\n";
    // The lower triangle, as symmetric files keep it.
    g.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
        p << std::to_string(b) + " " + std::to_string(a) + " " + std::to_string(w) + "\n";
    });
}

void writeDimacs(const Graph& g, TextSink& out)
{
    Pieces p(out);
    p << "c written by Velorn: an undirected graph, each edge as two arcs\n";
    p << "p sp " + std::to_string(g.n) + " " + std::to_string(2 * g.edgeCount()) + "\n";
    g.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
        const std::string ws = std::to_string(w);
        p << "a " + std::to_string(a) + " " + std::to_string(b) + " " + ws + "\na " + std::to_string(b) + " " +
                 std::to_string(a) + " " + ws + "\n";
    });
}

void writeGml(const Graph& g, const VertexNames& names, TextSink& out)
{
    refuseNamesReadAsVertexNumbers(names, g.n, "a GML file");
    Pieces p(out);
    p << "graph [\n  directed 0\n";
    for (int32_t v = 1; v <= g.n; ++v)
        p << "  node [\n    id " + std::to_string(v) + "\n    label " + gmlString(names.label(v)) + "\n  ]\n";
    g.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
        p << "  edge [\n    source " + std::to_string(a) + "\n    target " + std::to_string(b) + "\n    weight " +
                 std::to_string(w) + "\n  ]\n";
    });
    p << "]\n";
}

void writePajek(const Graph& g, const VertexNames& names, TextSink& out)
{
    refuseNamesReadAsVertexNumbers(names, g.n, "a Pajek file");
    // A vertex's line is all a Pajek reader gives its name.
    for (int32_t v = 1; v <= names.size(); ++v)
        if (names.name(v).find_first_of("\r\n") != std::string::npos)
            throw std::runtime_error("Vertex " + std::to_string(v) + " is named " + shown(names.name(v)) +
                                     ", which holds a line break that a Pajek file cannot keep; rename it, or save "
                                     "as GraphML or GML");
    Pieces p(out);
    p << "*Vertices " + std::to_string(g.n) + "\n";
    // Every vertex has its line: readers that number vertices by their
    // lines (NetworkX) need them, names or not.
    for (int32_t v = 1; v <= g.n; ++v) p << std::to_string(v) + " " + pajekString(names.label(v)) + "\n";
    p << "*Edges\n";
    g.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
        p << std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(w) + "\n";
    });
}

}  // namespace velorn
