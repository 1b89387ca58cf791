// A square text table: its cell store plus the visible size. The size only
// decides what is shown and what the table rules reach; cells outside it
// keep their text.
//
// A table inside the document (matrix_tables.h) reports every write to it:
// the document checks who writes, gathers the writes of one operation and
// tells its subscribers once when the operation ends. A table on its own
// (tests, files read aside) reports to nobody.
#pragma once

#include <string>
#include <string_view>

#include "document/cell_store.h"

namespace velorn {

class Table;

// What a table reports to. Every write is bracketed by beginWrite and
// endWrite, which nest.
class TableOwner {
public:
    virtual void beginWrite(const Table& table) = 0;  // checks the writer
    virtual void endWrite() noexcept = 0;
    virtual void cellWritten(const Table& table, int col, int row) = 0;
    virtual void cellsWritten(const Table& table) = 0;  // a bulk write
    virtual void countChanged(const Table& table) = 0;

protected:
    ~TableOwner() = default;
};

class Table {
public:
    Table(int colCount, int rowCount);
    Table(TableOwner& owner, int colCount, int rowCount);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    // Setting the count it already has does nothing.
    void setColCount(int count);
    void setRowCount(int count);

    std::string text(int col, int row) const { return cells_.text(col, row); }
    void setText(int col, int row, std::string_view text);

    const CellStore& cells() const { return cells_; }

    // Several writes reported as one, when the outermost batch ends (of
    // this table or any other of its document).
    class Batch {
    public:
        explicit Batch(const Table& t) : owner_(t.owner_)
        {
            if (owner_) owner_->beginWrite(t);
        }
        ~Batch()
        {
            if (owner_) owner_->endWrite();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        TableOwner* owner_;
    };

    // Bulk access to the store for as long as it lives; the write is
    // reported once when it ends, also when it ends by an exception.
    class Bulk {
    public:
        explicit Bulk(Table& table);
        ~Bulk();
        Bulk(const Bulk&) = delete;
        Bulk& operator=(const Bulk&) = delete;
        CellStore& cells() { return table_.cells_; }

    private:
        Table& table_;
    };

private:
    CellStore cells_;
    int colCount_;
    int rowCount_;
    TableOwner* owner_ = nullptr;
};

}  // namespace velorn
