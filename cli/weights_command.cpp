/*
 * Converts one weight file to another format, or to CSV on standard output. Arguments are parsed
 * and the output name is checked before the input is read, so bad usage costs no reading. The
 * extension then picks both the writer and whether a note about lost vertex names is due. Reading
 * and writing go through the helpers shared with the other commands, and their failures become
 * exit status 1.
 */
#include "cli/weights_command.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "cli/command_output.h"
#include "exports/weights_file.h"
#include "formats/graph_format.h"
#include "text/text_sink.h"

namespace velorn {

namespace {

const char kWeightsUsage[] =
    "Usage: Velorn --weights FILE [--output OUT] [--labels yes|no] [--ids names|numbers] [--undirected]\n"
    "Reads FILE as Open weights does and writes the weights as read: to OUT in\n"
    "the format its extension names (.csv or .tsv matrix, .txt edge list, .mtx,\n"
    ".gr, .graphml, .gml, .net), else to standard output as a CSV matrix.\n";

int usageError(const std::string& what)
{
    std::fprintf(stderr, "Velorn: %s\n%s%s", what.c_str(), kWeightsUsage, kAnswerOptionsUsage);
    return 2;
}

}  // namespace

std::optional<int> runWeightsCommand(int argc, char* argv[])
{
    bool asked = false;
    // The whole line is searched before parsing, so arguments meant for something else give
    // nullopt instead of a usage error.
    for (int k = 1; k < argc; ++k) asked |= std::strcmp(argv[k], "--weights") == 0;
    if (!asked) return std::nullopt;
    const char *file = nullptr, *output = nullptr;
    ReadAnswers answers;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        const bool hasValue = k + 1 < argc;
        std::string error;
        if (readAnswerOption(argc, argv, k, answers, error)) {
            if (!error.empty()) return usageError(error);
            continue;
        }
        if ((a == "--weights" || a == "--output") && !hasValue) return usageError(a + " needs a value");
        // A repeated option fails its null test and falls through to the last branch: a second
        // --weights is reported as an unexpected argument.
        if (a == "--weights" && !file) file = argv[++k];
        else if (a == "--output" && !output) output = argv[++k];
        else return usageError("unexpected argument " + a);
    }
    std::string extension = "csv";
    if (output) {
        char buf[16];
        // Copied into a string because buf ends with this block while the extension is used until
        // the file is written.
        extension = std::string(extensionOf(output, buf));
        if (!isWeightsExtension(extension))
            return usageError(std::string("--output ") + output + ": the name must end in " + weightsExtensions());
    }
    const std::optional<WeightsFile> w = readWeightsForCommand(file, answers);
    if (!w) return 1;
    // Only a note: the conversion goes on and the exit status does not change. With five names,
    // the vertices are written as 1 to 5.
    if (!w->names.empty() && !keepsNames(extension))
        std::fprintf(stderr,
                     "Velorn: %s: a .%s file has no place for the vertices' names; they are written as the "
                     "numbers 1 to %d in the order of the names (write .csv, .graphml, .gml or .net to keep them).\n",
                     output, extension.c_str(), static_cast<int>(w->graph.n));
    try {
        writeOutput(output, [&](TextSink& sink) { writeWeightsAs(extension, w->graph, w->names, sink); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Velorn: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace velorn
