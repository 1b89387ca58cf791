// Upper bounds of the distances of a symmetric matrix, so that the
// all-pairs closure can run in the narrowest lanes that stay exact.
#pragma once

#include <cstdint>

namespace velorn {

// Upper bound of every finite distance of a symmetric d (n x n, values
// 0 .. kNoPath, kNoPath for no edge): within a connected part no distance
// exceeds twice the eccentricity of any of its vertices. 0 when there is
// no edge.
int64_t distanceBound(const int32_t* d, int32_t n);

// Another bound for a connected symmetric d: the largest over pairs (a, b)
// of the least d(a, r) + d(r, b) over `landmarks` vertices r spread over
// the numbering, searched on `threads` threads. INT64_MAX when d is not
// connected.
int64_t landmarkBound(const int32_t* d, int32_t n, int landmarks, int threads);

}  // namespace velorn
