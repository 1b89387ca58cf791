#include "graph/vertex_ids.h"

#include <algorithm>

#include "base/graph_rules.h"
#include "graph/read_notes.h"
#include "text/graph_file_error.h"
#include "text/number_text.h"
#include "text/read_fields.h"

namespace velorn {

void VertexIds::add(std::string_view id)
{
    auto [it, fresh] = index_.try_emplace(std::string(id), static_cast<int32_t>(order_.size()));
    if (fresh) order_.emplace_back(id);
}

void VertexIds::decide(const std::string& what)
{
    std::vector<int64_t> numbers(order_.size());
    numbered_ = true;
    int64_t lowest = INT64_MAX, highest = 0;
    for (size_t k = 0; k < order_.size() && numbered_; ++k) {
        const NumberText n = readNumber(order_[k]);
        numbered_ = n.whole() && n.value >= 0 && !order_[k].empty();
        numbers[k] = n.value;
        lowest = std::min(lowest, n.value);
        highest = std::max(highest, n.value);
    }
    vertex_.assign(order_.size(), 0);
    if (numbered_ && !order_.empty()) {
        shift_ = IdShift::ofLowest(lowest);
        if (shift_.vertex(highest) > MaxVertices)
            throw GraphFileError(what + " names vertex " + std::to_string(highest) + shift_.countedFrom() +
                                 "; vertices are numbered up to " + std::to_string(MaxVertices) +
                                 " at most. Number them from 1 (or 0) without large gaps and open the file again");
        for (size_t k = 0; k < order_.size(); ++k) vertex_[k] = static_cast<int32_t>(shift_.vertex(numbers[k]));
        count_ = static_cast<int32_t>(shift_.vertex(highest));
        return;
    }
    numbered_ = false;
    shift_ = IdShift();
    if (order_.size() > static_cast<size_t>(MaxVertices))
        throw GraphFileError(what + " names " + std::to_string(order_.size()) + " vertices; " + atMostVertices());
    for (size_t k = 0; k < order_.size(); ++k) vertex_[k] = static_cast<int32_t>(k) + 1;
    count_ = static_cast<int32_t>(order_.size());
}

int32_t VertexIds::vertexOf(std::string_view id) const
{
    const auto it = index_.find(std::string(id));
    return it == index_.end() ? 0 : vertex_[static_cast<size_t>(it->second)];
}

VertexNames VertexIds::names() const
{
    if (numbered_) return {};
    return VertexNames(order_);
}

std::string IdShift::note() const { return fromZero() ? shiftedIdsNote() : std::string(); }

std::string VertexIds::note() const
{
    if (numbered_) return shift_.note();
    std::string list;
    for (size_t k = 0; k < order_.size() && k < 3; ++k) list += (k ? ", " : "") + shown(order_[k]);
    if (order_.size() > 3) list += ", ...";
    return "The vertices have names (" + list + "); they are kept, and the tables number the vertices 1 to " +
           std::to_string(count_) + " in the order the names first appear.";
}

}  // namespace velorn
