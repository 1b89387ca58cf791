// Reading a weight file by path exactly as the window's Open does, for the
// command line (--weights, and every option that takes a weight file):
// the same bytes, formats, answers and messages, without a window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "graph/read_outcome.h"
#include "graph/vertex_names.h"

namespace velorn {

struct WeightsFile {
    Graph graph;
    VertexNames names;
    std::vector<std::string> notes;  // what the information box would say
    std::string error;               // the error box's text; empty on success
};

// `answers` are the command line's (--labels yes|no, --ids names|numbers,
// --undirected). A file that would ask a question they do not answer fails
// with the question's text and the option that answers it, except that
// integer ids in doubt are read as names, with a note naming --ids.
WeightsFile readWeightsFile(const std::string& path, const ReadAnswers& answers = {});

class TextSink;

// Whether the command line writes weights to files with this extension
// (lower case, no dot): csv, tsv (matrices as Save weights writes them),
// txt (Save weights' edge list), mtx, gr, graphml, gml, net.
bool isWeightsExtension(const std::string& extension);
// ".csv, .tsv, .txt, .mtx, .gr, .graphml, .gml or .net".
std::string weightsExtensions();

// Whether that format has a place for the vertices' names: Matrix Market
// and DIMACS number the vertices only.
bool keepsNames(const std::string& extension);

// Writes the graph in the format the extension names. For csv, tsv and txt
// the graph goes through a table of its own first, so the text is exactly
// what Save weights writes.
void writeWeightsAs(const std::string& extension, const Graph& g, const VertexNames& names, TextSink& out);

// The error box's text for a message about `path`: "PATH: MESSAGE", with a
// full stop added as the box adds one.
std::string fileErrorText(const std::string& path, const std::string& message);

}  // namespace velorn
