/*
 * Shows one table of the document as a scrolling grid and edits it through a single line edit laid
 * over the current cell. The grid holds no cell text: painting reads the table, each keystroke
 * writes to it, and changes come back through the subscription to applyChange, which repaints and
 * reloads the editor where needed. Positions come from AxisView values built from the line sizes,
 * the scroll bars and the viewport. User moves ask OnSelectCell first and end in moveCurrent,
 * which also closes the editor. The flags writingCell_ and loadingEditor_ keep editor and table
 * from echoing each other's changes.
 */
#include "widgets/string_grid.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cassert>

namespace velorn {

namespace {

// Half-width of the strip around a header border that starts a resize drag.
constexpr int kSizingSlack = 3;
// Text inset from the cell's left edge.
constexpr int kTextInset = 2;
// One notch of a standard mouse wheel.
constexpr int kWheelNotch = 120;

}  // namespace

// ---------------------------------------------------------------- set-up

StringGrid::StringGrid(MatrixTables& document, Table& table, QWidget* parent)
    : QAbstractScrollArea(parent), table_(table)
{
    // The table must be one of these two, because its identity decides which half of each
    // DocumentChange the grid follows.
    assert(&table == &document.StringGrid1 || &table == &document.StringGrid2);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);  // sizing cursor over header borders
    const bool input = &table == &document.StringGrid1;
    subscription_ = document.subscribe(
        Rank::Cells, [this, input](const DocumentChange& c) { applyChange(input ? c.input : c.result); });
    updateScrollBars();
}

StringGrid::~StringGrid() = default;

Table& StringGrid::table() const { return table_; }

void StringGrid::setEditing(bool on)
{
    // Switching off commits the open text first. Switching on opens nothing yet; a key or click
    // does that.
    if (!on) closeEditor();
    editing_ = on;
}

bool StringGrid::editing() const { return editing_; }

void StringGrid::setDefaultColWidth(int px)
{
    cols_.setDefaultSize(px);
    linesResized();
}

void StringGrid::setDefaultRowHeight(int px)
{
    rows_.setDefaultSize(px);
    linesResized();
}

int StringGrid::ColCount() const { return table_.colCount(); }
int StringGrid::RowCount() const { return table_.rowCount(); }
// The counts live in the table. The grid adjusts its bars and current cell when the change arrives
// in applyChange, not here.
void StringGrid::setColCount(int n) { table_.setColCount(n); }
void StringGrid::setRowCount(int n) { table_.setRowCount(n); }
int StringGrid::Col() const { return col_; }
int StringGrid::Row() const { return row_; }
bool StringGrid::editorOpen() const { return editorOpen_; }
QLineEdit* StringGrid::inplaceEditor() const { return editor_; }

int StringGrid::colWidth(int col) const { return cols_.size(col); }
int StringGrid::rowHeight(int row) const { return rows_.size(row); }

void StringGrid::setColWidth(int col, int px)
{
    cols_.setSize(col, px);
    linesResized();
}

void StringGrid::setRowHeight(int row, int px)
{
    rows_.setSize(row, px);
    linesResized();
}

