// The sentences that more than one reader gives: the notes that say how a
// text was interpreted and the errors that several formats share, each
// worded once, with the vertex limits and counts in the same words
// everywhere.
#pragma once

#include <cstdint>
#include <string>

#include "graph/graph.h"
#include "graph/vertex_names.h"

namespace velorn {

// "1 value", "3 values".
std::string countOf(int64_t n, const char* one, const char* many);

// The limits of the vertex count as messages end: "at most 9999 are
// possible", "a graph needs at least 2".
std::string atMostVertices();
std::string atLeastVertices();

// ---------------------------------------------------------------- notes

// Weights written as decimals ("80.0") read as whole numbers.
std::string decimalsNote(int64_t count);
// "3 edges have no weight in the file and got weight 1." (`what`:
// "weight", "numeric attribute").
std::string unweightedNote(int64_t count, const char* what);
// "Vertex ids start at 0 ...": the note for ids shifted by one.
std::string shiftedIdsNote();
// Values on a matrix's diagonal that were ignored.
std::string diagonalNote(int64_t count);

// ---------------------------------------------------------------- errors

// "line 7: an edge from vertex 3 to itself; remove that line (such an
// edge never shortens a path)": `edge` names the line's kind ("edge",
// "arc"), `vertex` the vertex as the file gives it, `removal` what to
// remove ("that line", "it").
std::string selfLoopMessage(int64_t line, const std::string& vertex, const char* edge, const char* removal);

// "WHERE: vertex 12 is not among the vertices 1 to 9".
std::string notAmongVertices(const std::string& where, const std::string& vertex, int64_t n);

// A pair that a list-like format gives two weights (in both directions
// or twice), by its vertices' names where they have them.
std::string conflictMessage(const PairConflict& c, const VertexNames& names = {});

// The graph of the builder's edges on n vertices (at least MinVertices).
// Throws GraphFileError with conflictMessage for the first pair given two
// weights.
Graph finishEdges(GraphBuilder& builder, int32_t n, const VertexNames& names = {});

}  // namespace velorn
