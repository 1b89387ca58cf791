#include "shell/graph_layout.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace velorn {

namespace {

struct Bounds {
    double minX, maxX, minY, maxY;
};

Bounds boundsOf(const std::vector<LayoutPoint>& p)
{
    Bounds b{p[0].x, p[0].x, p[0].y, p[0].y};
    for (const LayoutPoint& q : p) {
        b.minX = std::min(b.minX, q.x);
        b.maxX = std::max(b.maxX, q.x);
        b.minY = std::min(b.minY, q.y);
        b.maxY = std::max(b.maxY, q.y);
    }
    return b;
}

std::vector<LayoutPoint> circle(int32_t n)
{
    std::vector<LayoutPoint> p(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        p[k] = {std::sin(a), -std::cos(a)};
    }
    return p;
}

// Fruchterman-Reingold on local indices 0 .. n-1. Repulsion only between
// vertices in neighbouring cells of a grid of side 2k (the farther ones push
// with less than 1/2 of the force at distance k): O(n + edges) a round.
std::vector<LayoutPoint> forceDirected(int32_t n, const std::vector<LayoutEdge>& edges)
{
    std::vector<LayoutPoint> p(static_cast<size_t>(n));
    // Golden-angle spiral: an even start that no random draw can change.
    const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
    for (int32_t i = 0; i < n; ++i) {
        const double r = std::sqrt((i + 0.5) / n);
        p[i] = {r * std::cos(i * golden), r * std::sin(i * golden)};
    }
    const double k = std::sqrt(4.0 / n);  // ideal distance in the box [-1, 1]^2
    const double cell = 2 * k;
    // About 3 million force terms in all: enough rounds for a few hundred
    // vertices to settle, still a fraction of a second at 2000.
    const int rounds = std::clamp(static_cast<int>(3e6 / (10.0 * n + edges.size() + 1)), 15, 200);
    std::vector<LayoutPoint> shift(static_cast<size_t>(n));
    // Vertices bucketed by grid cell (counting sort): cellStart[c] ..
    // cellStart[c + 1] - 1 index `order`.
    std::vector<int32_t> cellOf(static_cast<size_t>(n)), order(static_cast<size_t>(n)), cellStart;
    // Random long edges pull a graph into a dense ball where every vertex
    // has many near neighbours; the rounds then stop at about 2e7 force
    // terms (some 0.2 s here), a count that depends on the graph only.
    int64_t work = 0;
    for (int round = 0; round < rounds && work < 20'000'000; ++round) {
        const double temperature = 0.1 * (1.0 - static_cast<double>(round) / rounds) + 0.002;
        std::fill(shift.begin(), shift.end(), LayoutPoint{});
        const auto [minX, maxX, minY, maxY] = boundsOf(p);
        // At most 512 x 512 cells: a wider spread gets coarser cells (which
        // only lets more far vertices push a little).
        const double side = std::max({cell, (maxX - minX) / 511, (maxY - minY) / 511});
        const int gw = static_cast<int>((maxX - minX) / side) + 1, gh = static_cast<int>((maxY - minY) / side) + 1;
        cellStart.assign(static_cast<size_t>(gw) * gh + 1, 0);
        for (int32_t i = 0; i < n; ++i) {
            const int cx = std::min(gw - 1, static_cast<int>((p[i].x - minX) / side));
            const int cy = std::min(gh - 1, static_cast<int>((p[i].y - minY) / side));
            cellOf[i] = cx * gh + cy;
            ++cellStart[cellOf[i] + 1];
        }
        for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
        {
            std::vector<int32_t> fill(cellStart.begin(), cellStart.end() - 1);
            for (int32_t i = 0; i < n; ++i) order[fill[cellOf[i]]++] = i;
        }
        for (int32_t i = 0; i < n; ++i) {
            const int cx = cellOf[i] / gh, cy = cellOf[i] % gh;
            for (int x = std::max(0, cx - 1); x <= std::min(gw - 1, cx + 1); ++x)
                for (int y = std::max(0, cy - 1); y <= std::min(gh - 1, cy + 1); ++y) {
                    const int c = x * gh + y;
                    work += cellStart[c + 1] - cellStart[c];
                    for (int32_t at = cellStart[c]; at < cellStart[c + 1]; ++at) {
                        const int32_t j = order[at];
                        if (j == i) continue;
                        double ddx = p[i].x - p[j].x, ddy = p[i].y - p[j].y;
                        double d2 = ddx * ddx + ddy * ddy;
                        if (d2 < 1e-12) {  // coincident: part them by index
                            ddx = (i < j ? -1e-3 : 1e-3);
                            ddy = 0;
                            d2 = 1e-6;
                        }
                        const double f = k * k / d2;  // (k^2 / d) along the unit vector
                        shift[i].x += ddx * f;
                        shift[i].y += ddy * f;
                    }
                }
        }
        work += static_cast<int64_t>(edges.size());
        for (const LayoutEdge& e : edges) {
            const double ddx = p[e.u].x - p[e.v].x, ddy = p[e.u].y - p[e.v].y;
            const double d = std::sqrt(ddx * ddx + ddy * ddy);
            const double f = d / k;  // (d^2 / k) along the unit vector
            shift[e.u].x -= ddx * f;
            shift[e.u].y -= ddy * f;
            shift[e.v].x += ddx * f;
            shift[e.v].y += ddy * f;
        }
        for (int32_t i = 0; i < n; ++i) {
            const double len = std::sqrt(shift[i].x * shift[i].x + shift[i].y * shift[i].y);
            if (len > 0) {
                const double step = std::min(len, temperature) / len;
                p[i].x += shift[i].x * step;
                p[i].y += shift[i].y * step;
            }
        }
    }
    // Back into the unit box, centred.
    const auto [minX, maxX, minY, maxY] = boundsOf(p);
    const double scale = 2.0 / std::max({maxX - minX, maxY - minY, 1e-9});
    for (LayoutPoint& q : p) {
        q.x = (q.x - (minX + maxX) / 2) * scale;
        q.y = (q.y - (minY + maxY) / 2) * scale;
    }
    return p;
}

// Sorted and without repeats, so the result ignores the order edges come in
// (the sums of floating-point forces depend on it).
void normalise(std::vector<LayoutEdge>& edges)
{
    for (LayoutEdge& e : edges)
        if (e.u > e.v) std::swap(e.u, e.v);
    std::sort(edges.begin(), edges.end(), [](const LayoutEdge& a, const LayoutEdge& b) {
        return a.u != b.u ? a.u < b.u : a.v < b.v;
    });
    edges.erase(std::unique(edges.begin(), edges.end(),
                            [](const LayoutEdge& a, const LayoutEdge& b) { return a.u == b.u && a.v == b.v; }),
                edges.end());
}

}  // namespace

