/*
 * Runs Dijkstra's algorithm by walking the labels and hands each step to a sink as it happens. For
 * each settled vertex the sink hears settles, then the improvements, then settleDone; the recorder
 * in record turns these into beginStep, improved and endStep on the kept LabelSteps. queueOf works
 * from labels alone, and its front is the vertex the trace would settle next.
 */
#include "search/textbook_dijkstra.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace velorn {

std::vector<VertexLabel> traceTextbookDijkstra(const WeightView& weights, int32_t start, TextbookStepSink& sink,
                                               SearchControl* control)
{
    const int32_t n = weights.size();
    assert(n >= 0);
    const size_t size = static_cast<size_t>(n) + 1;
    std::vector<VertexLabel> labels = labelsAtStart(n, start);
    std::vector<Weight> w(size, kNoEdge);
    if (control) control->total = n;
    for (int32_t step = 1;; ++step) {
        // Strictly smaller: on a tie the first, smaller number stays.
        int32_t u = 0;
        for (int32_t v = 1; v <= n; ++v) {
            const VertexLabel& l = labels[static_cast<size_t>(v)];
            if (l.State == Pending && (u == 0 || l.Distance < labels[static_cast<size_t>(u)].Distance)) u = v;
        }
        if (u == 0) break;
        checkCancel(control);
        VertexLabel& settled = labels[static_cast<size_t>(u)];
        const int64_t du = settled.Distance;
        sink.settles(step, u, du);
        // Columns are 0-based and labels 1-based: writing from w[1] on makes w[j] the weight to
        // vertex j.
        weights.column(u - 1, w.data() + 1, WeightView::Diagonal::Read);
        // Marked before the relaxation, so the vertex's own weight on the diagonal is passed over.
        settled.State = Scanned;
        for (int32_t j = 1; j <= n; ++j) {
            const Weight x = w[static_cast<size_t>(j)];
            VertexLabel& l = labels[static_cast<size_t>(j)];
            // With du = 4 and x = 3, a label of 9 drops to 7, while a label of 7 stays and keeps
            // its From.
            if (l.State == Scanned || x <= 0 || x + du >= l.Distance) continue;
            // Reported before the overwrite, while l still holds the old distance, From and state.
            sink.improved(step, u, {j, l.Distance, x + du, l.From, l.State});
            l = {u, x + du, Pending};
        }
        sink.settleDone(step, u);
        if (control) control->done = step;
    }
    return labels;
}

std::vector<int32_t> queueOf(const std::vector<VertexLabel>& labels)
{
    std::vector<int32_t> queue;
    for (size_t v = 1; v < labels.size(); ++v)
        if (labels[v].State == Pending) queue.push_back(static_cast<int32_t>(v));
    // The vertices went in by number, so a stable sort keeps the smaller first on a tie: labels 7,
    // 4, 7 of vertices 2, 3, 5 give 3, 2, 5.
    std::stable_sort(queue.begin(), queue.end(), [&](int32_t a, int32_t b) {
        return labels[static_cast<size_t>(a)].Distance < labels[static_cast<size_t>(b)].Distance;
    });
    return queue;
}

TextbookSteps TextbookSteps::record(const WeightView& weights, int32_t start, SearchControl* control)
{
    const int32_t n = weights.size();
    TextbookSteps steps(labelsAtStart(n, start));
    steps.n_ = n;
    steps.start_ = start;
    struct Recorder final : TextbookStepSink {
        LabelSteps& labels;
        explicit Recorder(LabelSteps& l) : labels(l) {}
        void settles(int32_t, int32_t vertex, int64_t) override { labels.beginStep(vertex); }
        void improved(int32_t, int32_t, const LabelImprovement& c) override { labels.improved(c); }
        void settleDone(int32_t, int32_t) override { labels.endStep(); }
    } recorder(steps.labels_);
    traceTextbookDijkstra(weights, start, recorder, control);
    // settleCount() subtracts this step and the start from stepCount().
    steps.labels_.beginStep(0);  // the queue is empty
    steps.labels_.endStep();
    return steps;
}

}  // namespace velorn
