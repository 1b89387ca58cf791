// Graph files of many shapes for the all-pairs benchmarks, beside the
// random fill's own kind: the algorithm choice has to hold on each.
//
//   velorn-graphs N SEED OUT.bin KIND
//
// KIND (weights uniform in the range given):
//   uniform2    2 % of the pairs, 1 .. 1000 (near where the two algorithms cross)
//   uniform30   30 % of the pairs, 1 .. 9999
//   thin        0.05 % of the pairs plus a path through all, 1 .. 10
//   grid        square grid, four neighbours, 1 .. 10 (long light paths)
//   geometric   points in the unit square joined within a radius that gives
//               about 40 neighbours, weight growing with the distance, 1 .. 1000
//   clusters    groups of about 100 at 30 % inside, 3 edges a vertex to other
//               groups, 1 .. 9999
//   band        each vertex to the next 30 with probability 1/2, 1 .. 10
//               (a long band: hundreds of hops from end to end)
//   hubs        1 % of the vertices are hubs joined to each other; every
//               vertex has 3 edges to hubs and 2 to anyone, 1 .. 1000
//
// File: little-endian int32 N, then N * N int32 row-major, 0 = no edge,
// symmetric, diagonal 0 (the format velorn-bench reads).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Builder {
    int n;
    std::vector<int32_t> m;
    long edges = 0;
    std::mt19937_64 rng;

    Builder(int vertices, uint64_t seed) : n(vertices), m(static_cast<size_t>(vertices) * vertices, 0), rng(seed) {}

    void join(int i, int j, int32_t w)
    {
        if (i == j) return;
        int32_t& a = m[static_cast<size_t>(i) * n + j];
        edges += a == 0;
        a = w;
        m[static_cast<size_t>(j) * n + i] = w;
    }
    int32_t weight(int32_t top) { return std::uniform_int_distribution<int32_t>(1, top)(rng); }
    int vertex() { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double unit() { return std::uniform_real_distribution<double>(0, 1)(rng); }

    // Each pair with probability p: pairs are skipped geometrically, so
    // thin densities cost their edges, not n^2 draws.
    void uniform(double p, int32_t top)
    {
        if (p <= 0) return;
        const double skip = std::log1p(-std::min(p, 0.999999));
        const long long pairs = static_cast<long long>(n) * (n - 1) / 2;
        for (long long k = -1;;) {
            k += 1 + static_cast<long long>(std::floor(std::log(1 - unit()) / skip));
            if (k >= pairs) break;
            // Pair number k, counted column by column: (i, j) with i < j.
            const int j = static_cast<int>((1 + std::sqrt(1 + 8.0 * static_cast<double>(k))) / 2);
            int jj = std::max(1, j);
            while (static_cast<long long>(jj) * (jj - 1) / 2 > k) --jj;
            while (static_cast<long long>(jj + 1) * jj / 2 <= k) ++jj;
            const int i = static_cast<int>(k - static_cast<long long>(jj) * (jj - 1) / 2);
            join(i, jj, weight(top));
        }
    }
};

void geometric(Builder& b, double degree, int32_t top)
{
    const int n = b.n;
    const double r = std::sqrt(degree / (M_PI * n));
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v) {
        x[static_cast<size_t>(v)] = b.unit();
        y[static_cast<size_t>(v)] = b.unit();
    }
    // Cells of side r: neighbours lie in the 3 x 3 cells around.
    const int side = std::max(1, static_cast<int>(1 / r));
    std::vector<std::vector<int>> cell(static_cast<size_t>(side) * side);
    auto cellOf = [&](double c) { return std::min(side - 1, static_cast<int>(c * side)); };
    for (int v = 0; v < n; ++v)
        cell[static_cast<size_t>(cellOf(x[static_cast<size_t>(v)])) * side + cellOf(y[static_cast<size_t>(v)])].push_back(v);
    for (int v = 0; v < n; ++v) {
        const int cx = cellOf(x[static_cast<size_t>(v)]), cy = cellOf(y[static_cast<size_t>(v)]);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const int ax = cx + dx, ay = cy + dy;
                if (ax < 0 || ay < 0 || ax >= side || ay >= side) continue;
                for (const int u : cell[static_cast<size_t>(ax) * side + ay]) {
                    if (u <= v) continue;
                    const double d = std::hypot(x[static_cast<size_t>(u)] - x[static_cast<size_t>(v)],
                                                y[static_cast<size_t>(u)] - y[static_cast<size_t>(v)]);
                    if (d <= r) b.join(v, u, 1 + static_cast<int32_t>(d / r * (top - 1)));
                }
            }
    }
}

