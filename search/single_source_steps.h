// The steps of the single-source search as a learner writes them out: one
// step is the scan of one vertex in one pass, with the labels it improved.
// The passes are the search's own: vertices in index order, a vertex that
// improves again is scanned again, and the search ends with a pass that
// finds nothing to scan. Nothing is added to the search for the steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/search_control.h"
#include "search/single_source.h"
#include "search/weight_view.h"

namespace velorn {

// A label the scan of `scanned` improved; vertices 1 .. n. `before` is
// kUnreached while the vertex was unreached.
struct LabelImprovement {
    int32_t vertex = 0;
    int64_t before = kUnreached;
    int64_t after = 0;
    int32_t fromBefore = 0;
    uint8_t stateBefore = Unreached;
};

class SingleSourceStepSink {
public:
    virtual ~SingleSourceStepSink() = default;
    virtual void scanBegins(int32_t pass, int32_t scanned) { (void)pass, (void)scanned; }
    virtual void improved(int32_t pass, int32_t scanned, const LabelImprovement& change) = 0;
    virtual void scanDone(int32_t pass, int32_t scanned) { (void)pass, (void)scanned; }
    // The pass ended; `scans` vertices were scanned in it (0 for the last).
    virtual void passDone(int32_t pass, int64_t scans) { (void)pass, (void)scans; }
};

// Runs the search from `start` and reports every step; returns the labels
// the search ends with (those of scanFromStart). A column is read when its
// vertex is scanned; throws what a read throws, and Cancelled.
std::vector<VertexLabel> traceSingleSource(const WeightView& weights, int32_t start, SingleSourceStepSink& sink,
                                           SearchControl* control = nullptr);

// Every step of one search, kept so that any step can be shown at once.
class SingleSourceSteps {
public:
    struct Step {
        int32_t pass = 0;
        int32_t scanned = 0;
    };

    static SingleSourceSteps record(const WeightView& weights, int32_t start, SearchControl* control = nullptr);

    int32_t size() const { return n_; }
    int32_t start() const { return start_; }
    // Passes in all, the last one (which scans nothing) included.
    int32_t passCount() const { return passes_; }
    // Step 0 is the start (labels before the first scan); then the scans
    // in the order the search made them; the last step is the last pass,
    // which finds nothing to scan (scanned 0): the labels the search ends
    // with.
    int32_t stepCount() const { return static_cast<int32_t>(steps_.size()); }
    const Step& step(int32_t s) const { return steps_[static_cast<size_t>(s)]; }
    // Labels of vertices 1 .. n after step s (index 0 unused).
    std::vector<VertexLabel> labelsAt(int32_t s) const;
    const LabelImprovement* improvementsBegin(int32_t s) const;
    const LabelImprovement* improvementsEnd(int32_t s) const;
    size_t improvementCount(int32_t s) const { return improvementsEnd(s) - improvementsBegin(s); }

private:
    friend class SingleSourceRecorder;
    // Labels every kCheckpointEvery steps bound the replay of labelsAt.
    static constexpr int32_t kCheckpointEvery = 64;

    int32_t n_ = 0;
    int32_t start_ = 0;
    int32_t passes_ = 0;
    std::vector<Step> steps_;
    std::vector<std::vector<VertexLabel>> checkpoints_;
    std::vector<LabelImprovement> improvements_;
    std::vector<size_t> stepBegin_;
};

}  // namespace velorn
