// The square text table of the main window. It stands in for the desktop
// string grid the windows were designed around, so its event timing (which
// handler runs when, and in which order) is part of its contract: the window
// code relies on it to validate and echo weights as they are typed.
//
// The grid never owns cells: it reads and writes the velorn::Table it is
// given and paints only the cells in view, so a 10000 x 10000 table costs
// what the viewport costs. It hears of the table's changes from the
// document, first among its subscribers.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>

#include <functional>
#include <string>

#include "document/matrix_tables.h"
#include "widgets/grid_axis.h"

class QLineEdit;

namespace velorn {

// Square text table over a velorn::Table: fixed header row 0 and column 0,
// one current data cell, optional in-place editor.
class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // `table` is one of the document's; the document outlives the grid.
    StringGrid(MatrixTables& document, Table& table, QWidget* parent = nullptr);
    ~StringGrid() override;
    Table& table() const;

    void setEditing(bool on);          // goEditing: only then can cells be edited
    bool editing() const;
    void setDefaultColWidth(int px);   // every column, default 64 until set
    void setDefaultRowHeight(int px);  // every row, default 24
    int ColCount() const;              // = table().colCount()
    int RowCount() const;
    void setColCount(int n);           // forwards to the table
    void setRowCount(int n);
    int Col() const;                   // current cell, starts at (1, 1)
    int Row() const;
    bool editorOpen() const;
    QLineEdit* inplaceEditor() const;  // nullptr until first opened
    QRect cellRect(int col, int row) const;  // viewport coordinates, null if not visible

    // Raised exactly when and in the order the original grid raises them.
    // Handlers may write to the table (also the cell being edited).
    std::function<void(StringGrid* sender, int col, int row, bool& canSelect)> OnSelectCell;
    // (col, row) is always the cell whose editor text changed or closed.
    std::function<void(StringGrid* sender, int col, int row, const std::string& value)> OnSetEditText;

    // Column width / row height, header included. A line resized on its own
    // keeps its size until the next setDefaultColWidth / setDefaultRowHeight.
    int colWidth(int col) const;
    int rowHeight(int row) const;
    void setColWidth(int col, int px);
    void setRowHeight(int row, int px);
    // Top-left data cell in view (the first scrolled column and row).
    int leftCol() const;
    int topRow() const;
    // Selected rectangle of data cells (the current cell alone when no range).
    QRect selection() const;
    // Selects every data cell; the current cell stays, asking no handler.
    // Lasts until the next move, click or range change.
    void selectAll();
    // Cell under a viewport point, (-1, -1) when none.
    QPoint cellAt(const QPoint& pos) const;
    // Makes (col, row) current without asking OnSelectCell; the window uses
    // it to restore a cell it chose itself.
    void setCurrentCell(int col, int row);

    // Extra text for a cell: shown as its tooltip and given to screen
    // readers as its description. Empty: none.
    std::function<QString(int col, int row)> cellDescription;
    // Data cells drawn on a tint (the selection still wins); never scrolls.
    void setTintedCells(QSet<QPoint> cells);
    const QSet<QPoint>& tintedCells() const { return tinted_; }
    static QColor tintColor();
    // Data cell texts drawn greyed (the texts themselves are unchanged).
    void setTextDimmed(bool on);
    bool textDimmed() const { return dimmed_; }
    // The header of one row drawn marked (highlight, bold), its text and
    // size unchanged; 0 or a row past the end marks none.
    void setMarkedRow(int row);
    int markedRow() const { return markedRow_; }

signals:
    // After the current cell moved, by any means.
    void currentCellChanged(int col, int row);
    // The editor opened on (col, row), before any of its text is written.
    void editingStarted(int col, int row);
    // After the closing OnSetEditText: the edit of (col, row) is confirmed.
    void editingFinished(int col, int row);

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyChange(const TableChange& change);
    void countChanged();
    void updateScrollBars();
    // The columns and the rows as the viewport shows them now.
    AxisView colView() const;
    AxisView rowView() const;
    // Cell interior in viewport coordinates, even when out of view.
    QRect rawCellRect(int col, int row) const;
    // After a line's size changed: scroll range, editor and picture follow.
    void linesResized();

    // Keyboard, wheel and shrink moves: OnSelectCell for the new cell, then
    // the move, then the editor of the old cell closes.
    void keyboardMove(int col, int row, bool keepAnchor = false);
    void moveCurrent(int col, int row, bool keepAnchor);
    void scrollToCurrent();
    void navigate(QKeyEvent* e);  // arrows, paging, Home/End, Tab

    void openEditor(bool selectAll);
    void closeEditor();  // raises the closing OnSetEditText
    void placeEditor();
    void loadEditor();   // cell text into the editor, all selected, no event
    void onEditorTextChanged(const QString& text);
    bool editorKey(QKeyEvent* e);  // true when the grid handled the key

    // Header borders that can be dragged: line index or -1.
    int colBorderAt(const QPoint& pos) const;
    int rowBorderAt(const QPoint& pos) const;

    Table& table_;
    Subscription subscription_;
    GridAxis cols_{64};
    GridAxis rows_{24};
    bool editing_ = false;
    int col_ = 1;
    int row_ = 1;
    QPoint anchor_{1, 1};  // corner of the selected range opposite the current cell
    bool allSelected_ = false;  // selectAll() until the selection changes otherwise
    bool ranging_ = false;  // left button dragging over data cells
    LineDrag sizingCol_;    // a column's or a row's far border being dragged
    LineDrag sizingRow_;
    int wheelRest_ = 0;     // wheel delta below one notch, kept for the next event
    QLineEdit* editor_ = nullptr;
    bool editorOpen_ = false;
    int editCol_ = 1;       // cell the open editor belongs to
    int editRow_ = 1;
    bool loadingEditor_ = false;  // editor text set from the cell: no event
    bool writingCell_ = false;    // the editor's own write: no reload
    QSet<QPoint> tinted_;
    bool dimmed_ = false;
    int markedRow_ = 0;
};

}  // namespace velorn
