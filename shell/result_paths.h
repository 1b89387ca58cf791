// The path behind each result cell, where the user looks for it: as the
// cell's tooltip and screen-reader description, and as a tint on the path's
// edges in the input table while a result cell is chosen. Once the weights
// or the count change after a search, the old result explains nothing (the
// document says so): its texts are greyed and no path is shown until the
// next search.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include "derived/exact_routes.h"
#include "derived/table_paths.h"
#include "document/matrix_tables.h"

namespace velorn {

class StringGrid;

class ResultPaths : public QObject {
    Q_OBJECT
public:
    static QString staleText();

    // The grids show `tables`; all four outlive this object.
    ResultPaths(MatrixTables& tables, ExactRoutes& exact, StringGrid* input, StringGrid* result, QObject* parent = nullptr);
    ~ResultPaths() override;

    const MatrixTables& tables() const { return tables_; }
    ExactRoutes& exactRoutes() const { return exact_; }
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

signals:
    // The result, its staleness or the chosen cell changed.
    void changed();

private:
    void refresh();

    MatrixTables& tables_;
    ExactRoutes& exact_;
    StringGrid* input_;
    StringGrid* result_;
    Subscription subscription_;
};

}  // namespace velorn
