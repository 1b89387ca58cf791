// Every writer of the program on small graphs with any names (separators,
// quotes, line breaks, non-ASCII, names that read as numbers), each read
// back by the program's readers or, for the files no reader takes, by a
// plain reading of the same rules here. Built once per writer
// (-DVELORN_WRITER=Matrix, ...), so each has its own corpus and run.
//
// What each must give:
// - weight files (Matrix, EdgeList, MatrixMarket, Dimacs, Graphml, Gml,
//   Pajek): the same graph and the same vertex labels back, without a
//   question; or, only where the graph has names, a clear refusal to write
//   a name the format cannot hold;
// - Results: "vertex" and the labels, then per row the label and the exact
//   shortest distances (numbers) or the result table's texts (as shown);
// - Routes: per vertex its exact distance and a route of edges from the
//   start whose weights add up to it;
// - Steps: lines that, replayed on the weights, lower each value from what
//   it was to the shortest distance, as the search holds it;
// - Export: GraphML that reads back to the same graph and labels, DOT whose
//   node names and edges parse back to them, the marked edges marked.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "derived/exact_routes.h"
#include "derived/search_commands.h"
#include "document/input_block.h"
#include "document/matrix_tables.h"
#include "exports/graph_export.h"
#include "exports/results_file.h"
#include "exports/routes_file.h"
#include "exports/search_steps_text.h"
#include "exports/weights_file.h"
#include "formats/graph_reader.h"
#include "fuzz_support.h"
#include "fuzz_tables.h"
#include "text/int_text.h"
#include "text/text_sink.h"

