#include "search/single_source_steps.h"

#include <cassert>

namespace velorn {

std::vector<VertexLabel> traceSingleSource(const WeightView& weights, int32_t start, SingleSourceStepSink& sink,
                                           SearchControl* control)
{
    const int32_t n = weights.size();
    assert(n >= 0);
    const size_t size = static_cast<size_t>(n) + 1;
    std::vector<VertexLabel> labels(size);
    std::vector<Weight> w(size, kNoEdge);
    if (start >= 1 && start <= n) {
        VertexLabel& s = labels[static_cast<size_t>(start)];
        s.Distance = 0;
        s.State = Pending;
    }
    // The same rule as scanFromStart, one vertex at a time: a weight above
    // 0 whose sum is strictly less improves; ties keep the first path.
    for (int32_t pass = 1;; ++pass) {
        int64_t scans = 0;
        for (int32_t i = 1; i <= n; ++i) {
            if (labels[static_cast<size_t>(i)].State != Pending) continue;
            checkCancel(control);
            sink.scanBegins(pass, i);
            weights.column(i - 1, w.data() + 1, WeightView::Diagonal::Read);
            const int64_t di = labels[static_cast<size_t>(i)].Distance;
            for (int32_t j = 1; j <= n; ++j) {
                const Weight x = w[static_cast<size_t>(j)];
                VertexLabel& l = labels[static_cast<size_t>(j)];
                if (x > 0 && x + di < l.Distance) {
                    sink.improved(pass, i, {j, l.Distance, x + di, l.From, l.State});
                    l = {i, x + di, Pending};
                }
            }
            labels[static_cast<size_t>(i)].State = Scanned;
            sink.scanDone(pass, i);
            ++scans;
        }
        sink.passDone(pass, scans);
        if (scans == 0) break;
    }
    return labels;
}

class SingleSourceRecorder final : public SingleSourceStepSink {
public:
    SingleSourceRecorder(SingleSourceSteps& steps, const std::vector<VertexLabel>& first) : s_(steps), current_(first)
    {
        s_.steps_.push_back({});  // step 0: the start
        s_.stepBegin_.assign(2, 0);
        s_.checkpoints_.push_back(current_);
    }
    void scanBegins(int32_t pass, int32_t scanned) override { s_.steps_.push_back({pass, scanned}); }
    void improved(int32_t, int32_t scanned, const LabelImprovement& c) override
    {
        s_.improvements_.push_back(c);
        current_[static_cast<size_t>(c.vertex)] = {scanned, c.after, Pending};
    }
    void scanDone(int32_t, int32_t scanned) override
    {
        current_[static_cast<size_t>(scanned)].State = Scanned;
        s_.stepBegin_.push_back(s_.improvements_.size());
        if ((s_.stepCount() - 1) % SingleSourceSteps::kCheckpointEvery == 0) s_.checkpoints_.push_back(current_);
    }
    void passDone(int32_t pass, int64_t scans) override
    {
        s_.passes_ = pass;
        if (scans > 0) return;
        s_.steps_.push_back({pass, 0});
        s_.stepBegin_.push_back(s_.improvements_.size());
    }

private:
    SingleSourceSteps& s_;
    std::vector<VertexLabel> current_;
};

SingleSourceSteps SingleSourceSteps::record(const WeightView& weights, int32_t start, SearchControl* control)
{
    SingleSourceSteps steps;
    steps.n_ = weights.size();
    steps.start_ = start;
    std::vector<VertexLabel> first(static_cast<size_t>(steps.n_) + 1);
    if (start >= 1 && start <= steps.n_) first[static_cast<size_t>(start)] = {0, 0, Pending};
    SingleSourceRecorder recorder(steps, first);
    traceSingleSource(weights, start, recorder, control);
    return steps;
}

std::vector<VertexLabel> SingleSourceSteps::labelsAt(int32_t s) const
{
    assert(s >= 0 && s < stepCount());
    const int32_t from = s / kCheckpointEvery * kCheckpointEvery;
    std::vector<VertexLabel> labels = checkpoints_[static_cast<size_t>(from / kCheckpointEvery)];
    for (int32_t t = from + 1; t <= s; ++t) {
        const int32_t scanned = steps_[static_cast<size_t>(t)].scanned;
        if (scanned == 0) continue;  // the last pass
        for (const LabelImprovement* c = improvementsBegin(t); c != improvementsEnd(t); ++c)
            labels[static_cast<size_t>(c->vertex)] = {scanned, c->after, Pending};
        labels[static_cast<size_t>(scanned)].State = Scanned;
    }
    return labels;
}

const LabelImprovement* SingleSourceSteps::improvementsBegin(int32_t s) const
{
    assert(s >= 0 && s < stepCount());
    return improvements_.data() + stepBegin_[static_cast<size_t>(s)];
}

const LabelImprovement* SingleSourceSteps::improvementsEnd(int32_t s) const
{
    assert(s >= 0 && s < stepCount());
    return improvements_.data() + stepBegin_[static_cast<size_t>(s) + 1];
}

}  // namespace velorn
