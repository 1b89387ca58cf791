// The command line (--weights, --floid, --deikstra) on any arguments and
// any file, in this process: the file and every output live in a folder of
// this run's own (on /dev/shm where there is one), standard output and
// error are caught while a command runs. What comes out is compared with
// a second reading of the same file:
// - exit status 0, 1 or 2, and a message on standard error for 1 and 2;
// - the weight file never changed, no file left behind beside an output;
// - --weights: the output reads back to the graph and vertex labels the
//   file reads as (an edge list: the same edges by their labels);
// - --floid and --deikstra: the exact shortest distances of that graph (as
//   shown: "~" from 100000 on), each row named by its vertex's label;
//   --steps: the trace's header and one line per value lowered.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line_search.h"
#include "cli/weights_command.h"
#include "exports/weights_file.h"
#include "formats/graph_format.h"
#include "formats/graph_reader.h"
#include "fuzz_support.h"
#include "text/int_text.h"
#include "text/text_sink.h"

namespace {

using velorn::fuzz::edgesOf;
using velorn::fuzz::labelsOf;
using velorn::fuzz::csvRows;
using velorn::fuzz::quoted;

std::string folder;        // this run's files
int realOut = -1, realErr = -1;
int caughtOut = -1, caughtErr = -1;

std::string contents(int fd)
{
    std::string s;
    char buf[65536];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
    return s;
}

std::optional<std::string> fileContents(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string s = contents(fd);
    ::close(fd);
    return s;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FUZZ_CHECK(fd >= 0, "cannot write " + path);
    FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "short write");
    ::close(fd);
}

// The names in the folder.
std::set<std::string> listFolder()
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.insert(e->d_name);
        ::closedir(dir);
    }
    return names;
}

struct Run {
    std::optional<int> status;
    std::string out, err;
};

// One command with standard output and error caught.
Run run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    args.insert(args.begin(), "Velorn");
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());
    for (int fd : {caughtOut, caughtErr}) FUZZ_CHECK(::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0, "reset");
    std::fflush(stdout);
    std::fflush(stderr);
    std::clearerr(stdout);
    ::dup2(caughtOut, 1);
    ::dup2(caughtErr, 2);
    Run r;
    r.status = velorn::runCommandLineSearch(argc, argv.data());
    if (!r.status) r.status = velorn::runWeightsCommand(argc, argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    std::clearerr(stdout);
    ::dup2(realOut, 1);
    ::dup2(realErr, 2);
    r.out = contents(caughtOut);
    r.err = contents(caughtErr);
    return r;
}

constexpr const char* kInputExtensions[] = {"csv", "txt", "tsv", "mtx", "gr", "graphml", "gml", "net", ""};
constexpr const char* kOutputs[] = {"out.csv", "out.tsv", "out.txt", "out.mtx", "out.gr",  "out.graphml",
                                    "out.gml", "out.net", "out.doc", "",        "/dev/stdout", "/dev/full",
                                    "in",      "link",    "missing/out.csv"};

// Labels of vertices 1 .. n, as the second reading numbers them.
std::map<std::string, int32_t> vertexByLabel(const velorn::VertexNames& names, int32_t n)
{
    std::map<std::string, int32_t> m;
    for (int32_t v = 1; v <= n; ++v) m[names.label(v)] = v;
    return m;
}

std::vector<std::vector<int64_t>> shortest(const velorn::Graph& g)
{
    const auto n = static_cast<size_t>(g.n);
    std::vector<std::vector<int64_t>> d(n + 1, std::vector<int64_t>(n + 1, -1));
    for (size_t v = 1; v <= n; ++v) d[v][v] = 0;
    g.forEachEdge([&](int32_t a, int32_t b, uint16_t w) { d[a][b] = d[b][a] = w; });
    for (size_t k = 1; k <= n; ++k)
        for (size_t i = 1; i <= n; ++i)
            for (size_t j = 1; j <= n; ++j)
                if (d[i][k] >= 0 && d[k][j] >= 0 && (d[i][j] < 0 || d[i][k] + d[k][j] < d[i][j]))
                    d[i][j] = d[i][k] + d[k][j];
    return d;
}

