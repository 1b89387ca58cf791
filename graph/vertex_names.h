// Names that users give their vertices: the labels of a labelled matrix,
// node ids of GraphML, GML or Pajek files, names in an edge list. The
// tables keep numbering vertices 1 .. N; a name is what the program says
// to a person outside the numbered tables (path texts, the graph window,
// screen readers, saved files). A graph without names is numbered only.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "text/int_text.h"

namespace velorn {

class VertexNames {
public:
    VertexNames() = default;
    // names[k - 1] names vertex k; an empty string leaves it numbered.
    explicit VertexNames(std::vector<std::string> names) : names_(std::move(names)) {}

    bool empty() const { return names_.empty(); }
    // Vertices 1 .. size() may have names.
    int32_t size() const { return static_cast<int32_t>(names_.size()); }

    // The name of vertex v, or the empty text when it has none.
    const std::string& name(int32_t v) const
    {
        assert(v >= 1);
        static const std::string none;
        return v <= size() ? names_[static_cast<size_t>(v) - 1] : none;
    }
    // What to call vertex v: its name, else its number.
    std::string label(int32_t v) const
    {
        const std::string& n = name(v);
        return n.empty() ? FormatInt(v) : n;
    }

    bool operator==(const VertexNames&) const = default;

private:
    std::vector<std::string> names_;
};

}  // namespace velorn
