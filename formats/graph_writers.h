// A graph with its names written in the formats that keep only the graph:
// Matrix Market (coordinate, integer, symmetric), DIMACS shortest-path
// (.gr, both directions of each edge), GML and Pajek (.net). Each reads
// back through its own reader to the same graph. Like every writer here
// they need only a graph and a text sink; the delimited matrix and edge
// list are written from a table (exports/table_text.h), GraphML by
// formats/graphml_writer.h.
#pragma once

#include "graph/graph.h"
#include "graph/vertex_names.h"

namespace velorn {

class TextSink;

void writeMatrixMarket(const Graph& g, TextSink& out);
void writeDimacs(const Graph& g, TextSink& out);
void writeGml(const Graph& g, const VertexNames& names, TextSink& out);
void writePajek(const Graph& g, const VertexNames& names, TextSink& out);

}  // namespace velorn