namespace {

using velorn::Graph;
using velorn::VertexNames;
using velorn::fuzz::edgesOf;
using velorn::fuzz::labelsOf;
using velorn::fuzz::csvRows;
using velorn::fuzz::quoted;

enum class Writer { Matrix, EdgeList, MatrixMarket, Dimacs, Graphml, Gml, Pajek, Results, Routes, Steps, Export };
constexpr Writer kWriter = Writer::VELORN_WRITER;

constexpr int32_t kMaxN = 9;
constexpr int64_t kNoPath = INT64_MAX;

// Shortest distances by Floyd-Warshall on exact integers: the reference.
std::vector<std::vector<int64_t>> shortest(const Graph& g)
{
    const auto n = static_cast<size_t>(g.n);
    std::vector<std::vector<int64_t>> d(n + 1, std::vector<int64_t>(n + 1, kNoPath));
    for (size_t v = 1; v <= n; ++v) d[v][v] = 0;
    g.forEachEdge([&](int32_t a, int32_t b, uint16_t w) { d[a][b] = d[b][a] = w; });
    for (size_t k = 1; k <= n; ++k)
        for (size_t i = 1; i <= n; ++i)
            for (size_t j = 1; j <= n; ++j)
                if (d[i][k] != kNoPath && d[k][j] != kNoPath) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    return d;
}

std::string joined(const std::multiset<std::string>& s)
{
    std::string out;
    for (const std::string& x : s) out += x + " ";
    return out;
}

// A refusal to write names: allowed only where there are names, and it
// must say what to do.
void checkRefusal(const std::exception& e, const VertexNames& names, const std::string& what)
{
    FUZZ_CHECK(!names.empty(), what + " refused a graph without names: " + e.what());
    FUZZ_CHECK(std::string_view(e.what()).size() > 20, what + " refused with an unclear message: " + e.what());
}

velorn::ReadOutcome readBack(const std::string& text, std::string_view ext, const std::string& what)
{
    try {
        velorn::ReadOutcome r = velorn::readGraphText(text, ext, {});
        // Names that are all whole numbers, other than the vertices' own,
        // may be vertex numbers with gaps as well (NetworkX writes such
        // labels for integer nodes): the one question allowed, answered
        // as the writer meant.
        if (r.question && r.question->kind == velorn::ReadQuestion::Ids) {
            velorn::ReadAnswers names;
            names.idsAreNumbers = false;
            r = velorn::readGraphText(text, ext, names);
        }
        FUZZ_CHECK(!r.question, what + " asks when read back: " + r.question->text + "\n" + quoted(text));
        return r;
    } catch (const velorn::GraphFileError& e) {
        velorn::fuzz::fail(__FILE__, __LINE__, what + " does not read back: " + e.what() + "\n" + quoted(text));
    }
}

void weightFile(const velorn::fuzz::DrawnGraph& d, FuzzedDataProvider& in)
{
    const char* ext = kWriter == Writer::Matrix       ? (in.ConsumeBool() ? "csv" : "tsv")
                      : kWriter == Writer::EdgeList     ? "txt"
                      : kWriter == Writer::MatrixMarket ? "mtx"
                      : kWriter == Writer::Dimacs       ? "gr"
                      : kWriter == Writer::Graphml      ? "graphml"
                      : kWriter == Writer::Gml          ? "gml"
                                                        : "net";
    const std::string what = std::string("the .") + ext + " of " + edgesOf(d.graph) + " named " +
                             labelsOf(d.names, d.graph.n);
    velorn::StringSink sink;
    try {
        velorn::writeWeightsAs(ext, d.graph, d.names, sink);
    } catch (const std::exception& e) {
        checkRefusal(e, d.names, what);
        return;
    }
    const velorn::ReadOutcome r = readBack(sink.text(), ext, what);
    if (kWriter == Writer::EdgeList) {
        // A list names no vertex without an edge, and numbers the named
        // ones in the order they come: the edges by their labels agree.
        const std::string want = velorn::fuzz::listedEdges(d.graph, d.names);
        const std::string got = velorn::fuzz::listedEdges(r.graph, r.names);
        FUZZ_CHECK(got == want, what + " reads back as " + got + "\n" + quoted(sink.text()));
        return;
    }
    FUZZ_CHECK(edgesOf(r.graph) == edgesOf(d.graph),
               what + " reads back as " + edgesOf(r.graph) + "\n" + quoted(sink.text()));
    if (kWriter == Writer::MatrixMarket || kWriter == Writer::Dimacs) return;  // they hold no names
    FUZZ_CHECK(labelsOf(r.names, r.graph.n) == labelsOf(d.names, d.graph.n),
               what + " reads back named " + labelsOf(r.names, r.graph.n) + "\n" + quoted(sink.text()));
}

// The tables with the graph loaded and, unless `search` is false, as a
// search leaves them; kept from input to input (a fresh store faults in
// memory of its own each time).
velorn::MatrixTables& searched(const velorn::fuzz::DrawnGraph& d, bool allPairs, int32_t start, bool search = true)
{
    velorn::MatrixTables& t = velorn::fuzz::reusedTables(0, kMaxN + 1);
    velorn::applyVertexCount(t, velorn::FormatInt(d.graph.n));
    velorn::loadGraph(t.StringGrid1, d.graph);
    t.setNames(d.names);
    if (!search) return t;
    if (allPairs) {
        velorn::runAllPairs(t, velorn::FormatInt(d.graph.n));
    } else {
        velorn::selectCell(t, 1, start);
        velorn::runSingleSource(t, velorn::FormatInt(d.graph.n));
    }
    return t;
}

velorn::ResultOrigin originOf(bool allPairs, int32_t start, int32_t n)
{
    velorn::ResultOrigin o;
    o.kind = allPairs ? velorn::ResultOrigin::AllPairs : velorn::ResultOrigin::SingleSource;
    o.start = allPairs ? 0 : start;
    o.n = n;
    return o;
}

std::string number(int64_t d) { return d == kNoPath ? "" : std::to_string(d); }

void results(const velorn::fuzz::DrawnGraph& d, FuzzedDataProvider& in)
{
    const int32_t n = d.graph.n;
    const bool allPairs = in.ConsumeBool(), asShown = in.ConsumeBool();
    const int32_t start = in.ConsumeIntegralInRange<int32_t>(1, n);
    velorn::MatrixTables& t = searched(d, allPairs, start);
    velorn::ExactRoutes exact(t);
    const velorn::ResultSource source{t.StringGrid1, t.StringGrid2, originOf(allPairs, start, n), t.names(), &exact};
    velorn::StringSink sink;
    velorn::writeResults(source, asShown ? velorn::ResultsType::AsShown : velorn::ResultsType::Numbers, sink);
    const std::string what = std::string(allPairs ? "Floid" : "Deikstra") + (asShown ? " as shown" : " numbers") +
                             " on " + edgesOf(d.graph) + " named " + labelsOf(d.names, n) + ":\n" + quoted(sink.text());
    const auto rows = csvRows(sink.text());
    const auto dist = shortest(d.graph);
    FUZZ_CHECK(rows.size() == static_cast<size_t>(n) + 1, what + ": " + std::to_string(rows.size()) + " rows");
    const size_t width = allPairs ? static_cast<size_t>(n) + 1 : 3;
    for (size_t r = 0; r <= static_cast<size_t>(n); ++r)
        FUZZ_CHECK(rows[r].size() == width, what + ": row " + std::to_string(r) + " has " +
                                                std::to_string(rows[r].size()) + " fields");
    FUZZ_CHECK(rows[0][0] == "vertex", what + ": the corner");
    if (!allPairs) FUZZ_CHECK(rows[0][1] == "distance" && rows[0][2] == "from", what + ": the header");
    for (int32_t v = 1; v <= n; ++v) {
        FUZZ_CHECK(rows[static_cast<size_t>(v)][0] == d.names.label(v), what + ": the label of row " + std::to_string(v));
        if (allPairs) FUZZ_CHECK(rows[0][static_cast<size_t>(v)] == d.names.label(v), what + ": the header's labels");
    }
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t c = 1; c < static_cast<int32_t>(width); ++c) {
            const std::string& got = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            std::string want;
            if (asShown && (allPairs || c == 1)) {
                want = t.StringGrid2.text(c, r);
            } else if (allPairs) {
                want = number(dist[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            } else if (c == 1) {
                want = number(dist[static_cast<size_t>(start)][static_cast<size_t>(r)]);
            } else {
                // The vertex the shortest path arrives from, by its label
                // (also as shown); none ("0") at the start and where there
                // is no path.
                const std::string from = t.StringGrid2.text(2, r);
                const std::optional<int32_t> v = velorn::tryParseInt(from);
                want = v && *v >= 1 && *v <= n && r != start ? d.names.label(*v) : "";
            }
            FUZZ_CHECK(got == want, what + ": (" + std::to_string(c) + ", " + std::to_string(r) + ") is " +
                                        quoted(got) + ", not " + quoted(want));
        }
}

void routes(const velorn::fuzz::DrawnGraph& d, FuzzedDataProvider& in)
{
    const int32_t n = d.graph.n;
    const bool allPairs = in.ConsumeBool();
    const int32_t start = in.ConsumeIntegralInRange<int32_t>(1, n);
    velorn::MatrixTables& t = searched(d, allPairs, start);
    velorn::ExactRoutes exact(t);
    const velorn::ResultSource source{t.StringGrid1, t.StringGrid2, originOf(allPairs, start, n), t.names(), &exact};
    const int32_t from = velorn::routesStart(source, start);
    FUZZ_CHECK(from == start, "routes start at " + std::to_string(from) + ", not " + std::to_string(start));
    velorn::StringSink sink;
    velorn::writeRoutes(source, from, sink);
    const std::string what = std::string("routes after ") + (allPairs ? "Floid" : "Deikstra") + " from " +
                             std::to_string(start) + " on " + edgesOf(d.graph) + " named " + labelsOf(d.names, n) +
                             ":\n" + quoted(sink.text());
    const auto rows = csvRows(sink.text());
    const auto dist = shortest(d.graph);
    std::map<std::string, int32_t> vertexOf;
    for (int32_t v = 1; v <= n; ++v) vertexOf[d.names.label(v)] = v;
    FUZZ_CHECK(rows.size() == static_cast<size_t>(n) + 1 && rows[0] == (std::vector<std::string>{"vertex", "distance", "route"}),
               what + ": the rows");
    for (int32_t v = 1; v <= n; ++v) {
        const auto& row = rows[static_cast<size_t>(v)];
        FUZZ_CHECK(row.size() == 3 && row[0] == d.names.label(v), what + ": row " + std::to_string(v));
        const int64_t want = dist[static_cast<size_t>(start)][static_cast<size_t>(v)];
        FUZZ_CHECK(row[1] == number(want), what + ": distance " + quoted(row[1]) + " for " + std::to_string(v));
        if (want == kNoPath) {
            FUZZ_CHECK(row[2].empty(), what + ": a route where there is no path");
            continue;
        }
        // "a → b → c": the labels between the arrows. A name that holds
        // the arrow itself, even without a blank on each side ("x →"),
        // makes a route ambiguous to read back (a known limit of the
        // routes file, meant for people): such routes are compared by
        // their ends only.
        std::vector<int32_t> path;
        const std::string arrow = " \xE2\x86\x92 ";
        bool arrowInName = false;
        for (int32_t u = 1; u <= n; ++u) arrowInName |= d.names.label(u).find("\xE2\x86\x92") != std::string::npos;
        if (arrowInName) {
            FUZZ_CHECK(row[2].starts_with(d.names.label(start)) && row[2].ends_with(d.names.label(v)),
                       what + ": a route of " + std::to_string(v) + " that does not join it to the start");
            continue;
        }
        size_t at = 0;
        for (;;) {
            const size_t next = row[2].find(arrow, at);
            const std::string label = row[2].substr(at, next == std::string::npos ? std::string::npos : next - at);
            const auto it = vertexOf.find(label);
            FUZZ_CHECK(it != vertexOf.end(), what + ": " + quoted(label) + " in a route is no vertex");
            path.push_back(it->second);
            if (next == std::string::npos) break;
            at = next + arrow.size();
        }
        FUZZ_CHECK(path.front() == start && path.back() == v, what + ": a route of " + std::to_string(v) + " that does not join it to the start");
        int64_t length = 0;
        for (size_t k = 1; k < path.size(); ++k) {
            const uint16_t w = d.graph.weight(path[k - 1], path[k]);
            FUZZ_CHECK(w != 0, what + ": a route along a missing edge");
            length += w;
        }
        FUZZ_CHECK(length == want, what + ": a route of length " + std::to_string(length) + " for " + std::to_string(want));
    }
}

void steps(const velorn::fuzz::DrawnGraph& d, FuzzedDataProvider& in)
{
    const int32_t n = d.graph.n;
    const bool allPairs = in.ConsumeBool();
    const int32_t start = in.ConsumeIntegralInRange<int32_t>(1, n);
    velorn::MatrixTables& t = searched(d, true, 1, false);
    const velorn::TableWeights weights(t.StringGrid1.cells(), n);
    velorn::StringSink sink;
    if (allPairs) velorn::writeAllPairsStepsCsv(weights, sink);
    else velorn::writeSingleSourceStepsCsv(weights, start, sink);
    const std::string what = std::string("steps of ") + (allPairs ? "Floid" : "Deikstra from " + std::to_string(start)) +
                             " on " + edgesOf(d.graph) + ":\n" + quoted(sink.text());
    const auto rows = csvRows(sink.text());
    const auto dist = shortest(d.graph);
    // The searches hold distances up to the "~" threshold.
    constexpr int64_t kHeld = 100000;
    auto held = [&](int64_t x) { return std::min(x, kHeld); };
    auto value = [&](const std::string& s) {
        const std::optional<int32_t> v = velorn::tryParseInt(s);
        FUZZ_CHECK(v && *v >= 0 && *v <= kHeld, what + ": " + quoted(s) + " is no distance");
        return static_cast<int64_t>(*v);
    };
    FUZZ_CHECK(!rows.empty(), what + ": no header");
    if (allPairs) {
        FUZZ_CHECK(rows[0] == (std::vector<std::string>{"pivot", "row", "column", "before", "after"}), what + ": header");
        std::vector<std::vector<int64_t>> m(static_cast<size_t>(n) + 1, std::vector<int64_t>(static_cast<size_t>(n) + 1, kHeld));
        for (int32_t v = 1; v <= n; ++v) m[static_cast<size_t>(v)][static_cast<size_t>(v)] = 0;
        d.graph.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
            m[static_cast<size_t>(a)][static_cast<size_t>(b)] = m[static_cast<size_t>(b)][static_cast<size_t>(a)] = w;
        });
        int64_t lastPivot = 0;
        for (size_t k = 1; k < rows.size(); ++k) {
            FUZZ_CHECK(rows[k].size() == 5, what + ": a line of " + std::to_string(rows[k].size()) + " fields");
            const int64_t p = value(rows[k][0]), r = value(rows[k][1]), c = value(rows[k][2]);
            FUZZ_CHECK(p >= lastPivot && p >= 1 && p <= n && r >= 1 && r <= n && c >= 1 && c <= n, what + ": vertices");
            lastPivot = p;
            int64_t& cell = m[static_cast<size_t>(r)][static_cast<size_t>(c)];
            FUZZ_CHECK(value(rows[k][3]) == cell && value(rows[k][4]) < cell, what + ": line " + std::to_string(k));
            cell = value(rows[k][4]);  // each cell has lines of its own, its mirror too
        }
        for (int32_t r = 1; r <= n; ++r)
            for (int32_t c = 1; c <= n; ++c)
                FUZZ_CHECK(m[static_cast<size_t>(r)][static_cast<size_t>(c)] ==
                               held(dist[static_cast<size_t>(r)][static_cast<size_t>(c)]),
                           what + ": ends at " + std::to_string(m[static_cast<size_t>(r)][static_cast<size_t>(c)]) +
                               " for (" + std::to_string(r) + ", " + std::to_string(c) + ")");
    } else {
        FUZZ_CHECK(rows[0] == (std::vector<std::string>{"pass", "scanned", "vertex", "before", "after"}), what + ": header");
        std::vector<int64_t> at(static_cast<size_t>(n) + 1, kNoPath);
        at[static_cast<size_t>(start)] = 0;
        for (size_t k = 1; k < rows.size(); ++k) {
            FUZZ_CHECK(rows[k].size() == 5, what + ": a line of " + std::to_string(rows[k].size()) + " fields");
            if (rows[k][2].empty()) {
                FUZZ_CHECK(rows[k][3].empty() && rows[k][4].empty(), what + ": a scan without improvement");
                continue;
            }
            const int64_t v = value(rows[k][2]);
            FUZZ_CHECK(v >= 1 && v <= n, what + ": vertex");
            int64_t& cell = at[static_cast<size_t>(v)];
            FUZZ_CHECK(rows[k][3] == (cell == kNoPath ? "" : std::to_string(cell)), what + ": before, line " + std::to_string(k));
            const int64_t after = value(rows[k][4]);
            FUZZ_CHECK(after < cell, what + ": after, line " + std::to_string(k));
            cell = after;
        }
        for (int32_t v = 1; v <= n; ++v) {
            const int64_t want = dist[static_cast<size_t>(start)][static_cast<size_t>(v)];
            const int64_t got = at[static_cast<size_t>(v)];
            FUZZ_CHECK(got == (want == kNoPath ? kNoPath : held(want)) || (want >= kHeld && got == kNoPath),
                       what + ": ends at " + number(got) + " for " + std::to_string(v));
        }
    }
}

