// The square text table of the main window. It stands in for the desktop
// string grid the windows were designed around, so its event timing (which
// handler runs when, and in which order) is part of its contract: the window
// code relies on it to validate and echo weights as they are typed.
//
// The grid never owns cells: it reads and writes the velorn::Table it is
// given and paints only the cells in view, so a 10000 x 10000 table costs
// what the viewport costs.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

#include <functional>
#include <map>
#include <string>

#include "tables/table.h"

class QLineEdit;

namespace velorn {

// Square text table over a velorn::Table: fixed header row 0 and column 0,
// one current data cell, optional in-place editor.
class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // `table` must outlive the grid; the grid becomes the table's listener.
    explicit StringGrid(Table& table, QWidget* parent = nullptr);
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

    // Column width / row height, header included.
    int colWidth(int col) const;
    int rowHeight(int row) const;
    void setColWidth(int col, int px);
    void setRowHeight(int row, int px);
    // Top-left data cell in view (the first scrolled column and row).
    int leftCol() const;
    int topRow() const;
    // Selected rectangle of data cells (the current cell alone when no range).
    QRect selection() const;
    // Cell under a viewport point, (-1, -1) when none.
    QPoint cellAt(const QPoint& pos) const;
    // Makes (col, row) current without asking OnSelectCell; the window uses
    // it to restore a cell it chose itself.
    void setCurrentCell(int col, int row);

protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Sizes: a default for every line, exceptions in a small ordered map.
    struct Axis {
        int defaultSize = 64;
        std::map<int, int> overrides;  // line -> size
        int size(int line) const;
        // Start of `line` measured from line 0, in pixels.
        long long offset(int line) const;
        // Line that contains pixel `pos` (measured from line 0); lines past
        // `count` clamp to count.
        int lineAt(long long pos, int count) const;
    };

    void onTableChange(const Table::Change& change);
    void applyChange(const Table::Change& change);
    void countChanged();
    void updateScrollBars();
    // Pixel offset of the first scrolled line (1 + scroll value).
    long long scrolledOffset(const Axis& axis, int firstLine) const;
    int fixedWidth() const;
    int fixedHeight() const;

    // Asks OnSelectCell, then moves; returns whether the move happened.
    bool trySelect(int col, int row);
    void moveCurrent(int col, int row, bool keepRange = false);
    void scrollToCurrent();
    // Moves by keyboard or wheel: OnSelectCell first, then closes the editor.
    void keyboardMove(int col, int row);

    void openEditor(bool selectAll);
    void closeEditor();  // raises the closing OnSetEditText
    void placeEditor();
    void loadEditor();   // cell text into the editor, all selected, no event
    void onEditorTextEdited(const QString& text);

    // Border under a header point for resizing: line index or -1.
    int colBorderAt(const QPoint& pos) const;
    int rowBorderAt(const QPoint& pos) const;

    Table& table_;
    Axis cols_;
    Axis rows_;
    bool editing_ = false;
    int col_ = 1;
    int row_ = 1;
    QPoint anchor_{1, 1};   // range selection corner opposite the current cell
    bool ranging_ = false;  // left button down on data cells
    int sizingCol_ = -1;    // column whose right border is being dragged
    int sizingRow_ = -1;
    int sizingStart_ = 0;   // mouse position and size when the drag began
    int sizingOrigSize_ = 0;
    QLineEdit* editor_ = nullptr;
    bool editorOpen_ = false;
    bool loadingEditor_ = false;  // editor text set from the cell: no event
    bool writingCell_ = false;    // our own write: do not reload the editor
    bool updatePending_ = false;
};

}  // namespace velorn
