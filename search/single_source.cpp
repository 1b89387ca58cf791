#include "search/single_source.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace velorn {

std::vector<VertexLabel> scanFromStart(const WeightView& weights, int32_t start, SearchControl* control)
{
    const int32_t n = weights.size();
    assert(n >= 0);
    const size_t size = static_cast<size_t>(n) + 1;
    std::vector<int64_t> dist(size, kUnreached);
    std::vector<int32_t> from(size, 0);
    // One spare byte past n so the pending search stops on a sentinel.
    std::vector<uint8_t> state(size + 1, Unreached);
    state[size] = Pending;
    // Weights as int32 with 0 for no edge: the scan reads 0 or less as no
    // edge anyway.
    std::vector<int32_t> w(size, 0);
    const Isa isa = bestIsa();
    if (control) control->total = n;

    if (start >= 1 && start <= n) {
        dist[static_cast<size_t>(start)] = 0;
        state[static_cast<size_t>(start)] = Pending;
    }
    int64_t scans = 0;
    for (;;) {
        bool scanned = false;
        for (size_t i = 0;;) {
            i = static_cast<size_t>(static_cast<const uint8_t*>(std::memchr(&state[i + 1], Pending, size - i)) -
                                    state.data());
            if (i > static_cast<size_t>(n)) break;
            const int32_t vertex = static_cast<int32_t>(i);
            weights.column32(vertex - 1, w.data() + 1, 0, WeightView::Diagonal::Read);
            relaxFromVertex(w.data() + 1, n, dist[i], vertex, dist.data() + 1, from.data() + 1, state.data() + 1, isa);
            state[i] = Scanned;
            scanned = true;
            // Scans number about n on dense graphs, up to n^2 on a chain
            // read backwards; report and look for a cancel every 256.
            if ((++scans & 255) == 0 && control) {
                checkCancel(control);
                control->done = std::min<int64_t>(scans, n);
            }
        }
        if (!scanned) break;
    }

    std::vector<VertexLabel> labels(size);
    for (size_t k = 1; k < size; ++k) labels[k] = {from[k], dist[k], state[k]};
    return labels;
}

}  // namespace velorn