bool build(Builder& b, const std::string& kind)
{
    const int n = b.n;
    if (kind == "uniform2") {
        b.uniform(0.02, 1000);
    } else if (kind == "uniform30") {
        b.uniform(0.30, 9999);
    } else if (kind == "thin") {
        b.uniform(0.0005, 10);
        for (int v = 0; v + 1 < n; ++v) b.join(v, v + 1, b.weight(10));
    } else if (kind == "grid") {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int v = 0; v < n; ++v) {
            if ((v + 1) % side != 0 && v + 1 < n) b.join(v, v + 1, b.weight(10));
            if (v + side < n) b.join(v, v + side, b.weight(10));
        }
    } else if (kind == "geometric") {
        geometric(b, 40, 1000);
    } else if (kind == "clusters") {
        const int size = 100;
        for (int v = 0; v < n; ++v) {
            const int first = v / size * size;
            for (int u = first; u < v; ++u)
                if (b.unit() < 0.3) b.join(u, v, b.weight(9999));
            for (int k = 0; k < 3; ++k) {
                const int u = b.vertex();
                if (u / size != v / size) b.join(u, v, b.weight(9999));
            }
        }
    } else if (kind == "band") {
        for (int v = 0; v < n; ++v)
            for (int u = v + 1; u <= std::min(n - 1, v + 30); ++u)
                if (b.unit() < 0.5) b.join(v, u, b.weight(10));
    } else if (kind == "hubs") {
        const int hubs = std::max(1, n / 100);
        for (int h = 0; h < hubs; ++h)
            for (int g = 0; g < h; ++g) b.join(h * 100 % n, g * 100 % n, b.weight(1000));
        for (int v = 0; v < n; ++v) {
            for (int k = 0; k < 3; ++k) b.join(v, static_cast<int>(b.rng() % static_cast<uint64_t>(hubs)) * 100 % n, b.weight(1000));
            for (int k = 0; k < 2; ++k) b.join(v, b.vertex(), b.weight(1000));
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s N SEED OUT.bin uniform2|uniform30|thin|grid|geometric|clusters|band|hubs\n",
                     argv[0]);
        return 2;
    }
    const long n = std::atol(argv[1]);
    if (n < 2 || n > 9999) {
        std::fprintf(stderr, "N must be 2 .. 9999\n");
        return 2;
    }
    Builder b(static_cast<int>(n), std::strtoull(argv[2], nullptr, 10));
    if (!build(b, argv[4])) {
        std::fprintf(stderr, "unknown kind %s\n", argv[4]);
        return 2;
    }
    FILE* f = std::fopen(argv[3], "wb");
    if (!f) {
        std::perror(argv[3]);
        return 2;
    }
    const int32_t n32 = static_cast<int32_t>(n);
    if (std::fwrite(&n32, 4, 1, f) != 1 || std::fwrite(b.m.data(), 4, b.m.size(), f) != b.m.size() ||
        std::fclose(f) != 0) {
        std::perror(argv[3]);
        return 2;
    }
    std::printf("wrote %s: kind %s n %ld edges %ld density %.5f\n", argv[3], argv[4], n, b.edges,
                static_cast<double>(b.edges) / (static_cast<double>(n) * (n - 1) / 2));
    return 0;
}
