#include "search/distance_bounds.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <limits>
#include <vector>

#include "base/graph_rules.h"
#include "base/parallel_for.h"

namespace velorn {

namespace {

constexpr int32_t kOpen = INT32_MAX;

// Dijkstra on the dense matrix from root over the vertices not yet closed,
// calling settle(u, distance) as each is settled. Every vertex costs three
// passes over n values (find the least key, its index, relax its row):
// O(n^2) in loops the compiler vectorises. Keys fit int32: below
// n * kNoPath. Leaves key all kOpen and the settled vertices closed (-1).
template <typename Settle>
void denseSearch(const int32_t* d, size_t sn, size_t root, std::vector<int32_t>& key, std::vector<int32_t>& closed,
                 const Settle& settle)
{
    key[root] = 0;
    for (;;) {
        int32_t least = kOpen;
        for (size_t v = 0; v < sn; ++v) least = std::min(least, key[v]);
        if (least == kOpen) break;
        const size_t u = static_cast<size_t>(std::find(key.begin(), key.end(), least) - key.begin());
        key[u] = kOpen;
        closed[u] = -1;
        settle(u, least);
        const int32_t* row = d + u * sn;
        for (size_t v = 0; v < sn; ++v) {
            // Wrapping sum: a row value from kNoPath on may be near
            // INT32_MAX, and its candidate is masked off below anyway.
            const int32_t cand = static_cast<int32_t>(static_cast<uint32_t>(least) + static_cast<uint32_t>(row[v]));
            const bool better = (row[v] < kNoPath) & (closed[v] == 0) & (cand < key[v]);
            key[v] = better ? cand : key[v];
        }
    }
}

}  // namespace

int64_t distanceBound(const int32_t* d, int32_t n)
{
    // From one vertex of each connected part.
    const size_t sn = static_cast<size_t>(n);
    std::vector<int32_t> key(sn, kOpen);  // tentative distance; kOpen once settled or not reached
    std::vector<int32_t> closed(sn, 0);   // -1 once settled
    int64_t bound = 0;
    for (size_t root = 0; root < sn; ++root) {
        if (closed[root]) continue;
        int32_t eccentricity = 0;
        denseSearch(d, sn, root, key, closed, [&](size_t, int32_t dist) { eccentricity = std::max(eccentricity, dist); });
        bound = std::max<int64_t>(bound, 2 * static_cast<int64_t>(eccentricity));
    }
    return bound;
}

int64_t landmarkBound(const int32_t* d, int32_t n, int landmarks, int threads)
{
    const size_t sn = static_cast<size_t>(n), count = static_cast<size_t>(std::max(1, landmarks));
    std::vector<std::vector<int32_t>> from(count, std::vector<int32_t>(sn));
    std::atomic<bool> connected{true};
    parallelFor(count, threads, [&](size_t k) {
        std::vector<int32_t> key(sn, kOpen), closed(sn, 0);
        size_t reached = 0;
        denseSearch(d, sn, k * sn / count, key, closed, [&](size_t u, int32_t dist) {
            from[k][u] = dist;
            ++reached;
        });
        if (reached != sn) connected = false;
    });
    if (!connected) return std::numeric_limits<int64_t>::max();
    // Distances stay below n * kNoPath < 2^30, their sums within int32.
    int64_t bound = 0;
    std::vector<int32_t> least(sn);
    for (size_t a = 0; a + 1 < sn; ++a) {
        std::fill(least.begin() + static_cast<std::ptrdiff_t>(a) + 1, least.end(), kOpen);
        for (size_t k = 0; k < count; ++k) {
            const int32_t toA = from[k][a];
            const int32_t* f = from[k].data();
            for (size_t b = a + 1; b < sn; ++b) least[b] = std::min(least[b], toA + f[b]);
        }
        bound = std::max<int64_t>(bound, *std::max_element(least.begin() + static_cast<std::ptrdiff_t>(a) + 1, least.end()));
    }
    return bound;
}

}  // namespace velorn
