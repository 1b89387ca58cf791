// The numbers that define a graph and its distances, for every layer:
// the tables' weight rule, both searches and the result texts.
#pragma once

#include <cstdint>
#include <limits>

namespace velorn {

// The most vertices the count control can hold (four characters).
inline constexpr int32_t MaxVertices = 9999;

// A weight the input table keeps: 1 .. 9999 (as any text that converts to
// it, such as "05" or "$A").
inline constexpr int32_t kMinWeight = 1;
inline constexpr int32_t kMaxWeight = 9999;
inline constexpr bool isWeight(int64_t v) { return v >= kMinWeight && v <= kMaxWeight; }

// Weights as the searches read them: any int32 a cell text converts to,
// so a distinct value outside that range stands for "no edge".
using Weight = int64_t;
inline constexpr Weight kNoEdge = std::numeric_limits<int64_t>::min();

// The all-pairs search starts every pair without an edge at this value and
// treats it as a weight like any other, so it also means "no path".
inline constexpr int32_t kNoPath = 100000;

// Results are shown as decimals up to this distance and as "~" beyond it.
inline constexpr int32_t kLastShownDistance = 99999;
inline constexpr bool shownAsNoPath(int64_t distance) { return distance > kLastShownDistance; }

}  // namespace velorn
