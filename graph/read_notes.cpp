/*
 * Words the notes and error endings that several readers share, and carries out two policies that
 * produce such notes. The plain text functions depend only on their arguments and the vertex
 * limits. finishEdges turns a filled builder into the graph and reports what was merged.
 * askDirected spans two runs of a reader: the first gets a question back, the second, with the
 * answer stored, gets a note instead.
 */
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
    // A count of 0 gives the empty text, not a sentence about 0 weights.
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

// Unlike decimalsNote and unweightedNote, this gives a sentence for 0 too, so the caller has to
// test the count.
std::string diagonalNote(int64_t count)
{
    return countOf(count, "value", "values") + " on the diagonal (an edge from a vertex to itself) " +
           (count == 1 ? "was" : "were") + " ignored; such an edge never shortens a path.";
}

std::string notAmongVertices(const std::string& where, const std::string& vertex, int64_t n)
{
    return where + ": vertex " + vertex + " is not among the vertices 1 to " + std::to_string(n);
}

Graph finishEdges(GraphBuilder& builder, int32_t n, std::vector<std::string>& notes)
{
    // An n below the limit is raised to it: with a minimum of 2, n = 1 gives a graph of 2
    // vertices.
    Graph g = builder.finish(std::max(MinVertices, n));
    if (const int64_t k = builder.selfLoops())
        notes.push_back(countOf(k, "edge", "edges") + " from a vertex to itself " + (k == 1 ? "was" : "were") +
                        " ignored; such an edge never shortens a path.");
    if (const int64_t k = builder.parallelWeights())
        notes.push_back(countOf(k, "edge", "edges") + " joined a pair of vertices already joined with another weight "
                        "(parallel edges, or the two directions of an arc); each pair kept its smallest weight.");
    return g;
}

std::optional<ReadQuestion> askDirected(const std::string& how, const ReadAnswers& answers,
                                        std::vector<std::string>& notes)
{
    // An answer of false counts like no answer and brings the question again; only true lets the
    // reading go on.
    if (answers.undirected.value_or(false)) {
        notes.push_back("The file is directed (" + how +
                        "); it was read as undirected, as asked: each arc is an edge.");
        return std::nullopt;
    }
    ReadQuestion q;
    q.kind = ReadQuestion::Directed;
    q.text = "Read this directed graph as undirected?\n\nThe file is directed (" + how +
             "), and Velorn's graphs are undirected. Read as undirected, each arc is an edge, and where the two "
             "directions of a pair have different weights the smaller is kept.";
    // One option is enough: ReadAnswers::answer sets undirected to true whichever option it is
    // given.
    q.options = {"Read as undirected"};
    return q;
}

}  // namespace velorn