// DOT's quoted ids as the writer escapes them: \" and \\. `outside` gets
// the rest of the line (where " -- " makes it an edge).
std::vector<std::string> dotIds(std::string_view line, std::string& outside)
{
    std::vector<std::string> ids;
    for (size_t k = 0; k < line.size(); ++k) {
        if (line[k] != '"') {
            outside += line[k];
            continue;
        }
        std::string id;
        for (++k; k < line.size() && line[k] != '"'; ++k) {
            if (line[k] == '\\' && k + 1 < line.size()) ++k;
            id += line[k];
        }
        ids.push_back(id);
    }
    return ids;
}

void exportGraph(const velorn::fuzz::DrawnGraph& d, FuzzedDataProvider& in)
{
    const int32_t n = d.graph.n;
    const bool graphml = in.ConsumeBool();
    velorn::EdgeMarks marks;
    marks.kind = in.ConsumeBool() ? velorn::EdgeMarks::Path : velorn::EdgeMarks::Tree;
    std::set<std::pair<int32_t, int32_t>> marked;
    d.graph.forEachEdge([&](int32_t a, int32_t b, uint16_t) {
        if (in.ConsumeBool()) marks.edges.emplace_back(b, a), marked.emplace(a, b);
    });
    velorn::MatrixTables& t = searched(d, true, 1, false);
    velorn::StringSink sink;
    velorn::writeGraph(t.StringGrid1, n, d.names, marks, graphml ? velorn::ExportFormat::GraphML : velorn::ExportFormat::Dot,
                       sink);
    const std::string what = std::string(graphml ? "GraphML" : "DOT") + " export of " + edgesOf(d.graph) + " named " +
                             labelsOf(d.names, n) + ":\n" + quoted(sink.text());
    if (graphml) {
        // Names that are whole numbers with gaps ask, as the other forms'
        // ids do: answered as the writer meant them.
        velorn::ReadAnswers answers;
        answers.idsAreNumbers = false;
        velorn::ReadOutcome r = velorn::readGraphText(sink.text(), "graphml", answers);
        FUZZ_CHECK(!r.question, what + ": asks " + r.question->text);
        FUZZ_CHECK(edgesOf(r.graph) == edgesOf(d.graph), what + ": reads back as " + edgesOf(r.graph));
        FUZZ_CHECK(labelsOf(r.names, r.graph.n) == labelsOf(d.names, n), what + ": named " + labelsOf(r.names, r.graph.n));
        size_t count = 0;
        for (size_t at = 0; (at = sink.text().find("<data key=\"marked\">true</data>", at)) != std::string::npos; ++at) ++count;
        FUZZ_CHECK(count == marked.size(), what + ": " + std::to_string(count) + " marked edges");
        return;
    }
    // Lines: the opening, one per node (its id, and its label when ids are
    // numbers), one per edge (two ids, then its weight and marks), "}".
    std::map<std::string, int32_t> vertexOf;
    std::vector<std::string> label(static_cast<size_t>(n) + 1);
    std::multiset<std::string> edges;
    size_t marks_ = 0;
    int32_t node = 0;
    std::string_view rest = sink.text();
    FUZZ_CHECK(rest.starts_with("graph velorn {\n  node [shape=circle];\n") && rest.ends_with("}\n"), what + ": frame");
    rest.remove_prefix(std::string_view("graph velorn {\n  node [shape=circle];\n").size());
    rest.remove_suffix(2);
    while (!rest.empty()) {
        const size_t end = rest.find(";\n");
        FUZZ_CHECK(end != std::string_view::npos, what + ": a line without its end");
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        std::string outside;
        const std::vector<std::string> ids = dotIds(line, outside);
        if (outside.find(" -- ") == std::string::npos) {
            FUZZ_CHECK(++node <= n && !ids.empty(), what + ": more nodes than vertices");
            vertexOf[ids[0]] = node;
            label[static_cast<size_t>(node)] = ids.size() >= 2 ? ids[1] : ids[0];
            continue;
        }
        FUZZ_CHECK(ids.size() >= 3 && vertexOf.count(ids[0]) && vertexOf.count(ids[1]), what + ": an edge of unknown nodes");
        const int32_t a = vertexOf[ids[0]], b = vertexOf[ids[1]];
        const std::string w = ids[2];
        FUZZ_CHECK(line.find("weight=" + w) != std::string_view::npos, what + ": weight and label differ");
        edges.insert(std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b)) + "=" + w);
        if (line.find("marked=true") != std::string_view::npos) {
            ++marks_;
            FUZZ_CHECK(marked.count({std::min(a, b), std::max(a, b)}), what + ": an edge marked that was not");
        }
    }
    FUZZ_CHECK(node == n && vertexOf.size() == static_cast<size_t>(n), what + ": two nodes with one id");
    std::multiset<std::string> want;
    d.graph.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
        want.insert(std::to_string(a) + "-" + std::to_string(b) + "=" + std::to_string(w));
    });
    FUZZ_CHECK(edges == want, what + ": edges " + joined(edges));
    FUZZ_CHECK(marks_ == marked.size(), what + ": " + std::to_string(marks_) + " marked edges");
    // Drawn labels: a line break shows as a blank.
    for (int32_t v = 1; v <= n; ++v) {
        std::string want = d.names.label(v);
        std::replace(want.begin(), want.end(), '\n', ' ');
        std::replace(want.begin(), want.end(), '\r', ' ');
        FUZZ_CHECK(label[static_cast<size_t>(v)] == want,
                   what + ": vertex " + std::to_string(v) + " is " + quoted(label[static_cast<size_t>(v)]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const velorn::fuzz::DrawnGraph d = velorn::fuzz::drawGraph(in, kMaxN);
    switch (kWriter) {
    case Writer::Results: results(d, in); break;
    case Writer::Routes: routes(d, in); break;
    case Writer::Steps: steps(d, in); break;
    case Writer::Export: exportGraph(d, in); break;
    default: weightFile(d, in);
    }
    return 0;
}
