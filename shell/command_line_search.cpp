/*
 * Runs a shortest-path search straight from the command line, with no window and no display. parse
 * sorts the arguments, loadWeightsFile fills a MatrixTables (the tables the window works on too),
 * the search runs on them, and writeResults sends the outcome through a TextSink to standard
 * output or to a file. runCommandLineSearch returns nothing when no search was asked for, so main
 * goes on to its other ways of starting. Otherwise its value is the exit status: 0 for success, 1
 * for a failed search or write, 2 for bad arguments.
 */
#include "shell/command_line_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "tables/exact_routes.h"
#include "tables/graph_text.h"
#include "tables/int_text.h"
#include "tables/matrix_tables.h"
#include "tables/results_file.h"
#include "tables/search_commands.h"

namespace velorn {

const char kSearchUsage[] =
    "       Velorn --floid FILE [--output OUT] [--as-shown]\n"
    "       Velorn --deikstra START FILE [--output OUT] [--as-shown]\n";

namespace {

// The pointers point into argv or stay null; `start` is set for a single-source search only. The
// other fields count only while `error` is empty.
struct SearchArgs {
    bool allPairs = false;
    const char* start = nullptr;
    const char* file = nullptr;
    const char* output = nullptr;
    bool asShown = false;
    std::string error;
};

SearchArgs parse(int argc, char* argv[])
{
    SearchArgs a;
    bool search = false;
    // Steps k onto the option's value, so the loop does not take that value for an option of its
    // own. With `--deikstra 3 g.csv`, k goes from 1 to 3 and the loop continues at 4.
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
            if (!a.allPairs && !(a.start = value(k, "a start vertex and a file"))) break;
            a.file = value(k, "a file");
        } else if (arg == "--output" || arg == "-o") {
            if (a.output) a.error = "only one --output";
            else a.output = value(k, "a file name");
        } else if (arg == "--as-shown") {
            a.asShown = true;
        } else {
            a.error = "unexpected " + arg + " with a search";
        }
    }
    return a;
}

class StdoutSink : public TextSink {
public:
    void write(std::string_view text) override
    {
        // A short count means failure here; what stdio still holds in its buffer is checked by the
        // fflush at the end of the search.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            throw std::runtime_error(std::string("cannot write the results: ") + std::strerror(errno));
    }
};

class FdSink : public TextSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    void write(std::string_view text) override
    {
        // write may take fewer bytes than offered: if 4 of 10 go out, the next round offers the
        // other 6. An interrupted call is simply repeated.
        while (!text.empty()) {
            const ssize_t n = ::write(fd_, text.data(), text.size());
            if (n < 0 && errno == EINTR) continue;
            // Zero counts as failure too, or the loop could go round forever without progress.
            if (n <= 0) throw std::runtime_error(std::strerror(errno));
            text.remove_prefix(static_cast<size_t>(n));
        }
    }

private:
    int fd_;
};

// Writes to a temporary file beside `path`, then renames it over `path`:
// a failure leaves an old file as it was and nothing beside it.
template <class Write>
void writeAtomically(const std::string& path, Write write)
{
    std::string temp = path + ".XXXXXX";
    // mkstemp puts the real name into `temp`, which the rename and unlink below use. Being beside
    // `path` keeps both on one file system, as rename needs.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    try {
        // mkstemp makes it private; a saved file gets the usual rights.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        FdSink sink(fd);
        try {
            write(sink);
        } catch (const std::runtime_error& e) {
            // The sink knows only a descriptor, so the path is added here. A bad_alloc passes by
            // to the outer handler and keeps its type, which the caller tells apart.
            throw std::runtime_error("cannot write " + path + ": " + e.what());
        }
        // close can still report a failed write, so it is checked before the rename replaces the
        // old file.
        if (::close(fd) != 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    } catch (...) {
        ::close(fd);  // harmless when already closed
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace

namespace {

// The weights of FILE, read as Open weights… reads them, into `t`.
void loadWeightsFile(MatrixTables& t, const std::string& path)
{
    // The whole file is read before the tables are touched, and the vertex count is set before the
    // weights go in, the order DataTransfer::openFile keeps too.
    FileSource source(path);
    const Graph graph = readGraph(source);
    startUp(t);
    applyVertexCount(t, FormatInt(graph.n));
    loadGraph(t.StringGrid1, graph);
}

}  // namespace

std::optional<int> runCommandLineSearch(int argc, char* argv[])
{
    // The whole line is scanned, so the order of options is free: `--output r.csv --floid g.csv`
    // is a search as well.
    bool asked = false;
    for (int k = 1; k < argc; ++k)
        asked = asked || std::strcmp(argv[k], "--floid") == 0 || std::strcmp(argv[k], "--deikstra") == 0;
    if (!asked) return std::nullopt;
    const SearchArgs a = parse(argc, argv);
    int32_t startVertex = 0;
    // Text that is no number leaves 0, so the one test for less than 1 below turns it away
    // together with 0 and negative numbers.
    if (a.start)
        if (const std::optional<int32_t> v = tryParseInt(a.start)) startVertex = *v;
    std::string error = a.error;
    if (error.empty() && a.start && startVertex < 1)
        error = std::string("the start vertex must be a vertex number, not \"") + a.start + "\"";
    if (!error.empty()) {
        std::fprintf(stderr, "Velorn: %s\nUsage:\n%s", error.c_str(), kSearchUsage);
        return 2;
    }
    try {
        MatrixTables t;
        try {
            loadWeightsFile(t, a.file);
        } catch (const GraphFileError& e) {
            throw std::runtime_error(std::string(a.file) + ": " + e.what());
        }
        // The grid has one column more than there are vertices: 5 columns give n = 4.
        const int32_t n = t.StringGrid1.colCount() - 1;
        ResultOrigin origin;
        origin.n = n;
        if (a.allPairs) {
            origin.kind = ResultOrigin::AllPairs;
            runAllPairs(t, FormatInt(n));
        } else {
            // The upper bound is known only once the file is read, so this ends with status 1 and
            // not as a usage error.
            if (startVertex > n)
                throw std::runtime_error("the start vertex " + FormatInt(startVertex) + " is not in " + a.file + ", which has " +
                                         FormatInt(n) + " vertices");
            // As if the cell chosen last were in the start's row.
            selectCell(t, 1, startVertex);
            origin.kind = ResultOrigin::SingleSource;
            origin.start = startVertex;
            runSingleSource(t, FormatInt(n));
        }
        // `source` keeps a pointer to this, so it has to live until the results are written.
        ExactRoutes exact(t.StringGrid1);
        const ResultSource source{t.StringGrid1, t.StringGrid2, origin, t.names(), &exact};
        const ResultsType type = a.asShown ? ResultsType::AsShown : ResultsType::Numbers;
        if (a.output) {
            writeAtomically(a.output, [&](TextSink& sink) { writeResults(source, type, sink); });
        } else {
            StdoutSink sink;
            writeResults(source, type, sink);
            if (std::fflush(stdout) != 0) throw std::runtime_error(std::string("cannot write the results: ") + std::strerror(errno));
        }
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it and print
        // its bare what().
        std::fputs("Velorn: not enough memory for this search\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Velorn: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace velorn
