/*
 * Runs the single-source search while telling a sink of each scan, improvement and pass, and can
 * record those events for later replay. SingleSourceSteps::record builds the starting labels, then
 * lets a recorder fill the steps as traceSingleSource makes its calls.
 */
#include "search/single_source_steps.h"

#include <cassert>
#include <utility>

namespace velorn {

std::vector<VertexLabel> traceSingleSource(const WeightView& weights, int32_t start, SingleSourceStepSink& sink,
                                           SearchControl* control)
{
    const int32_t n = weights.size();
    assert(n >= 0);
    const size_t size = static_cast<size_t>(n) + 1;
    std::vector<VertexLabel> labels = labelsAtStart(n, start);
    std::vector<Weight> w(size, kNoEdge);
    // The same rule as scanFromStart, one vertex at a time: a weight above
    // 0 whose sum is strictly less improves; ties keep the first path.
    for (int32_t pass = 1;; ++pass) {
        int64_t scans = 0;
        for (int32_t i = 1; i <= n; ++i) {
            // A vertex improved by a lower-numbered one is still scanned in this pass; one
            // improved from a higher number waits for the next. With edges 1 -> 2 of 9, 1 -> 3 of
            // 2 and 3 -> 2 of 4, pass 1 scans 1, 2 and 3, pass 2 scans 2 again at distance 6, and
            // pass 3 finds nothing.
            if (labels[static_cast<size_t>(i)].State != Pending) continue;
            checkCancel(control);
            sink.scanBegins(pass, i);
            weights.column(i - 1, w.data() + 1, WeightView::Diagonal::Read);
            const int64_t di = labels[static_cast<size_t>(i)].Distance;
            for (int32_t j = 1; j <= n; ++j) {
                const Weight x = w[static_cast<size_t>(j)];
                VertexLabel& l = labels[static_cast<size_t>(j)];
                if (x > 0 && x + di < l.Distance) {
                    // Reported before the label is overwritten, because the sink gets the old
                    // distance, predecessor and state.
                    sink.improved(pass, i, {j, l.Distance, x + di, l.From, l.State});
                    l = {i, x + di, Pending};
                }
            }
            // Cannot wipe out a fresh Pending: a diagonal weight above 0 never makes di smaller,
            // so the scan does not improve its own vertex.
            labels[static_cast<size_t>(i)].State = Scanned;
            sink.scanDone(pass, i);
            ++scans;
        }
        sink.passDone(pass, scans);
        if (scans == 0) break;
    }
    return labels;
}

// Keeps pass_ in step with labels_: each step begun adds one entry, after the 0 already there for
// step 0.
class SingleSourceRecorder final : public SingleSourceStepSink {
public:
    explicit SingleSourceRecorder(SingleSourceSteps& steps) : s_(steps) {}
    void scanBegins(int32_t pass, int32_t scanned) override
    {
        s_.labels_.beginStep(scanned);
        s_.pass_.push_back(pass);
    }
    void improved(int32_t, int32_t, const LabelImprovement& c) override { s_.labels_.improved(c); }
    void scanDone(int32_t, int32_t) override { s_.labels_.endStep(); }
    void passDone(int32_t pass, int64_t scans) override
    {
        s_.passes_ = pass;
        if (scans > 0) return;
        // The empty pass becomes a closing step with scanned 0 and no improvements.
        scanBegins(pass, 0);
        s_.labels_.endStep();
    }

private:
    SingleSourceSteps& s_;
};

SingleSourceSteps SingleSourceSteps::record(const WeightView& weights, int32_t start, SearchControl* control)
{
    const int32_t n = weights.size();
    // Uses the same starting labels as the traced search, so the recorded improvements apply to
    // the right base.
    SingleSourceSteps steps(labelsAtStart(n, start));
    steps.n_ = n;
    steps.start_ = start;
    SingleSourceRecorder recorder(steps);
    traceSingleSource(weights, start, recorder, control);
    return steps;
}

}  // namespace velorn
