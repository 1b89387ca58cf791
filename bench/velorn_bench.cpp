// Times the searches and the random fill on the same code the buttons run,
// over tables loaded from a graph file as if typed.
//
//   velorn-bench all-pairs GRAPH [floyd-warshall|per-vertex]
//                                  (phases; the plan's predictions and what ran)
//   velorn-bench single-source GRAPH START   (phases)
//   velorn-bench random N
//   velorn-bench resize N          (full tables, 5 -> N -> 5 -> N)
//   velorn-bench cycles N COUNT    (Random, all-pairs, Clear; resident memory drift)
//   velorn-bench path N            (longest path behind a result: a chain of N)
//   velorn-bench copy N            (Random, all-pairs, then the whole result table as clipboard text)
//   velorn-bench paste N           (Random, its input block as copied, pasted into empty tables)
//   velorn-bench save N|GRAPH FILE [edges|mtx|graphml]
//                                  (Random, or a graph file, written as a matrix, an edge list, Matrix Market or GraphML)
//   velorn-bench open FILE [labels|weights]
//                                  (a weight file of any format read into fresh tables; run it alone for its peak memory)
//   velorn-bench undo N            (Random over Random, then undo and redo it; the history's memory)
//   velorn-bench exact GRAPH START (the exact tree behind a "~" from START, cold and kept, and its longest path)
//   velorn-bench results GRAPH FILE [START]  ("Floid", or "Deikstra" from START, then the "numbers" file,
//                                  or NumPy arrays when FILE ends in .npy or .npz)
//   velorn-bench touch MIB [ROUNDS]  (first writes to fresh big blocks: what a page costs on this machine)
//
// Graph file: little-endian int32 N, then N * N int32 row-major, row i the
// weights from vertex i + 1; 0 = no edge; symmetric; diagonal 0.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/big_memory.h"
#include "base/cpu_features.h"
#include "base/graph_rules.h"
#include "derived/exact_routes.h"
#include "derived/search_commands.h"
#include "derived/table_paths.h"
#include "document/input_block.h"
#include "document/matrix_tables.h"
#include "document/paste.h"
#include "document/random_fill.h"
#include "exports/results_arrays.h"
#include "exports/results_file.h"
#include "exports/table_text.h"
#include "exports/weights_file.h"
#include "formats/graph_format.h"
#include "formats/graph_reader.h"
#include "text/int_text.h"
#include "text/text_sink.h"

namespace {

using velorn::CellCode;
using velorn::CellStore;

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<int32_t> loadGraph(const char* path, int32_t& n)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) throw BadInput(std::string(path) + ": cannot be read");
    if (!f.read(reinterpret_cast<char*>(&n), 4)) throw BadInput(std::string(path) + ": no vertex count");
    if (n < 1 || n > velorn::MaxVertices)
        throw BadInput(std::string(path) + ": vertex count " + std::to_string(n) + " outside 1 .. 9999");
    std::vector<int32_t> w(static_cast<size_t>(n) * n);
    if (!f.read(reinterpret_cast<char*>(w.data()), static_cast<std::streamsize>(w.size() * 4)))
        throw BadInput(std::string(path) + ": shorter than " + std::to_string(n) + " x " + std::to_string(n) +
                       " weights");
    if (f.peek() != std::char_traits<char>::eof()) throw BadInput(std::string(path) + ": data after the matrix");
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const int32_t x = w[static_cast<size_t>(i) * n + j];
            if (x < 0) throw BadInput(std::string(path) + ": negative weight at row " + std::to_string(i + 1));
            if (x != w[static_cast<size_t>(j) * n + i])
                throw BadInput(std::string(path) + ": not symmetric at " + std::to_string(i + 1) + "," +
                               std::to_string(j + 1));
            if (i == j && x != 0) throw BadInput(std::string(path) + ": diagonal not 0");
        }
    return w;
}

// The input table as weight entry would leave it: decimal texts, empty for
// no edge. Row i of the file is vertex i + 1's column of the table.
void typeGraph(velorn::MatrixTables& t, const char* path, int32_t& n)
{
    const std::vector<int32_t> w = loadGraph(path, n);
    velorn::startUp(t);
    velorn::applyVertexCount(t, velorn::FormatInt(std::max(n, 2)));
    std::vector<CellCode> codes(static_cast<size_t>(n));
    velorn::Table::Bulk bulk(t.StringGrid1);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            const int32_t x = w[static_cast<size_t>(i) * n + j];
            codes[static_cast<size_t>(j)] = x > 0 ? CellStore::codeOfInt(x) : CellStore::kEmpty;
        }
        bulk.cells().writeColumn(i + 1, 1, n, codes.data());
    }
}

