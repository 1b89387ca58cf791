/*
 * Shared steps of the command-line commands: gather the reader options, load a weight file, fill
 * tables from it and deliver output. Options collected by readAnswerOption() go into
 * readWeightsForCommand(), and writeOutput() later runs the command's writer against a sink.
 * Parsing and reading failures come back as values, but a failed write comes back as an exception,
 * so callers need a try block around writeOutput().
 */
#include "cli/command_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "document/input_block.h"
#include "document/matrix_tables.h"
#include "text/file_output.h"
#include "text/int_text.h"
#include "text/text_sink.h"

namespace velorn {

namespace {

class StdoutSink : public TextSink {
public:
    void write(std::string_view text) override
    {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            throw std::runtime_error(std::string("cannot write to standard output: ") + std::strerror(errno));
    }
};

}  // namespace

const char kAnswerOptionsUsage[] =
    "--labels yes|no     whether the first row and column of a matrix are labels\n"
    "--ids names|numbers whether whole-number vertex ids other than 1..N are names\n"
    "                    (the default, with a note) or vertex numbers\n"
    "--undirected        read a directed file as undirected (each arc an edge,\n"
    "                    the smaller weight of the two directions)\n";

// True means "recognised", not "valid", so callers must look at `error` as well. k is left on the
// last argument consumed: with --ids at 3 and its value at 4, k ends as 4 and the caller's ++k
// goes on to 5.
bool readAnswerOption(int argc, char* argv[], int& k, ReadAnswers& answers, std::string& error)
{
    const std::string arg = argv[k];
    if (arg == "--undirected") {
        if (answers.undirected) error = "only one --undirected";
        answers.undirected = true;
        return true;
    }
    if (arg != "--labels" && arg != "--ids") return false;
    if (k + 1 >= argc) {
        error = arg + " needs " + (arg == "--labels" ? "yes or no" : "names or numbers");
        return true;
    }
    const std::string value = argv[++k];
    // Both options share the code below; `yes` is the word that stores true, which for --ids is
    // "numbers". An empty slot means not answered yet, which is how a repeat is noticed, even one
    // with a bad value.
    std::optional<bool>& slot = arg == "--labels" ? answers.labels : answers.idsAreNumbers;
    const char* yes = arg == "--labels" ? "yes" : "numbers";
    const char* no = arg == "--labels" ? "no" : "names";
    if (slot) error = "only one " + arg;
    else if (value == yes || value == no) slot = value == yes;
    else error = arg + " takes " + yes + " or " + no + ", not " + value;
    return true;
}

std::optional<WeightsFile> readWeightsForCommand(const char* file, const ReadAnswers& answers)
{
    WeightsFile w = readWeightsFile(file, answers);
    if (!w.error.empty()) {
        std::fprintf(stderr, "%s\n", w.error.c_str());
        return std::nullopt;
    }
    for (const std::string& note : w.notes) std::fprintf(stderr, "Velorn: %s: %s\n", file, note.c_str());
    return w;
}

void loadIntoTables(MatrixTables& t, const WeightsFile& w)
{
    startUp(t);
    applyVertexCount(t, FormatInt(w.graph.n));
    loadGraph(t.StringGrid1, w.graph);
    t.setNames(w.names);
}

void writeOutput(const char* output, const std::function<void(TextSink&)>& write)
{
    if (!output) {
        StdoutSink sink;
        write(sink);
        // stdio buffers, so a failure such as a full disk may show up only here, after every
        // fwrite has succeeded.
        if (std::fflush(stdout) != 0)
            throw std::runtime_error(std::string("cannot write to standard output: ") + std::strerror(errno));
        return;
    }
    try {
        AtomicFile out(output);
        write(out);
        // Reached only when `write` returned normally; a writer that throws skips the commit.
        // Exceptions other than FileOutputError pass to the caller unchanged.
        out.commit();
    } catch (const FileOutputError& e) {
        throw std::runtime_error(std::string("cannot write ") + output + ": " + e.what());
    }
}

}  // namespace velorn
