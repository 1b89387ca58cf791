#include "base/big_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace velorn {

namespace {

// Below this, the ordinary heap is cheaper than a mapping of its own.
constexpr size_t kMapFrom = 1 << 20;
constexpr size_t kHugePage = 2 << 20;

size_t mappedSize(size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* allocateBig(size_t bytes)
{
    if (bytes < kMapFrom) {
        void* p = std::calloc(1, bytes == 0 ? 1 : bytes);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void* p = mmap(nullptr, mappedSize(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    madvise(p, mappedSize(bytes), MADV_HUGEPAGE);  // a hint: without it, plain pages
    return p;
}

void freeBig(void* p, size_t bytes) noexcept
{
    if (!p) return;
    if (bytes < kMapFrom)
        std::free(p);
    else
        munmap(p, mappedSize(bytes));
}

void releaseBigFront(void* p, size_t bytes, size_t upTo) noexcept
{
    // The heap's blocks stay as they are: small, and their pages shared.
    constexpr size_t kPage = 4096;
    if (!p || bytes < kMapFrom) return;
    const size_t whole = std::min(upTo, bytes) / kPage * kPage;  // mappings start on a page
    if (whole > 0) madvise(p, whole, MADV_DONTNEED);
}

}  // namespace velorn
