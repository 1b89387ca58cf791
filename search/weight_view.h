// What the searches read: the weights of an n-vertex graph, column by
// column, from wherever they are kept (the input table, a file, a test).
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "base/graph_rules.h"

namespace velorn {

class WeightView {
public:
    // Whether column() reads the vertex's own weight. The all-pairs search
    // puts 0 there without looking; the single-source search reads it, so
    // a weight it cannot read fails the search there too.
    enum class Diagonal { Read, Skip };

    virtual ~WeightView() = default;
    virtual int32_t size() const = 0;
    // Weights of the edges between vertex i and vertices 0 .. size() - 1
    // (0-based) into w, kNoEdge where there is none; w[i] is kNoEdge when
    // skipped. May throw for a weight the source cannot read: a search
    // reads a column only when it needs it, so that is when it fails.
    virtual void column(int32_t i, Weight* w, Diagonal diagonal) const = 0;
    // The same column as int32, with `none` in place of kNoEdge: for a
    // search to which "no edge" and `none` mean the same (0 for the
    // single-source search, which reads a weight of 0 or less as no edge;
    // kNoPath for the all-pairs search, which starts every pair without an
    // edge at kNoPath). Half the memory traffic of column(); sources that
    // keep int32 weights override it.
    virtual void column32(int32_t i, int32_t* w, int32_t none, Diagonal diagonal) const
    {
        std::vector<Weight> wide(static_cast<size_t>(size()));
        column(i, wide.data(), diagonal);
        for (size_t j = 0; j < wide.size(); ++j) w[j] = wide[j] == kNoEdge ? none : static_cast<int32_t>(wide[j]);
    }
};

// Weights held in memory, column-major (w[i * n + j]).
class DenseWeights final : public WeightView {
public:
    explicit DenseWeights(int32_t n) : n_(n), w_(static_cast<size_t>(n) * static_cast<size_t>(n), kNoEdge) {}
    int32_t size() const override { return n_; }
    Weight& at(int32_t i, int32_t j)
    {
        assert(i >= 0 && i < n_ && j >= 0 && j < n_);
        return w_[static_cast<size_t>(i) * static_cast<size_t>(n_) + static_cast<size_t>(j)];
    }
    void column(int32_t i, Weight* w, Diagonal diagonal) const override
    {
        assert(i >= 0 && i < n_);
        const Weight* src = &w_[static_cast<size_t>(i) * static_cast<size_t>(n_)];
        for (int32_t j = 0; j < n_; ++j) w[j] = src[j];
        if (diagonal == Diagonal::Skip) w[i] = kNoEdge;
    }

private:
    int32_t n_;
    std::vector<Weight> w_;
};

}  // namespace velorn