void StringGrid::linesResized()
{
    // Bars come first: a new range can move the first visible line, and the editor's place depends
    // on it.
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

int StringGrid::leftCol() const { return 1 + horizontalScrollBar()->value(); }
int StringGrid::topRow() const { return 1 + verticalScrollBar()->value(); }

QRect StringGrid::selection() const
{
    // In cells, not pixels. With 5 columns the width is 4, covering columns 1 to 4; the lower
    // limit of 1 keeps the rectangle from being empty when there are only headers.
    if (allSelected_) return QRect(1, 1, std::max(1, ColCount() - 1), std::max(1, RowCount() - 1));
    // The two corners may lie either way round: current cell (2, 3) with anchor (4, 1) gives
    // columns 2 to 4 and rows 1 to 3.
    return QRect(QPoint(std::min(col_, anchor_.x()), std::min(row_, anchor_.y())),
                 QPoint(std::max(col_, anchor_.x()), std::max(row_, anchor_.y())));
}

void StringGrid::selectAll()
{
    // Kept as a flag, so the selection follows later count changes. The current cell and anchor
    // stay as they are, and the next move or range change clears the flag.
    allSelected_ = true;
    viewport()->update();
}

void StringGrid::setCurrentCell(int col, int row)
{
    // Moves without asking OnSelectCell. The caller has to name a data cell; the upper bounds are
    // not checked here.
    assert(col >= 1 && row >= 1);
    moveCurrent(col, row, false);
}

// ---------------------------------------------------------------- geometry

AxisView StringGrid::colView() const
{
    // A snapshot of the scroll position and viewport size, with a reference to the line sizes. Ask
    // for a new one after anything scrolls or resizes.
    return {cols_, ColCount(), leftCol(), viewport()->width()};
}

AxisView StringGrid::rowView() const
{
    return {rows_, RowCount(), topRow(), viewport()->height()};
}

QRect StringGrid::rawCellRect(int col, int row) const
{
    // Works for cells out of view too, which placeEditor needs. The rectangle leaves out the grid
    // line after the cell.
    return QRect(colView().start(col), rowView().start(row), cols_.size(col), rows_.size(row));
}

QRect StringGrid::cellRect(int col, int row) const
{
    if (!colView().shows(col) || !rowView().shows(row)) return {};
    return rawCellRect(col, row);
}

QPoint StringGrid::cellAt(const QPoint& pos) const
{
    const int col = colView().lineAt(pos.x());
    const int row = rowView().lineAt(pos.y());
    // Both coordinates become -1 together, so callers may test just one of them.
    if (col < 0 || row < 0) return {-1, -1};
    return {col, row};
}

void StringGrid::updateScrollBars()
{
    // First lines run from 1 to lastFirst(), so a lastFirst() of 8 gives the range 0 to 7. If a
    // shorter range forces the value down, scrollContentsBy calls this method again; that inner
    // call finds the range already set and ends there.
    horizontalScrollBar()->setRange(0, colView().lastFirst() - 1);
    verticalScrollBar()->setRange(0, rowView().lastFirst() - 1);
    // Read after the ranges: they may have moved the first lines.
    horizontalScrollBar()->setPageStep(colView().page());
    verticalScrollBar()->setPageStep(rowView().page());
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
}

void StringGrid::scrollToCurrent()
{
    // Without a value the cell is already in view and the bar stays put. Setting a bar leads to
    // scrollContentsBy, which repaints and moves the editor.
    if (const std::optional<int> first = colView().scrolledTo(col_)) horizontalScrollBar()->setValue(*first - 1);
    if (const std::optional<int> first = rowView().scrolledTo(row_)) verticalScrollBar()->setValue(*first - 1);
}

void StringGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
    placeEditor();
}

// Repaints everything instead of shifting pixels by the given distances, because the header row
// and column must not move along.
void StringGrid::scrollContentsBy(int, int)
{
    updateScrollBars();  // page steps follow the first visible line
    placeEditor();
    viewport()->update();
}

// ---------------------------------------------------------------- painting

void StringGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.base());

    if (ColCount() <= 0 || RowCount() <= 0) return;
    const QRect sel = selection();
    // While a cell is edited the focus sits in the line edit, which still counts as the grid's own
    // focus.
    const bool focused = hasFocus() || (editorOpen_ && editor_ && editor_->hasFocus());

    const std::vector<int> visCols = colView().paintedLines();
    const std::vector<int> visRows = rowView().paintedLines();

    const QColor fixedLine = pal.color(QPalette::Dark);
    const QColor dataLine = pal.color(QPalette::Mid);
    for (int r : visRows) {
        for (int c : visCols) {
            const QRect cell = rawCellRect(c, r);
            const bool fixed = c == 0 || r == 0;
            // A marked row shows in its header cell alone; row 0 is excluded, so the corner cannot
            // be marked.
            const bool marked = c == 0 && r == markedRow_ && r > 0;
            const bool selected = (!fixed && sel.contains(c, r)) || marked;
            QPalette::ColorRole bg = selected ? QPalette::Highlight : fixed ? QPalette::Button : QPalette::Base;
            QPalette::ColorRole fg = selected ? QPalette::HighlightedText : fixed ? QPalette::ButtonText : QPalette::Text;
            p.fillRect(cell, pal.brush(bg));
            // The tint lies over the plain background, under the text. Headers and selected cells
            // keep their own colours.
            if (!fixed && !selected && !tinted_.isEmpty() && tinted_.contains(QPoint(c, r)))
                p.fillRect(cell, tintColor());
            const std::string text = table_.text(c, r);
            if (!text.empty()) {
                // Clip and bold font hold for this cell's text alone; restore() drops them before
                // the grid lines, which lie outside the clip.
                p.save();
                p.setClipRect(cell);
                p.setPen(dimmed_ && !fixed ? pal.color(QPalette::Disabled, fg) : pal.color(fg));
                if (marked) {
                    QFont bold = p.font();
                    bold.setBold(true);
                    p.setFont(bold);
                }
                p.drawText(cell.adjusted(kTextInset, 0, 0, 0),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           QString::fromStdString(text));
                p.restore();
            }
            // Grid lines: right and bottom edge of every cell.
            p.setPen(fixed ? fixedLine : dataLine);
            // QRect::right() is the last pixel inside: a cell starting at 10 and 20 wide ends at
            // 29, its line is at 30 and the next cell starts at 31.
            p.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
            p.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
            if (focused && !fixed && c == col_ && r == row_) {
                // A dotted frame in the text colour, visible on the highlight.
                p.setPen(QPen(pal.color(fg), 1, Qt::DotLine));
                // drawRect paints one pixel beyond the rectangle's width. For pixels 10 to 29 the
                // adjusted rectangle is 11 to 27 and the frame lands on 11 and 28, one pixel
                // inside the cell on both sides.
                p.drawRect(cell.adjusted(1, 1, -2, -2));
            }
        }
    }
}

// ---------------------------------------------------------------- table changes

void StringGrid::applyChange(const TableChange& change)
{
    // Counts go first, so that the cells below are looked up with valid bars and a current cell
    // inside the table.
    if (change.count) countChanged();
    if (!change.cellsChanged()) return;
    if (change.manyCells) {
        // Reloading selects the whole text and moves the caret, so it is done only when the cell's
        // text really differs from the editor's.
        if (editorOpen_ && editor_->text().toStdString() != table_.text(editCol_, editRow_)) loadEditor();
        viewport()->update();
        return;
    }
    for (int k = 0; k < change.listed; ++k) {
        const auto [col, row] = change.cells[k];
        // A change the editor wrote itself is not loaded back: loadEditor would select everything
        // and the next key would replace the text being typed.
        if (editorOpen_ && !writingCell_ && col == editCol_ && row == editRow_) loadEditor();
        if (const QRect r = cellRect(col, row); !r.isNull()) viewport()->update(r);
    }
}

void StringGrid::countChanged()
{
    updateScrollBars();
    // Never below 1, so a table with nothing but headers keeps 1 as its current column or row.
    const int lastCol = std::max(1, ColCount() - 1);
    const int lastRow = std::max(1, RowCount() - 1);
    anchor_ = QPoint(std::min(anchor_.x(), lastCol), std::min(anchor_.y(), lastRow));
    // The cell has to move whatever the handler answers. Columns first,
    // then rows, as the counts are set: a shrink of both raises two
    // selections.
    if (col_ > lastCol) {
        bool canSelect = true;
        if (OnSelectCell) OnSelectCell(this, lastCol, row_, canSelect);
        // When both counts shrink, the column is only noted here and the row step below makes the
        // one real move. From (6, 6) with last column and row 3, the handler hears (3, 6) and then
        // (3, 3), but currentCellChanged comes once, for (3, 3).
        if (row_ > lastRow) {
            col_ = lastCol;
            closeEditor();
        } else {
            moveCurrent(lastCol, row_, false);
        }
    }
    if (row_ > lastRow) {
        bool canSelect = true;
        if (OnSelectCell) OnSelectCell(this, col_, lastRow, canSelect);
        moveCurrent(col_, lastRow, false);
    }
    placeEditor();
    viewport()->update();
}

