// The readers of pasted and file text on any bytes. A paste must leave the
// same input table as typing each field into its cell and confirming it
// (checkWeight; a whole number written as a decimal typed as that number),
// and a table in which every pair obeys the weight rule. A file of any
// format must give a GraphFileError with a message, or a graph whose
// weights are 1 .. 9999, which then saves as a matrix and as an edge list
// that both open to the same graph. A source that changes while it is read
// must give an error, never a graph.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "document/input_block.h"
#include "document/matrix_tables.h"
#include "document/paste.h"
#include "document/random_fill.h"
#include "document/weight_rule.h"
#include "exports/table_text.h"
#include "formats/graph_reader.h"
#include "fuzz_support.h"
#include "text/byte_source.h"
#include "text/int_text.h"
#include "text/number_text.h"
#include "text/read_fields.h"
#include "text/text_sink.h"

namespace {

using velorn::Graph;
using velorn::MatrixTables;
using velorn::Table;
using velorn::fuzz::edgesOf;
using velorn::fuzz::labelsOf;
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
    for (Table* table : {&t.StringGrid1, &t.StringGrid2}) Table::Bulk(*table).cells().clearRect(0, 0, size, size);
    dirty[k] = reach;
    t.history().clear();
    t.setNames({});
    velorn::applyVertexCount(t, "5");
    velorn::startUp(t);
    return t;
}

