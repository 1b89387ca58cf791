/*
 * Presents a StringGrid to assistive tools as a table whose children are its cells. Qt gets the
 * table object from the factory; child(), childAt(), focusChild() and the cells' header lookups go
 * through GridAccessible::cellAt(), which makes a cell on first request and finds it again by key.
 * A cell stores only its position and a guarded pointer to the grid, and reads text, place and
 * state from the grid at each question. The table deletes the cells it registered when it goes.
 */
#include "widgets/grid_accessible.h"

#include <QAccessible>
#include <QWidget>
#include <QWindow>

#include "widgets/string_grid.h"

namespace velorn {

namespace {

// Column in the high half, row in the low: column 2, row 3 gives 0x0000000200000003. The casts to
// quint32 keep a sign from spreading into the other half.
quint64 cellKey(int col, int row)
{
    return (quint64(quint32(col)) << 32) | quint32(row);
}

}  // namespace

// The widget test comes before the static_cast, which checks nothing itself. Returning nullptr
// lets Qt try its other factories.
QAccessibleInterface* gridAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("velorn::StringGrid") && object && object->isWidgetType())
        return new GridAccessible(static_cast<StringGrid*>(object));
    return nullptr;
}

// ---------------------------------------------------------------- table

GridAccessible::GridAccessible(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

// Cells report no QObject of their own, so Qt cannot tie their end to the grid's; without this
// they would stay registered.
GridAccessible::~GridAccessible()
{
    for (QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
}

StringGrid* GridAccessible::grid() const { return static_cast<StringGrid*>(widget()); }

int GridAccessible::columnCount() const { return grid()->ColCount(); }
int GridAccessible::rowCount() const { return grid()->RowCount(); }

// Children are the cells row by row; 10000 x 10000 still fits an int.
int GridAccessible::childCount() const { return columnCount() * rowCount(); }

// With 5 columns, index 7 is row 1, column 2; indexOfChild() goes the other way, 1 * 5 + 2 = 7.
QAccessibleInterface* GridAccessible::child(int index) const
{
    const int cols = columnCount();
    if (index < 0 || cols == 0 || index >= childCount()) return nullptr;
    return cellAt(index / cols, index % cols);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    // A cell of another grid, or one whose grid is gone, is no child of this table.
    if (!cell || cell->table() != this) return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const
{
    const QPoint pos = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    // The grid answers with x as the column and y as the row, while the table interface takes the
    // row first.
    const QPoint cell = grid()->cellAt(pos);
    return cell.x() < 0 ? nullptr : cellAt(cell.y(), cell.x());
}

// Keyboard focus belongs to the grid widget as a whole; its current cell is given as the focused
// child.
QAccessibleInterface* GridAccessible::focusChild() const
{
    if (!grid()->hasFocus()) return nullptr;
    return cellAt(grid()->Row(), grid()->Col());
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The pointer travels as void*, so it must first be cast to the exact base: with two base
    // classes their addresses differ.
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    const quint64 key = cellKey(column, row);
    if (auto it = cells_.constFind(key); it != cells_.constEnd()) {
        // The interface behind a stored id may have been deleted; then a new cell is made and its
        // id replaces the old one under the same key.
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*it)) return cell;
    }
    auto* cell = new GridCellAccessible(grid(), column, row);
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// Counts the whole range, so it can exceed the length of selectedCells(), which stops at 1000.
int GridAccessible::selectedCellCount() const
{
    const QRect sel = grid()->selection();
    return sel.width() * sel.height();
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const
{
    // A range can be as large as the table; report at most what a reader
    // could present.
    constexpr int kMaxReported = 1000;
    QList<QAccessibleInterface*> out;
    const QRect sel = grid()->selection();
    for (int r = sel.top(); r <= sel.bottom() && out.size() < kMaxReported; ++r)
        for (int c = sel.left(); c <= sel.right() && out.size() < kMaxReported; ++c)
            out.append(cellAt(r, c));
    return out;
}

QString GridAccessible::columnDescription(int column) const
{
    return QString::fromStdString(grid()->table().text(column, 0));
}

QString GridAccessible::rowDescription(int row) const
{
    return QString::fromStdString(grid()->table().text(0, row));
}

// ---------------------------------------------------------------- cell

GridCellAccessible::GridCellAccessible(StringGrid* grid, int col, int row)
    : grid_(grid), col_(col), row_(row)
{
}

// A reader may hold a cell after the grid has been destroyed, which clears grid_, or has shrunk
// below the cell's position.
bool GridCellAccessible::isValid() const
{
    return grid_ && col_ < grid_->ColCount() && row_ < grid_->RowCount();
}

QWindow* GridCellAccessible::window() const
{
    return grid_ ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GridCellAccessible::parent() const
{
    // Qt keeps one interface per object, so this is the same table that made the cell, as
    // indexOfChild() relies on.
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QAccessibleInterface* GridCellAccessible::table() const { return parent(); }

QString GridCellAccessible::text(QAccessible::Text t) const
{
    // The description comes from a callback that the grid may not have set; the name and the value
    // are both the cell's text.
    if (grid_ && t == QAccessible::Description)
        return grid_->cellDescription ? grid_->cellDescription(col_, row_) : QString();
    if (!grid_ || (t != QAccessible::Name && t != QAccessible::Value)) return {};
    return QString::fromStdString(grid_->table().text(col_, row_));
}

QRect GridCellAccessible::rect() const
{
    if (!grid_) return {};
    const QRect r = grid_->cellRect(col_, row_);
    // A null rectangle is returned before mapping, which would give it a screen position; state()
    // reports such a cell as invisible.
    if (r.isNull()) return {};
    return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
}

// The corner at 0, 0 heads neither a row nor a column, so it falls through to a plain cell.
QAccessible::Role GridCellAccessible::role() const
{
    if (row_ == 0 && col_ > 0) return QAccessible::ColumnHeader;
    if (col_ == 0 && row_ > 0) return QAccessible::RowHeader;
    return QAccessible::Cell;
}

QAccessible::State GridCellAccessible::state() const
{
    QAccessible::State s;
    if (!grid_) return s;
    // Row 0 and column 0 are headers: never selectable, focusable or editable.
    const bool data = col_ > 0 && row_ > 0;
    s.selectable = data;
    s.focusable = data;
    s.selected = isSelected();
    s.focused = data && grid_->hasFocus() && col_ == grid_->Col() && row_ == grid_->Row();
    s.editable = data && grid_->editing();
    s.readOnly = !s.editable;
    s.invisible = grid_->cellRect(col_, row_).isNull();
    return s;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool GridCellAccessible::isSelected() const
{
    return grid_ && col_ > 0 && row_ > 0 && grid_->selection().contains(col_, row_);
}

// A cell in row 0 gets an empty list, so a header is not named as its own header; rowHeaderCells()
// does the same for column 0.
QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const
{
    QAccessibleInterface* t = table();
    if (!t || row_ == 0) return {};
    return {t->tableInterface()->cellAt(0, col_)};
}

QList<QAccessibleInterface*> GridCellAccessible::rowHeaderCells() const
{
    QAccessibleInterface* t = table();
    if (!t || col_ == 0) return {};
    return {t->tableInterface()->cellAt(row_, 0)};
}

}  // namespace velorn
