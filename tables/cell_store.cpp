/*
 * Keeps the texts of a large sparse grid as 32-bit codes: 0 for an empty cell, positive for a
 * plain integer, one negative code for "~", and lower ones for strings held in a shared pool.
 * Cells below kTiledLimit in both directions live in square tiles, created when first needed and
 * freed once nothing is left in them; others go as strings into far_. The bulk calls handle codes
 * tile by tile and do not reach far_. Writers must keep the tile counters, the pool entries and
 * tileCount_ in step, because the range queries answer from the counters without reading cells.
 */
#include "tables/cell_store.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "tables/int_text.h"

namespace velorn {

// Column-major inside a tile, so a column segment is contiguous: the
// single-source search reads whole columns.
struct CellStore::Tile {
    CellCode code[kTileSide * kTileSide];  // zeroed by tileFor, unless a whole-tile write follows
    int32_t filled = 0;   // cells != kEmpty
    int32_t special = 0;  // cells < 0 ("~" or pool)
    int32_t zeros = 0;    // cells holding "0"
    // Tiles of 16 KiB would sit a power of two apart, so a column read,
    // which takes one segment from each, would map them all onto a few
    // cache sets; three more lines spread them out.
    char skew[3 * 64 - 3 * sizeof(int32_t)];
};

namespace {

uint64_t farKey(int col, int row)
{
    // Going through uint32_t keeps the row in the low half without sign extension into the
    // column's bits: column 1, row 2 gives 4294967298.
    return (static_cast<uint64_t>(static_cast<uint32_t>(col)) << 32) | static_cast<uint32_t>(row);
}

constexpr CellCode kZero = CellStore::codeOfInt(0);

bool isTiled(int col, int row)
{
    // Tests the upper bounds only; callers must rule out negative positions themselves.
    return col < CellStore::kTiledLimit && row < CellStore::kTiledLimit;
}

}  // namespace

// Accepts only texts that textOfCode gives back character for character, so "80" gets an integer
// code while "080", "+80" and "80 " return nullopt and setText puts them in the pool.
std::optional<CellCode> plainCodeOf(std::string_view text)
{
    if (text.empty()) return CellStore::kEmpty;
    if (text == "~") return CellStore::kTilde;
    // Ten digits are enough for the largest int32_t, and they cannot overflow the int64_t sum
    // below.
    if (text.size() > 10) return std::nullopt;
    if (text[0] < '0' || text[0] > '9') return std::nullopt;
    if (text[0] == '0') {
        if (text.size() == 1) return CellStore::codeOfInt(0);
        return std::nullopt;
    }
    int64_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
    }
    // The integer 0 needs a positive code because code 0 means empty, which leaves room for
    // integers up to 2147483646; "2147483647" is kept as pool text.
    if (v > 2147483646) return std::nullopt;
    return CellStore::codeOfInt(static_cast<int32_t>(v));
}

CellStore::CellStore() : tiles_(static_cast<size_t>(kTilesPerSide) * kTilesPerSide) {}

// Defaulted here because Tile is complete only after its definition above, and deleting the tiles
// needs that.
CellStore::~CellStore() = default;

CellStore::Tile* CellStore::tileAt(int col, int row) const
{
    // Tiles are ordered by column, then row. Cell (130, 70) is in tile column 2, tile row 1, and
    // inside it at 2 * 64 + 6 = 134.
    return tiles_[static_cast<size_t>(col / kTileSide) * kTilesPerSide + row / kTileSide].get();
}

CellStore::Tile& CellStore::tileFor(int col, int row)
{
    auto& slot = tiles_[static_cast<size_t>(col / kTileSide) * kTilesPerSide + row / kTileSide];
    if (!slot) {
        slot.reset(new Tile);
        // Plain new leaves the code array indeterminate, so it is cleared here; an all-zero array
        // reads as kEmpty throughout and agrees with the counters starting at 0.
        std::memset(slot->code, 0, sizeof slot->code);
        ++tileCount_;
    }
    return *slot;
}

// Takes tile coordinates, not cell coordinates. The tile may be deleted here, so callers must not
// use a Tile pointer or cell reference afterwards.
void CellStore::dropIfEmpty(int tileCol, int tileRow)
{
    auto& slot = tiles_[static_cast<size_t>(tileCol) * kTilesPerSide + tileRow];
    if (slot && slot->filled == 0) {
        slot.reset();
        --tileCount_;
    }
}

