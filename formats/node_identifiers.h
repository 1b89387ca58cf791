// What GML and GraphML share: nodes with ids of their own and an
// identifier each (a label, a name, or the id itself), which becomes a
// vertex by the rules of graph/vertex_ids.h, and edges that name their
// nodes by id. Every error names the line it is about.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "graph/graph.h"
#include "graph/read_outcome.h"
#include "graph/vertex_ids.h"

namespace velorn {

class NodeIdentifiers {
public:
    // Throws GraphFileError for a node without an id or an id given twice.
    void add(std::string_view id, std::string identifier, int64_t line);
    size_t size() const { return identifier_.size(); }
    // Decides numbers or names (`answers.idsAreNumbers` answers a doubt).
    // `what` names the identifiers ("label", "name") in the error for two
    // nodes that share one. False when the ids are in doubt: `out` then
    // holds the question.
    bool decide(const char* what, const ReadAnswers& answers, ReadOutcome& out);
    // The vertices of an edge (the same twice for an edge from a node to
    // itself); throws GraphFileError for a node the file does not hold.
    std::pair<int32_t, int32_t> edge(std::string_view source, std::string_view target, int64_t line) const;
    // The graph of the builder's edges, with the vertices' names; the note
    // on the ids comes first.
    void finish(GraphBuilder& builder, ReadOutcome& out) const;
private:
    std::unordered_map<std::string, std::string> identifier_;  // id -> identifier
    VertexIds ids_;
};

}  // namespace velorn
