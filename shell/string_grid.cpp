/*
 * Turns line numbers into pixels and back for columns and rows, from one default size plus a
 * sparse map of exceptions, and forwards the column and row counts to the table. Table changes
 * come back through the listener set in the constructor, which asks for a repaint of the viewport.
 */
#include "shell/string_grid.h"

#include <QEvent>
#include <QLineEdit>

namespace velorn {

int StringGrid::Axis::size(int line) const
{
    auto it = overrides.find(line);
    return it == overrides.end() ? defaultSize : it->second;
}

long long StringGrid::Axis::offset(int line) const
{
    long long pos = static_cast<long long>(line) * defaultSize;
    for (auto it = overrides.begin(); it != overrides.end() && it->first < line; ++it)
        pos += it->second - defaultSize;
    return pos;
}

int StringGrid::Axis::lineAt(long long pos, int count) const
{
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (offset(mid + 1) <= pos) lo = mid + 1; else hi = mid;
    }
    return lo;
}

StringGrid::StringGrid(Table& table, QWidget* parent) : QAbstractScrollArea(parent), table_(table)
{
    rows_.defaultSize = 24;
    setFocusPolicy(Qt::StrongFocus);
    // The listener captures this grid, so the destructor has to clear it before the table can
    // report another change.
    table_.setListener([this](const Table::Change& c) { onTableChange(c); });
}
StringGrid::~StringGrid() { table_.setListener(nullptr); }
Table& StringGrid::table() const { return table_; }
void StringGrid::setEditing(bool on) { editing_ = on; }
bool StringGrid::editing() const { return editing_; }
void StringGrid::setDefaultColWidth(int px) { cols_.defaultSize = px; viewport()->update(); }
void StringGrid::setDefaultRowHeight(int px) { rows_.defaultSize = px; viewport()->update(); }
int StringGrid::ColCount() const { return table_.colCount(); }
int StringGrid::RowCount() const { return table_.rowCount(); }
void StringGrid::setColCount(int n) { table_.setColCount(n); }
void StringGrid::setRowCount(int n) { table_.setRowCount(n); }
int StringGrid::Col() const { return col_; }
int StringGrid::Row() const { return row_; }
bool StringGrid::editorOpen() const { return editorOpen_; }
QLineEdit* StringGrid::inplaceEditor() const { return editor_; }
QRect StringGrid::cellRect(int, int) const { return {}; }
int StringGrid::colWidth(int col) const { return cols_.size(col); }
int StringGrid::rowHeight(int row) const { return rows_.size(row); }
void StringGrid::setColWidth(int col, int px) { cols_.overrides[col] = px; }
void StringGrid::setRowHeight(int row, int px) { rows_.overrides[row] = px; }
int StringGrid::leftCol() const { return 1; }
int StringGrid::topRow() const { return 1; }
QRect StringGrid::selection() const { return QRect(col_, row_, 1, 1); }
QPoint StringGrid::cellAt(const QPoint&) const { return {-1, -1}; }
void StringGrid::setCurrentCell(int col, int row) { col_ = col; row_ = row; }
bool StringGrid::event(QEvent* e) { return QAbstractScrollArea::event(e); }
// Refusing the focus move makes Qt deliver Tab and Backtab to keyPressEvent.
bool StringGrid::focusNextPrevChild(bool) { return false; }
void StringGrid::paintEvent(QPaintEvent*) {}
void StringGrid::resizeEvent(QResizeEvent* e) { QAbstractScrollArea::resizeEvent(e); }
void StringGrid::scrollContentsBy(int, int) { viewport()->update(); }
void StringGrid::keyPressEvent(QKeyEvent* e) { QAbstractScrollArea::keyPressEvent(e); }
void StringGrid::mousePressEvent(QMouseEvent*) {}
void StringGrid::mouseMoveEvent(QMouseEvent*) {}
void StringGrid::mouseReleaseEvent(QMouseEvent*) {}
void StringGrid::wheelEvent(QWheelEvent*) {}
void StringGrid::focusOutEvent(QFocusEvent* e) { QAbstractScrollArea::focusOutEvent(e); }
void StringGrid::focusInEvent(QFocusEvent* e) { QAbstractScrollArea::focusInEvent(e); }
bool StringGrid::eventFilter(QObject* w, QEvent* e) { return QAbstractScrollArea::eventFilter(w, e); }
void StringGrid::onTableChange(const Table::Change&) { viewport()->update(); }

}  // namespace velorn