CellCode CellStore::code(int col, int row) const
{
    assert(col >= 0 && row >= 0 && isTiled(col, row));
    const Tile* t = tileAt(col, row);
    return t ? t->code[(col % kTileSide) * kTileSide + row % kTileSide] : kEmpty;
}

std::string_view CellStore::poolText(CellCode c) const
{
    assert(c < kTilde);
    // Undoes the mapping in poolCode: code -5 gives index 3. The view points into the pool, so it
    // must not be kept across a write that releases or reuses the entry.
    return pool_[static_cast<size_t>(-(c + 2))];
}

std::string CellStore::textOfCode(CellCode c) const
{
    if (c == kEmpty) return {};
    if (c == kTilde) return "~";
    if (c > 0) return FormatInt(intOfCode(c));
    return std::string(poolText(c));
}

std::string CellStore::text(int col, int row) const
{
    assert(col >= 0 && row >= 0);
    if (!isTiled(col, row)) {
        auto it = far_.find(farKey(col, row));
        return it == far_.end() ? std::string() : it->second;
    }
    return textOfCode(code(col, row));
}

bool CellStore::isEmpty(int col, int row) const
{
    // Presence alone decides, because setText erases a far cell when it is given empty text and so
    // never stores an empty string.
    if (!isTiled(col, row)) return far_.find(farKey(col, row)) == far_.end();
    return code(col, row) == kEmpty;
}

// A pool entry belongs to one cell, so it must be released exactly once, when that cell's code is
// overwritten. A second release would list the index twice and later hand one string to two cells.
void CellStore::releasePool(CellCode c)
{
    const auto index = static_cast<int32_t>(-(c + 2));
    pool_[static_cast<size_t>(index)].clear();
    pool_[static_cast<size_t>(index)].shrink_to_fit();
    freePool_.push_back(index);
}

// Takes the most recently released index before growing the pool. The caller must put the returned
// code in a cell, or the entry is never released.
CellCode CellStore::poolCode(std::string_view text)
{
    int32_t index;
    if (!freePool_.empty()) {
        index = freePool_.back();
        freePool_.pop_back();
        pool_[static_cast<size_t>(index)].assign(text);
    } else {
        // Codes run down to INT32_MIN, so the pool can hold 2^31 - 2 texts.
        index = static_cast<int32_t>(pool_.size());
        pool_.emplace_back(text);
    }
    // Starts at -2 to stay below kTilde: index 0 becomes -2, index 3 becomes -5.
    return -index - 2;
}

void CellStore::store(int col, int row, CellCode c)
{
    // Clearing a cell must not create a tile, so only a non-empty code goes through tileFor.
    Tile* t = c == kEmpty ? tileAt(col, row) : &tileFor(col, row);
    if (!t) return;
    CellCode& slot = t->code[(col % kTileSide) * kTileSide + row % kTileSide];
    const CellCode old = slot;
    if (old < kTilde) releasePool(old);
    // Each difference is -1, 0 or 1: replacing "0" by "~" leaves filled alone, raises special by
    // one and lowers zeros by one.
    t->filled += (c != kEmpty) - (old != kEmpty);
    t->special += (c < 0) - (old < 0);
    t->zeros += (c == kZero) - (old == kZero);
    slot = c;
    if (t->filled == 0) dropIfEmpty(col / kTileSide, row / kTileSide);
}

void CellStore::setText(int col, int row, std::string_view text)
{
    assert(col >= 0 && row >= 0);
    if (!isTiled(col, row)) {
        if (text.empty())
            far_.erase(farKey(col, row));
        else
            far_[farKey(col, row)] = std::string(text);
        return;
    }
    const std::optional<CellCode> plain = plainCodeOf(text);
    if (plain) {
        store(col, row, *plain);
        return;
    }
    // Keep the old pool text alive until the new one is in, in case the
    // caller passed a view of it.
    const std::string copy(text);
    // Clearing first releases the cell's old pool entry, so poolCode can take that same index
    // straight back instead of growing the pool.
    store(col, row, kEmpty);
    store(col, row, poolCode(copy));
}