// CPU time of this process: on a shared machine the wall clock also counts
// the time other processes held the cores.
double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void printTail(double seconds)
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("seconds %.6f\npeak_rss_mib %.1f\n", seconds, u.ru_maxrss / 1024.0);
}

// Sum of the result texts, "~" as 100000, and the count of "~".
void printChecksum(const velorn::Table& out, int32_t cols, int32_t n)
{
    int64_t sum = 0, far = 0;
    for (int32_t i = 1; i <= cols; ++i)
        for (int32_t j = 1; j <= n; ++j) {
            const CellCode c = out.cells().code(i, j);
            if (c == CellStore::kTilde) {
                sum += velorn::kNoPath;
                ++far;
            } else {
                sum += CellStore::isIntCode(c) ? CellStore::intOfCode(c) : velorn::ParseInt(out.cells().textOfCode(c));
            }
        }
    std::printf("checksum %lld far %lld\n", static_cast<long long>(sum), static_cast<long long>(far));
}

// Wall seconds of the three phases around a search: reading the input
// block, the search itself, writing the result texts.
void printPhases(double read, double search, double write)
{
    std::printf("phases read %.6f search %.6f write %.6f\n", read, search, write);
}

// The weights with the time spent reading them: a search reads a column
// whenever it needs one, so reading cannot be timed from outside.
class TimedWeights final : public velorn::WeightView {
public:
    explicit TimedWeights(velorn::TableWeights&& inner) : inner_(std::move(inner)) {}
    int32_t size() const override { return inner_.size(); }
    void column(int32_t i, velorn::Weight* w, Diagonal diagonal) const override
    {
        const double t0 = now();
        inner_.column(i, w, diagonal);
        seconds += now() - t0;
    }
    void column32(int32_t i, int32_t* w, int32_t none, Diagonal diagonal) const override
    {
        const double t0 = now();
        inner_.column32(i, w, none, diagonal);
        seconds += now() - t0;
    }
    mutable double seconds = 0;

private:
    velorn::TableWeights inner_;
};

// Resident memory now, in MiB (not the peak).
double residentMib()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096 / (1 << 20);
}

// Milliseconds of `runs` calls of f: min, median, max, and the median of
// this process's CPU time per call (fair when other processes load the
// machine).
template <class F>
void printRuns(const char* what, int runs, F f)
{
    std::vector<double> ms, cpu;
    for (int k = 0; k < runs; ++k) {
        const double t0 = now(), c0 = cpuNow();
        f();
        ms.push_back((now() - t0) * 1e3);
        cpu.push_back((cpuNow() - c0) * 1e3);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%s ms min %.3f median %.3f max %.3f cpu_median %.3f\n", what, ms.front(), ms[ms.size() / 2], ms.back(),
                cpu[cpu.size() / 2]);
}