// ---------------------------------------------------------------- moving

void StringGrid::moveCurrent(int col, int row, bool keepAnchor)
{
    col_ = col;
    row_ = row;
    allSelected_ = false;
    // Without keepAnchor the range shrinks to the new cell; with it, the selection spans from the
    // old anchor to here.
    if (!keepAnchor) anchor_ = QPoint(col, row);
    scrollToCurrent();
    // Safe after col_ and row_ have changed, because the editor remembers its own cell in editCol_
    // and editRow_ and writes there.
    closeEditor();
    viewport()->update();
    if (QAccessible::isActive() && hasFocus()) {
        // Screen readers follow the current cell (children run row by row).
        QAccessibleEvent ev(this, QAccessible::Focus);
        // With 5 columns, column 2 of row 3 is child 3 * 5 + 2 = 17; header cells are counted as
        // well.
        ev.setChild(row * ColCount() + col);
        QAccessible::updateAccessibility(&ev);
    }
    emit currentCellChanged(col, row);
}

void StringGrid::setTintedCells(QSet<QPoint> cells)
{
    if (cells == tinted_) return;
    tinted_ = std::move(cells);
    viewport()->update();
}

QColor StringGrid::tintColor()
{
    return QColor(255, 200, 90);  // amber: apart from the highlight's blue and the grey lines
}

void StringGrid::setTextDimmed(bool on)
{
    if (on == dimmed_) return;
    dimmed_ = on;
    viewport()->update();
}

void StringGrid::setMarkedRow(int row)
{
    if (row == markedRow_) return;
    // Both the old and the new row header need repainting, each with the grid line at its right
    // and bottom. A row out of view has a null rectangle and is skipped.
    for (int r : {markedRow_, row})
        if (const QRect cell = cellRect(0, r); !cell.isNull()) viewport()->update(cell.adjusted(0, 0, 1, 1));
    markedRow_ = row;
}

bool StringGrid::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QPoint cell = cellAt(help->pos());
        const QString text = cell.x() >= 0 && cellDescription ? cellDescription(cell.x(), cell.y()) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            // The cell's rectangle makes Qt hide the tip once the mouse leaves that cell.
            QToolTip::showText(help->globalPos(), text, viewport(), cellRect(cell.x(), cell.y()));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void StringGrid::keyboardMove(int col, int row, bool keepAnchor)
{
    // A move that ends where it began, such as Up in the first row, asks no handler and leaves an
    // open editor open.
    if (col == col_ && row == row_) return;
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
    if (!canSelect) return;
    moveCurrent(col, row, keepAnchor);
}

