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

// Vertex numbers of ids that are whole numbers: counted from 0, each id is
// shifted by one (id 0 is vertex 1); counted from 1, an id is the vertex.
class IdShift {
public:
    IdShift() = default;
    explicit IdShift(bool fromZero) : by_(fromZero ? 1 : 0) {}
    // The shift of ids whose lowest is `lowest`.
    static IdShift ofLowest(int64_t lowest) { return IdShift(lowest == 0); }

    bool fromZero() const { return by_ != 0; }
    int64_t vertex(int64_t id) const { return id + by_; }
    // What a message adds after an id: " (counted from 0)", or "".
    const char* countedFrom() const { return by_ ? " (counted from 0)" : ""; }
    // The note for the information box, or "".
    std::string note() const;

private:
    int32_t by_ = 0;
};

class VertexIds {
public:
    // Collecting: every identifier, in the order of the file.
    void add(std::string_view id);
    // Decides numbers or names. Throws GraphFileError (starting with
    // `what`, such as "the file") when a number or the count of names is
    // beyond MaxVertices.
    void decide(const std::string& what);

    bool numbered() const { return numbered_; }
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
    IdShift shift_;
    int32_t count_ = 0;
    std::vector<int32_t> vertex_;  // by position in order_
};

}  // namespace velorn
