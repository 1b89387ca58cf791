// The sentences that more than one reader gives: the notes that say how a
// text was interpreted and the errors that several formats share, each
// worded once, with the vertex limits and counts in the same words
// everywhere.
#pragma once

#include <cstdint>
#include <string>

#include <optional>
#include <vector>

#include "graph/graph.h"
#include "graph/read_outcome.h"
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

// "WHERE: vertex 12 is not among the vertices 1 to 9".
std::string notAmongVertices(const std::string& where, const std::string& vertex, int64_t n);

// ---------------------------------------------------------------- policies

// What every list-like reader does with what it merged: edges from a
// vertex to itself left out, a pair given more than one weight (parallel
// edges, or both directions of a directed file) kept at the smallest. The
// graph of the builder's edges on n vertices (at least MinVertices), the
// notes for both added to `notes`.
Graph finishEdges(GraphBuilder& builder, int32_t n, std::vector<std::string>& notes);

// A directed file (`how` says how it says so: "its graph is
// edgedefault=\"directed\"") is read as undirected only with consent:
// the question to ask when `answers` has none, else nullopt; `notes` gets
// what the reading as undirected does.
std::optional<ReadQuestion> askDirected(const std::string& how, const ReadAnswers& answers,
                                        std::vector<std::string>& notes);

}  // namespace velorn
