/*
 * Collects nodes, settles whether their identifiers number or name the vertices, then translates
 * edges from node ids to vertices. The calls go add for the nodes, decide, edge for the edges, and
 * finish; edge looks ids up in what add stored, so a node must be added before an edge that names
 * it is translated.
 */
#include "formats/node_identifiers.h"

#include "graph/read_notes.h"
#include "text/graph_file_error.h"
#include "text/read_fields.h"

namespace velorn {

void NodeIdentifiers::add(std::string_view id, std::string identifier, int64_t line)
{
    if (id.empty()) throw GraphFileError(lineNo(line) + ": a node without an id");
    // Has to come before the emplace, which moves identifier away.
    ids_.add(identifier);
    if (!identifier_.emplace(std::string(id), std::move(identifier)).second)
        throw GraphFileError(lineNo(line) + ": a second node with the id " + shown(id));
}

bool NodeIdentifiers::decide(const char* what, const ReadAnswers& answers, ReadOutcome& out)
{
    // Labels a, b, a give 2 distinct identifiers for 3 nodes, so the error comes before any
    // numbering.
    if (ids_.distinct() < identifier_.size())
        throw GraphFileError(std::string("gives two nodes the same ") + what + "; each vertex needs a " + what +
                             " of its own");
    ids_.decide("the file", answers.idsAreNumbers);
    if (ids_.doubtful()) out.question = ids_.question();
    return !ids_.doubtful();
}

std::pair<int32_t, int32_t> NodeIdentifiers::edge(std::string_view source, std::string_view target, int64_t line) const
{
    const auto s = identifier_.find(std::string(source)), t = identifier_.find(std::string(target));
    if (s == identifier_.end() || t == identifier_.end())
        throw GraphFileError(lineNo(line) + ": the edge names the node " +
                             shown(s == identifier_.end() ? source : target) + ", which the file does not hold");
    return {ids_.vertexOf(s->second), ids_.vertexOf(t->second)};
}

void NodeIdentifiers::finish(GraphBuilder& builder, ReadOutcome& out) const
{
    out.names = ids_.names();
    // Goes to the front, ahead of the notes already in out.
    if (std::string note = ids_.note(); !note.empty()) out.notes.insert(out.notes.begin(), std::move(note));
    out.graph = finishEdges(builder, ids_.count(), out.notes);
}

}  // namespace velorn
