// Inner loops of both searches, each with a vector path chosen at run time
// and the plain loop kept as reference and fallback. Callers see plain
// functions; the dispatch stays in the .cpp.
#pragma once

#include <cstdint>

namespace velorn {

// Single-source labels, structure of arrays so the scan vectorises.
// Pending is the only state the scan looks for.
enum VertexState : uint8_t { Unreached = 1, Pending = 2, Scanned = 3 };

// For j in [0, n), with the weight x = w[j] + bias: if x > 0 and
// x + di < dist[j], then dist[j] := x + di, from[j] := i,
// state[j] := Pending. x <= 0 means no edge. bias is 0 or -1 (which reads
// cell codes as weights); sums are 64-bit, so no weight overflows them.
void relaxFromVertex(const int32_t* __restrict w, int32_t bias, int n, int64_t di, int32_t i,
                     int64_t* __restrict dist, int32_t* __restrict from, uint8_t* __restrict state);
void relaxFromVertexPlain(const int32_t* __restrict w, int32_t bias, int n, int64_t di, int32_t i,
                          int64_t* __restrict dist, int32_t* __restrict from, uint8_t* __restrict state);

}  // namespace velorn
