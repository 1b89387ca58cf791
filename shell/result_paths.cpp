/*
 * Keeps the result table's cell descriptions and the input table's tint in step with the chosen
 * result cell. A change of results, a move of the current cell and a focus change into or out of
 * the result table all lead to refresh(), which recomputes the path and then emits changed().
 */
#include "shell/result_paths.h"

#include <QApplication>
#include <QSet>

#include "widgets/string_grid.h"

namespace velorn {

QString ResultPaths::staleText()
{
    return QString::fromUtf8(kStaleResultText);
}

ResultPaths::ResultPaths(MatrixTables& tables, ExactRoutes& exact, StringGrid* input, StringGrid* result,
                         QObject* parent)
    : QObject(parent), tables_(tables), exact_(exact), input_(input), result_(result)
{
    // A search, or the first change of the weights or the count after it:
    // other changes leave every path as it was.
    subscription_ = tables_.subscribe(Rank::Paths, [this](const DocumentChange& c) {
        if (c.results) refresh();
    });
    result_->cellDescription = [this](int col, int row) { return cellText(col, row); };
    connect(result_, &StringGrid::currentCellChanged, this, &ResultPaths::refresh);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == result_ || now == result_) refresh();
    });
}

ResultPaths::~ResultPaths()
{
    // The callback captures this object, so it must not stay on the grid after it.
    if (result_) result_->cellDescription = nullptr;
}

GraphPath ResultPaths::cellPath(int col, int row) const
{
    return velorn::cellPath(tables_, &exact_, col, row);
}

QString ResultPaths::cellText(int col, int row) const
{
    return QString::fromStdString(cellPathText(tables_, &exact_, col, row));
}

QPoint ResultPaths::chosenCell() const
{
    if (result_->window()->focusWidget() != result_) return {};
    return {result_->Col(), result_->Row()};
}

void ResultPaths::refresh()
{
    result_->setTextDimmed(tables_.resultsStale());
    QSet<QPoint> tint;
    const GraphPath path = chosenPath();
    if (path.kind == GraphPath::Found)
        for (size_t i = 0; i + 1 < path.vertices.size(); ++i) {
            // An edge has a cell on each side of the diagonal: path 1, 3, 2 tints (1,3), (3,1),
            // (3,2) and (2,3).
            tint.insert(QPoint(path.vertices[i], path.vertices[i + 1]));
            tint.insert(QPoint(path.vertices[i + 1], path.vertices[i]));
        }
    input_->setTintedCells(std::move(tint));
    emit changed();
}

}  // namespace velorn