// The chain 1 - 2 - ... - n, weight (k mod 9) + 1 between k and k + 1, so
// the path from one end to the other crosses every vertex. The all-pairs
// rule reads one result column only: column n is written as the search
// would write it; the single-source columns come from the search itself.
int benchPath(velorn::MatrixTables& t, const char* countText)
{
    const std::optional<int32_t> parsed = velorn::tryParseInt(countText);
    if (!parsed || *parsed < 2 || *parsed > velorn::MaxVertices) throw BadInput("N must be 2 .. 9999");
    const int32_t n = *parsed;
    velorn::startUp(t);
    velorn::applyVertexCount(t, countText);
    std::vector<int64_t> toEnd(static_cast<size_t>(n) + 1, 0);
    for (int32_t k = n - 1; k >= 1; --k) {
        const std::string w = velorn::FormatInt(k % 9 + 1);
        t.StringGrid1.setText(k, k + 1, w);
        t.StringGrid1.setText(k + 1, k, w);
        toEnd[k] = toEnd[k + 1] + k % 9 + 1;
    }
    if (toEnd[1] > 99999) throw BadInput("N too large for a shown distance");
    for (int32_t v = 1; v <= n; ++v) t.StringGrid2.setText(n, v, velorn::FormatInt(static_cast<int32_t>(toEnd[v])));
    const velorn::ResultOrigin all{velorn::ResultOrigin::AllPairs, n, 0};
    velorn::GraphPath p;
    printRuns("all_pairs_path", 21, [&] { p = velorn::resultPath(t.StringGrid1, t.StringGrid2, all, n, 1); });
    if (p.kind != velorn::GraphPath::Found || p.vertices.size() != static_cast<size_t>(n) || p.length != toEnd[1])
        throw std::runtime_error("all-pairs path is wrong");

    t.SelectedRow = 1;
    velorn::runSingleSource(t, countText);
    const velorn::ResultOrigin single{velorn::ResultOrigin::SingleSource, n, 1};
    std::string text;
    printRuns("single_source_path", 21, [&] { p = velorn::resultPath(t.StringGrid1, t.StringGrid2, single, 1, n); });
    printRuns("single_source_text", 21, [&] { text = velorn::pathText(velorn::resultPath(t.StringGrid1, t.StringGrid2, single, 1, n)); });
    if (p.kind != velorn::GraphPath::Found || p.vertices.size() != static_cast<size_t>(n) || p.length != toEnd[1])
        throw std::runtime_error("single-source path is wrong");
    std::printf("steps %d length %lld text_bytes %zu\n", n - 1, static_cast<long long>(p.length), text.size());
    printTail(0);
    return 0;
}

class StdioSink : public velorn::TextSink {
public:
    explicit StdioSink(std::FILE* f) : f_(f) {}
    void write(std::string_view text) override
    {
        if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) throw std::runtime_error("write failed");
        bytes += text.size();
    }
    size_t bytes = 0;

private:
    std::FILE* f_;
};

// Item of a path text: a tree from START over the input table, as the
// first question about a "~" from that row pays it, then as kept.
int benchExact(velorn::MatrixTables& t, const char* graph, const char* startText)
{
    int32_t n = 0;
    typeGraph(t, graph, n);
    const std::optional<int32_t> start = velorn::tryParseInt(startText);
    if (!start || *start < 1 || *start > n) throw BadInput("START must be 1 .. N");
    std::shared_ptr<const velorn::ShortestTree> tree;
    printRuns("cold_tree", 5, [&] {
        velorn::ExactRoutes exact(t.StringGrid1);
        tree = exact.tree(n, *start);
    });
    velorn::ExactRoutes exact(t.StringGrid1);
    exact.tree(n, *start);
    printRuns("kept_tree", 21, [&] { tree = exact.tree(n, *start); });
    int32_t far = *start;
    for (int32_t v = 1; v <= n; ++v)
        if (tree->reaches(v) && tree->distance[static_cast<size_t>(v)] > tree->distance[static_cast<size_t>(far)]) far = v;
    std::string text;
    printRuns("cold_path_text", 5, [&] {
        velorn::ExactRoutes fresh(t.StringGrid1);
        text = velorn::pathText(fresh.tree(n, *start)->path(fresh.weights(n), far));
    });
    std::printf("far_vertex %d length %lld steps %zu\n", far, static_cast<long long>(tree->distance[static_cast<size_t>(far)]),
                tree->path(exact.weights(n), far).weights.size());
    printTail(0);
    return 0;
}

