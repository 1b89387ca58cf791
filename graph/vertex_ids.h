// How the vertex identifiers of id-based formats (edge lists, GraphML,
// GML, Pajek) become vertex numbers. Ids are compared as the text they
// are: "1", "01" and "1.0" are three ids.
// - ids that are all numbers in their plain form (text/number_text.h:
//   isPlainNumber) and are exactly 1 .. N are the vertices; exactly
//   0 .. N - 1, shifted by one (0 is vertex 1);
// - other plain numbers (10, 20, 30; 1 .. 9 without 5) are in doubt: names
//   unless the answer says vertex numbers (gaps then stay vertices without
//   edges); without an answer the reader asks;
// - any other id makes every id a name, the vertices numbered in the order
//   the names first appear.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graph/read_outcome.h"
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

// The doubt about plain-number ids with gaps: the question, and the error
// when --ids numbers (or its button) meets ids that cannot be vertex
// numbers. `ids` are the first few ids in file order, `count` how many
// distinct ones there are, `highest` the largest.
ReadQuestion idsQuestion(const std::vector<std::string>& ids, size_t count, int64_t highest, bool fromZero);

class VertexIds {
public:
    // Collecting: every identifier, in the order of the file.
    void add(std::string_view id);
    // Decides numbers or names by the rules above; `asNumbers` answers the
    // doubt. Throws GraphFileError (starting with `what`, such as "the
    // file") when a vertex number or the count of names is beyond
    // MaxVertices, or when ids asked to be numbers are not all plain numbers.
    void decide(const std::string& what, std::optional<bool> asNumbers);

    // Plain numbers with gaps and no answer: read as names, and the reader
    // asks question() before it gives a graph.
    bool doubtful() const { return doubtful_; }
    ReadQuestion question() const;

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
    bool numbered_ = true, doubtful_ = false, integerNames_ = false;
    IdShift shift_;
    int32_t count_ = 0;
    int64_t highest_ = 0;
    std::vector<int32_t> vertex_;  // by position in order_
};

// Refuses, before anything is written, names that a file of ids would give
// back as other vertices: plain numbers that are together 1 .. N or
// 0 .. N - 1 but not each vertex's own number. `form` names the file
// ("a Pajek file"). Throws std::runtime_error with the reason.
void refuseNamesReadAsVertexNumbers(const VertexNames& names, int32_t n, const std::string& form);

}  // namespace velorn
