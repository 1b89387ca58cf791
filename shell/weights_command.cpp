/*
 * Converts a weights file from the command line. Arguments are checked first, then the file is
 * read, and the graph is written through a TextSink to standard output or to a save file. Sinks
 * report failure by throwing, which ends in one message and exit code 1; a usage error gives 2 and
 * success 0.
 */
#include "shell/weights_command.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tables/graph_format.h"
#include "tables/graph_text.h"
#include "tables/weights_file.h"

namespace velorn {

namespace {

const char kWeightsUsage[] =
    "Usage: Velorn --weights FILE [--output OUT] [--labels yes|no]\n"
    "Reads FILE as Open weights does and writes the weights as read: to OUT in\n"
    "the format its extension names (.csv or .tsv matrix, .txt edge list, .mtx,\n"
    ".gr, .graphml, .gml, .net), else to standard output as a CSV matrix.\n"
    "--labels answers whether the first row and column of a matrix are labels.\n";

int usageError(const std::string& what)
{
    std::fprintf(stderr, "Velorn: %s\n%s", what.c_str(), kWeightsUsage);
    return 2;
}

class StdoutSink : public TextSink {
public:
    void write(std::string_view text) override
    {
        // write() returns nothing, so a short write has to throw to stop the export.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            throw std::runtime_error(std::strerror(errno));
    }
};

// Written beside OUT and renamed over it, so a failure leaves OUT as it was.
class SaveFileSink : public TextSink {
public:
    explicit SaveFileSink(QSaveFile& file) : file_(file) {}
    void write(std::string_view text) override
    {
        if (file_.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            throw std::runtime_error(file_.errorString().toStdString());
    }

private:
    // Borrowed: runWeightsCommand opens the file and commits or cancels it.
    QSaveFile& file_;
};

}  // namespace

std::optional<int> runWeightsCommand(int argc, char* argv[])
{
    bool asked = false;
    // Without --weights the result is empty and no other argument is judged, so the caller can
    // tell "not asked" from an exit code.
    for (int k = 1; k < argc; ++k) asked |= std::strcmp(argv[k], "--weights") == 0;
    if (!asked) return std::nullopt;
    const char *file = nullptr, *output = nullptr;
    // Stays empty when --labels is not given, which the reader receives as distinct from "no".
    std::optional<bool> labels;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        const bool hasValue = k + 1 < argc;
        if ((a == "--weights" || a == "--output" || a == "--labels") && !hasValue)
            return usageError(a + " needs a value");
        // Each option is accepted once: a second --weights finds `file` set, falls through to the
        // last branch and is reported as unexpected.
        if (a == "--weights" && !file) file = argv[++k];
        else if (a == "--output" && !output) output = argv[++k];
        else if (a == "--labels" && !labels) {
            const std::string v = argv[++k];
            if (v != "yes" && v != "no") return usageError("--labels takes yes or no, not " + v);
            labels = v == "yes";
        } else {
            return usageError("unexpected argument " + a);
        }
    }
    std::string extension = "csv";
    if (output) {
        char buf[16];
        // Copied into a string because `buf` ends with this block. The check comes before reading,
        // so a bad output name fails early.
        extension = std::string(extensionOf(output, buf));
        if (!isWeightsExtension(extension))
            return usageError(std::string("--output ") + output +
                              ": the name must end in .csv, .tsv, .txt, .mtx, .gr, .graphml, .gml or .net");
    }
    const WeightsFile w = readWeightsFile(file, labels);
    if (!w.error.empty()) {
        std::fprintf(stderr, "%s\n", w.error.c_str());
        return 1;
    }
    // Notes go to standard error, which keeps the CSV on standard output free of them.
    for (const std::string& note : w.notes) std::fprintf(stderr, "Velorn: %s: %s\n", file, note.c_str());
    try {
        if (!output) {
            StdoutSink sink;
            writeWeightsAs(extension, w.graph, w.names, sink);
            // Output is buffered, so a full disk may show up only at the flush; it must succeed
            // before 0 is returned.
            if (std::fflush(stdout) != 0) throw std::runtime_error(std::strerror(errno));
            return 0;
        }
        QSaveFile out(QFile::decodeName(output));
        if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error(out.errorString().toStdString());
        SaveFileSink sink(out);
        try {
            writeWeightsAs(extension, w.graph, w.names, sink);
        } catch (...) {
            // Drops the partial output, then passes the error to the outer handler for the
            // message.
            out.cancelWriting();
            throw;
        }
        // Only the commit replaces OUT, so its failure counts as a failed save too.
        if (!out.commit()) throw std::runtime_error(out.errorString().toStdString());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Could not save %s: %s\n", output ? output : "to standard output", e.what());
        return 1;
    }
    return 0;
}

}  // namespace velorn
