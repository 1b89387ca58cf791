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

std::optional<bool> labelsAnswer(const std::string& value, std::string& error)
{
    if (value == "yes" || value == "no") return value == "yes";
    error = "--labels takes yes or no, not " + value;
    return std::nullopt;
}

std::optional<WeightsFile> readWeightsForCommand(const char* file, std::optional<bool> labels)
{
    WeightsFile w = readWeightsFile(file, labels);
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

std::string outputProblem(const char* output, const char* file)
{
    if (!file) return {};
    if (output && sameRegularFile(output, file))
        return std::string("--output ") + output + " is the weight file " + file +
               " itself; writing there would replace the weights it holds. Choose another output file";
    if (!output && sameRegularFile(1, file))
        return std::string("standard output goes to the weight file ") + file +
               " itself; writing there would replace the weights it holds. Send the output elsewhere";
    return {};
}

void writeOutput(const char* output, const std::function<void(TextSink&)>& write)
{
    if (!output) {
        StdoutSink sink;
        write(sink);
        if (std::fflush(stdout) != 0)
            throw std::runtime_error(std::string("cannot write to standard output: ") + std::strerror(errno));
        return;
    }
    try {
        AtomicFile out(output);
        write(out);
        out.commit();
    } catch (const FileOutputError& e) {
        throw std::runtime_error(std::string("cannot write ") + output + ": " + e.what());
    }
}

}  // namespace velorn
