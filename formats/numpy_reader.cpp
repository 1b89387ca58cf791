/*
 * Builds a graph from a square NumPy matrix, either a dense array or a SciPy sparse archive. A
 * dense array goes through denseGraph, which compares mirrored entries and fills the triangle of
 * the graph itself; a sparse archive is first unrolled into row and column lists, then fed to a
 * GraphBuilder. Both paths take weights through weightOf and can ask about direction when mirrored
 * entries disagree, in which case the outcome returns with a question and no graph. Vertices are
 * numbered from 1, while array indices and the entries named in errors count from 0.
 */
#include "formats/numpy_reader.h"

#include <cmath>
#include <map>

#include "base/graph_rules.h"
#include "formats/format_names.h"
#include "formats/npy_array.h"
#include "formats/zip_archive.h"
#include "graph/read_notes.h"
#include "graph/weight_field.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

std::string valueText(double v)
{
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[32];
    // 17 significant digits tell any two doubles apart, so a value just off a whole number is not
    // shown as that whole number.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// A value's weight: 1 .. 9999, 0 for no edge where `noEdge` allows it
// (0, nan, inf); anything else is refused with where it is.
uint16_t weightOf(double v, bool zeroIsNoEdge, const std::function<std::string()>& where, int64_t& decimals,
                  bool isFloat)
{
    // NaN and the infinities mean no edge whatever zeroIsNoEdge says; the flag matters for 0
    // alone. Testing them first keeps them from the whole-number checks below.
    if (std::isnan(v) || std::isinf(v)) return 0;
    if (v == 0 && zeroIsNoEdge) return 0;
    if (v >= kMinWeight && v <= kMaxWeight && v == std::floor(v)) {
        decimals += isFloat;
        return static_cast<uint16_t>(v);
    }
    if (v == 0)
        throw GraphFileError(where() + " stores the weight 0; a stored entry is an edge, and weights are " +
                             weightRange() + ". Leave the entry out for no edge");
    if (v != std::floor(v))
        throw GraphFileError(where() + ": " + valueText(v) + " is not a whole number; weights are whole numbers " +
                             weightRange());
    throw GraphFileError(where() + ": " + valueText(v) + " is not a weight " + weightRange());
}

void checkCount(int64_t n, const char* what)
{
    if (n > MaxVertices) throw GraphFileError(std::string("holds ") + what + " of " + std::to_string(n) + " vertices; " + atMostVertices());
    if (n < MinVertices) throw GraphFileError(std::string("holds ") + what + " of " + std::to_string(n) + " vertex; " + atLeastVertices());
}

ReadOutcome denseGraph(const NpyArray& a, GraphFormat format, const ReadAnswers& answers, SearchControl* control)
{
    if (a.shape.size() != 2 || a.shape[0] != a.shape[1])
        throw GraphFileError("holds an array of shape (" +
                             [&] {
                                 std::string s;
                                 for (size_t k = 0; k < a.shape.size(); ++k) s += (k ? ", " : "") + std::to_string(a.shape[k]);
                                 return s;
                             }() +
                             "); the weights of a graph are a square matrix (N, N)");
    // Capped so that a huge size fits int32; checkCount judges the uncapped value and throws
    // before n sizes the triangle.
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(a.shape[0], MaxVertices + 1));
    checkCount(a.shape[0], "a matrix");
    ReadOutcome out;
    out.format = formatName(format).name;
    const bool isFloat = a.kind == 'f';
    int64_t decimals = 0, diagonal = 0, upper = 0, lower = 0, differing = 0;
    std::string firstDiffering;
    const bool undirected = answers.undirected.value_or(false);
    Graph g;
    g.n = n;
    g.upper = BigArray<uint16_t>(Graph::pairCount(n));
    for (int32_t j = 1; j <= n; ++j) {
        if ((j & 63) == 0) checkCancel(control);
        for (int32_t i = 1; i <= n; ++i) {
            const double v = a.at(i - 1, j - 1);
            auto where = [&] { return "the entry (" + std::to_string(i - 1) + ", " + std::to_string(j - 1) + ")"; };
            // Runs for the diagonal and the lower triangle too, so a bad value there is refused
            // even though no weight is stored from this position.
            const uint16_t w = weightOf(v, true, where, decimals, isFloat);
            if (i == j) {
                diagonal += w != 0;
                continue;
            }
            // Pairs are handled once, from i < j, where the mirror entry is read as well.
            if (i > j) continue;
            const uint16_t m = weightOf(a.at(j - 1, i - 1), true,
                                        [&] { return "the entry (" + std::to_string(j - 1) + ", " + std::to_string(i - 1) + ")"; },
                                        decimals, isFloat);
            // upper and lower count pairs with an edge on one side only; pairs with unequal
            // weights on both sides go to differing.
            upper += w && !m;
            lower += m && !w;
            if (w && m && w != m) {
                ++differing;
                if (firstDiffering.empty())
                    firstDiffering = "the entry (" + std::to_string(i - 1) + ", " + std::to_string(j - 1) + ") is " +
                                     std::to_string(w) + ", its mirror " + std::to_string(m);
            }
            // Weights 5 and 7 give 5; 5 and 0 also give 5, because with one side empty the larger
            // is the one that exists.
            g.upper[Graph::pairIndex(i, j)] = w && m ? std::min(w, m) : std::max(w, m);
        }
    }
    decimals /= 2;  // every pair was read from both ends
    // One-sided edges are in doubt only when they occur on both sides of the diagonal. With
    // differing 0, upper 3 and lower 0 the matrix is taken as a triangle and mirrored without a
    // question.
    if (differing || (upper && lower)) {
        if (std::optional<ReadQuestion> q = askDirected(
                "the matrix is not symmetric: " +
                    (firstDiffering.empty() ? std::string("edges on both sides of the diagonal lack their mirror")
                                            : firstDiffering),
                answers, out.notes)) {
            out.question = std::move(q);
            return out;
        }
        if (undirected && differing + upper + lower)
            out.notes.push_back(countOf(differing + upper + lower, "pair", "pairs") +
                                " of vertices had different weights (or an edge) in their two directions; each kept "
                                "its smaller weight.");
    } else if (upper || lower) {
        out.notes.push_back(std::string("The matrix holds only its ") + (upper ? "upper" : "lower") +
                            " triangle; each weight was mirrored across the diagonal.");
    }
    if (diagonal) out.notes.push_back(diagonalNote(diagonal));
    out.graph = std::move(g);
    return out;
}

}  // namespace

