// The inner loop of the per-vertex searches that reuse a stored row:
// dist[j] = min(dist[j], through + row[j]) over a whole row, for each way
// ClosedMatrix keeps rows. A vector path is chosen at run time; the plain
// loops are the reference and the fallback.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/cpu_features.h"

namespace velorn {

// Rows of T where `cap` stands for "no path" (read as kNoPath).
void relaxThroughRow(const uint8_t* row, uint8_t cap, size_t n, int32_t through, int32_t* dist, Isa isa);
void relaxThroughRow(const uint16_t* row, uint16_t cap, size_t n, int32_t through, int32_t* dist, Isa isa);
void relaxThroughRow(const int32_t* row, int32_t cap, size_t n, int32_t through, int32_t* dist, Isa isa);

// 17-bit rows: value j is 2 * halves[j] + bit j of parity (bit j % 64 of
// word j / 64).
void relaxThroughRow17(const uint16_t* halves, const uint64_t* parity, size_t n, int32_t through, int32_t* dist,
                       Isa isa);

// Keeps dist (values 0 .. kNoPath) as a 17-bit row, and reads it back.
void storeRow17(const int32_t* dist, size_t n, uint16_t* halves, uint64_t* parity, Isa isa);
void loadRow17(const uint16_t* halves, const uint64_t* parity, size_t n, int32_t* out, Isa isa);

}  // namespace velorn
