#include "shell/result_paths.h"

#include <QApplication>
#include <QSet>
#include <QThread>

#include "shell/string_grid.h"

namespace velorn {

QString ResultPaths::staleText()
{
    return QStringLiteral("The weights changed after this result; run the search again.");
}

ResultPaths::ResultPaths(MatrixTables& tables, StringGrid* input, StringGrid* result, QObject* parent)
    : QObject(parent), tables_(tables), input_(input), result_(result),
      exact_(std::make_unique<ExactRoutes>(tables.StringGrid1))
{
    watcher_ = tables_.StringGrid1.addWatcher([this](const Table::Change&) {
        if (QThread::currentThread() != thread())
            QMetaObject::invokeMethod(this, [this] { onInputChange(); }, Qt::QueuedConnection);
        else
            onInputChange();
    });
    result_->cellDescription = [this](int col, int row) { return cellText(col, row); };
    connect(result_, &StringGrid::currentCellChanged, this, &ResultPaths::refresh);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == result_ || now == result_) refresh();
    });
}

ResultPaths::~ResultPaths()
{
    tables_.StringGrid1.removeWatcher(watcher_);
    if (result_) result_->cellDescription = nullptr;
}

void ResultPaths::searchDone(const ResultOrigin& origin)
{
    origin_ = origin;
    stale_ = false;
    refresh();
}

void ResultPaths::searchFailed()
{
    origin_ = {};
    stale_ = false;
    refresh();
}

void ResultPaths::onInputChange()
{
    exact_->clear();
    // Any change counts, the count included (it resizes the input table):
    // even a weight typed back to its old value is checked by no one.
    if (origin_.kind == ResultOrigin::None || stale_) return;
    stale_ = true;
    refresh();
}

GraphPath ResultPaths::cellPath(int col, int row) const
{
    if (stale_) return {};
    return resultPath(tables_.StringGrid1, tables_.StringGrid2, origin_, col, row, exact_.get());
}

VertexLabelOf ResultPaths::labels() const
{
    if (tables_.names.empty()) return {};
    return [this](int32_t v) { return tables_.names.label(v); };
}

QString ResultPaths::cellText(int col, int row) const
{
    if (origin_.kind == ResultOrigin::None || col < 1 || row < 1 || tables_.StringGrid2.text(col, row).empty())
        return {};
    if (stale_) return staleText();
    return QString::fromStdString(pathText(cellPath(col, row), labels()));
}

QPoint ResultPaths::chosenCell() const
{
    if (result_->window()->focusWidget() != result_) return {};
    return {result_->Col(), result_->Row()};
}

void ResultPaths::refresh()
{
    result_->setTextDimmed(stale_);
    QSet<QPoint> tint;
    const GraphPath path = chosenPath();
    if (path.kind == GraphPath::Found)
        for (size_t i = 0; i + 1 < path.vertices.size(); ++i) {
            tint.insert(QPoint(path.vertices[i], path.vertices[i + 1]));
            tint.insert(QPoint(path.vertices[i + 1], path.vertices[i]));
        }
    input_->setTintedCells(std::move(tint));
    emit changed();
}

}  // namespace velorn
