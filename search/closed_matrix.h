// All-pairs distances as either algorithm leaves them: in the narrowest
// lane type that holds every distance, a quarter of the memory in 8-bit
// lanes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/big_memory.h"
#include "search/lanes.h"

namespace velorn {

enum class Algorithm { Auto, FloydWarshall, PerVertex };

const char* algorithmName(Algorithm algorithm);

class ClosedMatrix {
public:
    ClosedMatrix() = default;
    // Room for `rows` rows (n of them in use) of `lanes` (not U17),
    // `stride` lanes apart, where `cap` stands for "no path"; zeroed.
    ClosedMatrix(int32_t n, size_t rows, size_t stride, Algorithm algorithm, Lanes lanes, int32_t cap);
    // Room for n 17-bit rows (see rows17); zeroed.
    static ClosedMatrix make17(int32_t n, Algorithm algorithm);
    // The same in `spare` when it is large enough, as it was left (for a
    // writer of every lane: memory already in use costs no page faults),
    // else in fresh zeroed memory.
    ClosedMatrix(int32_t n, size_t rows, size_t stride, Algorithm algorithm, Lanes lanes, int32_t cap,
                 BigArray<std::byte>&& spare);
    static ClosedMatrix make17(int32_t n, Algorithm algorithm, BigArray<std::byte>&& spare);

    // The memory, for another matrix; this one is left empty.
    BigArray<std::byte> release();

    int32_t size() const { return n_; }
    // Distances from vertex i to 0 .. n - 1: kNoPath for "no path" and for
    // any distance of kNoPath or more.
    void row(int32_t i, int32_t* out) const;

    Algorithm algorithm() const { return algorithm_; }
    Lanes lanes() const { return lanes_; }
    int32_t cap() const { return cap_; }
    size_t stride() const { return stride_; }

    // The lanes, row i at lanes<T>() + i * stride().
    template <typename T>
    T* lanes() const
    {
        return reinterpret_cast<T*>(data_.data());
    }
    // 17 bits: the halves in n x n 16-bit lanes, then the parities, each
    // row in whole 64-bit words so that threads never share a word.
    static size_t parityWords(size_t n) { return (n + 63) / 64; }
    uint16_t* halves() const { return reinterpret_cast<uint16_t*>(data_.data()); }
    uint64_t* parity() const;

private:
    int32_t n_ = 0;
    size_t stride_ = 0;
    Algorithm algorithm_ = Algorithm::FloydWarshall;
    Lanes lanes_ = Lanes::I32;
    int32_t cap_ = 0;
    BigArray<std::byte> data_;  // 64-byte aligned; 2 MiB pages where the kernel gives them
};

}  // namespace velorn
