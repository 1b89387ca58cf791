// DIMACS shortest-path files (.gr): "c" comment lines, one "p sp N M"
// line, then "a u v w" arcs. An arc and its reverse with the same weight
// are one edge; one direction alone is that edge.
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

ReadOutcome readDimacs(std::string_view text, const ReadAnswers& answers = {}, SearchControl* control = nullptr);

}  // namespace velorn
