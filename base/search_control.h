// Lets another thread follow a long search and stop it. The search checks
// `cancel` between rounds and throws Cancelled, leaving its inputs as they
// were before it started.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace velorn {

struct SearchControl {
    std::atomic<bool> cancel{false};
    std::atomic<int64_t> done{0};   // units of work finished
    std::atomic<int64_t> total{0};  // units of work in all; 0 until known
};

struct Cancelled : std::runtime_error {
    Cancelled() : std::runtime_error("cancelled") {}
};

// Long scans of bytes (reading a file, decoding it, finding its lines)
// look at `cancel` at least this often.
inline constexpr size_t kCancelCheckBytes = size_t(64) << 10;

inline void checkCancel(const SearchControl* control)
{
    if (control && control->cancel.load(std::memory_order_relaxed)) throw Cancelled();
}

}  // namespace velorn
