/*
 * Holds all-pairs distances in one byte buffer and widens them back to int32 a row at a time. The
 * constructors and make17 size the buffer, or take over a spare one that is large enough, and the
 * lane type and cap kept beside it decide how row reads it. With 17-bit lanes the parity words
 * follow the halves at an offset worked out from n_.
 */
#include "search/closed_matrix.h"

#include <cassert>
#include <utility>

#include "base/cpu_features.h"
#include "base/graph_rules.h"
#include "search/row_kernels.h"

namespace velorn {

namespace {

// Rounded up to 64 so that the parity words start on a 64-byte boundary: n = 5 needs 50 bytes and
// gets 64.
size_t halvesBytes(size_t n) { return (n * n * 2 + 63) / 64 * 64; }

template <typename T>
void rowOf(const T* src, T cap, int32_t n, int32_t* out)
{
    for (int32_t j = 0; j < n; ++j) out[j] = src[j] >= cap ? kNoPath : static_cast<int32_t>(src[j]);
}

}  // namespace

const char* algorithmName(Algorithm algorithm)
{
    switch (algorithm) {
    case Algorithm::FloydWarshall: return "floyd-warshall";
    case Algorithm::PerVertex: return "per-vertex";
    case Algorithm::Auto: break;
    }
    return "auto";
}

namespace {

BigArray<std::byte> reuseOrMake(BigArray<std::byte>&& spare, size_t bytes)
{
    if (bytes > 0 && spare.size() >= bytes) return std::move(spare);
    // Dropped first, so that the old and new buffers need not be held together.
    spare.reset();
    return BigArray<std::byte>(bytes);
}

}  // namespace

ClosedMatrix::ClosedMatrix(int32_t n, size_t rows, size_t stride, Algorithm algorithm, Lanes lanes, int32_t cap,
                           BigArray<std::byte>&& spare)
    : n_(n), stride_(stride), algorithm_(algorithm), lanes_(lanes), cap_(cap),
      data_(reuseOrMake(std::move(spare), rows * stride * laneBytes(lanes)))
{
    assert(n >= 0 && rows >= static_cast<size_t>(n) && stride >= static_cast<size_t>(n) && lanes != Lanes::U17 &&
           lanes != Lanes::Auto);
}

ClosedMatrix::ClosedMatrix(int32_t n, size_t rows, size_t stride, Algorithm algorithm, Lanes lanes, int32_t cap)
    : ClosedMatrix(n, rows, stride, algorithm, lanes, cap, {})
{
}

ClosedMatrix ClosedMatrix::make17(int32_t n, Algorithm algorithm) { return make17(n, algorithm, {}); }

ClosedMatrix ClosedMatrix::make17(int32_t n, Algorithm algorithm, BigArray<std::byte>&& spare)
{
    ClosedMatrix m;
    const size_t sn = static_cast<size_t>(n);
    m.n_ = n;
    m.stride_ = sn;
    m.algorithm_ = algorithm;
    m.lanes_ = Lanes::U17;
    m.cap_ = kNoPath;
    // For n = 100 the halves take 20032 bytes and the parities 100 * 2 * 8 = 1600.
    m.data_ = reuseOrMake(std::move(spare), halvesBytes(sn) + sn * parityWords(sn) * 8);
    return m;
}

BigArray<std::byte> ClosedMatrix::release()
{
    // With n_ at 0, row has no valid index left.
    n_ = 0;
    stride_ = 0;
    return std::move(data_);
}

uint64_t* ClosedMatrix::parity() const
{
    return reinterpret_cast<uint64_t*>(data_.data() + halvesBytes(static_cast<size_t>(n_)));
}

void ClosedMatrix::row(int32_t i, int32_t* out) const
{
    assert(i >= 0 && i < n_);
    const size_t at = static_cast<size_t>(i) * stride_;
    switch (lanes_) {
    case Lanes::U8: rowOf(lanes<uint8_t>() + at, static_cast<uint8_t>(cap_), n_, out); return;
    case Lanes::U16: rowOf(lanes<uint16_t>() + at, static_cast<uint16_t>(cap_), n_, out); return;
    case Lanes::U17:
        // Parity rows are whole words, so they step by parityWords(n_), not stride_: for n_ = 100,
        // row 3 starts at word 6.
        loadRow17(halves() + at, parity() + static_cast<size_t>(i) * parityWords(static_cast<size_t>(n_)),
                  static_cast<size_t>(n_), out, bestIsa());
        return;
    case Lanes::I32:
    case Lanes::Auto: break;
    }
    rowOf(lanes<int32_t>() + at, cap_, n_, out);
}

}  // namespace velorn
