// Edge lists in delimited text: "u v w" lines (commas, tabs, semicolons or
// blanks), with or without a header. A header names its columns in any
// order and case (source/target/weight, from/to, u/v/w, node1/node2, ...);
// other columns, such as pandas' index, are ignored. A first line is a
// header only if it holds a field that is not a number where the weight
// goes, so "1 10 10.5" is an edge (and an error), never a header. A line
// with one id alone is a vertex without edges.
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

// Whether the line is an edge-list header: its fields name a source, a
// target and a weight column.
bool isEdgeListHeader(std::string_view line);

// Throws GraphFileError, or Cancelled when control asks.
ReadOutcome readEdgeList(std::string_view text, const ReadAnswers& answers = {}, SearchControl* control = nullptr);

}  // namespace velorn