void CellStore::readColumn(int col, int row0, int count, CellCode* out) const
{
    // The last term makes the check look at the last row read, or at row0 itself when count is 0.
    assert(col >= 0 && row0 >= 0 && count >= 0 && isTiled(col, row0 + count - (count > 0)));
    // A column crosses one tile every 64 rows, and each tile lives apart:
    // touch all segments first so their cache misses overlap instead of
    // queueing one after another (a 10000-row column is 157 tiles).
    const int end = row0 + count;
    for (int row = row0; row < end; row = (row / kTileSide + 1) * kTileSide)
        if (const Tile* t = tileAt(col, row)) {
            const char* p = reinterpret_cast<const char*>(&t->code[(col % kTileSide) * kTileSide + row % kTileSide]);
            // Covers a full 64-row segment even where the read starts or stops inside one; a
            // prefetch is only a hint and does not fault beyond the array.
            for (int line = 0; line < kTileSide * static_cast<int>(sizeof(CellCode)); line += 64)
                __builtin_prefetch(p + line);
        }
    int row = row0;
    while (row < end) {
        // Stops at the tile border or the end, whichever is nearer: rows 100 to 299 go as 28, 64,
        // 64 and 44.
        const int n = std::min(end - row, kTileSide - row % kTileSide);
        const Tile* t = tileAt(col, row);
        if (t)
            std::memcpy(out, &t->code[(col % kTileSide) * kTileSide + row % kTileSide], sizeof(CellCode) * n);
        else
            std::memset(out, 0, sizeof(CellCode) * n);
        out += n;
        row += n;
    }
}

// Takes empty, "~" and integer codes only. A pool code is barred because copying it would give its
// string a second owner.
void CellStore::writeColumn(int col, int row0, int count, const CellCode* codes)
{
    assert(col >= 0 && row0 >= 0 && count >= 0 && isTiled(col, row0 + count - (count > 0)));
    int row = row0;
    const int end = row0 + count;
    while (row < end) {
        const int n = std::min(end - row, kTileSide - row % kTileSide);
        Tile* t = tileAt(col, row);
        bool anyFilled = false;
        for (int k = 0; k < n; ++k) anyFilled |= codes[k] != kEmpty;
        // A run of empty codes over an absent tile changes nothing, so no tile is made for it.
        if (!t && anyFilled) t = &tileFor(col, row);
        if (t) {
            CellCode* slot = &t->code[(col % kTileSide) * kTileSide + row % kTileSide];
            int filled = 0, special = 0, zeros = 0;
            for (int k = 0; k < n; ++k) {
                const CellCode old = slot[k];
                if (old < kTilde) releasePool(old);
                const CellCode c = codes[k];
                assert(c >= kTilde);
                filled += (c != kEmpty) - (old != kEmpty);
                special += (c < 0) - (old < 0);
                zeros += (c == kZero) - (old == kZero);
                slot[k] = c;
            }
            t->filled += filled;
            t->special += special;
            t->zeros += zeros;
            if (t->filled == 0) dropIfEmpty(col / kTileSide, row / kTileSide);
        }
        codes += n;
        row += n;
    }
}

void CellStore::clearRect(int col0, int row0, int cols, int rows)
{
    if (cols <= 0 || rows <= 0) return;
    assert(col0 >= 0 && row0 >= 0 && isTiled(col0 + cols - 1, row0 + rows - 1));
    const int colEnd = col0 + cols, rowEnd = row0 + rows;
    for (int tc = col0 / kTileSide; tc * kTileSide < colEnd; ++tc) {
        for (int tr = row0 / kTileSide; tr * kTileSide < rowEnd; ++tr) {
            Tile* t = tiles_[static_cast<size_t>(tc) * kTilesPerSide + tr].get();
            if (!t) continue;
            const int c0 = std::max(col0, tc * kTileSide), c1 = std::min(colEnd, (tc + 1) * kTileSide);
            const int r0 = std::max(row0, tr * kTileSide), r1 = std::min(rowEnd, (tr + 1) * kTileSide);
            // A tile with special cells has to be walked even when wholly covered, since its pool
            // entries must be released one by one. On the short path the codes and other counters
            // can stay stale, because dropIfEmpty deletes the tile right after.
            if (c1 - c0 == kTileSide && r1 - r0 == kTileSide && t->special == 0) {
                t->filled = 0;  // whole tile, nothing pooled: drop it outright
            } else {
                for (int c = c0; c < c1; ++c) {
                    CellCode* slot = &t->code[(c % kTileSide) * kTileSide];
                    for (int r = r0; r < r1; ++r) {
                        CellCode& cell = slot[r % kTileSide];
                        if (cell < kTilde) releasePool(cell);
                        t->filled -= cell != kEmpty;
                        t->special -= cell < 0;
                        t->zeros -= cell == kZero;
                        cell = kEmpty;
                    }
                }
            }
            dropIfEmpty(tc, tr);
        }
    }
}

