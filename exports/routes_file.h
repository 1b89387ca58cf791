// The routes behind a row of results, for programs and people to read:
// "vertex,distance,route", one line per vertex, the route written as
// "1 → 5 → 8" (names where the graph has them), the distance exact (also
// where the table shows "~"); both empty when there is no path.
//
// After "Deikstra" the routes from its start vertex follow the result's
// predecessor column. After "Floid", from the row's vertex `start`, each
// route arrives from the smallest-numbered vertex that a shortest path can
// arrive from.
#pragma once

#include <cstdint>

#include "exports/results_file.h"

namespace velorn {

// The vertex whose routes a file holds: the start after "Deikstra",
// `chosenRow` after "Floid"; 0 when there is none.
int32_t routesStart(const ResultSource& source, int32_t chosenRow);

// What a save of routes without a result says.
extern const char kNoRoutesMessage[];

// Throws ResultsError before writing anything when there is no result to
// take routes from or its weights are gone; Cancelled.
void writeRoutes(const ResultSource& source, int32_t start, TextSink& out, SearchControl* control = nullptr);

}  // namespace velorn
