// Dijkstra's algorithm as the textbooks teach it, step by step, for
// learners: beside the program's own search (single_source.h, whose steps
// are single_source_steps.h), never in its place. Each step settles the
// reached, unsettled vertex of smallest label (the smaller number on a
// tie), whose label is then final, and relaxes its edges to the vertices
// not yet settled, in increasing vertex order.
//
// The labels are the scan's: VertexLabel with Pending for a vertex in the
// queue (reached, not settled) and Scanned for a settled one. A weight of
// 0 or less is no edge, and a path of length kUnreached or more reaches
// nothing, as in the scan, so both end at the same distances. Where two
// paths tie, From may differ: the scan keeps the path it found first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/search_control.h"
#include "search/single_source.h"
#include "search/label_steps.h"
#include "search/weight_view.h"

namespace velorn {

// Receives the steps as the algorithm makes them; step numbers from 1.
class TextbookStepSink {
public:
    virtual ~TextbookStepSink() = default;
    // Step `step` takes `vertex` out of the queue at label `distance`.
    virtual void settles(int32_t step, int32_t vertex, int64_t distance) { (void)step, (void)vertex, (void)distance; }
    // A label that relaxing the settled vertex's edges lowered.
    virtual void improved(int32_t step, int32_t settled, const LabelImprovement& change) = 0;
    // After the last relaxation of step `step`.
    virtual void settleDone(int32_t step, int32_t vertex) { (void)step, (void)vertex; }
};

// Runs the algorithm from `start` (outside 1 .. n: nothing is reached) and
// reports every step; returns the final labels. A vertex's column is read
// when it is settled, with its diagonal, as the scan reads it; throws what
// a read throws, and Cancelled. O(n^2) time: the queue is a walk over the
// labels, as on paper.
std::vector<VertexLabel> traceTextbookDijkstra(const WeightView& weights, int32_t start, TextbookStepSink& sink,
                                               SearchControl* control = nullptr);

// The queue as a learner lists it: the reached, unsettled vertices by
// label, the smaller number first on a tie. `labels` as labelsAt gives them.
std::vector<int32_t> queueOf(const std::vector<VertexLabel>& labels);

// Every step of one run, kept so that any step can be shown at once.
class TextbookSteps {
public:
    static TextbookSteps record(const WeightView& weights, int32_t start, SearchControl* control = nullptr);

    int32_t size() const { return n_; }
    int32_t start() const { return start_; }
    // Step 0 is the start (its label 0, the queue holding it); steps 1 ..
    // settleCount() settle one vertex each; the last step finds the queue
    // empty (settles nothing): the labels the algorithm ends with.
    int32_t stepCount() const { return labels_.stepCount(); }
    int32_t settleCount() const { return stepCount() - 2; }
    // The vertex step s settles; 0 for the first and the last step.
    int32_t settled(int32_t s) const { return labels_.vertex(s); }
    // Labels of vertices 1 .. n after step s (index 0 unused).
    std::vector<VertexLabel> labelsAt(int32_t s) const { return labels_.labelsAt(s); }
    const LabelImprovement* improvementsBegin(int32_t s) const { return labels_.improvementsBegin(s); }
    const LabelImprovement* improvementsEnd(int32_t s) const { return labels_.improvementsEnd(s); }
    size_t improvementCount(int32_t s) const { return labels_.improvementCount(s); }

private:
    explicit TextbookSteps(std::vector<VertexLabel> first) : labels_(std::move(first)) {}

    int32_t n_ = 0;
    int32_t start_ = 0;
    LabelSteps labels_;
};

}  // namespace velorn
