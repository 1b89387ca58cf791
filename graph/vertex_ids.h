// How the vertex identifiers of id-based formats (edge lists, GraphML,
// GML, Pajek, Matrix Market, DIMACS) become vertex numbers:
// - identifiers that are all whole numbers name vertices by number; from 0
//   they are shifted by one (0 is vertex 1); numbers with gaps keep them;
// - otherwise each identifier is a name, and the vertices are numbered in
//   the order the names first appear.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graph/vertex_names.h"

namespace velorn {

class VertexIds {
public:
    // Collecting: every identifier, in the order of the file.
    void add(std::string_view id);
    // Decides numbers or names. Throws GraphFileError (with `format`'s
    // name) when a number or the count of names is beyond 9999.
    void decide(const std::string& what);

    bool numbered() const { return numbered_; }
    bool shifted() const { return shift_ == 1; }
    // The vertex of an identifier seen by add(); 0 when unknown.
    int32_t vertexOf(std::string_view id) const;
    // Vertices 1 .. count().
    int32_t count() const { return count_; }
    // Distinct identifiers added.
    size_t distinct() const { return order_.size(); }
    VertexNames names() const;
    // The sentence for the information box, or "".
    std::string note() const;

private:
    std::vector<std::string> order_;  // identifiers in first appearance
    std::unordered_map<std::string, int32_t> index_;  // identifier -> position in order_
    bool numbered_ = true;
    int32_t shift_ = 0;
    int32_t count_ = 0;
    std::vector<int32_t> vertex_;  // by position in order_
};

// "Vertex ids start at 0 ...": the note for ids shifted by one.
std::string shiftedIdsNote();

}  // namespace velorn
