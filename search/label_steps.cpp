/*
 * Logs a single-source search as it runs and rebuilds the labels after any recorded step.
 * Recording updates one running label array and appends to a flat improvement log, with full
 * copies taken at intervals; labelsAt copies the nearest earlier one and replays the log from
 * there.
 */
#include "search/label_steps.h"

#include <cassert>
#include <utility>

namespace velorn {

std::vector<VertexLabel> labelsAtStart(int32_t n, int32_t start)
{
    std::vector<VertexLabel> labels(static_cast<size_t>(n) + 1);
    if (start >= 1 && start <= n) labels[static_cast<size_t>(start)] = {0, 0, Pending};
    return labels;
}

// Step 0 gets vertex 0 and an empty improvement range, so step numbers index vertex_ directly.
LabelSteps::LabelSteps(std::vector<VertexLabel> first) : vertex_{0}, current_(std::move(first)), stepBegin_{0, 0}
{
    checkpoints_.push_back(current_);
}

void LabelSteps::beginStep(int32_t vertex)
{
    vertex_.push_back(vertex);
}

void LabelSteps::improved(const LabelImprovement& c)
{
    improvements_.push_back(c);
    current_[static_cast<size_t>(c.vertex)] = {vertex_.back(), c.after, Pending};
}

void LabelSteps::endStep()
{
    // Must follow the step's improvements: each sets its vertex Pending, and the taken vertex has
    // to end Scanned.
    if (const int32_t v = vertex_.back()) current_[static_cast<size_t>(v)].State = Scanned;
    stepBegin_.push_back(improvements_.size());
    // Every step labelsAt may start from, the last one included.
    if ((stepCount() - 1) % kCheckpointEvery == 0) checkpoints_.push_back(current_);
}

std::vector<VertexLabel> LabelSteps::labelsAt(int32_t s) const
{
    assert(s >= 0 && s < stepCount());
    // Step 130 starts from checkpoint 2, the labels after step 128, and replays steps 129 and 130.
    const int32_t from = s / kCheckpointEvery * kCheckpointEvery;
    std::vector<VertexLabel> labels = checkpoints_[static_cast<size_t>(from / kCheckpointEvery)];
    for (int32_t t = from + 1; t <= s; ++t) {
        const int32_t v = vertex(t);
        for (const LabelImprovement* c = improvementsBegin(t); c != improvementsEnd(t); ++c)
            labels[static_cast<size_t>(c->vertex)] = {v, c->after, Pending};
        if (v) labels[static_cast<size_t>(v)].State = Scanned;
    }
    return labels;
}

const LabelImprovement* LabelSteps::improvementsBegin(int32_t s) const
{
    assert(s >= 0 && s < stepCount());
    return improvements_.data() + stepBegin_[static_cast<size_t>(s)];
}

const LabelImprovement* LabelSteps::improvementsEnd(int32_t s) const
{
    assert(s >= 0 && s < stepCount());
    return improvements_.data() + stepBegin_[static_cast<size_t>(s) + 1];
}

}  // namespace velorn
