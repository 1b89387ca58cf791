#include "exports/results_arrays.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "base/parallel_for.h"
#include "derived/exact_routes.h"
#include "derived/search_commands.h"
#include "document/cell_strip.h"
#include "formats/npy_array.h"
#include "formats/zip_archive.h"
#include "text/int_text.h"

namespace velorn {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kNoPredecessor = -9999;  // SciPy's

// A result cell as a distance: its number, inf for no path, nan for a text
// that is none.
double cellDistance(const CellStore& cells, CellCode code, const ShortestTree* tree, int32_t vertex)
{
    if (CellStore::isIntCode(code)) return CellStore::intOfCode(code);
    if (code == CellStore::kTilde)
        return tree && tree->reaches(vertex) ? static_cast<double>(tree->distance[static_cast<size_t>(vertex)]) : kInf;
    if (code == CellStore::kEmpty) return kInf;
    const std::optional<int32_t> v = tryParseInt(cells.poolText(code));
    return v ? *v : std::numeric_limits<double>::quiet_NaN();
}

// Exact distances a strip of rows at a time: f(r0, h, rows) for the rows
// r0 + 1 .. r0 + h, `rows` holding them one after another. The rows of a
// strip are worked out on every core.
template <class F>
void forEachDistanceStrip(const ResultSource& s, SearchControl* control, F&& f)
{
    const int32_t n = s.vertexCount();
    const CellStore& cells = s.result.cells();
    checkExactResults(s);
    FarDistances far(s, control);
    Strip strip(cells, 1, n);
    std::vector<double> rows(static_cast<size_t>(CellStore::kTileSide) * static_cast<size_t>(n));
    const int threads = hardwareThreads();
    if (control) control->total = n;
    for (int32_t r0 = 0; r0 < n; r0 += CellStore::kTileSide) {
        checkCancel(control);
        const int32_t h = std::min<int32_t>(CellStore::kTileSide, n - r0);
        strip.load(1 + r0, h);
        far.prepare(strip, r0, h);
        parallelFor(static_cast<size_t>(h), threads, [&](size_t i) {
            const ShortestTree* tree = far.tree(static_cast<int32_t>(i));
            double* row = &rows[i * static_cast<size_t>(n)];
            for (int32_t c = 0; c < n; ++c) row[c] = cellDistance(cells, strip.at(c, static_cast<int32_t>(i)), tree, c + 1);
        });
        f(r0, h, rows.data());
        if (control) control->done = r0 + h;
    }
}

// The single-source result: distances and predecessors (0-based) by vertex.
void singleSourceArrays(const ResultSource& s, SearchControl* control, std::vector<double>& distance,
                        std::vector<int32_t>& from)
{
    const int32_t n = s.vertexCount();
    const CellStore& cells = s.result.cells();
    std::vector<CellCode> d(static_cast<size_t>(n)), f(static_cast<size_t>(n));
    if (n > 0) {
        cells.readColumn(1, 1, n, d.data());
        cells.readColumn(2, 1, n, f.data());
    }
    std::shared_ptr<const ShortestTree> tree;
    for (int32_t k = 0; k < n; ++k)
        if (d[static_cast<size_t>(k)] == CellStore::kTilde && CellStore::isIntCode(f[static_cast<size_t>(k)])) {
            if (!s.exact) checkExactResults(s);
            if (!s.exact) throw ResultsError(kNoResultsMessage);
            tree = s.exact->tree(n, s.origin.start, control);
            break;
        }
    distance.resize(static_cast<size_t>(n));
    from.resize(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        const CellCode code = d[static_cast<size_t>(k)];
        distance[static_cast<size_t>(k)] = code == CellStore::kTilde && !CellStore::isIntCode(f[static_cast<size_t>(k)])
                                               ? kInf
                                               : cellDistance(cells, code, tree.get(), k + 1);
        const CellCode p = f[static_cast<size_t>(k)];
        from[static_cast<size_t>(k)] = CellStore::isIntCode(p) && CellStore::intOfCode(p) >= 1 ? CellStore::intOfCode(p) - 1 : kNoPredecessor;
    }
}

// Each vertex's neighbours with the weights of their edges, from the input
// table the result was computed from.
struct Neighbours {
    std::vector<size_t> first;  // of vertex c (0-based): items[first[c] .. first[c + 1])
    std::vector<std::pair<int32_t, int32_t>> items;  // (neighbour, weight), lightest first
};

Neighbours neighboursOf(const ResultSource& s, int32_t n, SearchControl* control)
{
    Neighbours g;
    const TableWeights weights(s.input.cells(), n);
    std::vector<int32_t> column(static_cast<size_t>(n));
    g.first.push_back(0);
    for (int32_t c = 0; c < n; ++c) {
        if ((c & 63) == 0) checkCancel(control);
        weights.column32(c, column.data(), 0, WeightView::Diagonal::Skip);
        for (int32_t k = 0; k < n; ++k)
            if (k != c && column[static_cast<size_t>(k)] > 0) g.items.emplace_back(k, column[static_cast<size_t>(k)]);
        // Light edges first: they end shortest paths most often, so the
        // search for a predecessor stops sooner.
        std::stable_sort(g.items.begin() + static_cast<std::ptrdiff_t>(g.first.back()), g.items.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        g.first.push_back(g.items.size());
    }
    return g;
}

void putNpy(const std::function<void(std::string_view)>& put, const char* descr, const std::vector<int64_t>& shape,
            const void* data, size_t bytes)
{
    put(npyHeader(descr, shape));
    put(std::string_view(static_cast<const char*>(data), bytes));
}

}  // namespace

void writeResultArrays(const ResultSource& s, ResultArrays kind, TextSink& out, SearchControl* control)
{
    const int32_t n = s.vertexCount();
    const auto put = [&](std::string_view bytes) { out.write(bytes); };
    if (s.origin.kind == ResultOrigin::SingleSource) {
        std::vector<double> distance;
        std::vector<int32_t> from;
        singleSourceArrays(s, control, distance, from);
        const std::vector<int64_t> shape{n};
        if (kind == ResultArrays::Npy) return putNpy(put, "<f8", shape, distance.data(), distance.size() * 8);
        ZipWriter zip(out);
        zip.member("distances.npy", [&](const ZipWriter::Put& p) { putNpy(p, "<f8", shape, distance.data(), distance.size() * 8); });
        zip.member("predecessors.npy", [&](const ZipWriter::Put& p) { putNpy(p, "<i4", shape, from.data(), from.size() * 4); });
        zip.finish();
        return;
    }
    if (s.origin.kind != ResultOrigin::AllPairs) throw ResultsError(kNoResultsMessage);
    const std::vector<int64_t> shape{n, n};
    const size_t rowBytes = static_cast<size_t>(n) * 8;
    if (kind == ResultArrays::Npy) {
        // Streamed from the table a strip at a time, in pieces of 64 rows.
        put(npyHeader("<f8", shape));
        forEachDistanceStrip(s, control, [&](int32_t, int32_t h, const double* rows) {
            out.write(std::string_view(reinterpret_cast<const char*>(rows), static_cast<size_t>(h) * rowBytes));
        });
        return;
    }
    // One pass: the distances leave as they come, and each row's
    // predecessors are worked out from it meanwhile and kept (4 bytes a
    // pair) for the member after them. The predecessor of c on a shortest
    // path from r: the first neighbour k of c with d(r, k) + w(k, c) =
    // d(r, c); weights are positive, so following them ends at r.
    const Neighbours g = neighboursOf(s, n, control);
    std::vector<int32_t> from(static_cast<size_t>(n) * static_cast<size_t>(n));
    const int threads = hardwareThreads();
    ZipWriter zip(out);
    zip.member("distances.npy", [&](const ZipWriter::Put& p) {
        p(npyHeader("<f8", shape));
        forEachDistanceStrip(s, control, [&](int32_t r0, int32_t h, const double* rows) {
            p(std::string_view(reinterpret_cast<const char*>(rows), static_cast<size_t>(h) * rowBytes));
            parallelFor(static_cast<size_t>(h), threads, [&](size_t i) {
                const int32_t r = r0 + static_cast<int32_t>(i);
                const double* dr = rows + i * static_cast<size_t>(n);
                int32_t* fr = &from[static_cast<size_t>(r) * static_cast<size_t>(n)];
                for (int32_t c = 0; c < n; ++c) {
                    int32_t found = kNoPredecessor;
                    if (c != r && dr[c] != kInf)
                        for (size_t e = g.first[static_cast<size_t>(c)]; e < g.first[static_cast<size_t>(c) + 1]; ++e) {
                            const auto [k, w] = g.items[e];
                            if (dr[k] + w == dr[c]) {
                                found = k;
                                break;
                            }
                        }
                    fr[c] = found;
                }
            });
        });
    });
    zip.member("predecessors.npy", [&](const ZipWriter::Put& p) {
        p(npyHeader("<i4", shape));
        constexpr size_t kPiece = size_t(64) << 20;
        const std::string_view all(reinterpret_cast<const char*>(from.data()), from.size() * 4);
        for (size_t k = 0; k < all.size(); k += kPiece) p(all.substr(k, kPiece));
    });
    zip.finish();
}

}  // namespace velorn
