/*
 * Turns one recorded step into table cells. show() copies the step's matrix or labels and the
 * values it lowered into the model, and data() then builds the cells from those copies, choosing
 * between the layouts by whether steps_->floyd is set. Vertices count from 1 while the view's rows
 * and columns count from 0, so one is added at that border.
 */
#include "shell/steps_model.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>

#include "exports/search_steps_text.h"

namespace velorn {

namespace {

const QColor kChanged(255, 224, 138);
const QColor kFocus(221, 232, 246);  // the pivot's row and column, the scanned or settled vertex

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void StepsModel::show(std::shared_ptr<const RecordedSteps> steps, int32_t step, StepsMode mode)
{
    // The number of rows and columns may change with the steps, so the whole model is reset; the
    // view drops its selection with it.
    beginResetModel();
    steps_ = std::move(steps);
    step_ = step;
    mode_ = mode;
    focus_ = 0;
    changed_.clear();
    labels_.clear();
    // Sized from labels_, so it must be called after they are set. Other entries hold kUnchanged,
    // and data() takes an entry as changed when it differs from that.
    auto lowered = [this](const LabelImprovement* begin, const LabelImprovement* end) {
        changed_.assign(labels_.size(), kUnchanged);
        for (const LabelImprovement* c = begin; c != end; ++c) changed_[static_cast<size_t>(c->vertex)] = c->before;
    };
    if (steps_ && steps_->floyd) {
        const AllPairsSteps& f = *steps_->floyd;
        d_ = f.matrixAt(step);
        changed_.assign(d_.size(), kUnchanged);
        for (const PivotImprovement* c = f.improvementsBegin(step); c != f.improvementsEnd(step); ++c)
            changed_[at(c->i, c->j)] = c->before;
        // The step number is the pivot itself; step 0 has none and tints nothing, as rows and
        // columns start at 1.
        focus_ = step;
    } else if (steps_ && mode == StepsMode::Textbook) {
        const TextbookSteps& t = *steps_->textbook;
        labels_ = t.labelsAt(step);
        lowered(t.improvementsBegin(step), t.improvementsEnd(step));
        focus_ = t.settled(step);
    } else if (steps_) {
        const SingleSourceSteps& s = *steps_->scan;
        labels_ = s.labelsAt(step);
        lowered(s.improvementsBegin(step), s.improvementsEnd(step));
        focus_ = s.step(step).scanned;
    }
    endResetModel();
}

int StepsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !steps_ ? 0 : steps_->n();
}

int StepsModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !steps_) return 0;
    return steps_->floyd ? steps_->n() : 3;
}

QVariant StepsModel::data(const QModelIndex& index, int role) const
{
    if (!steps_ || !index.isValid()) return {};
    const int32_t row = index.row() + 1;
    const int32_t col = index.column() + 1;
    if (steps_->floyd) {
        // The column is i and the row is j, so row 3 of column 2 reads at(2, 3).
        const size_t cell = at(col, row);
        const bool changed = changed_[cell] != kUnchanged;
        if (role == Qt::DisplayRole) {
            const std::string now = shownDistance(d_[cell]);
            return qs(changed ? shownDistance(changed_[cell]) + " \u2192 " + now : now);
        }
        if (role == Qt::BackgroundRole) {
            // A lowered cell keeps its highlight even in the pivot's row or column, since this
            // test comes first.
            if (changed) return kChanged;
            if (col == focus_ || row == focus_) return kFocus;
        }
        return {};
    }
    const VertexLabel& l = labels_[static_cast<size_t>(row)];
    const bool changed = changed_[static_cast<size_t>(row)] != kUnchanged;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: {
            const std::string now = shownDistance(l.Distance);
            return qs(changed ? shownDistance(changed_[static_cast<size_t>(row)]) + " \u2192 " + now : now);
        }
        case 1: return qs(fromText(l.From, steps_->names));
        default:
            return QString::fromLatin1(mode_ == StepsMode::Textbook ? textbookStateName(l.State) : stateName(l.State));
        }
    }
    if (role == Qt::BackgroundRole) {
        // The highlight covers the distance and From; the state column gets at most the row's
        // tint.
        if (changed && index.column() < 2) return kChanged;
        if (row == focus_) return kFocus;
    }
    return {};
}

QVariant StepsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !steps_) return {};
    if (!steps_->floyd && orientation == Qt::Horizontal) {
        const char* const names[] = {mode_ == StepsMode::Textbook ? "Label" : "Distance", "From", "State"};
        return QString::fromLatin1(names[section]);
    }
    return qs(steps_->names.label(section + 1));
}

QString StepsModel::tabText(int top, int left, int bottom, int right) const
{
    QStringList lines;
    // The empty first cell stands above the row headers, so the column headers line up with their
    // cells.
    QStringList cells{QString()};
    for (int c = left; c <= right; ++c) cells << headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << cells.join(u'\t');
    for (int r = top; r <= bottom; ++r) {
        cells = {headerData(r, Qt::Vertical, Qt::DisplayRole).toString()};
        for (int c = left; c <= right; ++c) cells << data(index(r, c), Qt::DisplayRole).toString();
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

size_t StepsModel::at(int32_t i, int32_t j) const
{
    // Row by row with vertices from 1: with n = 4, at(2, 3) is 1 * 4 + 2 = 6. Needs steps_ set and
    // both i and j at least 1.
    return static_cast<size_t>(i - 1) * static_cast<size_t>(steps_->n()) + static_cast<size_t>(j - 1);
}

}  // namespace velorn