bool isNpy(std::string_view bytes) { return isNpyBytes(bytes); }

bool isNpz(std::string_view bytes)
{
    if (!isZipBytes(bytes)) return false;
    const std::vector<std::string> names = zipMemberNames(bytes);
    // The empty check matters because all_of is true for an empty list.
    return !names.empty() && std::all_of(names.begin(), names.end(), [](const std::string& s) { return s.ends_with(".npy"); });
}

ReadOutcome readNpy(std::string_view bytes, const ReadAnswers& answers, SearchControl* control)
{
    return denseGraph(parseNpy(bytes), GraphFormat::Npy, answers, control);
}

// The format member decides the path: without it a lone array is read as a dense matrix; with it,
// shape, data and the index arrays must be present. members has to live to the end, since byName
// points into it and the parsed arrays view its bytes.
ReadOutcome readNpz(std::string_view bytes, const ReadAnswers& answers, SearchControl* control)
{
    const std::vector<ZipMember> members = readZip(bytes);
    std::map<std::string, const ZipMember*> byName;
    // Cuts off the four characters of ".npy", so the names must have passed isNpz.
    for (const ZipMember& m : members) byName[m.name.substr(0, m.name.size() - 4)] = &m;
    if (!byName.count("format")) {
        if (members.size() == 1) return denseGraph(parseNpy(members[0].data), GraphFormat::Npz, answers, control);
        throw GraphFileError("holds " + std::to_string(members.size()) +
                             " arrays and no sparse matrix; save the weights alone (numpy.save, or "
                             "scipy.sparse.save_npz) and open that");
    }
    const std::string format = npyText(byName["format"]->data);
    auto array = [&](const char* name) {
        const auto it = byName.find(name);
        if (it == byName.end())
            throw GraphFileError("holds a " + format + " matrix without its array \"" + name + "\"; the file may be damaged");
        return parseNpy(it->second->data);
    };
    const NpyArray shape = array("shape");
    // The count is tested first, so at(1) is not reached for a shorter array.
    if (shape.count() != 2 || shape.at(0) != shape.at(1))
        throw GraphFileError("holds a " + std::to_string(int64_t(shape.count() ? shape.at(0) : 0)) + " x " +
                             std::to_string(int64_t(shape.count() > 1 ? shape.at(1) : 0)) +
                             " matrix; the weights of a graph are a square matrix");
    const int64_t n = static_cast<int64_t>(shape.at(0));
    checkCount(n, "a matrix");
    const NpyArray data = array("data");
    std::vector<int64_t> rows, cols;
    if (format == "coo") {
        const NpyArray r = array("row"), c = array("col");
        if (r.count() != data.count() || c.count() != data.count())
            throw GraphFileError("holds a coo matrix whose arrays differ in length; the file may be damaged");
        for (int64_t k = 0; k < data.count(); ++k) rows.push_back(static_cast<int64_t>(r.at(k))), cols.push_back(static_cast<int64_t>(c.at(k)));
    } else if (format == "csr" || format == "csc") {
        const NpyArray idx = array("indices"), ptr = array("indptr");
        // With n = 2, an indptr of 0, 2, 3 gives row (or column) 0 the entries 0 and 1, and 1 the
        // entry 2; its last value must therefore equal the number of data values.
        if (ptr.count() != n + 1 || idx.count() != data.count() || ptr.at(n) != double(data.count()))
            throw GraphFileError("holds a " + format + " matrix whose arrays do not fit together; the file may be damaged");
        for (int64_t major = 0; major < n; ++major)
            for (int64_t k = static_cast<int64_t>(ptr.at(major)); k < static_cast<int64_t>(ptr.at(major + 1)); ++k) {
                // Only the last pointer was compared with the count, so the ranges made by those
                // in between are checked here before k indexes the arrays.
                if (k < 0 || k >= data.count())
                    throw GraphFileError("holds a " + format + " matrix whose arrays do not fit together; the file may be damaged");
                const int64_t minor = static_cast<int64_t>(idx.at(k));
                // indptr runs over rows in csr and over columns in csc, hence the swap.
                rows.push_back(format == "csr" ? major : minor);
                cols.push_back(format == "csr" ? minor : major);
            }
    } else {
        throw GraphFileError("holds a sparse matrix in the " + shown(format) +
                             " format, which Velorn does not read; save it as CSR (matrix.tocsr()) with "
                             "scipy.sparse.save_npz and open that");
    }
    ReadOutcome out;
    out.format = formatName(GraphFormat::Npz).name;
    GraphBuilder builder;
    std::vector<Arc> arcs;
    int64_t decimals = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        // 65535 is a mask: control is checked at every 65536th entry, the first included.
        if ((k & 65535) == 0) checkCancel(control);
        const int64_t i = rows[k], j = cols[k];
        // Has to come before the casts to int32 and the shift to vertices from 1; the indices have
        // not been checked against n until now.
        if (i < 0 || j < 0 || i >= n || j >= n)
            throw GraphFileError("holds the entry (" + std::to_string(i) + ", " + std::to_string(j) +
                                 ") outside its " + std::to_string(n) + " x " + std::to_string(n) + " shape");
        // Passes false, as a stored 0 is refused; a stored NaN or infinity comes back as 0 and is
        // dropped below.
        const uint16_t w = weightOf(data.at(static_cast<int64_t>(k)), false,
                                    [&] { return "the entry (" + std::to_string(i) + ", " + std::to_string(j) + ")"; },
                                    decimals, data.kind == 'f');
        if (!w) continue;
        builder.add(static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1), w);
        // A second record of the entries in their stored direction, from which arcShape tells a
        // one-sided matrix from one whose mirrored entries differ.
        arcs.push_back({static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1), w});
    }
    const ArcShape arcsShape = arcShape(std::move(arcs));
    if (arcsShape == ArcShape::Directed)
        if (std::optional<ReadQuestion> q =
                askDirected("a sparse matrix whose entries differ from their mirror entries", answers, out.notes)) {
            out.question = std::move(q);
            return out;
        }
    if (arcsShape == ArcShape::OneTriangle)
        out.notes.push_back("The matrix holds entries on one side of its diagonal only; each was mirrored across "
                            "the diagonal.");
    out.graph = finishEdges(builder, static_cast<int32_t>(n), out.notes);
    return out;
}

}  // namespace velorn
