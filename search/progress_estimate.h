// What a progress display tells of a running search: the share done and
// the time left, from the counts in its SearchControl. The time left is
// extrapolated from the rate since the counts were first seen moving, so
// the reading of the tables before them does not count as progress.
#pragma once

#include <cstdint>
#include <optional>

namespace velorn {

class ProgressEstimate {
public:
    // A look at the counts `seconds` after the search started.
    void observe(double seconds, int64_t done, int64_t total);

    // 0 .. 1, or nothing while the total is unknown.
    std::optional<double> share() const;
    // Nothing until the counts have moved for a while.
    std::optional<double> secondsLeft() const;

private:
    static constexpr double kMinSpan = 0.3;  // seconds of progress before an estimate
    bool started_ = false;
    double t0_ = 0, t_ = 0;
    int64_t done0_ = 0, done_ = 0, total_ = 0;
};

}  // namespace velorn
