// Sparse store of text cells addressed (column, row), both from 0.
//
// Why not a map of strings: two fully filled 9999-vertex tables hold 2e8
// texts, almost all small decimals. Each cell is a 32-bit code instead,
// kept in 64 x 64 tiles allocated on first write and freed when they empty
// again, so memory follows the written area and resizing a table never
// touches the cells. A tile whose codes all lie in -1 .. 254 (weights of a
// random graph, the distances between its vertices, "~") keeps them in one
// byte each: a full random table then costs about 1 byte a cell, and a
// tile widens to 4 bytes a cell at the first code that does not fit.
//
// Code encoding (CellCode):
//    0          empty text (never written reads the same)
//    v + 1      canonical decimal text of v, 0 <= v <= 2147483646
//   -1          "~"
//   <= -2       any other text, kept exactly in a side pool (index -code - 2)
// Canonical means exactly FormatInt(v): "05", "+5", " 7" and "$A" are
// other texts. So a search can read a tile's codes as integers without a
// text conversion wherever the tile holds no code below 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velorn {

using CellCode = int32_t;

class CellStore {
public:
    static constexpr CellCode kEmpty = 0;
    static constexpr CellCode kTilde = -1;
    static constexpr int kTileSide = 64;
    // Cells at a column or row from here on live in a plain map: the tables
    // never grow past 10000, so the tiled part covers everything they show.
    static constexpr int kTiledLimit = 10240;

    CellStore();
    ~CellStore();
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    static bool isIntCode(CellCode c) { return c > 0; }
    // Codes a narrow tile can hold.
    static bool isNarrowCode(CellCode c) { return c >= kTilde && c <= 254; }
    static int32_t intOfCode(CellCode c) { return c - 1; }
    // Code of FormatInt(v); v must lie in 0 .. 2147483646.
    static constexpr CellCode codeOfInt(int32_t v) { return v + 1; }

    std::string text(int col, int row) const;
    void setText(int col, int row, std::string_view text);
    bool isEmpty(int col, int row) const;

    // Code of a cell in the tiled part (col, row < kTiledLimit).
    CellCode code(int col, int row) const;
    // Text behind a code below kTilde.
    std::string_view poolText(CellCode c) const;
    // Text of any code of this store.
    std::string textOfCode(CellCode c) const;

    // Copies codes of rows row0 .. row0 + count - 1 of one column; the range
    // must lie in the tiled part. Pool codes stay valid until the cell is
    // next written.
    void readColumn(int col, int row0, int count, CellCode* out) const;
    // The integers of a column range that holds only empty cells and
    // canonical integers, `empty` for the empty cells; false, with `out`
    // unspecified, when the range holds "~" or a pooled text. One pass: a
    // search reads every column this way.
    bool readPlainColumn(int col, int row0, int count, int32_t empty, int32_t* out) const;
    // Writes codes that are not pool codes (>= kTilde) to a column range.
    void writeColumn(int col, int row0, int count, const CellCode* codes);
    // Writes codes that are not pool codes (>= kTilde) to a rectangle;
    // codes[c * ld + r] goes to column col0 + c, row row0 + r.
    void writeBlock(int col0, int row0, int cols, int rows, const CellCode* codes, size_t ld);
    // Writes the columns col0 .. col0 + cols - 1 over rows row0 ..
    // row0 + rows - 1, each column's codes (>= kTilde) made by
    // fill(col, out), on up to `threads` threads that take whole tile
    // columns each: the fresh memory of a large write is then touched on
    // every core. A store that holds pooled texts writes on one thread.
    // `fill` runs concurrently and must only read shared data.
    void writeColumns(int col0, int row0, int cols, int rows, const std::function<void(int col, CellCode* out)>& fill,
                      int threads);
    // Empties a rectangle of the tiled part.
    void clearRect(int col0, int row0, int cols, int rows);

