// The command line's weight conversion, answered before any window exists
// and without a display:
//   Velorn --weights FILE [--output OUT] [--labels yes|no]
#pragma once

#include <optional>

namespace velorn {

// The exit status when the arguments ask for --weights (0 written, 1 the
// file cannot be read or OUT written, 2 bad usage); nullopt otherwise.
std::optional<int> runWeightsCommand(int argc, char* argv[]);

}  // namespace velorn
