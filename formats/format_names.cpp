/*
 * Keeps one row of names per graph format, so that readings, messages and the list of readable
 * formats draw their wording from one place. formatName looks a row up by the enum's value, and
 * readableFormats joins the families of chosen formats through it.
 */
#include <iterator>

#include "formats/format_names.h"

namespace velorn {

namespace {

// In the order of GraphFormat.
constexpr FormatName kNames[] = {
    {"weight matrix", "a weight matrix", "delimited text"},
    {"edge list", "an edge list", "delimited text"},
    {"weight matrix or edge list", "a weight matrix or an edge list", "delimited text"},
    {"NetworkX edge list", "a NetworkX edge list", "delimited text"},
    {"Matrix Market file", "a Matrix Market file", "Matrix Market"},
    {"DIMACS file", "a DIMACS shortest-path file", "DIMACS"},
    {"GraphML file", "a GraphML file", "GraphML"},
    {"GML file", "a GML file", "GML"},
    {"Pajek file", "a Pajek file", "Pajek"},
    {"adjacency list", "a NetworkX adjacency list", "delimited text"},
    {"multi-line adjacency list", "a NetworkX multi-line adjacency list", "delimited text"},
    {"LGL file", "an LGL file", "LGL"},
    {"NumPy array", "a NumPy array file (.npy)", "NumPy .npy"},
    {"NumPy archive", "a NumPy archive (.npz)", "SciPy .npz"},
};
// The lookup indexes by enum value, so a missing or extra row stops the build. This checks the
// number of rows, not their order.
static_assert(std::size(kNames) == static_cast<size_t>(GraphFormat::Npz) + 1);

}  // namespace

const FormatName& formatName(GraphFormat format) { return kNames[static_cast<size_t>(format)]; }

std::string readableFormats()
{
    // One format stands for each family: Matrix alone yields "delimited text", so the other line
    // formats are not listed.
    const GraphFormat listed[] = {GraphFormat::Graphml, GraphFormat::Gml,    GraphFormat::Pajek,
                                  GraphFormat::MatrixMarket, GraphFormat::Dimacs, GraphFormat::Lgl,
                                  GraphFormat::Npy,     GraphFormat::Npz,    GraphFormat::Matrix};
    std::string s;
    // With nine entries, k = 0 gets no separator, k = 1 to 7 get a comma and k = 8 gets " and ".
    for (size_t k = 0; k < std::size(listed); ++k)
        s += std::string(k == 0 ? "" : k + 1 == std::size(listed) ? " and " : ", ") + formatName(listed[k]).family;
    return s;
}

}  // namespace velorn
