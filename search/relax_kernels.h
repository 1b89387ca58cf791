// Inner loops of both searches, each with a vector path chosen at run time
// and the plain loop kept as reference and fallback. Callers see plain
// functions; the dispatch stays in the .cpp.
#pragma once

#include <cstdint>

#include "base/cpu_features.h"

namespace velorn {

// Single-source labels, structure of arrays so the scan vectorises.
// Pending is the only state the scan looks for.
enum VertexState : uint8_t { Unreached = 1, Pending = 2, Scanned = 3 };

// For j in [0, n), with the weight x = w[j]: if x > 0 and
// x + di < dist[j], then dist[j] := x + di, from[j] := i,
// state[j] := Pending. x <= 0 means no edge. di stays far below 2^62, so
// no sum overflows.
void relaxFromVertex(const int32_t* __restrict w, int n, int64_t di, int32_t i, int64_t* __restrict dist,
                     int32_t* __restrict from, uint8_t* __restrict state, Isa isa);
void relaxFromVertexPlain(const int32_t* __restrict w, int n, int64_t di, int32_t i, int64_t* __restrict dist,
                          int32_t* __restrict from, uint8_t* __restrict state);

}  // namespace velorn