// The search the buttons run, then Save results as numbers.
int benchResults(velorn::MatrixTables& t, const char* graph, const char* file, const char* startText)
{
    int32_t n = 0;
    typeGraph(t, graph, n);
    velorn::ResultOrigin origin{velorn::ResultOrigin::AllPairs, n, 0};
    double t0 = now();
    if (startText) {
        const std::optional<int32_t> start = velorn::tryParseInt(startText);
        if (!start || *start < 1 || *start > n) throw BadInput("START must be 1 .. N");
        t.SelectedRow = *start;
        origin = {velorn::ResultOrigin::SingleSource, n, *start};
        velorn::runSingleSource(t, velorn::FormatInt(n));
    } else {
        velorn::runAllPairs(t, velorn::FormatInt(n));
    }
    std::printf("search_seconds %.6f\n", now() - t0);
    std::FILE* f = std::fopen(file, "wb");
    if (!f) throw BadInput(std::string(file) + ": cannot be written");
    StdioSink sink(f);
    velorn::ExactRoutes exact(t.StringGrid1);
    const velorn::ResultSource source{t.StringGrid1, t.StringGrid2, origin, t.names(), &exact};
    const std::string_view name(file);
    const bool npy = name.ends_with(".npy"), npz = name.ends_with(".npz");
    t0 = now();
    const double c0 = cpuNow();
    if (npy || npz) velorn::writeResultArrays(source, npz ? velorn::ResultArrays::Npz : velorn::ResultArrays::Npy, sink);
    else velorn::writeResults(source, velorn::ResultsType::Numbers, sink);
    std::fclose(f);
    const double saved = now() - t0;
    std::printf("save_cpu_seconds %.6f\nbytes %zu\n", cpuNow() - c0, sink.bytes);
    // What the program's save adds: the file on disk before it replaces the old one.
    if (const int fd = ::open(file, O_RDONLY); fd >= 0) {
        const double s0 = now();
        ::fsync(fd);
        ::close(fd);
        std::printf("fsync_seconds %.6f\n", now() - s0);
    }
    printTail(saved);
    return 0;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: velorn-bench all-pairs GRAPH [floyd-warshall|per-vertex] | single-source GRAPH START | random N | resize N | cycles N COUNT | path N\n"
                 "       velorn-bench copy N | paste N | save N|GRAPH FILE [edges|mtx|graphml] | open FILE [labels|weights] | undo N\n"
                 "       velorn-bench exact GRAPH START | results GRAPH FILE [START] | touch MIB [ROUNDS]\n");
    return 2;
}

int32_t countArg(const char* text)
{
    const std::optional<int32_t> n = velorn::tryParseInt(text);
    if (!n || *n < 2 || *n > velorn::MaxVertices) throw BadInput("N must be 2 .. 9999");
    return *n;
}

void randomTables(velorn::MatrixTables& t, int32_t n)
{
    velorn::startUp(t);
    velorn::applyVertexCount(t, velorn::FormatInt(n));
    velorn::fillRandom(t.StringGrid1, velorn::clockSeed());
}

class FileSink : public velorn::TextSink {
public:
    explicit FileSink(const char* path) : f_(std::fopen(path, "wb"))
    {
        if (!f_) throw BadInput(std::string(path) + ": cannot be written");
    }
    ~FileSink() override { close(); }
    void write(std::string_view text) override
    {
        if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) throw std::runtime_error("write failed");
    }
    void close()
    {
        if (f_ && std::fclose(f_) != 0) throw std::runtime_error("close failed");
        f_ = nullptr;
    }

private:
    std::FILE* f_;
};

