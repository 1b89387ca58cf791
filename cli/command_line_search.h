// Searches from the command line, answered before any window or display
// exists, on the same code as the buttons:
//
//   Velorn --floid FILE [--output OUT] [--as-shown | --steps]
//   Velorn --deikstra START FILE [--output OUT] [--as-shown | --steps [--textbook]]
//
// FILE is a weight file as Open weights… reads it; the result is the
// results file of Save results… ("numbers" unless --as-shown), or with
// --steps the search's trace as CSV (the steps window's Save steps…; with
// --textbook, the steps of textbook Dijkstra in place of the scan's),
// written to OUT (beside it first, then renamed over it) or to standard
// output.
// Exit status 0, 1 with the error on standard error, 2 for bad usage.
#pragma once

#include <optional>

namespace velorn {

// The usage lines of the two searches, for the program's --help.
extern const char kSearchUsage[];

// The exit status when the arguments ask for a search, else nullopt (the
// window starts as before).
std::optional<int> runCommandLineSearch(int argc, char* argv[]);

}  // namespace velorn
