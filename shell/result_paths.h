// The path behind each result cell, where the user looks for it: as the
// cell's tooltip and screen-reader description, and as a tint on the path's
// edges in the input table while a result cell is chosen. Once the weights
// or the count change after a search, the old result explains nothing: its
// texts are greyed and no path is shown until the next search.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

#include "tables/exact_routes.h"
#include "tables/matrix_tables.h"
#include "tables/table_paths.h"

namespace velorn {

class StringGrid;

class ResultPaths : public QObject {
    Q_OBJECT
public:
    static QString staleText();

    // The grids show `tables`; all three outlive this object.
    ResultPaths(MatrixTables& tables, StringGrid* input, StringGrid* result, QObject* parent = nullptr);
    ~ResultPaths() override;

    // A search wrote the result table from the current weights.
    void searchDone(const ResultOrigin& origin);
    // A search failed part way: the result table explains no path.
    void searchFailed();

    const ResultOrigin& origin() const { return origin_; }
    bool stale() const { return stale_; }
    // A result cell's path; Broken when stale, for headers and empty cells.
    GraphPath cellPath(int col, int row) const;
    // Its path text, the stale notice, or the empty text.
    QString cellText(int col, int row) const;
    // The result table's current cell while that table holds the main
    // window's focus (also while another window is active); (0, 0) when
    // no result cell is chosen.
    QPoint chosenCell() const;
    // Path of the chosen cell (Broken when none).
    GraphPath chosenPath() const { return cellPath(chosenCell().x(), chosenCell().y()); }
    // Exact distances and routes from the current weights (for "~"),
    // emptied whenever the weights change.
    ExactRoutes& exact() const { return *exact_; }
    // What texts call vertex v: its name where the graph has names.
    VertexLabelOf labels() const;

signals:
    // The result, its staleness or the chosen cell changed.
    void changed();

private:
    void onInputChange();
    void refresh();

    MatrixTables& tables_;
    StringGrid* input_;
    StringGrid* result_;
    int watcher_ = 0;
    ResultOrigin origin_;
    bool stale_ = false;
    std::unique_ptr<ExactRoutes> exact_;
};

}  // namespace velorn
