// The steps of the single-source search as a learner writes them out: one
// step is the scan of one vertex in one pass, with the labels it improved.
// The passes are the search's own: vertices in index order, a vertex that
// improves again is scanned again, and the search ends with a pass that
// finds nothing to scan. Nothing is added to the search for the steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/search_control.h"
#include "search/label_steps.h"
#include "search/single_source.h"
#include "search/weight_view.h"

namespace velorn {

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
    int32_t stepCount() const { return labels_.stepCount(); }
    Step step(int32_t s) const { return {pass_[static_cast<size_t>(s)], labels_.vertex(s)}; }
    // Labels of vertices 1 .. n after step s (index 0 unused).
    std::vector<VertexLabel> labelsAt(int32_t s) const { return labels_.labelsAt(s); }
    const LabelImprovement* improvementsBegin(int32_t s) const { return labels_.improvementsBegin(s); }
    const LabelImprovement* improvementsEnd(int32_t s) const { return labels_.improvementsEnd(s); }
    size_t improvementCount(int32_t s) const { return labels_.improvementCount(s); }

private:
    friend class SingleSourceRecorder;
    explicit SingleSourceSteps(std::vector<VertexLabel> first) : labels_(std::move(first)) {}

    int32_t n_ = 0;
    int32_t start_ = 0;
    int32_t passes_ = 0;
    LabelSteps labels_;
    std::vector<int32_t> pass_{0};  // by step
};

}  // namespace velorn
