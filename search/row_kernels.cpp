/*
 * Lowers a row of 32-bit distances through a stored row, and packs or unpacks the 17-bit form of
 * such a row. Each public function only passes its arguments to a dispatched kernel built from one
 * of the bodies here. The 17-bit bodies share one layout, so a change to how store17Body places
 * its bits must be matched in row17Body and load17Body.
 */
#include "search/row_kernels.h"

#include <algorithm>

#include "base/graph_rules.h"
#include "base/isa_dispatch.h"

namespace velorn {

namespace {

// Bodies compiled once per target below, written as selects and with
// 32-bit shifts so that GCC vectorises them.
template <typename T>
inline __attribute__((always_inline)) void rowBody(const T* __restrict row, T cap, size_t n, int32_t through,
                                                   int32_t* __restrict dist)
{
    for (size_t j = 0; j < n; ++j) {
        // A capped cell has to become kNoPath before the sum: with a cap of 255 and through = 10
        // it would otherwise offer 265 as a real distance.
        const int32_t v = row[j] == cap ? kNoPath : static_cast<int32_t>(row[j]);
        dist[j] = std::min(dist[j], through + v);
    }
}

inline __attribute__((always_inline)) void row17Body(const uint16_t* __restrict halves,
                                                     const uint64_t* __restrict parity, size_t n, int32_t through,
                                                     int32_t* __restrict dist)
{
    for (size_t base = 0; base < n; base += 32) {
        // base is a multiple of 32, so the shift is 0 or 32 and picks the low or high half of the
        // word: base 96 reads word 1 shifted by 32.
        const uint32_t bits = static_cast<uint32_t>(parity[base / 64] >> (base % 64));
        const size_t count = std::min<size_t>(32, n - base);
        const uint16_t* h = halves + base;
        int32_t* d = dist + base;
        // A full block gets a loop of constant length, which is easier to vectorise; the shorter
        // last block does the same arithmetic.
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
    // The halves fit 16 bits only for values up to 131071. For example, 70001 is kept as 35000
    // with parity 1, and 2 * 35000 + 1 gives it back.
    for (size_t j = 0; j < n; ++j) halves[j] = static_cast<uint16_t>(dist[j] >> 1);
    for (size_t base = 0; base < n; base += 64) {
        // Starting from zero leaves the bits past n clear. With n = 100, word 1 takes entries 64
        // to 95 in its low half and 96 to 99 in its high half, whose upper 28 bits stay 0.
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
        // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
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
        // 17 bits can hold more than kNoPath, so the result is clamped to it.
        for (uint32_t j = 0; j < count; ++j)
            o[j] = std::min(kNoPath, 2 * static_cast<int32_t>(h[j]) + static_cast<int32_t>(bits >> j & 1));
    }
}

VELORN_ISA_KERNEL(relaxRow, rowBody)
VELORN_ISA_KERNEL(relaxRow17, row17Body)
VELORN_ISA_KERNEL(storeRow17Kernel, store17Body)
VELORN_ISA_KERNEL(loadRow17Kernel, load17Body)

}  // namespace

// The bodies declare their pointers __restrict, so the row and dist must not overlap, here and in
// the other functions below.
void relaxThroughRow(const uint8_t* row, uint8_t cap, size_t n, int32_t through, int32_t* dist, Isa isa)
{
    relaxRow(isa, row, cap, n, through, dist);
}

void relaxThroughRow(const uint16_t* row, uint16_t cap, size_t n, int32_t through, int32_t* dist, Isa isa)
{
    relaxRow(isa, row, cap, n, through, dist);
}

void relaxThroughRow(const int32_t* row, int32_t cap, size_t n, int32_t through, int32_t* dist, Isa isa)
{
    relaxRow(isa, row, cap, n, through, dist);
}

void relaxThroughRow17(const uint16_t* halves, const uint64_t* parity, size_t n, int32_t through, int32_t* dist,
                       Isa isa)
{
    relaxRow17(isa, halves, parity, n, through, dist);
}

void storeRow17(const int32_t* dist, size_t n, uint16_t* halves, uint64_t* parity, Isa isa)
{
    storeRow17Kernel(isa, dist, n, halves, parity);
}

// Overwrites out, unlike the relaxing functions, so its earlier contents do not matter.
void loadRow17(const uint16_t* halves, const uint64_t* parity, size_t n, int32_t* out, Isa isa)
{
    loadRow17Kernel(isa, halves, parity, n, out);
}

}  // namespace velorn
