/*
 * Changes the size or a cell first and notifies afterwards, so listeners read the new state; a
 * repeated count stays silent, while setText notifies even when the text is the same.
 */
#include "tables/table.h"

#include <cassert>

namespace velorn {

Table::Table(int colCount, int rowCount) : colCount_(colCount), rowCount_(rowCount)
{
    assert(colCount >= 0 && rowCount >= 0);
}

void Table::setColCount(int count)
{
    assert(count >= 0);
    if (count == colCount_) return;
    colCount_ = count;
    notify({Change::ColCount});
}

void Table::setRowCount(int count)
{
    assert(count >= 0);
    if (count == rowCount_) return;
    rowCount_ = count;
    notify({Change::RowCount});
}

void Table::setText(int col, int row, std::string_view text)
{
    cells_.setText(col, row, text);
    notify({Change::Cell, col, row});
}

// Keys count up from 1 and are not reused, so a stale key removes nothing.
int Table::addWatcher(Listener watcher)
{
    watchers_.emplace_back(nextWatcher_, std::move(watcher));
    return nextWatcher_++;
}

void Table::removeWatcher(int key)
{
    std::erase_if(watchers_, [key](const auto& w) { return w.first == key; });
}

}  // namespace velorn
