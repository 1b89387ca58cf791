// One recorded step as a table for the steps window's view: Floid's matrix
// laid out as the result table (vertex i's column, vertex j's row), or the
// labels of "Deikstra", a row per vertex with its distance, From and state,
// as the program's scan or textbook Dijkstra has them at that step. Cells
// the step lowered read "before → after" on a highlight; the pivot's row
// and column, or the scanned or settled vertex's row, are tinted.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <vector>

#include "derived/steps_recording.h"
#include "search/single_source.h"

namespace velorn {

class StepsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Step `step` of `steps`, told the way `mode` names; nothing for null.
    // The model keeps the steps it shows for as long as it shows them.
    void show(std::shared_ptr<const RecordedSteps> steps, int32_t step, StepsMode mode);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows top .. bottom and columns left .. right as tab-separated lines,
    // the column headers first and each row's header before its cells.
    QString tabText(int top, int left, int bottom, int right) const;
    // The single-source labels the shown step leaves (empty for Floid).
    const std::vector<VertexLabel>& labels() const { return labels_; }

private:
    static constexpr int64_t kUnchanged = INT64_MIN;
    size_t at(int32_t i, int32_t j) const;

    std::shared_ptr<const RecordedSteps> steps_;
    int32_t step_ = 0;
    StepsMode mode_ = StepsMode::Scan;
    int32_t focus_ = 0;  // the scanned or settled vertex; 0 for none
    std::vector<int32_t> d_;
    std::vector<VertexLabel> labels_;
    std::vector<int64_t> changed_;  // the value before, where this step lowered it
};

}  // namespace velorn
