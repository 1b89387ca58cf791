// The steps of the all-pairs search as a learner writes them out: the
// distance matrix after each pivot, and which distances went down while
// that pivot was applied. The values are the ones the search holds:
// kNoPath stands for "no path" (it is a weight like any other, as in the
// search), the diagonal starts at 0, and a weight below 1 that unchecked
// text can give is used as it is.
//
// Orientation: d(i, j) is the value the search keeps for the cell in
// column i and row j of the result table; pivot k replaces it by
// min(d(i, j), d(i, k) + d(k, j)), k outermost, then i, then j, exactly
// the search's order. Sums are 64-bit and saturated to int32, as in the
// textbook loop that is the reference of every fast path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/search_control.h"
#include "search/weight_view.h"

namespace velorn {

// One distance that went down while pivot k was applied; vertices 1 .. n.
struct PivotImprovement {
    int32_t i = 0;  // d(i, j): column i,
    int32_t j = 0;  // row j of the result table
    int32_t before = 0;
    int32_t after = 0;
};

// Receives the steps as the search makes them.
class AllPairsStepSink {
public:
    virtual ~AllPairsStepSink() = default;
    // The prepared matrix, d[(i - 1) * n + (j - 1)] = d(i, j); once, first.
    virtual void prepared(const int32_t* d, int32_t n) { (void)d, (void)n; }
    virtual void improved(int32_t k, const PivotImprovement& change) = 0;
    // After the last improvement of pivot k (also when there was none).
    virtual void pivotDone(int32_t k) { (void)k; }
};

// Runs the search on `weights` in the textbook order and reports every
// step; returns nothing else (the last matrix is the search's result).
// Reads each column once, before the first pivot; throws what a read
// throws, and Cancelled. O(n^3) time, O(n^2) memory.
void traceAllPairs(const WeightView& weights, AllPairsStepSink& sink, SearchControl* control = nullptr);

// Every step of one search, kept so that any step can be shown at once.
class AllPairsSteps {
public:
    // Pivots 1 .. n; step k is the matrix after pivot k, step 0 the
    // prepared one.
    static AllPairsSteps record(const WeightView& weights, SearchControl* control = nullptr);

    int32_t size() const { return n_; }
    int32_t stepCount() const { return n_ + 1; }
    // The matrix after step k, d[(i - 1) * n + (j - 1)].
    std::vector<int32_t> matrixAt(int32_t k) const;
    // The distances that went down at step k (none at step 0), in order.
    const PivotImprovement* improvementsBegin(int32_t k) const;
    const PivotImprovement* improvementsEnd(int32_t k) const;
    size_t improvementCount(int32_t k) const { return improvementsEnd(k) - improvementsBegin(k); }

private:
    friend class AllPairsRecorder;
    // A full matrix every kCheckpointEvery steps bounds the replay that
    // matrixAt does: at most that many pivots' improvements.
    static constexpr int32_t kCheckpointEvery = 8;

    int32_t n_ = 0;
    std::vector<std::vector<int32_t>> checkpoints_;  // steps 0, 8, 16, ...
    std::vector<PivotImprovement> improvements_;
    std::vector<size_t> stepBegin_;  // improvements of step k: [stepBegin_[k], stepBegin_[k + 1])
};

}  // namespace velorn
