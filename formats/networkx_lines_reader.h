// The lines NetworkX's write_edgelist writes by default: "u v {'weight':
// 80}" (the edge's attributes as a Python dict; "{}" for none). The weight
// is the "weight" entry; an edge without one gets weight 1, and the
// information box says how many.
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

// Whether the line looks like one: two fields, then a "{...}".
bool isNetworkxLine(std::string_view line);

ReadOutcome readNetworkxLines(std::string_view text, const ReadAnswers& answers = {}, SearchControl* control = nullptr);

// The value of 'weight' (or "weight") in the text of a Python dict, or ""
// when there is none.
std::string_view networkxWeight(std::string_view dict);

}  // namespace velorn