// The data-transfer subcommands: the same table code the window runs,
// without the clipboard's and the file dialog's own costs.
int runTransfer(const std::string& cmd, int argc, char** argv)
{
    velorn::MatrixTables t;
    if (cmd == "copy" && argc == 3) {
        const int32_t n = countArg(argv[2]);
        randomTables(t, n);
        velorn::runAllPairs(t, velorn::FormatInt(n));
        const double t0 = now(), c0 = cpuNow();
        const std::string text = velorn::copyText(t.StringGrid2, 1, 1, n, n);
        const double secs = now() - t0, cpu = cpuNow() - c0;
        std::printf("cpu_seconds %.6f\n", cpu);
        std::printf("bytes %zu ns_per_cell %.2f\n", text.size(), secs * 1e9 / (double(n) * n));
        printTail(secs);
        return 0;
    }
    if (cmd == "paste" && argc == 3) {
        const int32_t n = countArg(argv[2]);
        randomTables(t, n);
        const std::string text = velorn::copyText(t.StringGrid1, 1, 1, n, n);
        const uint64_t want = velorn::weightsFingerprint(t.StringGrid1, n);
        velorn::MatrixTables into;
        velorn::startUp(into);
        const double t0 = now(), c0 = cpuNow();
        // As the window does: measure, grow the count, work out, commit.
        velorn::StagedPaste paste(text, 1, 1);
        const velorn::PasteBlock block = paste.measure();
        velorn::applyVertexCount(into, velorn::FormatInt(static_cast<int32_t>(velorn::verticesNeeded(block, 1, 1))));
        paste.prepare(into.StringGrid1.cells());
        // The commit is what runs on the window's thread, after the dialog.
        const double k0 = now(), kc0 = cpuNow();
        const velorn::PasteOutcome o = paste.commit(into.StringGrid1);
        const double commitSecs = now() - k0, commitCpu = cpuNow() - kc0;
        const double secs = now() - t0, cpu = cpuNow() - c0;
        std::printf("cpu_seconds %.6f\n", cpu);
        std::printf("commit_seconds %.6f commit_cpu_seconds %.6f\n", commitSecs, commitCpu);
        if (velorn::weightsFingerprint(into.StringGrid1, n) != want || o.failed || o.disagreed)
            throw std::runtime_error("pasted table differs from the copied one");
        std::printf("bytes %zu ns_per_cell %.2f\n", text.size(), secs * 1e9 / (double(n) * n));
        printTail(secs);
        return 0;
    }
    if (cmd == "save" && (argc == 4 || argc == 5)) {
        const std::string form = argc == 5 ? argv[4] : "matrix";
        if (form != "matrix" && form != "edges" && form != "mtx" && form != "graphml") return usage();
        // N: the random fill; otherwise a graph file (its own random graph).
        int32_t n = 0;
        if (velorn::tryParseInt(argv[2])) {
            n = countArg(argv[2]);
            randomTables(t, n);
        } else {
            typeGraph(t, argv[2], n);
        }
        const double t0 = now(), c0 = cpuNow();
        FileSink sink(argv[3]);
        if (form == "edges") {
            velorn::writeEdgeList(t.StringGrid1, n, sink);
        } else if (form == "matrix") {
            velorn::writeWeightMatrix(t.StringGrid1, n, sink);
        } else {
            // Through the table's own edge list, as the command line reads it.
            velorn::StringSink list;
            velorn::writeEdgeList(t.StringGrid1, n, list);
            velorn::MemorySource src(list.text());
            velorn::ReadOutcome g = velorn::readGraph(src, "txt");
            g.graph.n = n;
            velorn::writeWeightsAs(form, g.graph, {}, sink);
        }
        sink.close();
        const double secs = now() - t0, cpu = cpuNow() - c0;
        std::printf("cpu_seconds %.6f\n", cpu);
        std::printf("fingerprint %llu\n", static_cast<unsigned long long>(velorn::weightsFingerprint(t.StringGrid1, n)));
        printTail(secs);
        return 0;
    }
    if (cmd == "open" && (argc == 3 || argc == 4)) {
        velorn::ReadAnswers answers;
        if (argc == 4) answers.labels = std::string(argv[3]) == "labels";
        const double t0 = now(), c0 = cpuNow();
        velorn::FileSource source(argv[2]);
        const int64_t size = source.expectedSize();
        char buf[16];
        velorn::ReadOutcome r = velorn::readGraph(source, velorn::extensionOf(argv[2], buf), answers);
        if (r.question) throw BadInput(r.question->text);
        const velorn::Graph& g = r.graph;
        velorn::startUp(t);
        velorn::applyVertexCount(t, velorn::FormatInt(g.n));
        velorn::loadGraph(t.StringGrid1, g);
        const double secs = now() - t0, cpu = cpuNow() - c0;
        std::printf("cpu_seconds %.6f\n", cpu);
        std::printf("format %s\nvertices %d edges %lld file_mib %.1f\nfingerprint %llu\n", r.format.c_str(), g.n,
                    static_cast<long long>(g.edgeCount()), double(size) / (1 << 20),
                    static_cast<unsigned long long>(velorn::weightsFingerprint(t.StringGrid1, g.n)));
        for (const std::string& note : r.notes) std::printf("note %s\n", note.c_str());
        printTail(secs);
        return 0;
    }
    return usage();
}

