// The readers of pasted and file text on any bytes. A paste must leave the
// same input table as typing each field into its cell and confirming it
// (checkWeight), and a table in which every pair obeys the weight rule. A
// file must give a GraphFileError with a message, or a graph whose weights
// are 1 .. 9999, which then saves as a matrix and as an edge list that both
// open to the same graph.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "tables/graph_text.h"
#include "tables/int_text.h"
#include "tables/matrix_tables.h"
#include "tables/random_fill.h"
#include "tables/weight_rule.h"

namespace {

using velorn::Graph;
using velorn::MatrixTables;
using velorn::Table;
using velorn::fuzz::quoted;

// Larger tables are still pasted into, but compared only where the block
// reaches, to keep each input fast.
constexpr int kCompared = 40;

// Tables kept from input to input, emptied and set back to the start-up
// state: a fresh store maps and faults in its first huge page, which would
// cost more than most inputs. `reach` is the largest vertex this input can
// write, so the next one knows what to empty.
MatrixTables& fresh(int k, int64_t reach)
{
    static MatrixTables tables[3];
    static int64_t dirty[3] = {0, 0, 0};
    MatrixTables& t = tables[k];
    const int size = static_cast<int>(std::max<int64_t>(dirty[k], 6)) + 1;
    for (Table* table : {&t.StringGrid1, &t.StringGrid2}) table->cells().clearRect(0, 0, size, size);
    dirty[k] = reach;
    velorn::applyVertexCount(t, "5");
    velorn::startUp(t);
    return t;
}

void checkRule(const Table& t, int32_t c, int32_t r, const std::string& text)
{
    const std::string a = t.text(c, r), b = t.text(r, c);
    const std::string where = " at (" + std::to_string(c) + ", " + std::to_string(r) + ") pasting " + quoted(text);
    FUZZ_CHECK(a == b, "mirror differs: " + quoted(a) + " / " + quoted(b) + where);
    FUZZ_CHECK(c != r || a.empty(), "diagonal holds " + quoted(a) + where);
    FUZZ_CHECK(a.empty() || velorn::isWeightText(a), "not a weight: " + quoted(a) + where);
}

void fuzzPaste(FuzzedDataProvider& in)
{
    const int n = in.ConsumeIntegralInRange<int>(2, 12);
    const int col = in.ConsumeIntegralInRange<int>(1, n), row = in.ConsumeIntegralInRange<int>(1, n);
    const uint64_t seed = in.ConsumeIntegral<uint64_t>();
    const std::string text = in.ConsumeRemainingBytesAsString();
    const velorn::PasteBlock block = velorn::measurePaste(text);
    const int64_t needed = std::max<int64_t>(n, velorn::verticesNeeded(block, col, row));
    if (needed > velorn::MaxVertices) return;  // the window refuses it
    MatrixTables& a = fresh(0, needed);
    MatrixTables& b = fresh(1, needed);
    for (MatrixTables* t : {&a, &b}) {
        velorn::startUp(*t);
        velorn::applyVertexCount(*t, velorn::FormatInt(n));
        velorn::fillRandom(t->StringGrid1, seed);
        velorn::applyVertexCount(*t, velorn::FormatInt(static_cast<int32_t>(needed)));
    }
    velorn::applyPaste(a.StringGrid1, text, col, row);
    if (needed > kCompared) return;
    // Oracle: each field typed into its cell and confirmed there.
    int r = row;
    velorn::forEachLine(text, [&](std::string_view line) {
        int c = col;
        velorn::forEachField(line, [&](std::string_view f) {
            b.StringGrid1.setText(c, r, f);
            velorn::checkWeight(b.StringGrid1, c, r);
            ++c;
        });
        ++r;
        return true;
    });
    for (int32_t c = 1; c <= needed; ++c)
        for (int32_t r2 = 1; r2 <= needed; ++r2) {
            FUZZ_CHECK(a.StringGrid1.text(c, r2) == b.StringGrid1.text(c, r2),
                       "paste differs from typing at (" + std::to_string(c) + ", " + std::to_string(r2) + "): " +
                           quoted(a.StringGrid1.text(c, r2)) + " / " + quoted(b.StringGrid1.text(c, r2)) +
                           " pasting " + quoted(text));
            checkRule(a.StringGrid1, c, r2, text);
        }
}

std::string edgesOf(const Graph& g)
{
    std::string s = std::to_string(g.n) + ":";
    for (int32_t j = 2; j <= g.n; ++j)
        for (int32_t i = 1; i < j; ++i)
            if (const uint16_t w = g.weight(i, j)) s += " " + std::to_string(i) + "-" + std::to_string(j) + "=" + std::to_string(w);
    return s;
}

Graph readText(std::string_view text)
{
    velorn::MemorySource src(text);
    return velorn::readGraph(src);
}

void fuzzFile(FuzzedDataProvider& in)
{
    const std::string text = in.ConsumeRemainingBytesAsString();
    Graph g;
    try {
        g = readText(text);
    } catch (const velorn::GraphFileError& e) {
        FUZZ_CHECK(std::string_view(e.what()).size() > 8, "unclear error " + quoted(e.what()) + " for " + quoted(text));
        return;
    }
    FUZZ_CHECK(g.n >= 2 && g.n <= velorn::MaxVertices, "vertex count " + std::to_string(g.n));
    for (uint16_t w : g.upper) FUZZ_CHECK(w <= 9999, "weight " + std::to_string(w) + " in " + quoted(text));
    if (g.n > kCompared) return;
    MatrixTables& t = fresh(2, g.n);
    velorn::applyVertexCount(t, velorn::FormatInt(g.n));
    velorn::loadGraph(t.StringGrid1, g);
    for (int32_t c = 1; c <= g.n; ++c)
        for (int32_t r = 1; r <= g.n; ++r) checkRule(t.StringGrid1, c, r, text);
    velorn::StringSink matrix, list;
    velorn::writeWeightMatrix(t.StringGrid1, g.n, matrix);
    velorn::writeEdgeList(t.StringGrid1, g.n, list);
    const Graph m = readText(matrix.text());
    FUZZ_CHECK(edgesOf(m) == edgesOf(g), "matrix round trip " + edgesOf(m) + " / " + edgesOf(g));
    const Graph e = readText(list.text());
    // An edge list names no vertex beyond its last edge.
    std::string want = edgesOf(g), got = edgesOf(e);
    want = want.substr(want.find(':')), got = got.substr(got.find(':'));
    FUZZ_CHECK(got == want, "edge list round trip " + edgesOf(e) + " / " + edgesOf(g));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        fuzzPaste(in);
    else
        fuzzFile(in);
    return 0;
}
