// What the command line's commands share: reading the weight file as Open
// weights… reads it, and writing their output to a file or to standard
// output. No window and no display are needed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "exports/weights_file.h"

namespace velorn {

class MatrixTables;
class TextSink;

// The options that answer a reader's questions, at argv[k]: --labels
// yes|no, --ids names|numbers, --undirected. Returns false when argv[k] is
// none of them; else takes its value (k moves past it) and sets `error`
// for a bad or repeated one.
bool readAnswerOption(int argc, char* argv[], int& k, ReadAnswers& answers, std::string& error);

// The usage text of those options.
extern const char kAnswerOptionsUsage[];

// Reads FILE with those answers; on success notes go to standard error and
// the graph is returned, else the error box's text goes there and nullopt
// comes back (exit status 1).
std::optional<WeightsFile> readWeightsForCommand(const char* file, const ReadAnswers& answers);

// Puts a read graph into fresh tables as an open does: count, weights, names.
void loadIntoTables(MatrixTables& t, const WeightsFile& w);

// Writes to `output` (beside it first, then renamed over it, so a failure
// leaves an old file as it was) or, when null, to standard output. Throws
// std::runtime_error saying what could not be written.
void writeOutput(const char* output, const std::function<void(TextSink&)>& write);

}  // namespace velorn
