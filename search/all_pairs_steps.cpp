/*
 * Runs the textbook triple loop over a graph's weights and reports the starting matrix, each
 * lowered distance and the end of each pivot to a sink. The recorder is such a sink: it keeps
 * every improvement in order plus a full matrix at regular pivots. The matrix after any pivot is
 * then rebuilt by copying the nearest checkpoint at or before it and replaying the improvements
 * since.
 */
#include "search/all_pairs_steps.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace velorn {

namespace {

int32_t saturate32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void traceAllPairs(const WeightView& weights, AllPairsStepSink& sink, SearchControl* control)
{
    const int32_t n = weights.size();
    assert(n >= 0);
    const size_t sn = static_cast<size_t>(n);
    std::vector<int32_t> d(sn * sn);
    std::vector<Weight> w(sn);
    for (size_t i = 0; i < sn; ++i) {
        // Column i of the weights becomes row i of d; the diagonal is skipped in the read and set
        // to 0 below.
        weights.column(static_cast<int32_t>(i), w.data(), WeightView::Diagonal::Skip);
        for (size_t j = 0; j < sn; ++j) d[i * sn + j] = w[j] == kNoEdge ? kNoPath : saturate32(w[j]);
        d[i * sn + i] = 0;
    }
    sink.prepared(d.data(), n);
    if (control) control->total = n;
    for (size_t k = 0; k < sn; ++k) {
        checkCancel(control);
        for (size_t i = 0; i < sn; ++i) {
            int32_t* row = &d[i * sn];
            for (size_t j = 0; j < sn; ++j) {
                // d(i, k) and d(k, j) are read afresh: with a weight below 0
                // they can change within the pivot, as in the search.
                const int32_t next = saturate32(std::min<int64_t>(row[j], int64_t{row[k]} + d[k * sn + j]));
                // Strictly less, so ties report nothing. kNoPath takes part as a plain number:
                // kNoPath + (-3) replaces kNoPath and counts as an improvement.
                if (next < row[j]) {
                    sink.improved(static_cast<int32_t>(k + 1), {static_cast<int32_t>(i + 1),
                                                                static_cast<int32_t>(j + 1), row[j], next});
                    row[j] = next;
                }
            }
        }
        sink.pivotDone(static_cast<int32_t>(k + 1));
        if (control) control->done = static_cast<int64_t>(k + 1);
    }
}

class AllPairsRecorder final : public AllPairsStepSink {
public:
    explicit AllPairsRecorder(AllPairsSteps& steps) : s_(steps) {}
    void prepared(const int32_t* d, int32_t n) override
    {
        s_.n_ = n;
        current_.assign(d, d + static_cast<size_t>(n) * static_cast<size_t>(n));
        s_.checkpoints_.push_back(current_);
        // Step k owns improvements stepBegin_[k] up to stepBegin_[k + 1]. The two zeros make step
        // 0 empty and start step 1 at 0; each pivotDone then appends the end of its step.
        s_.stepBegin_.assign(2, 0);  // step 0 improves nothing
    }
    void improved(int32_t, const PivotImprovement& c) override
    {
        s_.improvements_.push_back(c);
        current_[static_cast<size_t>(c.i - 1) * static_cast<size_t>(s_.n_) + static_cast<size_t>(c.j - 1)] = c.after;
    }
    void pivotDone(int32_t k) override
    {
        s_.stepBegin_.push_back(s_.improvements_.size());
        // Pushed only at multiples of the interval, after the start matrix, so checkpoint c holds
        // the state after pivot c * kCheckpointEvery.
        if (k % AllPairsSteps::kCheckpointEvery == 0) s_.checkpoints_.push_back(current_);
    }

private:
    AllPairsSteps& s_;
    std::vector<int32_t> current_;
};

AllPairsSteps AllPairsSteps::record(const WeightView& weights, SearchControl* control)
{
    AllPairsSteps steps;
    AllPairsRecorder recorder(steps);
    traceAllPairs(weights, recorder, control);
    return steps;
}

std::vector<int32_t> AllPairsSteps::matrixAt(int32_t k) const
{
    assert(k >= 0 && k <= n_);
    const int32_t from = k / kCheckpointEvery * kCheckpointEvery;
    std::vector<int32_t> d = checkpoints_[static_cast<size_t>(from / kCheckpointEvery)];
    const size_t sn = static_cast<size_t>(n_);
    // Also keeps from + 1 within improvementsBegin's range when k is n_.
    if (k == from) return d;
    // Steps lie back to back, so one pass covers from + 1 to k; order matters, as a later
    // improvement of the same pair must win.
    for (const PivotImprovement* c = improvementsBegin(from + 1); c != improvementsEnd(k); ++c)
        d[static_cast<size_t>(c->i - 1) * sn + static_cast<size_t>(c->j - 1)] = c->after;
    return d;
}

const PivotImprovement* AllPairsSteps::improvementsBegin(int32_t k) const
{
    assert(k >= 0 && k <= n_);
    return improvements_.data() + stepBegin_[static_cast<size_t>(k)];
}

const PivotImprovement* AllPairsSteps::improvementsEnd(int32_t k) const
{
    assert(k >= 0 && k <= n_);
    return improvements_.data() + stepBegin_[static_cast<size_t>(k) + 1];
}

}  // namespace velorn
