// The user's changes of the weights, to undo and redo: a confirmed cell
// edit with its mirror, a paste, an open, Random, Clear, and a change of
// the count with the cells it hid or showed (they keep their texts, so the
// count is all there is to undo). Writes by program outside these steps
// (the search's clean-up, tests) are not steps.
//
// A bulk step keeps whole 64 x 64 tiles of the input table in a sibling
// store (cell_store.h): undo and redo exchange them with the table's in
// O(tiles), so undoing "Random" at 9999 vertices costs no copy. That is
// exact because every change of the input table between a step and its
// undo is itself a step, undone first; the header cells, which follow the
// count, never move with the tiles.
//
// Memory: a full table of 9999 vertices in one-byte tiles is 24,649 tiles
// of 4,160 bytes, 103 MB; in four-byte tiles (weights above 253 or pooled
// texts) 413 MB. The history keeps at most kCapBytes: past it the oldest
// steps go first, but the newest step is always kept, so the last Random,
// Clear, open or paste over typed weights can be undone whatever it cost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/cell_store.h"
#include "graph/vertex_names.h"

namespace velorn {

class Table;

class History {
public:
    static constexpr size_t kCapBytes = size_t(256) << 20;

    explicit History(Table& input, size_t capBytes = kCapBytes);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // One undoable step: whatever happens to the input table and its count
    // while the outermost Step lives. A Step opened inside another joins
    // it, so a paste that grows the count is one step. `label` names it in
    // the menu ("Undo Random").
    class Step {
    public:
        Step(History& history, std::string label);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

        // Before a bulk write of the rectangle: keeps a copy of the input
        // table's tiles that hold it.
        void keepTiles(int col0, int row0, int cols, int rows);
        // The same before a write of every cell of the rectangle (but the
        // diagonal's, when `keepDiagonal`): tiles wholly inside it are
        // moved out in O(1) each, left empty for the write, not copied.
        void takeTiles(int col0, int row0, int cols, int rows, bool keepDiagonal);
        // After tiles were swapped into the input table: `replaced` holds
        // what they replaced, at `tiles` (a sibling of the table's store).
        void adoptTiles(std::unique_ptr<CellStore> replaced, std::vector<CellStore::TileKey> tiles);

    private:
        History* history_;  // null when joined to an outer step or replaying
    };

    // How a count is set back: as if typed into the count control. Until
    // set, the table's count is set directly.
    void setCountSetter(std::function<void(int32_t count)> setter);
    // How the vertex names are set back (the document's own setter).
    void setNamesSetter(std::function<void(VertexNames names)> setter);

    // A cell editor opened on (col, row): typing there changes the cell
    // and its mirror until endTyping, when the confirmed edit is one step.
    void beginTyping(int col, int row);
    void endTyping();

    bool canUndo() const;
    bool canRedo() const;
    // The label of what undo and redo would act on; empty when nothing.
    std::string undoLabel() const;
    std::string redoLabel() const;
    // Each rewrites the cells as the change itself did: a typed step cell
    // by cell, a bulk step in one write, then the count.
    void undo();
    void redo();
    void clear();

    size_t bytes() const;
    size_t steps() const { return undo_.size() + redo_.size(); }
    bool replaying() const { return replaying_; }

    // From the document: the input table's count is about to change.
    void countWillChange();
    // From the document: the names change from `before` to `after`; part
    // of the open step (an open or a paste brings its names with it).
    void namesWillChange(const VertexNames& before, const VertexNames& after);

private:
    struct Record;
    Record& openRecord(std::string label);
    void close();
    void push(std::unique_ptr<Record> record);
    void apply(Record& record, bool forward);

    Table& input_;
    size_t capBytes_;
    std::function<void(int32_t)> setCount_;
    std::function<void(VertexNames)> setNames_;
    std::vector<std::unique_ptr<Record>> undo_;  // oldest first
    std::vector<std::unique_ptr<Record>> redo_;  // next to redo last
    std::unique_ptr<Record> open_;
    int depth_ = 0;     // Steps open
    bool typing_ = false;  // open_ is a cell edit, outside any Step
    bool replaying_ = false;
};

}  // namespace velorn