// True is exact, but false is cautious: a "~" or pool text anywhere in a crossed tile gives false,
// even if it lies in another column or outside the rows asked for.
bool CellStore::columnIsPlain(int col, int row0, int count) const
{
    int row = row0;
    const int end = row0 + count;
    while (row < end) {
        const Tile* t = tileAt(col, row);
        if (t && t->special != 0) return false;
        row = (row / kTileSide + 1) * kTileSide;
    }
    return true;
}

}  // namespace velorn

namespace velorn {

// Errs the other way from columnIsPlain: false means the range has no "0", while true may come
// from a "0" elsewhere in a tile the range only touches.
bool CellStore::rangeMayHoldZero(int col0, int row0, int cols, int rows) const
{
    if (cols <= 0 || rows <= 0) return false;
    for (int tc = col0 / kTileSide; tc * kTileSide < col0 + cols; ++tc)
        for (int tr = row0 / kTileSide; tr * kTileSide < row0 + rows; ++tr) {
            const Tile* t = tiles_[static_cast<size_t>(tc) * kTilesPerSide + tr].get();
            if (t && t->zeros != 0) return true;
        }
    return false;
}

}  // namespace velorn

namespace velorn {

// The source is column-major with ld codes from one column to the next, so cell (c, r) comes from
// codes[(c - col0) * ld + (r - row0)].
void CellStore::writeBlock(int col0, int row0, int cols, int rows, const CellCode* codes, size_t ld)
{
    if (cols <= 0 || rows <= 0) return;
    assert(col0 >= 0 && row0 >= 0 && isTiled(col0 + cols - 1, row0 + rows - 1));
    const int colEnd = col0 + cols, rowEnd = row0 + rows;
    for (int tc = col0 / kTileSide; tc * kTileSide < colEnd; ++tc) {
        const int c0 = std::max(col0, tc * kTileSide), c1 = std::min(colEnd, (tc + 1) * kTileSide);
        for (int tr = row0 / kTileSide; tr * kTileSide < rowEnd; ++tr) {
            const int r0 = std::max(row0, tr * kTileSide), r1 = std::min(rowEnd, (tr + 1) * kTileSide);
            auto& slot = tiles_[static_cast<size_t>(tc) * kTilesPerSide + tr];
            if (!slot) {
                // A tile the write covers whole needs no zeroing first: for a
                // 10^8-cell result that saves a pass over 400 MB.
                if (c1 - c0 == kTileSide && r1 - r0 == kTileSide) {
                    // The codes are indeterminate until the copy below fills all of them, which
                    // must happen before the recount reads the tile.
                    slot.reset(new Tile);
                    ++tileCount_;
                } else {
                    // The returned reference is not needed: slot names the same entry of tiles_,
                    // which tileFor has just filled.
                    tileFor(c0, r0);
                }
            } else if (slot->special != 0) {
                // Must run before the copy, which overwrites the only record of which pool entries
                // these cells own.
                for (int c = c0; c < c1; ++c)
                    for (int r = r0; r < r1; ++r) {
                        const CellCode old = slot->code[(c % kTileSide) * kTileSide + r % kTileSide];
                        if (old < kTilde) releasePool(old);
                    }
            }
            Tile& t = *slot;
            for (int c = c0; c < c1; ++c)
                std::memcpy(&t.code[(c % kTileSide) * kTileSide + r0 % kTileSide],
                            codes + static_cast<size_t>(c - col0) * ld + (r0 - row0), sizeof(CellCode) * (r1 - r0));
            int32_t filled = 0, special = 0, zeros = 0;
            // Recounts the whole tile, including cells outside the block, so the releases above
            // need not adjust the counters. A tile created for a block of empty codes ends with
            // filled at 0 and is dropped again.
            for (const CellCode c : t.code) {
                filled += c != kEmpty;
                special += c < 0;
                zeros += c == kZero;
            }
            t.filled = filled;
            t.special = special;
            t.zeros = zeros;
            dropIfEmpty(tc, tr);
        }
    }
}

}  // namespace velorn
