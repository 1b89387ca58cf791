// The formats Velorn reads and their names, one row per format: what a
// reading says it read, how a message names the format a text was read
// as, and the family a list of what Velorn reads names.
#pragma once

#include <string>

namespace velorn {

enum class GraphFormat {
    Matrix,             // delimited text whose lines are rows of weights
    EdgeList,           // delimited "u v w" lines
    MatrixOrEdgeList,   // a few short lines: whichever reading holds
    NetworkxLines,      // "u v {'weight': w}"
    MatrixMarket,
    Dimacs,
    Graphml,
    Gml,
    Pajek,
    AdjacencyList,           // NetworkX write_adjlist: a vertex, then its neighbours
    MultilineAdjacencyList,  // NetworkX write_multiline_adjlist
    Lgl,                     // "# vertex", then "neighbour [weight]" lines
    Npy,                     // NumPy's array file
    Npz,                     // a zip of arrays: SciPy save_npz, NumPy savez
};

struct FormatName {
    const char* name;    // ReadOutcome::format: "DIMACS file"
    const char* readAs;  // with its article, for "(read as ...)": "a DIMACS shortest-path file"
    const char* family;  // "DIMACS"; "delimited text" for the line formats
};

const FormatName& formatName(GraphFormat format);

// "GraphML, GML, Pajek, Matrix Market, DIMACS and delimited text".
std::string readableFormats();

}  // namespace velorn