void checkRule(const Table& t, int32_t c, int32_t r, const std::string& text)
{
    const std::string a = t.text(c, r), b = t.text(r, c);
    // Made only on a failure: the text may be a megabyte.
    auto where = [&] { return " at (" + std::to_string(c) + ", " + std::to_string(r) + ") pasting " + quoted(text); };
    FUZZ_CHECK(a == b, "mirror differs: " + quoted(a) + " / " + quoted(b) + where());
    FUZZ_CHECK(c != r || a.empty(), "diagonal holds " + quoted(a) + where());
    FUZZ_CHECK(a.empty() || velorn::isWeightText(a), "not a weight: " + quoted(a) + where());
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
        const bool decimalComma = velorn::fieldSeparator(line) == ';';
        velorn::forEachField(line, [&](std::string_view f) {
            std::string typed(f);
            const velorn::NumberText n = velorn::readNumber(velorn::trimBlanks(f), decimalComma);
            if (!velorn::isWeightText(f) && !velorn::isNoEdgeText(f) && n.kind == velorn::NumberText::Decimal &&
                n.value >= 0 && n.value <= 9999)
                typed = velorn::FormatInt(static_cast<int32_t>(n.value));
            b.StringGrid1.setText(c, r, typed);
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

// The readers' own extensions, and those that only name a refusal.
constexpr const char* kExtensions[] = {"",    "csv", "txt",     "mtx", "gr",   "graphml", "gml", "net", "xlsx",
                                       "lgl", "adjlist", "dot", "json", "ods", "bz2",     "paj", "bmp"};

// Reads like the window: any question is answered by the input.
velorn::ReadOutcome readText(std::string_view text, std::string_view ext, uint8_t answers)
{
    std::string bytes(text);
    velorn::ReadAnswers a;
    if (answers & 1) a.labels = (answers & 2) != 0;
    velorn::ReadOutcome r = velorn::readGraphText(bytes, ext, a);
    // Each kind of question is asked at most once.
    for (int asked = 0; r.question && asked < 4; ++asked) {
        // A directed file offers one reading (as undirected) beside Cancel.
        const size_t least = r.question->kind == velorn::ReadQuestion::Directed ? 1 : 2;
        FUZZ_CHECK(r.question->options.size() >= least && r.question->text.ends_with("."),
                   "question " + quoted(r.question->text));
        FUZZ_CHECK(!(r.question->kind == velorn::ReadQuestion::Labels && a.labels),
                   "asked again about labels for " + quoted(text));
        a.answer(*r.question, answers % r.question->options.size());
        bytes = std::string(text);
        r = velorn::readGraphText(bytes, ext, a);
    }
    FUZZ_CHECK(!r.question, "a question after every answer for " + quoted(text));
    return r;
}

void fuzzText(std::string_view ext, uint8_t answers, const std::string& text)
{
    velorn::ReadOutcome r;
    try {
        r = readText(text, ext, answers);
    } catch (const velorn::GraphFileError& e) {
        FUZZ_CHECK(std::string_view(e.what()).size() > 8, "unclear error " + quoted(e.what()) + " for " + quoted(text));
        return;
    }
    const Graph& g = r.graph;
    FUZZ_CHECK(g.n >= 2 && g.n <= velorn::MaxVertices, "vertex count " + std::to_string(g.n));
    FUZZ_CHECK(r.names.size() <= g.n, "more names than vertices");
    int32_t lastA = 0, lastB = 0;
    g.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
        FUZZ_CHECK(a >= 1 && a < b && b <= g.n && w >= 1 && w <= 9999,
                   "edge " + std::to_string(a) + "-" + std::to_string(b) + "=" + std::to_string(w) + " in " + quoted(text));
        FUZZ_CHECK(b > lastB || (b == lastB && a > lastA), "edges out of order or twice in " + quoted(text));
        lastA = a, lastB = b;
    });
    if (g.n > kCompared) return;
    MatrixTables& t = fresh(2, g.n);
    velorn::applyVertexCount(t, velorn::FormatInt(g.n));
    velorn::loadGraph(t.StringGrid1, g);
    for (int32_t c = 1; c <= g.n; ++c)
        for (int32_t row = 1; row <= g.n; ++row) checkRule(t.StringGrid1, c, row, text);
    // Saved with its names, both forms open to the same graph and names;
    // a matrix may refuse names it cannot give back, with its reason.
    auto what = [&] { return " of " + quoted(text) + " named " + labelsOf(r.names, g.n); };
    velorn::StringSink matrix, list;
    try {
        velorn::writeWeightMatrix(t.StringGrid1, g.n, matrix, nullptr, r.names);
        const velorn::ReadOutcome m = readText(matrix.text(), "csv", 0);
        FUZZ_CHECK(edgesOf(m.graph) == edgesOf(g),
                   "matrix round trip " + edgesOf(m.graph) + " / " + edgesOf(g) + what() + "\n" + quoted(matrix.text()));
        FUZZ_CHECK(labelsOf(m.names, g.n) == labelsOf(r.names, g.n),
                   "matrix round trip named " + labelsOf(m.names, g.n) + what() + "\n" + quoted(matrix.text()));
    } catch (const velorn::GraphFileError& e) {
        velorn::fuzz::fail(__FILE__, __LINE__, "a saved matrix does not open: " + std::string(e.what()) + what() + "\n" +
                                                   quoted(matrix.text()));
    } catch (const std::runtime_error& e) {
        FUZZ_CHECK(!r.names.empty() && matrix.text().empty(), "a matrix refused: " + std::string(e.what()) + what());
    }
    velorn::writeEdgeList(t.StringGrid1, g.n, list, nullptr, r.names);
    velorn::ReadOutcome e;
    try {
        e = readText(list.text(), "csv", 0);
    } catch (const velorn::GraphFileError& error) {
        velorn::fuzz::fail(__FILE__, __LINE__, "a saved edge list does not open: " + std::string(error.what()) + what() +
                                                   "\n" + quoted(list.text()));
    }
    // An edge list names no vertex beyond its last edge, and numbers
    // named vertices in the order they come: the edges by their labels.
    const std::string got = velorn::fuzz::listedEdges(e.graph, e.names), want = velorn::fuzz::listedEdges(g, r.names);
    FUZZ_CHECK(got == want, "edge list round trip " + got + " / " + want + what() + "\n" + quoted(list.text()));
}

void fuzzFile(FuzzedDataProvider& in)
{
    const std::string_view ext = in.PickValueInArray(kExtensions);
    const uint8_t answers = in.ConsumeIntegral<uint8_t>();
    fuzzText(ext, answers, in.ConsumeRemainingBytesAsString());
}

// A short input made long: a start, a piece repeated up to a megabyte in
// all (one long line, many lines, a large declared size followed by
// entries), and an end.
void fuzzLongFile(FuzzedDataProvider& in)
{
    const std::string_view ext = in.PickValueInArray(kExtensions);
    const uint8_t answers = in.ConsumeIntegral<uint8_t>();
    // Repeats from 2^k to 2^(k+1) - 1, every k alike up to 2^10; the
    // longer ones, up to a megabyte, one input in sixteen: they cost a
    // thousand short ones each.
    const int most = in.ConsumeIntegralInRange<int>(0, 15) == 15 ? 20 : 10;
    const int k = in.ConsumeIntegralInRange<int>(0, most);
    const size_t count = (size_t(1) << k) + in.ConsumeIntegralInRange<size_t>(0, (size_t(1) << k) - 1);
    std::string text = in.ConsumeRandomLengthString(256);
    const std::string piece = in.ConsumeRandomLengthString(32);
    if (!piece.empty()) {
        const size_t start = text.size();
        const size_t repeats = std::min(count, ((size_t(1) << 20) - std::min(start, size_t(1) << 20)) / piece.size());
        text.resize(start + repeats * piece.size());
        // Doubling copies: a million one-byte appends cost more than the read.
        size_t done = std::min<size_t>(repeats, 1) * piece.size();
        std::memcpy(text.data() + start, piece.data(), done);
        while (done < repeats * piece.size()) {
            const size_t n = std::min(done, repeats * piece.size() - done);
            std::memcpy(text.data() + start + done, text.data() + start, n);
            done += n;
        }
    }
    text += in.ConsumeRemainingBytesAsString();
    fuzzText(ext, answers, text);
}

// Two versions of a file: each read comes from the version current then,
// and the file's stamp changes with it.
class ChangingSource : public velorn::ByteSource {
public:
    ChangingSource(std::string a, std::string b, size_t switchAfter, size_t chunk)
        : a_(std::move(a)), b_(std::move(b)), switchAfter_(switchAfter), chunk_(chunk)
    {
    }
    size_t read(char* buf, size_t cap) override
    {
        const std::string& now = reads_++ < switchAfter_ ? a_ : b_;
        if (pos_ >= now.size()) return 0;
        const size_t n = std::min({cap, chunk_, now.size() - pos_});
        std::memcpy(buf, now.data() + pos_, n);
        pos_ += n;
        return n;
    }
    std::string stamp() const override { return reads_ <= switchAfter_ ? "first" : "second"; }

private:
    std::string a_, b_;
    size_t switchAfter_, chunk_, reads_ = 0, pos_ = 0;
};

void fuzzChangingFile(FuzzedDataProvider& in)
{
    const size_t switchAfter = in.ConsumeIntegralInRange<size_t>(0, 8);
    const size_t chunk = in.ConsumeIntegralInRange<size_t>(1, 64);
    const std::string a = in.ConsumeRandomLengthString(4096);
    const std::string b = in.ConsumeRemainingBytesAsString();
    ChangingSource source(a, b, switchAfter, chunk);
    // Reads that hand out all of `a`, and the one that finds its end.
    const size_t readsNeeded = (a.size() + chunk - 1) / chunk + 1;
    try {
        const velorn::ReadOutcome r = velorn::readGraph(source);
        FUZZ_CHECK(switchAfter >= readsNeeded || r.question,
                   "a graph from a file that changed while it was read: " + quoted(a) + " then " + quoted(b));
    } catch (const velorn::GraphFileError& e) {
        FUZZ_CHECK(std::string_view(e.what()).size() > 8, "unclear error " + quoted(e.what()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
        fuzzPaste(in);
        break;
    case 1:
        fuzzChangingFile(in);
        break;
    case 2:
        fuzzLongFile(in);
        break;
    default:
        fuzzFile(in);
    }
    return 0;
}