std::vector<LayoutPoint> layoutGraph(int32_t n, std::vector<LayoutEdge> edges)
{
    std::vector<int32_t> all(static_cast<size_t>(std::max(n, 0)));
    for (int32_t k = 0; k < n; ++k) all[k] = k + 1;
    std::vector<LayoutPoint> local = layoutVertices(all, std::move(edges));
    local.insert(local.begin(), LayoutPoint{});
    return local;
}

std::vector<LayoutPoint> layoutVertices(const std::vector<int32_t>& vertices, std::vector<LayoutEdge> edges)
{
    const int32_t n = static_cast<int32_t>(vertices.size());
    if (n == 0) return {};
    if (n == 1) return {LayoutPoint{}};
    if (n <= kCircleLayoutLimit) return circle(n);
    assert(std::is_sorted(vertices.begin(), vertices.end()));
    normalise(edges);
    std::vector<LayoutEdge> local;
    local.reserve(edges.size());
    for (const LayoutEdge& e : edges) {
        const auto u = std::lower_bound(vertices.begin(), vertices.end(), e.u);
        const auto v = std::lower_bound(vertices.begin(), vertices.end(), e.v);
        if (u == vertices.end() || *u != e.u || v == vertices.end() || *v != e.v || e.u == e.v) continue;
        local.push_back({static_cast<int32_t>(u - vertices.begin()), static_cast<int32_t>(v - vertices.begin())});
    }
    return forceDirected(n, local);
}

}  // namespace velorn
