// The reference for the single-source benchmark: the textbook O(N^2)
// Dijkstra on a dense in-memory int32 matrix, as a program would run it
// that keeps nothing but the weights. Reads the same graph files as
// velorn-bench and prints the same checksum (distances from START, those
// from 100000 on and the unreachable ones as 100000) and the seconds of
// the search alone (the file read excluded).
//
//   plain-scan GRAPH START
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

double clock(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GRAPH START\n", argv[0]);
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    int32_t n = 0;
    if (!f.read(reinterpret_cast<char*>(&n), 4) || n < 1 || n > 46340) {
        std::fprintf(stderr, "%s: bad vertex count\n", argv[1]);
        return 2;
    }
    std::vector<int32_t> w(static_cast<size_t>(n) * n);
    if (!f.read(reinterpret_cast<char*>(w.data()), static_cast<std::streamsize>(w.size() * 4))) {
        std::fprintf(stderr, "%s: too short\n", argv[1]);
        return 2;
    }
    const int32_t start = std::atoi(argv[2]) - 1;
    if (start < 0 || start >= n) {
        std::fprintf(stderr, "START must be 1 .. %d\n", n);
        return 2;
    }
    const double t0 = clock(CLOCK_MONOTONIC), c0 = clock(CLOCK_PROCESS_CPUTIME_ID);
    // Written as selects and two passes for the least key (its value, then
    // its place), so that the compiler vectorises every loop: the reference
    // should be as fast as a plain loop gets.
    constexpr int32_t kInf = INT32_MAX;
    std::vector<int32_t> dist(static_cast<size_t>(n), kInf);
    std::vector<int32_t> key(static_cast<size_t>(n), kInf);  // dist of the vertices not yet taken
    key[static_cast<size_t>(start)] = dist[static_cast<size_t>(start)] = 0;
    for (int32_t step = 0; step < n; ++step) {
        int32_t best = kInf;
        for (int32_t v = 0; v < n; ++v) best = key[static_cast<size_t>(v)] < best ? key[static_cast<size_t>(v)] : best;
        if (best == kInf) break;
        int32_t u = 0;
        while (key[static_cast<size_t>(u)] != best) ++u;
        key[static_cast<size_t>(u)] = kInf;
        const int32_t* row = &w[static_cast<size_t>(u) * n];
        int32_t* __restrict d = dist.data();
        int32_t* __restrict k = key.data();
        for (int32_t v = 0; v < n; ++v) {
            const int32_t x = row[v];
            const int32_t cand = best + x;
            const bool better = (x > 0) & (cand < d[v]);
            d[v] = better ? cand : d[v];
            k[v] = better ? cand : k[v];
        }
    }
    const double seconds = clock(CLOCK_MONOTONIC) - t0, cpu = clock(CLOCK_PROCESS_CPUTIME_ID) - c0;
    long long sum = 0, far = 0;
    for (const int32_t d : dist) {
        const bool shown = d <= 99999;
        sum += shown ? d : 100000;
        far += !shown;
    }
    std::printf("checksum %lld far %lld\ncpu_seconds %.6f\nseconds %.6f\n", sum, far, cpu, seconds);
    return 0;
}
