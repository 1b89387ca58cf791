/*
 * Gathers the writes to both tables, the results and the names into one pending change and tells
 * the subscribers once, when the outermost operation ends. A depth counter finds that end, and the
 * notes made in between say which table changed and how. Header numbering, clearing and resizing
 * build on this; clearing the input table and resizing also become steps of the history.
 */
#include "document/matrix_tables.h"

#include <optional>
#include <utility>

#include "text/int_text.h"

namespace velorn {

MatrixTables::MatrixTables()
{
    history_.setNamesSetter([this](VertexNames names) { setNames(std::move(names)); });
}

MatrixTables::~MatrixTables() = default;

void MatrixTables::beginWrite(const Table&)
{
    access_.checkWrite();
    ++depth_;
}

void MatrixTables::endWrite() noexcept
{
    if (--depth_ > 0) return;
    // Both are reset before the notice goes out, so a subscriber that writes starts a change of
    // its own instead of adding to this one.
    DocumentChange change = std::exchange(pending_, {});
    const bool resultsSet = std::exchange(resultsSet_, false);
    // Any change of the weights or the count, even a weight typed back to
    // its old value: nobody checks that the old results still hold.
    if (change.input.any() && !resultsSet && origin_.kind != ResultOrigin::None && !stale_) {
        stale_ = true;
        change.results = true;
    }
    if (!change.any()) return;
    change.revision = ++revision_;
    subscribers_.notify(change);
}

void MatrixTables::cellWritten(const Table& table, int col, int row)
{
    changeOf(table).noteCell(col, row);
}

void MatrixTables::cellsWritten(const Table& table)
{
    changeOf(table).manyCells = true;
}

void MatrixTables::countChanged(const Table& table)
{
    changeOf(table).count = true;
    if (&table == &StringGrid1) history_.countWillChange();
}

MatrixTables::Operation::Operation(MatrixTables& t) : t_(t)
{
    t_.beginWrite(t_.StringGrid1);
}

MatrixTables::Operation::~Operation()
{
    t_.endWrite();
}

void MatrixTables::setResults(const ResultOrigin& origin)
{
    Operation op(*this);
    origin_ = origin;
    stale_ = false;
    // Keeps endWrite from marking these results stale when the same outermost operation also
    // touched the weights.
    resultsSet_ = true;
    pending_.results = true;
}

void MatrixTables::setNames(VertexNames names)
{
    Operation op(*this);
    if (names == names_) return;
    history_.namesWillChange(names_, names);
    names_ = std::move(names);
    pending_.names = true;
}

Subscription MatrixTables::subscribe(Rank rank, SubscriberList::Listener listener)
{
    return subscribers_.subscribe(rank, std::move(listener));
}

void NumberHeaders(MatrixTables& t)
{
    MatrixTables::Operation op(t);
    const int32_t end = t.StringGrid1.colCount();
    // Going from 6 to 8 columns writes headers 6 and 7. The result table is written to the same
    // bound, so both must be resized first.
    for (int32_t k = t.NumberedUpTo; k < end; ++k) {
        const std::string number = FormatInt(k);
        t.StringGrid1.setText(k, 0, number);
        t.StringGrid1.setText(0, k, number);
        t.StringGrid2.setText(k, 0, number);
        t.StringGrid2.setText(0, k, number);
    }
    t.NumberedUpTo = end;
}

void ClearTable(MatrixTables& t, TableKind kind)
{
    Table* table = kind == InputTable ? &t.StringGrid1 : kind == ResultTable ? &t.StringGrid2 : nullptr;
    if (!table) return;
    const int m = t.StringGrid1.colCount() - 1;
    Table::Batch batch(*table);
    std::optional<History::Step> step;
    if (table == &t.StringGrid1) {
        // Clearing an empty table is no step to undo.
        bool any = false;
        for (int c = 1; c <= m && !any; ++c) any = table->cells().nextFilledInColumn(c, 1, m + 1) <= m;
        if (any) {
            // The optional lets the step outlive this block and cover the clearing below; the
            // tiles must be taken before it.
            step.emplace(t.history(), "Clear");
            step->takeTiles(1, 1, m, m, false);
        }
    }
    Table::Bulk bulk(*table);
    bulk.cells().clearRect(1, 1, m, m);
}

void startUp(MatrixTables& t)
{
    // Starting from 1 makes the call below write all headers again, whatever was numbered before.
    t.NumberedUpTo = 1;
    t.SelectedCol = 1;
    t.SelectedRow = 1;
    NumberHeaders(t);
}

void applyVertexCount(MatrixTables& t, std::string_view countText)
{
    const std::optional<int32_t> n = tryParseInt(countText);
    // Above MaxVertices only a caller other than the count control can ask;
    // ignoring it keeps count + 1 from overflowing.
    if (!n || *n < MinVertices || *n > MaxVertices) return;
    // Declared before op and so destroyed after it: when op is the outermost operation, the
    // subscribers hear of the new count while the step is still open.
    History::Step step(t.history(), "Count");
    MatrixTables::Operation op(t);
    t.StringGrid1.setColCount(*n + 1);
    t.StringGrid1.setRowCount(*n + 1);
    t.StringGrid2.setColCount(*n + 1);
    t.StringGrid2.setRowCount(*n + 1);
    NumberHeaders(t);
}

void selectCell(MatrixTables& t, int32_t col, int32_t row)
{
    // A selection is checked like a write but opens no operation: the revision stays and nobody is
    // notified.
    t.access().checkWrite();
    t.SelectedCol = col;
    t.SelectedRow = row;
}

}  // namespace velorn
