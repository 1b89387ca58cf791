/*
 * Records edits of the input table as steps and replays them backward or forward. The outermost
 * Step or beginTyping() opens a record, old contents are gathered before the table is written, and
 * close() completes the record and pushes it on the undo stack. Bulk edits keep one side of their
 * tiles only: replay swaps it with the table's, which readies the record for the opposite
 * direction. While replaying_ is set, nothing is journalled.
 */
#include "document/history.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "document/table.h"

namespace velorn {

struct History::Record {
    std::string label;
    int32_t countBefore = 0;
    int32_t countAfter = 0;
    struct Cell {
        int col, row;
        std::string before, after;
    };
    std::vector<Cell> cells;  // in the order typing writes them
    // The other side's tiles: before the step while it is done, after it
    // while it is undone.
    std::unique_ptr<CellStore> tiles;
    std::vector<CellStore::TileKey> tileKeys;
    std::unordered_set<uint64_t> tileSet;  // tileKeys, to look up
    bool namesChanged = false;
    VertexNames namesBefore, namesAfter;

    // The casts to uint32_t keep a negative row from sign-extending into the column's half; (1, 2)
    // gives 0x100000002.
    static uint64_t key(int col, int row) { return (uint64_t(uint32_t(col)) << 32) | uint32_t(row); }
    void addTiles(const std::vector<CellStore::TileKey>& keys)
    {
        for (const CellStore::TileKey k : keys)
            if (tileSet.insert(key(k.col, k.row)).second) tileKeys.push_back(k);
    }
    bool empty() const
    {
        // Names are compared by value, so a change that was set back counts as nothing; listed
        // tiles count even if their contents ended up equal.
        return cells.empty() && tileKeys.empty() && countBefore == countAfter && namesBefore == namesAfter;
    }
    size_t bytes() const
    {
        size_t total = sizeof(Record) + label.capacity() + (tiles ? tiles->bytes() : 0) +
                       tileKeys.capacity() * sizeof(CellStore::TileKey);
        for (const Cell& c : cells) total += sizeof(Cell) + c.before.capacity() + c.after.capacity();
        return total;
    }
};

History::History(Table& input, size_t capBytes) : input_(input), capBytes_(capBytes) {}

History::~History() = default;

void History::setCountSetter(std::function<void(int32_t)> setter)
{
    setCount_ = std::move(setter);
}

History::Record& History::openRecord(std::string label)
{
    assert(!open_);
    open_ = std::make_unique<Record>();
    open_->label = std::move(label);
    open_->countBefore = open_->countAfter = input_.colCount() - 1;
    return *open_;
}

void History::close()
{
    if (!open_) return;
    std::unique_ptr<Record> r = std::move(open_);
    typing_ = false;
    r->countAfter = input_.colCount() - 1;
    // The new texts are read only now, so several writes to a journalled cell collapse into one
    // change, and cells that ended as they began drop out.
    for (Record::Cell& c : r->cells) c.after = input_.text(c.col, c.row);
    std::erase_if(r->cells, [](const Record::Cell& c) { return c.before == c.after; });
    r->tileSet.clear();
    if (r->empty()) return;
    push(std::move(r));
}

void History::push(std::unique_ptr<Record> record)
{
    redo_.clear();
    undo_.push_back(std::move(record));
    // Oldest first, but never the step just made.
    size_t total = bytes();
    // With a cap of 100 and steps of 60, 30 and 50, the total of 140 drops to 80 by losing the
    // first. A single step above the cap stays.
    while (total > capBytes_ && undo_.size() > 1) {
        total -= undo_.front()->bytes();
        undo_.erase(undo_.begin());
    }
}

History::Step::Step(History& history, std::string label) : history_(&history)
{
    // A null history_ makes this Step's methods and destructor do nothing, so depth_ stays
    // balanced.
    if (history.replaying_) {
        history_ = nullptr;
        return;
    }
    if (history.depth_++ > 0) return;  // joins the open step
    history.close();  // typing journalled so far is a step of its own
    history.openRecord(std::move(label));
}

History::Step::~Step()
{
    if (!history_) return;
    if (--history_->depth_ == 0) history_->close();
}

// Call before writing the rectangle. Tiles the step already holds are skipped, since a second copy
// would replace the old contents with half-edited ones.
void History::Step::keepTiles(int col0, int row0, int cols, int rows)
{
    if (!history_ || !history_->open_) return;
    Record& r = *history_->open_;
    std::vector<CellStore::TileKey> keys = CellStore::tilesOf(col0, row0, cols, rows);
    std::erase_if(keys, [&](CellStore::TileKey k) { return r.tileSet.count(Record::key(k.col, k.row)) != 0; });
    if (!r.tiles) r.tiles = history_->input_.cells().makeSibling();
    history_->input_.cells().copyTilesTo(*r.tiles, keys);
    r.addTiles(keys);
}

void History::Step::takeTiles(int col0, int row0, int cols, int rows, bool keepDiagonal)
{
    if (!history_ || !history_->open_) return;
    Record& r = *history_->open_;
    constexpr int kSide = CellStore::kTileSide;
    std::vector<CellStore::TileKey> moved, copied;
    for (const CellStore::TileKey k : CellStore::tilesOf(col0, row0, cols, rows)) {
        if (r.tileSet.count(Record::key(k.col, k.row))) continue;
        // Only tiles wholly inside may move out; the others hold cells the caller keeps. For col0
        // = 1 and cols = 200, tile columns 1 and 2 (cells 64 .. 191) qualify, 0 and 3 are copied.
        // Diagonal cells lie only in tiles with col == row.
        const bool inside = k.col * kSide >= col0 && (k.col + 1) * kSide <= col0 + cols && k.row * kSide >= row0 &&
                            (k.row + 1) * kSide <= row0 + rows;
        (inside && !(keepDiagonal && k.col == k.row) ? moved : copied).push_back(k);
    }
    Table& input = history_->input_;
    if (!r.tiles) r.tiles = input.cells().makeSibling();
    input.cells().copyTilesTo(*r.tiles, copied);
    // The step's slots there are empty: the table's tiles change places
    // with nothing. The caller's write that follows reports the change.
    Table::Bulk(input).cells().swapTiles(*r.tiles, moved);
    r.addTiles(copied);
    r.addTiles(moved);
}

// For a caller that has already exchanged the tiles: `replaced` holds their old contents and must
// be a sibling of the table's store, because apply() swaps with it.
void History::Step::adoptTiles(std::unique_ptr<CellStore> replaced, std::vector<CellStore::TileKey> tiles)
{
    if (!history_ || !history_->open_) return;
    Record& r = *history_->open_;
    assert(!r.tiles && "one bulk part per step");
    r.tiles = std::move(replaced);
    r.addTiles(tiles);
}

void History::endTyping()
{
    if (typing_) close();
}

// Must run before the write, as it reads the old texts. The mirrored cell is journalled too, a
// diagonal cell just once.
void History::beginTyping(int col, int row)
{
    if (replaying_ || depth_ > 0) return;
    close();
    Record& r = openRecord("Typing");
    typing_ = true;
    r.cells.push_back({col, row, input_.text(col, row), {}});
    if (row != col) r.cells.push_back({row, col, input_.text(row, col), {}});
}

void History::setNamesSetter(std::function<void(VertexNames)> setter)
{
    setNames_ = std::move(setter);
}

void History::namesWillChange(const VertexNames& before, const VertexNames& after)
{
    if (replaying_ || !open_ || typing_) return;
    // The first call's `before` and the last call's `after` survive: A to B to C is recorded as A
    // to C.
    if (!open_->namesChanged) open_->namesBefore = before;
    open_->namesChanged = true;
    open_->namesAfter = after;
}

void History::countWillChange()
{
    // Closing reads the current count as countAfter, so typing has to end before the count moves.
    if (typing_) close();
}

void History::clear()
{
    undo_.clear();
    redo_.clear();
    if (typing_) {
        open_.reset();
        typing_ = false;
    } else if (open_) {
        // A Step still owns this record and will close it, so it is emptied rather than destroyed.
        open_->cells.clear();
        open_->tiles.reset();
        open_->tileKeys.clear();
        open_->tileSet.clear();
    }
}

bool History::canUndo() const
{
    return !undo_.empty();
}

bool History::canRedo() const
{
    return !redo_.empty();
}

std::string History::undoLabel() const
{
    return undo_.empty() ? std::string() : undo_.back()->label;
}

std::string History::redoLabel() const
{
    return redo_.empty() ? std::string() : redo_.back()->label;
}

void History::apply(Record& r, bool forward)
{
    replaying_ = true;
    // Resets the flag on every way out, exceptions included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{replaying_};
    auto setCount = [&](int32_t n) {
        if (input_.colCount() - 1 == n) return;
        if (setCount_) setCount_(n);
        else {
            input_.setColCount(n + 1);
            input_.setRowCount(n + 1);
        }
    };
    auto swapTiles = [&] {
        if (r.tileKeys.empty()) return;
        Table::Bulk bulk(input_);
        bulk.cells().swapTiles(*r.tiles, r.tileKeys);
    };
    // Redo sets the count first and undo sets it last, so both write the cells at the step's after
    // count.
    if (forward) {
        setCount(r.countAfter);
        swapTiles();
        for (const Record::Cell& c : r.cells) input_.setText(c.col, c.row, c.after);
        if (r.namesChanged && setNames_) setNames_(r.namesAfter);
    } else {
        for (auto it = r.cells.rbegin(); it != r.cells.rend(); ++it) input_.setText(it->col, it->row, it->before);
        swapTiles();
        setCount(r.countBefore);
        if (r.namesChanged && setNames_) setNames_(r.namesBefore);
    }
}

void History::undo()
{
    assert(depth_ == 0);
    // Unfinished typing becomes the top step here, so it is what gets undone.
    endTyping();
    if (undo_.empty()) return;
    std::unique_ptr<Record> r = std::move(undo_.back());
    undo_.pop_back();
    apply(*r, false);
    redo_.push_back(std::move(r));
}

void History::redo()
{
    assert(depth_ == 0);
    // If typing was open and changed something, closing it clears redo_ and nothing is left to
    // redo.
    endTyping();
    if (redo_.empty()) return;
    std::unique_ptr<Record> r = std::move(redo_.back());
    redo_.pop_back();
    apply(*r, true);
    undo_.push_back(std::move(r));
}

size_t History::bytes() const
{
    size_t total = 0;
    for (const auto& r : undo_) total += r->bytes();
    for (const auto& r : redo_) total += r->bytes();
    // push() runs after close() has moved the record out of open_, so it is not counted twice.
    if (open_) total += open_->bytes();
    return total;
}

}  // namespace velorn
