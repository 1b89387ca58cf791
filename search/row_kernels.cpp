#include "search/row_kernels.h"

#include <algorithm>

#include "search/graph_rules.h"

namespace velorn {

namespace {

// Bodies compiled once per target below, written as selects and with
// 32-bit shifts so that GCC vectorises them.
template <typename T>
inline __attribute__((always_inline)) void rowBody(const T* __restrict row, T cap, size_t n, int32_t through,
                                                   int32_t* __restrict dist)
{
    for (size_t j = 0; j < n; ++j) {
        const int32_t v = row[j] == cap ? kNoPath : static_cast<int32_t>(row[j]);
        dist[j] = std::min(dist[j], through + v);
    }
}

inline __attribute__((always_inline)) void row17Body(const uint16_t* __restrict halves,
                                                     const uint64_t* __restrict parity, size_t n, int32_t through,
                                                     int32_t* __restrict dist)
{
    for (size_t base = 0; base < n; base += 32) {
        const uint32_t bits = static_cast<uint32_t>(parity[base / 64] >> (base % 64));
        const size_t count = std::min<size_t>(32, n - base);
        const uint16_t* h = halves + base;
        int32_t* d = dist + base;
        if (count == 32) {
            for (uint32_t j = 0; j < 32; ++j)
                d[j] = std::min(d[j], through + 2 * static_cast<int32_t>(h[j]) + static_cast<int32_t>(bits >> j & 1));
        } else {
            for (uint32_t j = 0; j < count; ++j)
                d[j] = std::min(d[j], through + 2 * static_cast<int32_t>(h[j]) + static_cast<int32_t>(bits >> j & 1));
        }
    }
}

// Parity words are filled 32 bits at a time: an OR over 32-bit shifts
// vectorises, a 64-bit one does not.
inline __attribute__((always_inline)) void store17Body(const int32_t* __restrict dist, size_t n,
                                                       uint16_t* __restrict halves, uint64_t* __restrict parity)
{
    for (size_t j = 0; j < n; ++j) halves[j] = static_cast<uint16_t>(dist[j] >> 1);
    for (size_t base = 0; base < n; base += 64) {
        uint32_t half[2] = {0, 0};
        for (size_t h = 0; h < 2; ++h) {
            const size_t from = base + h * 32;
            if (from >= n) break;
            const int32_t* d = dist + from;
            uint32_t bits = 0;
            if (n - from >= 32) {
                for (uint32_t j = 0; j < 32; ++j) bits |= static_cast<uint32_t>(d[j] & 1) << j;
            } else {
                for (uint32_t j = 0; j < n - from; ++j) bits |= static_cast<uint32_t>(d[j] & 1) << j;
            }
            half[h] = bits;
        }
        parity[base / 64] = static_cast<uint64_t>(half[1]) << 32 | half[0];
    }
}

inline __attribute__((always_inline)) void load17Body(const uint16_t* __restrict halves,
                                                      const uint64_t* __restrict parity, size_t n,
                                                      int32_t* __restrict out)
{
    for (size_t base = 0; base < n; base += 32) {
        const uint32_t bits = static_cast<uint32_t>(parity[base / 64] >> (base % 64));
        const size_t count = std::min<size_t>(32, n - base);
        const uint16_t* h = halves + base;
        int32_t* o = out + base;
        for (uint32_t j = 0; j < count; ++j)
            o[j] = std::min(kNoPath, 2 * static_cast<int32_t>(h[j]) + static_cast<int32_t>(bits >> j & 1));
    }
}

#define VELORN_ROW_KERNELS(suffix, attributes)                                                                       \
    template <typename T>                                                                                            \
    attributes void row##suffix(const T* __restrict row, T cap, size_t n, int32_t through, int32_t* __restrict dist) \
    {                                                                                                                \
        rowBody(row, cap, n, through, dist);                                                                         \
    }                                                                                                                \
    attributes void row17##suffix(const uint16_t* __restrict halves, const uint64_t* __restrict parity, size_t n,    \
                                  int32_t through, int32_t* __restrict dist)                                         \
    {                                                                                                                \
        row17Body(halves, parity, n, through, dist);                                                                 \
    }                                                                                                                \
    attributes void store17##suffix(const int32_t* __restrict dist, size_t n, uint16_t* __restrict halves,           \
                                    uint64_t* __restrict parity)                                                     \
    {                                                                                                                \
        store17Body(dist, n, halves, parity);                                                                        \
    }                                                                                                                \
    attributes void load17##suffix(const uint16_t* __restrict halves, const uint64_t* __restrict parity, size_t n,   \
                                   int32_t* __restrict out)                                                          \
    {                                                                                                                \
        load17Body(halves, parity, n, out);                                                                          \
    }

VELORN_ROW_KERNELS(Avx512, __attribute__((target("avx512f,avx512bw,avx512vl"))))
VELORN_ROW_KERNELS(Avx2, __attribute__((target("avx2"))))
VELORN_ROW_KERNELS(Plain, )
#undef VELORN_ROW_KERNELS

template <typename T>
void dispatch(const T* row, T cap, size_t n, int32_t through, int32_t* dist, Isa isa)
{
    switch (isa) {
    case Isa::Avx512: rowAvx512(row, cap, n, through, dist); return;
    case Isa::Avx2: rowAvx2(row, cap, n, through, dist); return;
    case Isa::Plain: break;
    }
    rowPlain(row, cap, n, through, dist);
}

}  // namespace

void relaxThroughRow(const uint8_t* row, uint8_t cap, size_t n, int32_t through, int32_t* dist, Isa isa)
{
    dispatch(row, cap, n, through, dist, isa);
}

void relaxThroughRow(const uint16_t* row, uint16_t cap, size_t n, int32_t through, int32_t* dist, Isa isa)
{
    dispatch(row, cap, n, through, dist, isa);
}

void relaxThroughRow(const int32_t* row, int32_t cap, size_t n, int32_t through, int32_t* dist, Isa isa)
{
    dispatch(row, cap, n, through, dist, isa);
}

void relaxThroughRow17(const uint16_t* halves, const uint64_t* parity, size_t n, int32_t through, int32_t* dist,
                       Isa isa)
{
    switch (isa) {
    case Isa::Avx512: row17Avx512(halves, parity, n, through, dist); return;
    case Isa::Avx2: row17Avx2(halves, parity, n, through, dist); return;
    case Isa::Plain: break;
    }
    row17Plain(halves, parity, n, through, dist);
}

void storeRow17(const int32_t* dist, size_t n, uint16_t* halves, uint64_t* parity, Isa isa)
{
    switch (isa) {
    case Isa::Avx512: store17Avx512(dist, n, halves, parity); return;
    case Isa::Avx2: store17Avx2(dist, n, halves, parity); return;
    case Isa::Plain: break;
    }
    store17Plain(dist, n, halves, parity);
}

void loadRow17(const uint16_t* halves, const uint64_t* parity, size_t n, int32_t* out, Isa isa)
{
    switch (isa) {
    case Isa::Avx512: load17Avx512(halves, parity, n, out); return;
    case Isa::Avx2: load17Avx2(halves, parity, n, out); return;
    case Isa::Plain: break;
    }
    load17Plain(halves, parity, n, out);
}

}  // namespace velorn