void StringGrid::navigate(QKeyEvent* e)
{
    const int lastCol = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    // A table without data cells has nowhere to go, and the clamps below need an upper bound of at
    // least 1.
    if (lastCol < 1 || lastRow < 1) return;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const int pageCols = horizontalScrollBar()->pageStep();
    const int pageRows = verticalScrollBar()->pageStep();
    int col = col_, row = row_;
    int scrollCols = 0, scrollRows = 0;
    bool keepAnchor = shift;

    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Shift with Tab means backwards, not extending the range.
        keepAnchor = false;
        if (e->key() == Qt::Key_Backtab || shift) {
            // Runs through the rows and wraps at both ends: with 4 data columns and 3 data rows,
            // Tab from (4, 3) goes to (1, 1), and Shift+Tab goes back.
            if (--col < 1) {
                col = lastCol;
                if (--row < 1) row = lastRow;
            }
        } else if (++col > lastCol) {
            col = 1;
            if (++row > lastRow) row = 1;
        }
        break;
    case Qt::Key_Up:
        // With Ctrl the view alone scrolls; the cell is unchanged, so keyboardMove returns at
        // once.
        if (ctrl) scrollRows = -1; else --row;
        break;
    case Qt::Key_Down:
        if (ctrl) scrollRows = 1; else ++row;
        break;
    case Qt::Key_Left:
        if (ctrl) { col -= pageCols; scrollCols = -pageCols; } else --col;
        break;
    case Qt::Key_Right:
        if (ctrl) { col += pageCols; scrollCols = pageCols; } else ++col;
        break;
    case Qt::Key_PageUp:
        // Ctrl with a page key stays within the page: the first row in view here, the last whole
        // one for PageDown.
        if (ctrl) row = topRow(); else { row -= pageRows; scrollRows = -pageRows; }
        break;
    case Qt::Key_PageDown:
        if (ctrl)
            row = rowView().lastFullyVisible();
        else { row += pageRows; scrollRows = pageRows; }
        break;
    case Qt::Key_Home:
        col = 1;
        if (ctrl) row = 1;
        break;
    case Qt::Key_End:
        col = lastCol;
        if (ctrl) row = lastRow;
        break;
    default:
        return;
    }
    // Takes in every overshoot from above: PageDown from row 9 with a page of 5 and last row 12
    // aims at 14 and lands on 12.
    col = std::clamp(col, 1, lastCol);
    row = std::clamp(row, 1, lastRow);
    // Paging scrolls the view as far as the cell moves, so the cell keeps its place on screen;
    // moveCurrent then scrolls only if the cell is still not wholly in view.
    if (scrollCols) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + scrollCols);
    if (scrollRows) verticalScrollBar()->setValue(verticalScrollBar()->value() + scrollRows);
    keyboardMove(col, row, keepAnchor);
}

// ---------------------------------------------------------------- keys

bool StringGrid::event(QEvent* e)
{
    // Tab moves between cells; it never takes the focus out of the grid.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // QWidget::event would hand a plain Tab to focusNextPrevChild and keyPressEvent would not
        // see it, so the key is passed on here.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

bool StringGrid::focusNextPrevChild(bool next)
{
    // Only a mouse click takes the focus elsewhere; a hidden grid lets go.
    if (!isVisible()) return QAbstractScrollArea::focusNextPrevChild(next);
    return true;
}

void StringGrid::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (editing_) openEditor(true);
        return;
    case Qt::Key_F2:
        if (editing_) openEditor(false);
        return;
    case Qt::Key_Escape:
        // Returning without ignore() leaves the event accepted, so Escape does not travel on to
        // the parent widget.
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        navigate(e);
        return;
    default:
        break;
    }
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool printable = !e->text().isEmpty() && e->text().at(0).isPrint();
    if (editing_ && !command && (printable || e->key() == Qt::Key_Backspace)) {
        // The key lands in an editor holding the whole text selected, so it
        // replaces the text.
        openEditor(true);
        QCoreApplication::sendEvent(editor_, e);
        return;
    }
    // Keys the grid has no use for go on to the parent.
    e->ignore();
}

// Sees each key before the line edit does; true means the key is used up, false lets the line edit
// handle it.
bool StringGrid::editorKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        closeEditor();
        return true;
    case Qt::Key_Escape:
        // Swallowed, and the editor stays open; what was typed is in the table already.
        return true;
    case Qt::Key_F2:
        editor_->end(false);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (e->modifiers() & Qt::AltModifier) return false;
        // A move to another cell closes the editor through moveCurrent. If the cell stays the same
        // or the handler refuses, editing goes on.
        navigate(e);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        navigate(e);
        return true;
    default:
        // Left, Right, Home and End move the caret inside the text.
        return false;
    }
}

