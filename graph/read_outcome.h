// What reading a weight file or a pasted block gives the window: the graph
// with its vertex names, or a question to ask first, and the notes that
// say how the text was interpreted. All of it is data: the window only
// shows the texts, and the command line prints them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "graph/vertex_names.h"

namespace velorn {

// A question asked where two readings are plausible and give different
// graphs. The reader is run again with the answer.
struct ReadQuestion {
    enum Kind : uint8_t {
        Labels,           // the first row and column of a matrix: labels or weights
        WeightAttribute,  // GraphML: which numeric edge attribute is the weight
        Ids,              // integer ids that are not 1 .. N nor 0 .. N - 1: names or vertex numbers
        Directed,         // a directed file: read as undirected, or not at all
    };
    Kind kind = Labels;
    std::string text;                  // the question, ending in "?"
    std::vector<std::string> options;  // the readings, one button each
    std::vector<std::string> values;   // what each option answers (attribute names)
};

// Answers given so far; unset means "ask".
struct ReadAnswers {
    std::optional<bool> labels;                  // true: the first row and column are labels
    std::optional<std::string> weightAttribute;  // GraphML attribute name
    std::optional<bool> idsAreNumbers;           // true: integer ids are vertex numbers; false: names
    std::optional<bool> undirected;              // true: a directed file is read as undirected

    // Options: Labels {labels, weights}; Ids {names, numbers}; Directed
    // {undirected}; WeightAttribute by `values`.
    void answer(const ReadQuestion& q, size_t option)
    {
        switch (q.kind) {
        case ReadQuestion::Labels: labels = option == 0; break;
        case ReadQuestion::WeightAttribute: weightAttribute = q.values.at(option); break;
        case ReadQuestion::Ids: idsAreNumbers = option == 1; break;
        case ReadQuestion::Directed: undirected = true; break;
        }
    }
};

struct ReadOutcome {
    std::string format;  // "weight matrix", "edge list", "Matrix Market file", ...
    Graph graph;
    VertexNames names;
    // Set when the reader needs an answer first; the graph is then empty.
    std::optional<ReadQuestion> question;
    // One sentence each: what was interpreted (ids shifted, labels
    // reordered, a triangle mirrored, rows ignored, decimals read as whole
    // numbers). Empty for a plain file.
    std::vector<std::string> notes;
};

}  // namespace velorn