int run(int argc, char** argv)
{
    if (argc < 3) return usage();
    const std::string cmd = argv[1];
    if (cmd == "copy" || cmd == "paste" || cmd == "save" || cmd == "open") return runTransfer(cmd, argc, argv);
    velorn::MatrixTables t;
    if (cmd == "all-pairs" && (argc == 3 || argc == 4)) {
        velorn::AllPairsOptions options;
        if (argc == 4) {
            const std::string algorithm = argv[3];
            if (algorithm != "floyd-warshall" && algorithm != "per-vertex")
                throw BadInput("ALGORITHM must be floyd-warshall or per-vertex");
            options.algorithm = algorithm == "floyd-warshall" ? velorn::Algorithm::FloydWarshall
                                                              : velorn::Algorithm::PerVertex;
        }
        int32_t n = 0;
        typeGraph(t, argv[2], n);
        // The same steps as runAllPairs, with a look at the outcome between.
        const double t0 = now(), c0 = cpuNow();
        velorn::AllPairsOutcome outcome = velorn::computeAllPairs(t, velorn::FormatInt(n), nullptr, options);
        const double computed = now() - t0, computedCpu = cpuNow() - c0;
        const double read = outcome.kind == velorn::AllPairsOutcome::Done ? outcome.result.readSeconds() : 0;
        const bool done = outcome.kind == velorn::AllPairsOutcome::Done;
        const char* algorithm = done ? outcome.result.algorithmName() : "none";
        const int bits = done ? outcome.result.laneBits() : 0;
        const velorn::AllPairsPlan plan = done ? outcome.result.plan() : velorn::AllPairsPlan{};
        const double w0 = cpuNow();
        velorn::commitAllPairs(t, std::move(outcome));
        const double secs = now() - t0, writeCpu = cpuNow() - w0;
        printChecksum(t.StringGrid2, n, n);
        printPhases(read, computed - read, secs - computed);
        std::printf("write_cpu_seconds %.6f\n", writeCpu);
        std::printf("isa %s\nalgorithm %s lane_bits %d\n", velorn::isaName(options.isa), algorithm, bits);
        // 0: not predicted (a forced run, or past the edges kept as lists).
        std::printf("predicted floyd-warshall %.6f%s per-vertex %.6f\nplan_seconds %.6f samples %d edges %zu\n",
                    plan.floydSeconds, plan.floydFloor ? " (floor)" : "", plan.perVertexSeconds, plan.planSeconds,
                    plan.samples, plan.edges);
        std::printf("compute_seconds %.6f cpu_per_thread %.6f\n", computed, computedCpu / options.threads);
        printTail(secs);
        return 0;
    }
    if (cmd == "single-source" && argc == 4) {
        int32_t n = 0;
        const std::optional<int32_t> start = velorn::tryParseInt(argv[3]);
        if (!start || *start < 1 || *start > velorn::MaxVertices) throw BadInput("START must be 1 .. 9999");
        typeGraph(t, argv[2], n);
        t.SelectedRow = *start;
        // computeSingleSource's steps, with the column reads timed.
        const double t0 = now(), c0 = cpuNow();
        velorn::SingleSourceOutcome outcome;
        outcome.n = velorn::searchSize(velorn::FormatInt(n));
        const TimedWeights weights(velorn::TableWeights(t.StringGrid1.cells(), n));
        outcome.labels = velorn::scanFromStart(weights, t.SelectedRow);
        const double computed = now() - t0;
        velorn::commitSingleSource(t, std::move(outcome));
        const double secs = now() - t0, cpu = cpuNow() - c0;
        printChecksum(t.StringGrid2, 1, n);
        std::printf("cpu_seconds %.6f\n", cpu);
        printPhases(weights.seconds, computed - weights.seconds, secs - computed);
        std::printf("isa %s\n", velorn::isaName(velorn::bestIsa()));
        printTail(secs);
        return 0;
    }
    if (cmd == "touch" && (argc == 3 || argc == 4)) {
        // On a virtual machine whose host backs memory lazily, the first
        // write to memory the guest has not used lately costs far more than
        // later ones, and every figure that allocates tables carries it.
        const std::optional<int32_t> mib = velorn::tryParseInt(argv[2]);
        const std::optional<int32_t> rounds = argc == 4 ? velorn::tryParseInt(argv[3]) : std::optional<int32_t>(3);
        if (!mib || *mib < 1 || !rounds || *rounds < 1) throw BadInput("MIB and ROUNDS must be positive");
        const size_t bytes = static_cast<size_t>(*mib) << 20;
        for (int32_t r = 0; r < *rounds; ++r) {
            const double t0 = now();
            velorn::BigArray<char> block(bytes);
            for (size_t at = 0; at < bytes; at += 4096) block[at] = 1;
            std::printf("touch %d MiB seconds %.6f\n", *mib, now() - t0);
        }
        return 0;
    }
    if ((cmd == "random" || cmd == "resize") && argc == 3) {
        const std::optional<int32_t> n = velorn::tryParseInt(argv[2]);
        if (!n || *n < 2 || *n > velorn::MaxVertices) throw BadInput("N must be 2 .. 9999");
        velorn::startUp(t);
        velorn::applyVertexCount(t, argv[2]);
        double t0 = now();
        velorn::fillRandom(t.StringGrid1, velorn::clockSeed());
        double secs = now() - t0;
        if (cmd == "resize") {
            velorn::runAllPairs(t, argv[2]);  // both tables full
            secs = 0;
            for (const char* count : {static_cast<const char*>("5"), static_cast<const char*>(argv[2]), static_cast<const char*>("5"), static_cast<const char*>(argv[2])}) {
                t0 = now();
                velorn::applyVertexCount(t, count);
                const double step = now() - t0;
                std::printf("resize_to %s seconds %.6f\n", count, step);
                secs = std::max(secs, step);
            }
        }
        printTail(secs);
        return 0;
    }
    if (cmd == "path" && argc == 3) return benchPath(t, argv[2]);
    if (cmd == "undo" && argc == 3) {
        const int32_t n = countArg(argv[2]);
        velorn::startUp(t);
        velorn::applyVertexCount(t, argv[2]);
        velorn::fillRandomWeights(t, velorn::clockSeed());
        const uint64_t first = velorn::weightsFingerprint(t.StringGrid1, n);
        // The second Random keeps the whole first table for its undo.
        double t0 = now();
        double c0 = cpuNow();
        velorn::fillRandomWeights(t, velorn::clockSeed() + 1);
        std::printf("random_seconds %.6f random_cpu_seconds %.6f\n", now() - t0, cpuNow() - c0);
        const uint64_t second = velorn::weightsFingerprint(t.StringGrid1, n);
        std::printf("history_mib %.1f steps %zu\n", double(t.history().bytes()) / (1 << 20), t.history().steps());
        t0 = now();
        c0 = cpuNow();
        t.history().undo();
        const double undoSecs = now() - t0, undoCpu = cpuNow() - c0;
        if (velorn::weightsFingerprint(t.StringGrid1, n) != first) throw std::runtime_error("undo: not the first table");
        t0 = now();
        t.history().redo();
        const double redoSecs = now() - t0;
        if (velorn::weightsFingerprint(t.StringGrid1, n) != second) throw std::runtime_error("redo: not the second table");
        std::printf("undo_seconds %.6f undo_cpu_seconds %.6f redo_seconds %.6f\n", undoSecs, undoCpu, redoSecs);
        // The same fill over a full table with nothing kept, for the cost of keeping.
        t0 = now();
        c0 = cpuNow();
        velorn::fillRandom(t.StringGrid1, velorn::clockSeed() + 2);
        std::printf("unkept_random_seconds %.6f unkept_random_cpu_seconds %.6f\n", now() - t0, cpuNow() - c0);
        printTail(std::max(undoSecs, redoSecs));
        return 0;
    }
    if (cmd == "exact" && argc == 4) return benchExact(t, argv[2], argv[3]);
    if (cmd == "results" && (argc == 4 || argc == 5)) return benchResults(t, argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    if (cmd == "cycles" && argc == 4) {
        const std::optional<int32_t> n = velorn::tryParseInt(argv[2]), count = velorn::tryParseInt(argv[3]);
        if (!n || *n < 2 || *n > velorn::MaxVertices || !count || *count < 1) throw BadInput("cycles N COUNT");
        velorn::startUp(t);
        velorn::applyVertexCount(t, argv[2]);
        double first = 0, last = 0;
        const double t0 = now();
        for (int k = 1; k <= *count; ++k) {
            velorn::fillRandom(t.StringGrid1, velorn::clockSeed());
            velorn::runAllPairs(t, argv[2]);
            velorn::ClearTable(t, velorn::InputTable);
            last = residentMib();
            if (k == 1) first = last;
            if (k == 1 || k % 10 == 0) std::printf("cycle %d resident_mib %.1f\n", k, last);
        }
        std::printf("drift_mib %.1f\n", last - first);
        printTail(now() - t0);
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const velorn::GraphFileError& e) {
        std::fprintf(stderr, "velorn-bench: %s: %s\n", argv[2], e.what());
        return 2;
    } catch (const BadInput& e) {
        std::fprintf(stderr, "velorn-bench: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velorn-bench: %s\n", e.what());
        return 1;
    }
}