bool StringGrid::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == editor_) {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (editorKey(static_cast<QKeyEvent*>(e))) return true;
            break;
        case QEvent::ShortcutOverride: {
            // Keep the grid's keys from triggering window shortcuts.
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary KeyPress, which
            // then reaches editorKey.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                e->accept();
                return true;
            }
            break;
        }
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // A context menu or a switch to another window is no end of the edit; the focus comes
            // back afterwards.
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) break;
            QWidget* now = QApplication::focusWidget();
            // Focus that moves within the grid, to its scroll bars for instance, keeps the editor
            // open as well.
            if (now && (now == this || isAncestorOf(now))) break;
            closeEditor();  // the focus went to another control
            break;
        }
        default:
            break;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

void StringGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // While a cell is edited its editor keeps the keys, whatever part of the
    // grid was clicked.
    if (editorOpen_) {
        editor_->setFocus(e->reason());
        return;
    }
    // The dotted frame is drawn only with focus, so gaining or losing it changes this one cell.
    if (const QRect r = cellRect(col_, row_); !r.isNull()) viewport()->update(r);
}

void StringGrid::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    if (const QRect r = cellRect(col_, row_); !r.isNull()) viewport()->update(r);
}

// ---------------------------------------------------------------- mouse

int StringGrid::colBorderAt(const QPoint& pos) const
{
    // Columns are resized from the header row alone; below it a border is just part of the cells.
    if (pos.y() >= rowView().fixedSize()) return -1;
    return colView().borderAt(pos.x(), kSizingSlack);
}

int StringGrid::rowBorderAt(const QPoint& pos) const
{
    if (pos.x() >= colView().fixedSize()) return -1;
    return rowView().borderAt(pos.y(), kSizingSlack);
}

void StringGrid::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    // Borders are tried before cells, since the strip around a border overlaps the header cells
    // beside it.
    if (int col = colBorderAt(pos); col >= 0) {
        // Position and size at the press are kept, so each mouse move computes the width from the
        // start and rounding or clamping cannot add up.
        sizingCol_ = {col, pos.x(), cols_.size(col)};
        return;
    }
    if (int row = rowBorderAt(pos); row >= 0) {
        sizingRow_ = {row, pos.y(), rows_.size(row)};
        return;
    }
    const QPoint cell = cellAt(pos);
    if (cell.x() < 1 || cell.y() < 1) return;  // header cells and the empty area select nothing
    if (e->modifiers() & Qt::ShiftModifier) {
        anchor_ = cell;  // extends the range; the current cell stays
        allSelected_ = false;
        viewport()->update();
        return;
    }
    if (editing_ && cell == QPoint(col_, row_)) {
        // A click on the cell that is already current starts editing it.
        openEditor(true);
        return;
    }
    // A click ends the edit before the new cell is asked for.
    closeEditor();
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, cell.x(), cell.y(), canSelect);
    if (!canSelect) return;
    moveCurrent(cell.x(), cell.y(), false);
    // Reached only when the handler agreed, so a refused click cannot go on to drag a range.
    ranging_ = true;
}

void StringGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (sizingCol_.active()) {
        // A press at 100 on a column 40 wide gives 55 with the mouse at 115, and 0 with it at 50.
        setColWidth(sizingCol_.line, sizingCol_.sizeAt(pos.x()));
        return;
    }
    if (sizingRow_.active()) {
        setRowHeight(sizingRow_.line, sizingRow_.sizeAt(pos.y()));
        return;
    }
    if (ranging_ && (e->buttons() & Qt::LeftButton)) {
        const QPoint cell = cellAt(pos);
        // Dragging moves the anchor while the current cell stays where the press put it, so no
        // handler is asked and nothing scrolls.
        if (cell.x() >= 1 && cell.y() >= 1 && cell != anchor_) {
            anchor_ = cell;
            allSelected_ = false;
            viewport()->update();
        }
        return;
    }
    if (colBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (rowBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
}

void StringGrid::mouseReleaseEvent(QMouseEvent*)
{
    // An empty LineDrag has line -1, which means no drag.
    sizingCol_ = sizingRow_ = {};
    ranging_ = false;
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The first press already selected the cell; the second one only opens
    // its editor and asks no handler again.
    if (e->button() != Qt::LeftButton || !editing_) return;
    if (cellAt(e->position().toPoint()) == QPoint(col_, row_)) openEditor(true);
}

void StringGrid::wheelEvent(QWheelEvent* e)
{
    // The wheel moves the current cell a row per notch, like the arrow keys.
    wheelRest_ += e->angleDelta().y();
    // Fine-grained wheels send parts of a notch, which add up here: three turns of 50 make 150,
    // which moves one row and leaves 30 for later. A positive sum moves up.
    while (wheelRest_ >= kWheelNotch || wheelRest_ <= -kWheelNotch) {
        const int step = wheelRest_ > 0 ? -1 : 1;
        wheelRest_ += step * kWheelNotch;
        const int row = std::clamp(row_ + step, 1, std::max(1, RowCount() - 1));
        keyboardMove(col_, row);
    }
    e->accept();
}

// ---------------------------------------------------------------- editor

void StringGrid::openEditor(bool selectAll)
{
    // Also a no-op while the editor is open, so callers need not check, and for a current cell
    // outside the table, as when there are only headers.
    if (!editing_ || editorOpen_ || col_ >= ColCount() || row_ >= RowCount()) return;
    if (!editor_) {
        // Made on first use, then hidden and shown again; the viewport owns it.
        editor_ = new QLineEdit(viewport());
        editor_->setFrame(false);
        editor_->installEventFilter(this);
        connect(editor_, &QLineEdit::textChanged, this, &StringGrid::onEditorTextChanged);
    }
    scrollToCurrent();
    editCol_ = col_;
    editRow_ = row_;
    editorOpen_ = true;
    // Sent before loadEditor reads the table, so text a slot puts into the cell is what the editor
    // shows.
    emit editingStarted(editCol_, editRow_);
    loadEditor();
    placeEditor();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    // Drops the selection loadEditor made and puts the caret at the end, ready to append.
    if (!selectAll) editor_->end(false);
}

void StringGrid::closeEditor()
{
    if (!editorOpen_) return;
    // Cleared before the focus moves: the editor's FocusOut could otherwise start a second close,
    // and focusInEvent would hand the focus straight back to the editor.
    editorOpen_ = false;
    // Taken back before hide(), because Qt moves the focus elsewhere when a focused widget
    // disappears.
    if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
    const std::string value = editor_->text().toStdString();
    // The final text goes through the table like every keystroke did.
    writingCell_ = true;
    table_.setText(editCol_, editRow_, value);
    writingCell_ = false;
    if (OnSetEditText) OnSetEditText(this, editCol_, editRow_, value);
    emit editingFinished(editCol_, editRow_);
}

void StringGrid::placeEditor()
{
    if (!editorOpen_) return;
    // A cell scrolled out of view puts the editor outside the viewport, which clips it; the edit
    // itself goes on.
    editor_->setGeometry(rawCellRect(editCol_, editRow_));
}

void StringGrid::loadEditor()
{
    // setText raises textChanged; the flag stops onEditorTextChanged from writing the text just
    // read back to the table and calling OnSetEditText.
    loadingEditor_ = true;
    editor_->setText(QString::fromStdString(table_.text(editCol_, editRow_)));
    editor_->selectAll();
    loadingEditor_ = false;
}

void StringGrid::onEditorTextChanged(const QString& text)
{
    if (loadingEditor_ || !editorOpen_) return;
    const std::string value = text.toStdString();
    // While this is set, applyChange does not reload the editor for a listed change to its own
    // cell, so caret and selection survive typing.
    writingCell_ = true;
    table_.setText(editCol_, editRow_, value);
    writingCell_ = false;
    if (OnSetEditText) OnSetEditText(this, editCol_, editRow_, value);
}

}  // namespace velorn
