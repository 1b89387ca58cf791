/*
 * Changes a table's size and text inside the owner's beginWrite and endWrite, with the report sent
 * between the two; a table without an owner is changed with no calls at all.
 */
#include "document/table.h"

#include <cassert>

namespace velorn {

Table::Table(int colCount, int rowCount) : colCount_(colCount), rowCount_(rowCount)
{
    assert(colCount >= 0 && rowCount >= 0);
}

Table::Table(TableOwner& owner, int colCount, int rowCount) : Table(colCount, rowCount)
{
    owner_ = &owner;
}

void Table::setColCount(int count)
{
    assert(count >= 0);
    // Opened before the comparison, so the owner hears beginWrite even when the count stays the
    // same.
    Batch batch(*this);
    if (count == colCount_) return;
    colCount_ = count;
    if (owner_) owner_->countChanged(*this);
}

void Table::setRowCount(int count)
{
    assert(count >= 0);
    Batch batch(*this);
    if (count == rowCount_) return;
    rowCount_ = count;
    if (owner_) owner_->countChanged(*this);
}

void Table::setText(int col, int row, std::string_view text)
{
    Batch batch(*this);
    cells_.setText(col, row, text);
    if (owner_) owner_->cellWritten(*this, col, row);
}

Table::Bulk::Bulk(Table& table) : table_(table)
{
    // If beginWrite throws, the destructor does not run, so no endWrite goes unmatched.
    if (table_.owner_) table_.owner_->beginWrite(table_);
}

Table::Bulk::~Bulk()
{
    if (!table_.owner_) return;
    // Reported while the bracket is still open, since endWrite may close the outermost one.
    table_.owner_->cellsWritten(table_);
    table_.owner_->endWrite();
}

}  // namespace velorn
