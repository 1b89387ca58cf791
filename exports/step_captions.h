// The words that explain each step of the searches to a learner: what the
// step did and why, the rule each way of searching follows as a few lines
// of pseudocode with the line the step is at, and the lists a step shows
// (the settled vertices, the queue). Shared by the steps window, its
// saved page and the command line, so each says the same.
//
// Captions give the numbers the searches hold, past the "~" of the tables
// too: a caption explains, where a cell only shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/vertex_names.h"
#include "search/all_pairs_steps.h"
#include "search/single_source_steps.h"
#include "search/textbook_dijkstra.h"

namespace velorn {

// "Start: the weights, 0 on the diagonal, ~ for no edge" for step 0;
// "Pivot 3 of 12: 8 distances improved through vertex 3" after.
std::string pivotCaption(const AllPairsSteps& steps, int32_t k, const VertexNames& names);

// The program's scan. Step 0: "Start: vertex 1 at distance 0, every other
// vertex unreached". A scan says why the vertex is scanned and what it
// lowered: "Pass 2: 4 improved since its last scan, so it is scanned
// again; 2 gets 6 through 4 (was 8)". The last pass: "Pass 4: no label
// went down since its vertex was last scanned, so no vertex is pending:
// the search ends".
std::string scanCaption(const SingleSourceSteps& steps, int32_t s, const VertexNames& names);

// Textbook Dijkstra. "Settle 7 (smallest label 2 among 3, 4, 7); 5 gets 4
// through 7 (was 9)"; the last step says the queue is empty and names the
// vertices never reached.
std::string textbookCaption(const TextbookSteps& steps, int32_t s, const VertexNames& names);

// "unreached", "pending" or "scanned" (the scan's words).
const char* stateName(uint8_t state);
// "unreached", "in queue" or "settled" (the textbook's words for the same
// states).
const char* textbookStateName(uint8_t state);

// A label's From: the vertex it arrives from, "—" for none (the start, or
// a vertex not reached), never a vertex 0 that does not exist.
std::string fromText(int32_t from, const VertexNames& names);

// The settled vertices in the order they were settled, after step s:
// "1, 8, 7" ("none" before the first).
std::string settledList(const TextbookSteps& steps, int32_t s, const VertexNames& names);
// The queue after step s, by label: "3 (4), 5 (4), 4 (7)" ("empty").
std::string queueList(const TextbookSteps& steps, int32_t s, const VertexNames& names);

// A way of searching in a sentence, and in pseudocode.
struct StepRule {
    std::string title;
    std::string rule;
    std::vector<std::string> lines;
};
const StepRule& scanRule();
const StepRule& textbookRule();
const StepRule& pivotRule();
// The line of the rule's pseudocode that step s is at.
int scanRuleLine(const SingleSourceSteps& steps, int32_t s);
int textbookRuleLine(const TextbookSteps& steps, int32_t s);
int pivotRuleLine(const AllPairsSteps& steps, int32_t k);

}  // namespace velorn
