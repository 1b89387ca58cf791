#include "graph/read_notes.h"

#include <algorithm>

#include "base/graph_rules.h"
#include "text/graph_file_error.h"
#include "text/read_fields.h"

namespace velorn {

std::string countOf(int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string atMostVertices() { return "at most " + std::to_string(MaxVertices) + " are possible"; }

std::string atLeastVertices() { return "a graph needs at least " + std::to_string(MinVertices); }

std::string decimalsNote(int64_t count)
{
    if (count == 0) return {};
    return std::to_string(count) + (count == 1 ? " weight was" : " weights were") +
           " written as decimals (such as \"80.0\") and read as the whole numbers they are.";
}

std::string unweightedNote(int64_t count, const char* what)
{
    if (count == 0) return {};
    return std::to_string(count) + (count == 1 ? " edge has" : " edges have") + " no " + what +
           " in the file and got weight 1.";
}

std::string shiftedIdsNote()
{
    return "Vertex ids start at 0 in this file; each was shifted by one, so id 0 is vertex 1, id 1 is vertex 2, and "
           "so on.";
}

std::string diagonalNote(int64_t count)
{
    return countOf(count, "value", "values") + " on the diagonal (an edge from a vertex to itself) " +
           (count == 1 ? "was" : "were") + " ignored; such an edge never shortens a path.";
}

std::string selfLoopMessage(int64_t line, const std::string& vertex, const char* edge, const char* removal)
{
    return lineNo(line) + ": an " + edge + " from " + vertex + " to itself; remove " + removal + " (such an " + edge +
           " never shortens a path)";
}

std::string notAmongVertices(const std::string& where, const std::string& vertex, int64_t n)
{
    return where + ": vertex " + vertex + " is not among the vertices 1 to " + std::to_string(n);
}

std::string conflictMessage(const PairConflict& c, const VertexNames& names)
{
    return "gives the edge between " + names.label(c.a) + " and " + names.label(c.b) + " two weights, " +
           std::to_string(c.first) + " and " + std::to_string(c.second) +
           " (in its two directions, or twice); an edge has one weight, so correct one of them";
}

Graph finishEdges(GraphBuilder& builder, int32_t n, const VertexNames& names)
{
    PairConflict conflict;
    Graph g = builder.finish(std::max(MinVertices, n), conflict);
    if (conflict.a) throw GraphFileError(conflictMessage(conflict, names));
    return g;
}

}  // namespace velorn
