/*
 * Runs a shortest-path search straight from the command line, either between all pairs of vertices
 * or from one start. The arguments are parsed into one struct and checked for combinations that
 * conflict, and only then is the weights file read and loaded into the tables. From there control
 * splits: a steps request streams a trace from the loaded weights and returns early, while the
 * other requests run the search on the tables and write its results as text or NumPy arrays.
 * Failures met after the checks travel as exceptions to the handlers at the end, which turn them
 * into a message and an exit code.
 */
#include "cli/command_line_search.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "cli/command_output.h"
#include "derived/exact_routes.h"
#include "derived/search_commands.h"
#include "document/matrix_tables.h"
#include "exports/results_arrays.h"
#include "exports/results_file.h"
#include "formats/graph_format.h"
#include "exports/search_steps_text.h"
#include "text/int_text.h"
#include "text/text_sink.h"

namespace velorn {

// Printed right after a "Usage:" line, so the text carries its own indentation and final newline.
const char kSearchUsage[] =
    "       Velorn --floid FILE [--output OUT] [--as-shown | --steps] [ANSWERS]\n"
    "       Velorn --deikstra START FILE [--output OUT] [--as-shown | --steps [--textbook]] [ANSWERS]\n"
    "       (ANSWERS: --labels yes|no, --ids names|numbers, --undirected;\n"
    "        START: a vertex number or name; OUT.npy, OUT.npz: NumPy arrays)\n";

namespace {

// The text pointers refer to argv's own strings and are not owned; null means the argument was not
// given. A non-empty error means parsing stopped early and the other fields may be incomplete.
struct SearchArgs {
    bool allPairs = false;
    const char* start = nullptr;
    const char* file = nullptr;
    const char* output = nullptr;
    bool asShown = false;
    bool steps = false;
    bool textbook = false;  // the steps of textbook Dijkstra, not the scan's
    ReadAnswers answers;
    std::string error;
};

// Reads options in any order and checks them one at a time; which options may be combined is left
// to the caller, since a later argument can still change the answer.
SearchArgs parse(int argc, char* argv[])
{
    SearchArgs a;
    bool search = false;
    // Takes the argument after k and moves k onto it, so the loop does not read it again as an
    // option. With "--deikstra 3 g.csv" at k = 1, two calls leave k at 3 and the loop goes on at
    // 4.
    auto value = [&](int& k, const char* what) -> const char* {
        if (k + 1 >= argc) {
            a.error = std::string(argv[k]) + " needs " + what;
            return nullptr;
        }
        return argv[++k];
    };
    for (int k = 1; k < argc && a.error.empty(); ++k) {
        const std::string arg = argv[k];
        if (arg == "--floid" || arg == "--deikstra") {
            if (search) a.error = "only one search at a time";
            search = true;
            a.allPairs = arg == "--floid";
            // Leaving the loop here keeps the message about the missing start; going on to read
            // the file would replace it with "needs a file".
            if (!a.allPairs && !(a.start = value(k, "a start vertex and a file"))) break;
            a.file = value(k, "a file");
        } else if (arg == "--output" || arg == "-o") {
            if (a.output) a.error = "only one --output";
            else a.output = value(k, "a file name");
        } else if (arg == "--as-shown") {
            a.asShown = true;
        } else if (arg == "--steps") {
            a.steps = true;
        } else if (arg == "--textbook") {
            a.textbook = true;
        } else if (readAnswerOption(argc, argv, k, a.answers, a.error)) {
        } else {
            a.error = "unexpected " + arg + " with a search";
        }
    }
    return a;
}

}  // namespace


// Returns no value when neither search option is present, so the caller can treat the arguments as
// something else. Otherwise the value is the exit code: 0 when done, 1 when reading, searching or
// writing fails, 2 for bad usage.
std::optional<int> runCommandLineSearch(int argc, char* argv[])
{
    bool asked = false;
    for (int k = 1; k < argc; ++k)
        asked = asked || std::strcmp(argv[k], "--floid") == 0 || std::strcmp(argv[k], "--deikstra") == 0;
    if (!asked) return std::nullopt;
    const SearchArgs a = parse(argc, argv);
    // A start that is a number is the vertex of that number; any other
    // text names a vertex.
    int32_t startVertex = 0;
    // A start that is not a number leaves startVertex at 0, which serves as "not found yet" for
    // the name lookup below.
    if (a.start)
        if (const std::optional<int32_t> v = tryParseInt(a.start)) startVertex = *v;
    const bool startByName = a.start && !tryParseInt(a.start);
    char buf[16];
    const std::string extension = a.output ? std::string(extensionOf(a.output, buf)) : std::string();
    const bool arrays = extension == "npy" || extension == "npz";
    // Each check runs only while error is still empty, so the first problem found is the one
    // reported.
    std::string error = a.error;
    if (error.empty() && a.steps && a.asShown) error = "--steps and --as-shown write different files; choose one";
    if (error.empty() && a.textbook && (a.allPairs || !a.steps))
        error = "--textbook writes the steps of textbook Dijkstra: use it with --deikstra START FILE --steps";
    if (error.empty() && arrays && (a.steps || a.asShown))
        error = std::string(a.steps ? "--steps" : "--as-shown") + " writes CSV, not NumPy arrays; name the output .csv";
    // Numeric text is taken as a number even if a vertex bears it as a name, so "0" is refused
    // here and not looked up.
    if (error.empty() && a.start && !startByName && startVertex < 1)
        error = std::string("the start vertex must be a vertex number from 1 or a name, not \"") + a.start + "\"";
    if (error.empty()) error = outputProblem(a.output, a.file);
    if (!error.empty()) {
        std::fprintf(stderr, "Velorn: %s\nUsage:\n%s", error.c_str(), kSearchUsage);
        return 2;
    }
    try {
        // An empty result ends the command with code 1, and no message is added here.
        const std::optional<WeightsFile> w = readWeightsForCommand(a.file, a.answers);
        if (!w) return 1;
        MatrixTables t;
        ExactRoutes exact(t);
        loadIntoTables(t, *w);
        // One grid column is not a vertex, so 6 columns give n = 5.
        const int32_t n = t.StringGrid1.colCount() - 1;
        if (startByName) {
            // Stops at the first match, so if two vertices share a name the lower number is used.
            for (int32_t v = 1; v <= w->names.size() && !startVertex; ++v)
                if (w->names.name(v) == a.start) startVertex = v;
            if (!startVertex)
                throw std::runtime_error(std::string("no vertex of ") + a.file + " is named \"" + a.start + "\"" +
                                         (w->names.empty() ? " (its vertices have numbers only)" : ""));
        }
        // Can only be checked once the file is loaded: start 7 with n = 5 throws and exits with 1,
        // not with the usage code 2.
        if (!a.allPairs && startVertex > n)
            throw std::runtime_error("the start vertex " + FormatInt(startVertex) + " is not in " + a.file +
                                     ", which has " + FormatInt(n) + " vertices");
        if (a.steps) {
            // Traced on the weights as the searches read them, streamed: any size.
            const TableWeights weights(t.StringGrid1.cells(), n);
            writeOutput(a.output, [&](TextSink& sink) {
                if (a.allPairs) writeAllPairsStepsCsv(weights, sink);
                else if (a.textbook) writeTextbookStepsCsv(weights, startVertex, sink);
                else writeSingleSourceStepsCsv(weights, startVertex, sink);
            });
            return 0;
        }
        ResultOrigin origin;
        origin.n = n;
        if (a.allPairs) {
            origin.kind = ResultOrigin::AllPairs;
            runAllPairs(t, FormatInt(n));
        } else {
            // As if the cell chosen last were in the start's row.
            selectCell(t, 1, startVertex);
            origin.kind = ResultOrigin::SingleSource;
            origin.start = startVertex;
            runSingleSource(t, FormatInt(n));
        }
        const ResultSource source{t.StringGrid1, t.StringGrid2, origin, t.names(), &exact};
        const ResultsType type = a.asShown ? ResultsType::AsShown : ResultsType::Numbers;
        if (arrays)
            writeOutput(a.output, [&](TextSink& sink) {
                writeResultArrays(source, extension == "npy" ? ResultArrays::Npy : ResultArrays::Npz, sink);
            });
        else
            writeOutput(a.output, [&](TextSink& sink) { writeResults(source, type, sink); });
    } catch (const std::bad_alloc&) {
        // This handler must precede the one for std::exception, which would also catch bad_alloc.
        // The fixed text avoids building a string when memory has run out.
        std::fputs("Velorn: not enough memory for this search\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Velorn: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace velorn
