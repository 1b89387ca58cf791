// The numbers that define a graph and its distances, for every layer:
// the tables' weight rule, both searches and the result texts.
#pragma once

#include <cstdint>
#include <limits>

namespace velorn {

// The vertex count: a graph has at least MinVertices (one pair), and the
// count control holds at most MaxVertices (four characters).
inline constexpr int32_t MinVertices = 2;
inline constexpr int32_t MaxVertices = 9999;

// A weight the input table keeps: 1 .. 9999 (as any text that converts to
// it, such as "05" or "$A").
inline constexpr int32_t kMinWeight = 1;
inline constexpr int32_t kMaxWeight = 9999;
inline constexpr bool isWeight(int64_t v) { return v >= kMinWeight && v <= kMaxWeight; }

// Weights as the searches read them: any int32 a cell converts to.
using Weight = int64_t;

// The sentinels, side by side. Each stands for "no edge" or "no distance"
// in one representation; none can take another's place, because each
// representation's ordinary values include the others'.
//
// No edge, in a Weight: a value no int32 can take. (0 cannot serve: the
// all-pairs search uses an unchecked 0 as a weight.)
inline constexpr Weight kNoEdge = std::numeric_limits<int64_t>::min();
// No path, in the all-pairs search: every pair without an edge starts at
// this value and it is treated as a weight like any other, so any distance
// from it on also means "no path" and the working values stay within
// 0 .. kNoPath (sums within 2 * kNoPath).
inline constexpr int32_t kNoPath = 100000;
// Not reached, in the single-source search: the start value of every
// label's Distance, above every reachable distance that shows a number.
// Not kNoPath: that search keeps exact distances beyond kNoPath (shown as
// "~"), whose predecessors still count.
inline constexpr int64_t kUnreached = 2147483647;
// No distance, in a distance read back from the result table: the cell
// shows "~" or holds no distance at all. Distances are >= 0.
inline constexpr int64_t kNoDistance = -1;

// Results are shown as decimals up to this distance and as "~" beyond it.
inline constexpr int32_t kLastShownDistance = 99999;
inline constexpr bool shownAsNoPath(int64_t distance) { return distance > kLastShownDistance; }

}  // namespace velorn
