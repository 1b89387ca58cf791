// Large zero-filled allocations backed by transparent huge pages where the
// kernel offers them. On these machines a 4 KiB page fault costs
// microseconds, and a full 9999-vertex table takes 10^5 of them: 2 MiB
// pages cut that 512-fold.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace velorn {

// Zeroed memory of at least `bytes`, aligned to 64 bytes; throws
// std::bad_alloc. Release with freeBig and the same size.
void* allocateBig(size_t bytes);
void freeBig(void* p, size_t bytes) noexcept;
// Gives the whole pages below byte `upTo` of a block of `bytes` from
// allocateBig back to the system (they read as zero afterwards): a block
// consumed front to back and what it turns into then never both stay
// whole in memory.
void releaseBigFront(void* p, size_t bytes, size_t upTo) noexcept;

// An owned, zero-initialised array of trivially copyable T.
template <typename T>
class BigArray {
public:
    BigArray() = default;
    explicit BigArray(size_t count) : data_(static_cast<T*>(allocateBig(count * sizeof(T)))), size_(count) {}
    BigArray(BigArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
    {
    }
    BigArray& operator=(BigArray&& other) noexcept
    {
        if (this != &other) {
            reset();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~BigArray() { reset(); }

    void reset() noexcept
    {
        if (data_) freeBig(data_, size_ * sizeof(T));
        data_ = nullptr;
        size_ = 0;
    }
    // Elements below `count` are read no more (see releaseBigFront).
    void releaseFront(size_t count) noexcept
    {
        if (data_) releaseBigFront(data_, size_ * sizeof(T), count * sizeof(T));
    }
    T* data() const { return data_; }
    size_t size() const { return size_; }
    T& operator[](size_t i) const { return data_[i]; }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace velorn
