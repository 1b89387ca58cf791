/*
 * Turns successive looks at the counts into a share and a linear forecast: observe keeps a
 * baseline and the latest look, and both queries compute from those alone.
 */
#include "search/progress_estimate.h"

#include <algorithm>

namespace velorn {

void ProgressEstimate::observe(double seconds, int64_t done, int64_t total)
{
    if (total <= 0) return;
    // A new count (another phase) starts the estimate afresh.
    if (!started_ || total != total_ || done < done_) {
        started_ = true;
        t0_ = seconds;
        done0_ = done;
    }
    t_ = seconds;
    done_ = std::min(done, total);
    total_ = total;
}

std::optional<double> ProgressEstimate::share() const
{
    if (!started_) return std::nullopt;
    // observe ignores totals of 0 or less, so total_ is above 0 once started_ is set.
    return static_cast<double>(done_) / static_cast<double>(total_);
}

std::optional<double> ProgressEstimate::secondsLeft() const
{
    const double span = t_ - t0_;
    if (!started_ || done_ <= done0_ || span < kMinSpan) return std::nullopt;
    // First seen at 100 of 1000 at 2 s, now 300 at 4 s: 100 a second, so the 700 left take 7 s.
    const double rate = static_cast<double>(done_ - done0_) / span;
    return static_cast<double>(total_ - done_) / rate;
}

}  // namespace velorn
