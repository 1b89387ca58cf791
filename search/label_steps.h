// The steps of a single-source search told one vertex at a time, as both
// ways of teaching it take them: each step takes one vertex, lowers labels
// through it, and is then done with it (the scan's "scanned", textbook
// Dijkstra's "settled"). Kept so that any step's labels can be shown at
// once: labels every kCheckpointEvery steps, and the improvements between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/single_source.h"

namespace velorn {

// A label lowered through the step's vertex; vertices 1 .. n. `before` is
// kUnreached while the vertex was unreached.
struct LabelImprovement {
    int32_t vertex = 0;
    int64_t before = kUnreached;
    int64_t after = 0;
    int32_t fromBefore = 0;
    uint8_t stateBefore = Unreached;
};

// The labels before the first step: the start at 0 and pending (in the
// queue), every other vertex unreached; a start outside 1 .. n reaches
// nothing. Index 0 unused.
std::vector<VertexLabel> labelsAtStart(int32_t n, int32_t start);

class LabelSteps {
public:
    // Step 0: the labels before the first step.
    explicit LabelSteps(std::vector<VertexLabel> first);

    // Recording, in this order for each step: begin, then the labels it
    // lowers, then end. A step of vertex 0 takes none (the last one).
    void beginStep(int32_t vertex);
    void improved(const LabelImprovement& change);
    void endStep();

    int32_t stepCount() const { return static_cast<int32_t>(vertex_.size()); }
    // The vertex step s takes; 0 for step 0 and for a step that takes none.
    int32_t vertex(int32_t s) const { return vertex_[static_cast<size_t>(s)]; }
    // Labels of vertices 1 .. n after step s (index 0 unused).
    std::vector<VertexLabel> labelsAt(int32_t s) const;
    const LabelImprovement* improvementsBegin(int32_t s) const;
    const LabelImprovement* improvementsEnd(int32_t s) const;
    size_t improvementCount(int32_t s) const { return improvementsEnd(s) - improvementsBegin(s); }

private:
    // Bounds the replay of labelsAt.
    static constexpr int32_t kCheckpointEvery = 64;

    std::vector<int32_t> vertex_;
    std::vector<VertexLabel> current_;  // while recording
    std::vector<std::vector<VertexLabel>> checkpoints_;  // steps 0, 64, 128, ...
    std::vector<LabelImprovement> improvements_;
    std::vector<size_t> stepBegin_;  // improvements of step s: [stepBegin_[s], stepBegin_[s + 1])
};

}  // namespace velorn