    // First row from row0 up to end (exclusive) whose cell in `col` is not
    // empty, or end. Skips unwritten tiles whole, so a sparse column costs
    // one look per 64 rows (its tile pointers are adjacent). Tiled part only.
    int nextFilledInColumn(int col, int row0, int end) const;

    // True when no cell of the range holds a code below 0 ("~" or a pool
    // text), so every code there is empty or an integer. Cheap: looks at
    // per-tile counters only.
    bool columnIsPlain(int col, int row0, int count) const;
    // False when no cell of the range holds the text "0". Per-tile counters.
    bool rangeMayHoldZero(int col0, int row0, int cols, int rows) const;

    // Whole 64 x 64 tiles, for moving pieces of a table between stores in
    // O(tiles): a staged paste, the history's copies. (col, row) counts
    // tiles, not cells.
    struct TileKey {
        int32_t col, row;
        bool operator==(const TileKey&) const = default;
    };
    // The tiles holding any cell of the rectangle, in column order.
    static std::vector<TileKey> tilesOf(int col0, int row0, int cols, int rows);
    // A store that shares this one's tile memory, so that tiles can move
    // between the two (swapTiles). Either may be used on any one thread at
    // a time; the shared memory is locked.
    std::unique_ptr<CellStore> makeSibling() const;
    // Makes each of the tiles in `into` a copy of this store's tile.
    void copyTilesTo(CellStore& into, std::span<const TileKey> tiles) const;
    // Exchanges the tiles with a sibling's, in O(tiles) (texts of the side
    // pool move one by one). Header cells (row 0 and column 0) stay in
    // each store: they follow the count, not the cells.
    void swapTiles(CellStore& sibling, std::span<const TileKey> tiles);
    // Memory the store holds: its tiles and pooled texts.
    size_t bytes() const;

    size_t tileCount() const { return tileCount_; }
    size_t wideTileCount() const;
    size_t poolSize() const { return pool_.size() - freePool_.size(); }

private:
    struct Tile;
    class TileArena;
    Tile* tileAt(int col, int row) const;
    Tile& tileFor(int col, int row, bool wide);
    Tile& widen(int col, int row);
    void store(int col, int row, CellCode c);
    void releasePool(CellCode c);
    CellCode poolCode(std::string_view text);
    void dropIfEmpty(int tileCol, int tileRow);
    // The directory holds the tile columns up to the last one written, so
    // a small table's store costs a few hundred bytes, not the whole grid.
    Tile* peek(int tileCol, int tileRow) const
    {
        const size_t i = static_cast<size_t>(tileCol) * kTilesPerSide + tileRow;
        return i < tiles_.size() ? tiles_[i] : nullptr;
    }
    Tile*& slot(TileKey key)
    {
        growTo(key.col + 1);
        return tiles_[static_cast<size_t>(key.col) * kTilesPerSide + key.row];
    }
    void growTo(int tileCols)
    {
        const size_t size = static_cast<size_t>(tileCols) * kTilesPerSide;
        if (tiles_.size() < size) tiles_.resize(size, nullptr);
    }
    // Moves the pool texts of a tile that came from `from` into this pool.
    void adoptPooled(Tile& tile, CellStore& from);

    static constexpr int kTilesPerSide = kTiledLimit / kTileSide;
    std::shared_ptr<TileArena> arena_;  // owns every tile, with the siblings
    std::vector<Tile*> tiles_;          // [tileCol * kTilesPerSide + tileRow]
    std::atomic<size_t> tileCount_ = 0;  // writeColumns' threads add tiles
    std::vector<std::string> pool_;
    std::vector<int32_t> freePool_;
    std::unordered_map<uint64_t, std::string> far_;
};

// Code of a text that needs no pool: the empty text, "~" or the canonical
// decimal of 0 .. 2147483646; nullopt for every other text.
std::optional<CellCode> plainCodeOf(std::string_view text);

}  // namespace velorn
