// A square text table: its cell store plus the visible size. The size only
// decides what is shown and what the table rules reach; cells outside it
// keep their text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/cell_store.h"

namespace velorn {

class Table {
public:
    // What changed, reported once per operation (never per cell of a bulk
    // operation) to the one listener, on the thread that made the change.
    struct Change {
        enum Kind { Cell, Cells, ColCount, RowCount };
        Kind kind;
        int col = -1;  // Cell: the cell written
        int row = -1;
    };
    using Listener = std::function<void(const Change&)>;

    Table(int colCount, int rowCount);

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    // Setting the count it already has does nothing.
    void setColCount(int count);
    void setRowCount(int count);

    std::string text(int col, int row) const { return cells_.text(col, row); }
    void setText(int col, int row, std::string_view text);

    const CellStore& cells() const { return cells_; }
    // Bulk access: call cellsChanged() once when done.
    CellStore& cells() { return cells_; }
    void cellsChanged() { notify({Change::Cells}); }

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Further listeners for views that only follow the table, called after
    // the one listener, in the order added. Returns a key for removeWatcher.
    int addWatcher(Listener watcher);
    void removeWatcher(int key);

private:
    void notify(const Change& change)
    {
        if (listener_) listener_(change);
        for (size_t i = 0; i < watchers_.size(); ++i) watchers_[i].second(change);
    }

    CellStore cells_;
    int colCount_;
    int rowCount_;
    Listener listener_;
    std::vector<std::pair<int, Listener>> watchers_;
    int nextWatcher_ = 1;
};

}  // namespace velorn
