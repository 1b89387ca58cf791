// Small graphs typed into the input table, and the result columns read back.
#pragma once

#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "document/matrix_tables.h"
#include "search/weight_view.h"
#include "text/int_text.h"

namespace velorn::test {

struct Edge {
    int a, b, w;
};

inline void setGraph(MatrixTables& t, int n, std::initializer_list<Edge> edges)
{
    startUp(t);
    applyVertexCount(t, FormatInt(n));
    for (const Edge& e : edges) {
        t.StringGrid1.setText(e.a, e.b, FormatInt(e.w));
        t.StringGrid1.setText(e.b, e.a, FormatInt(e.w));
    }
}

// Plain weights as the searches read them, any value a cell can hold.
struct WideEdge {
    int a, b;
    int64_t w;
};

inline DenseWeights denseGraph(int n, const std::vector<WideEdge>& edges)
{
    DenseWeights g(n);
    for (const WideEdge& e : edges) g.at(e.a - 1, e.b - 1) = g.at(e.b - 1, e.a - 1) = e.w;
    return g;
}

// 1 - 2 - ... - n, every edge of weight w.
inline std::vector<WideEdge> chainEdges(int n, int64_t w)
{
    std::vector<WideEdge> e;
    for (int k = 1; k < n; ++k) e.push_back({k, k + 1, w});
    return e;
}

// The message of the ConversionError that `search` throws, or "" if none.
inline std::string conversionErrorOf(const std::function<void()>& search)
{
    try {
        search();
    } catch (const ConversionError& e) {
        return e.what();
    }
    return {};
}

// "d/f" for rows 1..n of the single-source result, space separated.
inline std::string singleSourceRows(const MatrixTables& t, int n)
{
    std::string s;
    for (int k = 1; k <= n; ++k) s += (k > 1 ? " " : "") + t.StringGrid2.text(1, k) + "/" + t.StringGrid2.text(2, k);
    return s;
}

// Rows of the all-pairs block, "/" between rows.
inline std::string allPairsRows(const MatrixTables& t, int n)
{
    std::string s;
    for (int j = 1; j <= n; ++j) {
        if (j > 1) s += " / ";
        for (int i = 1; i <= n; ++i) s += (i > 1 ? " " : "") + t.StringGrid2.text(i, j);
    }
    return s;
}

// Every text of the first `size` columns and rows.
inline std::string snapshot(const Table& table, int size)
{
    std::string s;
    for (int c = 0; c < size; ++c)
        for (int r = 0; r < size; ++r) s += table.text(c, r) + "|";
    return s;
}

inline std::string snapshot(const MatrixTables& t, int size)
{
    return snapshot(t.StringGrid1, size) + "#" + snapshot(t.StringGrid2, size);
}

// A random n-vertex input block: mostly weights, with the odd texts that
// only a paste past the check or a program could leave.
inline void randomBlock(MatrixTables& t, int n, std::mt19937& rng, bool oddTexts, bool failing)
{
    static const char* odd[] = {"05", "+3", " 7", "$A", "0", "-2", "100000", "250000", "x1F", "2147483647"};
    startUp(t);
    applyVertexCount(t, FormatInt(std::max(n, 2)));
    const unsigned heavy = rng() % 4;  // some graphs dense, some sparse, some long chains
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r < c; ++r) {
            std::string text;
            const unsigned roll = rng() % 100;
            if (roll < 100u - 25u * heavy)
                text = roll % 3 == 0 ? "" : FormatInt(static_cast<int>(rng() % (heavy == 3 ? 9999 : 10)) + 1);
            if (oddTexts && rng() % 12 == 0) text = odd[rng() % 10];
            t.StringGrid1.setText(c, r, text);
            // Mostly symmetric, as weight entry keeps it; sometimes not.
            t.StringGrid1.setText(r, c, rng() % 20 == 0 ? FormatInt(static_cast<int>(rng() % 10) + 1) : text);
        }
    if (failing) {
        const int c = static_cast<int>(rng() % n) + 1, r = static_cast<int>(rng() % n) + 1;
        t.StringGrid1.setText(c, r, rng() % 2 ? "abc" : "1.5");
    }
}

}  // namespace velorn::test
