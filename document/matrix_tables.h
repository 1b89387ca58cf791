// The document: the two tables of the main window, the three integers its
// handlers share, and what belongs with them: the vertex count, where the
// results came from and whether they are stale, the vertex names, a
// revision number and the history of the weights. What is worked out from
// the tables (paths, exact routes, the graph scene) lives in derived/ and
// hears of changes as a subscriber. With
// the rules that keep them consistent: header numbering, sizing from the
// vertex count and clearing. The weight rule is in weight_rule.h, the
// random fill in random_fill.h.
//
// Who may change it and who hears of it:
// - Every write comes from the thread that made the document, and none
//   while a worker holds a ReadLease (table_access.h); anything else stops
//   the program.
// - Every operation is one batch: its subscribers hear of it once, when
//   it ends, also when it ends by an exception. Operations nest; only the
//   outermost tells.
// - Subscribers hear in rank order (subscribers.h): the grids first, then
//   the path helper, then the graph window.
//
// Conventions: a cell is (column, row); row 0 and column 0 are headers;
// vertex k owns column k and row k. In the input table an empty cell means
// "no edge"; what else a cell may hold is weight_rule.h's to say.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/graph_rules.h"
#include "document/document_change.h"
#include "document/history.h"
#include "document/result_origin.h"
#include "document/subscribers.h"
#include "document/table.h"
#include "document/table_access.h"
#include "graph/vertex_names.h"

namespace velorn {

// One byte; values other than these two name no table.
enum TableKind : uint8_t { InputTable = 1, ResultTable = 2 };

class MatrixTables final : private TableOwner {
public:
    MatrixTables();
    ~MatrixTables();
    MatrixTables(const MatrixTables&) = delete;
    MatrixTables& operator=(const MatrixTables&) = delete;

    Table StringGrid1{*this, 6, 6};  // input: edge weights
    Table StringGrid2{*this, 6, 6};  // result of the last search
    int32_t SelectedCol = 1;  // cell selected last in either table
    int32_t SelectedRow = 1;  // ... its row is the single-source start
    int32_t NumberedUpTo = 1; // lowest header index not written since the last resize

    // The number of vertices the tables show.
    int32_t vertexCount() const { return StringGrid1.colCount() - 1; }
    // Goes up with every operation that changed anything.
    uint64_t revision() const { return revision_; }

    // Which search wrote the result table, and from which start.
    const ResultOrigin& resultOrigin() const { return origin_; }
    // The weights or the count changed after the search that wrote them.
    bool resultsStale() const { return stale_; }
    // The results now in the result table came from `origin`, run on the
    // current weights (None: they explain nothing). Call it inside the
    // operation that wrote them.
    void setResults(const ResultOrigin& origin);

    // From the file or paste the weights came from; numbered when empty.
    const VertexNames& names() const { return names_; }
    void setNames(VertexNames names);

    Subscription subscribe(Rank rank, SubscriberList::Listener listener);

    const TableAccess& access() const { return access_; }
    History& history() { return history_; }

    // Brackets an operation made of several writes: one notice at its end.
    class Operation {
    public:
        explicit Operation(MatrixTables& t);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        MatrixTables& t_;
    };

private:
    void beginWrite(const Table& table) override;
    void endWrite() noexcept override;
    void cellWritten(const Table& table, int col, int row) override;
    void cellsWritten(const Table& table) override;
    void countChanged(const Table& table) override;
    TableChange& changeOf(const Table& table) { return &table == &StringGrid1 ? pending_.input : pending_.result; }

    TableAccess access_;
    SubscriberList subscribers_;
    History history_{StringGrid1};
    int depth_ = 0;  // operations open
    DocumentChange pending_;
    bool resultsSet_ = false;  // in the open operation
    uint64_t revision_ = 0;
    ResultOrigin origin_;
    bool stale_ = false;
    VertexNames names_;
};

// Writes FormatInt(k) into the four header cells of k for k from
// NumberedUpTo to StringGrid1's ColCount - 1, then NumberedUpTo := ColCount
// (which lowers it after a shrink, so a regrowth renumbers).
void NumberHeaders(MatrixTables& t);

// Empties data cells (1..M, 1..M) of the named table, M from StringGrid1.
// Of the input table, an undoable step ("Clear") when it held any.
void ClearTable(MatrixTables& t, TableKind kind);

// State at window creation: unit state reset, headers numbered.
void startUp(MatrixTables& t);

// Reaction to a new count text: ignored unless it converts to MinVertices
// .. MaxVertices; otherwise both tables get that count + 1 columns and rows
// (input first, columns before rows) and the headers are renumbered. An
// undoable step.
void applyVertexCount(MatrixTables& t, std::string_view countText);

// The cell selected last in either table.
void selectCell(MatrixTables& t, int32_t col, int32_t row);

}  // namespace velorn
