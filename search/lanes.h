// The lane types the all-pairs distances are kept in, and which of them is
// exact for a bound on the finite distances: each lane type has a cap that
// stands for "no path", so every finite distance must stay below it.
//
// Floyd-Warshall keeps every value v as min(v, M) and adds two of them
// before each min. Min and plus commute with that cap, so the closure
// comes out as min(true distance, M): below M it is the distance, and M
// can only mean "no path" when every finite distance is below M. Values
// up to M and their sums, up to 2M, must fit the lane without wrapping:
// M = 127 in 8 bits, 32767 in 16, and kNoPath in 32 (sums 200000).
//
// The per-vertex searches add in 32 bits and only store each finished
// distance, capped: no sum is ever kept in a row, so the rows use the whole
// unsigned range, its largest value (255 in 8 bits, 65535 in 16) standing
// for "no path". U17 keeps every distance up to kNoPath itself as a 16-bit
// half and a parity bit; only the searches store it (Floyd-Warshall needs
// room for sums).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "base/graph_rules.h"

namespace velorn {

enum class Lanes { Auto, U8, U16, I32, U17 };

int laneBits(Lanes lanes);
size_t laneBytes(Lanes lanes);

// The cap of each Floyd-Warshall lane type (U8, U16, I32).
constexpr int32_t floydCap(Lanes lanes)
{
    switch (lanes) {
    case Lanes::U8: return 127;
    case Lanes::U16: return 32767;
    case Lanes::I32:
    case Lanes::U17:
    case Lanes::Auto: break;
    }
    return kNoPath;
}

// The narrowest Floyd-Warshall lanes that stay exact when no finite
// distance exceeds `bound`.
constexpr Lanes floydLanesFor(int64_t bound)
{
    return bound < floydCap(Lanes::U8) ? Lanes::U8 : bound < floydCap(Lanes::U16) ? Lanes::U16 : Lanes::I32;
}

// The cap of a per-vertex row of T (uint8_t, uint16_t or int32_t).
template <typename T>
constexpr T rowCap()
{
    static_assert(std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t>);
    if constexpr (std::is_same_v<T, int32_t>)
        return kNoPath;
    else
        return std::numeric_limits<T>::max();
}

// The narrowest per-vertex lanes that stay exact when no finite distance
// exceeds `bound` (INT64_MAX when there is no bound: U17).
constexpr Lanes rowLanesFor(int64_t bound)
{
    return bound < rowCap<uint8_t>() ? Lanes::U8 : bound < rowCap<uint16_t>() ? Lanes::U16 : Lanes::U17;
}

}  // namespace velorn