std::string shown(int64_t d, bool asShown)
{
    if (d < 0) return asShown ? "~" : "";
    return asShown && d >= 100000 ? "~" : std::to_string(d);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Reports of the sanitizers go where standard error went at the start,
    // also while a command's own is caught.
    realOut = ::dup(1);
    realErr = ::dup(2);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(realErr)));
    caughtOut = ::memfd_create("velorn-out", MFD_CLOEXEC);
    caughtErr = ::memfd_create("velorn-err", MFD_CLOEXEC);
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string name = base + "/velorn-cli-fuzz-XXXXXX";
    if (!::mkdtemp(name.data())) std::abort();
    folder = name;
    std::atexit([] { std::system(("rm -rf '" + folder + "'").c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // Start from an empty folder.
    for (const std::string& name : listFolder()) ::unlink((folder + "/" + name).c_str());
    ::rmdir((folder + "/missing").c_str());

    // The command and its arguments first, so short inputs reach them all.
    const int command = in.ConsumeIntegralInRange<int>(0, 3);  // weights, floid, deikstra, other
    const std::string ext = in.PickValueInArray(kInputExtensions);
    const std::string output = in.PickValueInArray(kOutputs);
    const int labels = in.ConsumeIntegralInRange<int>(0, 3);  // none, yes, no, bad
    const int shape = in.ConsumeIntegralInRange<int>(0, 3);   // plain, --as-shown, --steps, both
    const std::string start = in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange<int>(-1, 12))
                                               : velorn::fuzz::drawText(in, 4);
    const std::string input = folder + "/in" + (ext.empty() ? "" : "." + ext);
    std::string bytes;
    if (in.ConsumeBool()) {
        // A file the program writes itself, so that most commands succeed.
        const velorn::fuzz::DrawnGraph d = velorn::fuzz::drawGraph(in, 8);
        velorn::StringSink sink;
        try {
            velorn::writeWeightsAs(ext.empty() || ext == "tsv" ? "csv" : ext, d.graph, d.names, sink);
        } catch (const std::exception&) {
            return 0;  // a name the format cannot hold: the writers' targets judge that
        }
        bytes = sink.text();
    } else {
        bytes = in.ConsumeRemainingBytesAsString();
    }
    writeFile(input, bytes);
    ::symlink(input.c_str(), (folder + "/link").c_str());

    std::vector<std::string> args;
    if (command == 0) args = {"--weights", input};
    if (command == 1) args = {"--floid", input};
    if (command == 2) args = {"--deikstra", start, input};
    if (command == 3) args = {in.ConsumeBool() ? "--floid" : "--weights"};  // missing values
    std::string outPath;
    if (!output.empty()) {
        outPath = output == "in" ? input : output[0] == '/' ? output : folder + "/" + output;
        args.insert(args.end(), {"--output", outPath});
    }
    if (labels) args.insert(args.end(), {"--labels", labels == 1 ? "yes" : labels == 2 ? "no" : "maybe"});
    if (command == 1 || command == 2) {
        if (shape & 1) args.push_back("--as-shown");
        if (shape & 2) args.push_back("--steps");
    }
    std::string shownArgs;
    for (const std::string& a : args) shownArgs += " " + quoted(a);
    const Run r = run(args);
    const std::string what = "Velorn" + shownArgs + " on " + quoted(bytes) + "\nexit " +
                             (r.status ? std::to_string(*r.status) : "none") + ", error " + quoted(r.err);

    FUZZ_CHECK(r.status && *r.status >= 0 && *r.status <= 2, what);
    FUZZ_CHECK(fileContents(input) == bytes, what + ": the weight file changed");
    for (const std::string& name : listFolder())
        FUZZ_CHECK(name[0] != '.', what + ": left " + quoted(name));
    if (*r.status != 0) {
        FUZZ_CHECK(r.err.size() > 10 && r.err.back() == '\n', what + ": no message");
        if (*r.status == 2) FUZZ_CHECK(r.err.find("Usage") != std::string::npos, what + ": no usage");
        if (!outPath.empty() && outPath != input && outPath[0] != '/')
            FUZZ_CHECK(!fileContents(outPath) || outPath == folder + "/link", what + ": wrote an output");
        return 0;
    }
    // A second reading of the same file, as the program reads it.
    velorn::ReadAnswers answers;
    if (labels == 1 || labels == 2) answers.labels = labels == 1;
    const velorn::WeightsFile w = velorn::readWeightsFile(input, answers);
    FUZZ_CHECK(w.error.empty(), what + ": read again, fails: " + w.error);
    const std::string text = output.empty() || output == "/dev/stdout" ? r.out : fileContents(outPath).value_or("");
    const int32_t n = w.graph.n;
    if (command == 0) {
        char buf[16];
        std::string outExt(velorn::extensionOf(outPath, buf));
        if (outExt.empty()) outExt = "csv";
        velorn::ReadOutcome back;
        try {
            back = velorn::readGraphText(text, outExt, {});
            // Ids in doubt (names that are whole numbers with gaps) are
            // names on the command line, as the program reads its input.
            if (back.question && back.question->kind == velorn::ReadQuestion::Ids) {
                velorn::ReadAnswers names;
                names.idsAreNumbers = false;
                back = velorn::readGraphText(text, outExt, names);
            }
        } catch (const velorn::GraphFileError& e) {
            velorn::fuzz::fail(__FILE__, __LINE__, what + ": the output does not read back: " + e.what() + "\n" + quoted(text));
        }
        FUZZ_CHECK(!back.question, what + ": the output asks " + back.question->text);
        if (outExt == "txt") {
            std::multiset<std::string> want, got;
            w.graph.forEachEdge([&](int32_t a, int32_t b, uint16_t x) {
                want.insert(std::min(w.names.label(a), w.names.label(b)) + "|" + std::max(w.names.label(a), w.names.label(b)) + "=" + std::to_string(x));
            });
            back.graph.forEachEdge([&](int32_t a, int32_t b, uint16_t x) {
                got.insert(std::min(back.names.label(a), back.names.label(b)) + "|" + std::max(back.names.label(a), back.names.label(b)) + "=" + std::to_string(x));
            });
            FUZZ_CHECK(got == want, what + ": the edge list reads back otherwise\n" + quoted(text));
            return 0;
        }
        FUZZ_CHECK(edgesOf(back.graph) == edgesOf(w.graph),
                   what + ": reads back as " + edgesOf(back.graph) + ", not " + edgesOf(w.graph) + "\n" + quoted(text));
        if (outExt != "mtx" && outExt != "gr")
            FUZZ_CHECK(labelsOf(back.names, n) == labelsOf(w.names, n),
                       what + ": named " + labelsOf(back.names, n) + ", not " + labelsOf(w.names, n));
        return 0;
    }
    const auto rows = csvRows(text);
    if (shape & 2) {
        FUZZ_CHECK(!rows.empty() && rows[0].size() == 5 && rows[0][0] == (command == 1 ? "pivot" : "pass"),
                   what + ": the steps' header\n" + quoted(text));
        for (const auto& row : rows) FUZZ_CHECK(row.size() == 5, what + ": a line of the steps\n" + quoted(text));
        return 0;
    }
    const bool asShown = shape & 1;
    const auto d = shortest(w.graph);
    const int32_t from = command == 2 ? *velorn::tryParseInt(start) : 0;
    FUZZ_CHECK(rows.size() == static_cast<size_t>(n) + 1, what + ": rows\n" + quoted(text));
    const auto byLabel = vertexByLabel(w.names, n);
    for (int32_t v = 1; v <= n; ++v) {
        const auto& row = rows[static_cast<size_t>(v)];
        FUZZ_CHECK(row.size() == (command == 1 ? static_cast<size_t>(n) + 1 : 3) && row[0] == w.names.label(v),
                   what + ": row " + std::to_string(v) + "\n" + quoted(text));
        if (command == 1) {
            for (int32_t c = 1; c <= n; ++c)
                FUZZ_CHECK(row[static_cast<size_t>(c)] == shown(d[static_cast<size_t>(v)][static_cast<size_t>(c)], asShown),
                           what + ": distance " + std::to_string(v) + "-" + std::to_string(c) + "\n" + quoted(text));
        } else {
            FUZZ_CHECK(row[1] == shown(d[static_cast<size_t>(from)][static_cast<size_t>(v)], asShown),
                       what + ": distance to " + std::to_string(v) + "\n" + quoted(text));
            if (!asShown && !row[2].empty()) {
                const auto it = byLabel.find(row[2]);
                FUZZ_CHECK(it != byLabel.end() && w.graph.weight(it->second, v) != 0, what + ": from " + quoted(row[2]));
            }
        }
    }
    return 0;
}
