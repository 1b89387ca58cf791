#include "formats/node_identifiers.h"

#include "base/graph_rules.h"
#include "graph/read_notes.h"
#include "text/graph_file_error.h"
#include "text/read_fields.h"

namespace velorn {

void NodeIdentifiers::add(std::string_view id, std::string identifier, int64_t line)
{
    if (id.empty()) throw GraphFileError(lineNo(line) + ": a node without an id");
    ids_.add(identifier);
    if (!identifier_.emplace(std::string(id), std::move(identifier)).second)
        throw GraphFileError(lineNo(line) + ": a second node with the id " + shown(id));
}

void NodeIdentifiers::decide(const char* what)
{
    ids_.decide("the file");
    if (ids_.distinct() < identifier_.size())
        throw GraphFileError(std::string("gives two nodes the same ") + what + "; each vertex needs a " + what +
                             " of its own");
}

std::pair<int32_t, int32_t> NodeIdentifiers::edge(std::string_view source, std::string_view target, int64_t line) const
{
    const auto s = identifier_.find(std::string(source)), t = identifier_.find(std::string(target));
    if (s == identifier_.end() || t == identifier_.end())
        throw GraphFileError(lineNo(line) + ": the edge names the node " +
                             shown(s == identifier_.end() ? source : target) + ", which the file does not hold");
    const int32_t a = ids_.vertexOf(s->second), b = ids_.vertexOf(t->second);
    if (a == b) throw GraphFileError(selfLoopMessage(line, shown(s->second), "edge", "it"));
    return {a, b};
}

void NodeIdentifiers::finish(GraphBuilder& builder, ReadOutcome& out) const
{
    // Fewer nodes are not made up into a graph.
    if (ids_.count() < MinVertices)
        throw GraphFileError("holds " + std::string(ids_.count() == 0 ? "no nodes" : "1 node") + "; " +
                             atLeastVertices());
    out.names = ids_.names();
    out.graph = finishEdges(builder, ids_.count(), out.names);
}

}  // namespace velorn
