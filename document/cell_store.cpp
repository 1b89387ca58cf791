#include "document/cell_store.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <mutex>

#include "base/big_memory.h"
#include "base/isa_dispatch.h"
#include "base/parallel_for.h"
#include "text/int_text.h"

namespace velorn {

namespace {

constexpr int kCells = CellStore::kTileSide * CellStore::kTileSide;
constexpr CellCode kZero = CellStore::codeOfInt(0);
constexpr uint8_t kNarrowTilde = 255;

inline CellCode widenCode(uint8_t b)
{
    return b == kNarrowTilde ? CellStore::kTilde : static_cast<CellCode>(b);
}

inline uint8_t narrowCode(CellCode c)
{
    return c == CellStore::kTilde ? kNarrowTilde : static_cast<uint8_t>(c);
}

inline int offsetOf(int col, int row)
{
    // Column-major inside a tile, so a column segment is contiguous: the
    // single-source search reads whole columns.
    return (col % CellStore::kTileSide) * CellStore::kTileSide + row % CellStore::kTileSide;
}

// Integers of plain codes (code - 1), `empty` for empty cells, from one
// tile's column segment; compiled once per vector path.
template <typename Code>
inline __attribute__((always_inline)) void plainIntsBody(const Code* __restrict codes, int n, int32_t empty,
                                                         int32_t* __restrict out)
{
    for (int k = 0; k < n; ++k) {
        const int32_t c = codes[k];
        out[k] = c == CellStore::kEmpty ? empty : c - 1;
    }
}

VELORN_ISA_KERNEL(plainInts, plainIntsBody)

}  // namespace

// A header line, then the codes: kCells bytes (narrow) or kCells codes.
struct alignas(64) CellStore::Tile {
    int32_t filled = 0;   // cells != kEmpty
    int32_t special = 0;  // cells < 0 ("~" or pool)
    int32_t zeros = 0;    // cells holding "0"
    bool wide = false;

    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
    CellCode* codes() { return reinterpret_cast<CellCode*>(this + 1); }
    const CellCode* codes() const { return reinterpret_cast<const CellCode*>(this + 1); }
    CellCode at(int offset) const { return wide ? codes()[offset] : widenCode(bytes()[offset]); }

    void count(CellCode old, CellCode c)
    {
        filled += (c != kEmpty) - (old != kEmpty);
        special += (c < 0) - (old < 0);
        zeros += (c == kZero) - (old == kZero);
    }

    // Writes a code the tile's kind can hold, keeping the counters; returns
    // the code it replaced (a pool code is the caller's to release).
    CellCode put(int offset, CellCode c)
    {
        const CellCode old = at(offset);
        count(old, c);
        if (wide)
            codes()[offset] = c;
        else
            bytes()[offset] = narrowCode(c);
        return old;
    }
};

namespace {

// Byte sizes of the two kinds. Wide tiles would sit a power of two apart,
// so a column read, which takes one segment from each, would map them all
// onto a few cache sets; three more lines spread them out.
constexpr size_t kNarrowBytes = 64 + kCells;
constexpr size_t kWideBytes = 64 + kCells * sizeof(CellCode) + 3 * 64;

}  // namespace

// Tiles come from large zeroed chunks, and freed tiles are kept for the
// next fill: a table that is cleared and filled again costs no new memory.
class CellStore::TileArena {
public:
    ~TileArena()
    {
        for (const auto& [chunk, bytes] : chunks_) freeBig(chunk, bytes);
    }

    // A tile of the kind asked, counters at 0 and, when `zeroed`, every
    // code empty; otherwise its codes are left for the caller to overwrite.
    Tile* take(bool wide, bool zeroed)
    {
        std::lock_guard lock(mutex_);
        Kind& kind = kinds_[wide];
        Tile* t;
        if (!kind.free.empty()) {
            t = kind.free.back();
            kind.free.pop_back();
            if (zeroed) std::memset(t->bytes(), 0, wide ? kCells * sizeof(CellCode) : kCells);
            t->filled = t->special = t->zeros = 0;
        } else {
            const size_t size = wide ? kWideBytes : kNarrowBytes;
            // Compared as a distance: the first take starts from null.
            if (static_cast<size_t>(kind.end - kind.next) < size) {
                // Chunks double from a few tiles' worth: a small table
                // touches kilobytes, a large one still gets huge pages.
                const size_t bytes = std::min(kLastChunkBytes, std::max(kind.chunkBytes * 2, kFirstChunkBytes));
                char* chunk = static_cast<char*>(allocateBig(bytes));
                chunks_.emplace_back(chunk, bytes);
                kind.chunkBytes = bytes;
                kind.next = chunk;
                kind.end = chunk + bytes;
            }
            t = new (kind.next) Tile;  // fresh chunk memory is zero already
            kind.next += size;
        }
        t->wide = wide;
        return t;
    }

    void give(Tile* t)
    {
        std::lock_guard lock(mutex_);
        kinds_[t->wide].free.push_back(t);
    }

private:
    static constexpr size_t kFirstChunkBytes = 64 << 10;  // three wide tiles
    static constexpr size_t kLastChunkBytes = 32 << 20;   // 16 huge pages
    struct Kind {
        char* next = nullptr;
        char* end = nullptr;
        size_t chunkBytes = 0;  // of the newest chunk
        std::vector<Tile*> free;
    };
    std::mutex mutex_;  // sibling stores share the arena
    std::vector<std::pair<char*, size_t>> chunks_;
    Kind kinds_[2];
};

namespace {

uint64_t farKey(int col, int row)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(col)) << 32) | static_cast<uint32_t>(row);
}

bool isTiled(int col, int row)
{
    return col < CellStore::kTiledLimit && row < CellStore::kTiledLimit;
}

bool allNarrow(const CellCode* codes, int n)
{
    bool ok = true;
    for (int k = 0; k < n; ++k) ok &= CellStore::isNarrowCode(codes[k]);
    return ok;
}

}  // namespace

std::optional<CellCode> plainCodeOf(std::string_view text)
{
    if (text.empty()) return CellStore::kEmpty;
    if (text == "~") return CellStore::kTilde;
    const int64_t v = plainDigits(text, 10);
    if (v < 0 || v > 2147483646) return std::nullopt;
    return CellStore::codeOfInt(static_cast<int32_t>(v));
}

CellStore::CellStore()
    : arena_(std::make_shared<TileArena>())
{
}

CellStore::~CellStore()
{
    // Siblings live on with the arena: its tiles go back for them.
    for (Tile* t : tiles_)
        if (t) arena_->give(t);
}

CellStore::Tile* CellStore::tileAt(int col, int row) const
{
    return peek(col / kTileSide, row / kTileSide);
}

CellStore::Tile& CellStore::tileFor(int col, int row, bool wide)
{
    Tile*& slot = this->slot({col / kTileSide, row / kTileSide});
    if (!slot) {
        slot = arena_->take(wide, true);
        ++tileCount_;
    } else if (wide && !slot->wide) {
        return widen(col, row);
    }
    return *slot;
}

CellStore::Tile& CellStore::widen(int col, int row)
{
    Tile*& slot = this->slot({col / kTileSide, row / kTileSide});
    Tile* narrow = slot;
    Tile* wide = arena_->take(true, false);
    for (int k = 0; k < kCells; ++k) wide->codes()[k] = widenCode(narrow->bytes()[k]);
    wide->filled = narrow->filled;
    wide->special = narrow->special;
    wide->zeros = narrow->zeros;
    arena_->give(narrow);
    slot = wide;
    return *wide;
}

void CellStore::dropIfEmpty(int tileCol, int tileRow)
{
    Tile*& slot = this->slot({tileCol, tileRow});
    if (slot && slot->filled == 0) {
        arena_->give(slot);
        slot = nullptr;
        --tileCount_;
    }
}

size_t CellStore::wideTileCount() const
{
    return static_cast<size_t>(std::count_if(tiles_.begin(), tiles_.end(), [](const Tile* t) { return t && t->wide; }));
}

CellCode CellStore::code(int col, int row) const
{
    assert(col >= 0 && row >= 0 && isTiled(col, row));
    const Tile* t = tileAt(col, row);
    return t ? t->at(offsetOf(col, row)) : kEmpty;
}

std::string_view CellStore::poolText(CellCode c) const
{
    assert(c < kTilde);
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
    if (!isTiled(col, row)) return far_.find(farKey(col, row)) == far_.end();
    return code(col, row) == kEmpty;
}

void CellStore::releasePool(CellCode c)
{
    const auto index = static_cast<int32_t>(-(c + 2));
    pool_[static_cast<size_t>(index)].clear();
    pool_[static_cast<size_t>(index)].shrink_to_fit();
    freePool_.push_back(index);
}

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
    return -index - 2;
}

void CellStore::store(int col, int row, CellCode c)
{
    Tile* t = c == kEmpty ? tileAt(col, row) : &tileFor(col, row, !isNarrowCode(c));
    if (!t) return;
    if (const CellCode old = t->put(offsetOf(col, row), c); old < kTilde) releasePool(old);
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
    store(col, row, kEmpty);
    store(col, row, poolCode(copy));
}

void CellStore::readColumn(int col, int row0, int count, CellCode* out) const
{
    assert(col >= 0 && row0 >= 0 && count >= 0 && isTiled(col, row0 + count - (count > 0)));
    // A column crosses one tile every 64 rows, and each tile lives apart:
    // touch all segments first so their cache misses overlap instead of
    // queueing one after another (a 10000-row column is 157 tiles).
    const int end = row0 + count;
    for (int row = row0; row < end; row = (row / kTileSide + 1) * kTileSide)
        if (const Tile* t = tileAt(col, row)) {
            const char* p = t->wide ? reinterpret_cast<const char*>(&t->codes()[offsetOf(col, row)])
                                    : reinterpret_cast<const char*>(&t->bytes()[offsetOf(col, row)]);
            for (int line = 0; line < (t->wide ? 4 : 1) * 64; line += 64) __builtin_prefetch(p + line);
        }
    int row = row0;
    while (row < end) {
        const int n = std::min(end - row, kTileSide - row % kTileSide);
        const Tile* t = tileAt(col, row);
        if (!t) {
            std::memset(out, 0, sizeof(CellCode) * n);
        } else if (t->wide) {
            std::memcpy(out, &t->codes()[offsetOf(col, row)], sizeof(CellCode) * n);
        } else {
            const uint8_t* b = &t->bytes()[offsetOf(col, row)];
            for (int k = 0; k < n; ++k) out[k] = widenCode(b[k]);
        }
        out += n;
        row += n;
    }
}

bool CellStore::readPlainColumn(int col, int row0, int count, int32_t empty, int32_t* out) const
{
    assert(col >= 0 && row0 >= 0 && count >= 0 && isTiled(col, row0 + count - (count > 0)));
    const int end = row0 + count;
    // As in readColumn: every segment's line asked for before any is used.
    for (int row = row0; row < end; row = (row / kTileSide + 1) * kTileSide)
        if (const Tile* t = tileAt(col, row)) {
            if (t->special != 0) return false;
            const char* p = t->wide ? reinterpret_cast<const char*>(&t->codes()[offsetOf(col, row)])
                                    : reinterpret_cast<const char*>(&t->bytes()[offsetOf(col, row)]);
            for (int line = 0; line < (t->wide ? 4 : 1) * 64; line += 64) __builtin_prefetch(p + line);
        }
    const Isa isa = bestIsa();
    for (int row = row0; row < end;) {
        const int n = std::min(end - row, kTileSide - row % kTileSide);
        const Tile* t = tileAt(col, row);
        if (!t)
            std::fill_n(out, n, empty);
        else if (t->wide)
            plainInts(isa, &t->codes()[offsetOf(col, row)], n, empty, out);
        else
            plainInts(isa, &t->bytes()[offsetOf(col, row)], n, empty, out);
        out += n;
        row += n;
    }
    return true;
}

int CellStore::nextFilledInColumn(int col, int row0, int end) const
{
    assert(col >= 0 && row0 >= 0 && end <= kTiledLimit);
    int row = row0;
    while (row < end) {
        const int stop = std::min(end, (row / kTileSide + 1) * kTileSide);
        if (const Tile* t = tileAt(col, row)) {
            if (!t->wide && std::endian::native == std::endian::little) {
                // Eight narrow codes a load: a column segment is contiguous.
                const uint8_t* b = &t->bytes()[offsetOf(col, row)];
                for (; row + 8 <= stop; row += 8, b += 8) {
                    uint64_t word;
                    std::memcpy(&word, b, 8);
                    if (word != 0) return row + std::countr_zero(word) / 8;
                }
            }
            for (; row < stop; ++row)
                if (t->at(offsetOf(col, row)) != kEmpty) return row;
        }
        row = stop;
    }
    return end;
}

void CellStore::writeColumn(int col, int row0, int count, const CellCode* codes)
{
    assert(col >= 0 && row0 >= 0 && count >= 0 && isTiled(col, row0 + count - (count > 0)));
    writeBlock(col, row0, 1, count, codes, static_cast<size_t>(count));
}

void CellStore::clearRect(int col0, int row0, int cols, int rows)
{
    if (cols <= 0 || rows <= 0) return;
    assert(col0 >= 0 && row0 >= 0 && isTiled(col0 + cols - 1, row0 + rows - 1));
    const int colEnd = col0 + cols, rowEnd = row0 + rows;
    for (int tc = col0 / kTileSide; tc * kTileSide < colEnd; ++tc) {
        for (int tr = row0 / kTileSide; tr * kTileSide < rowEnd; ++tr) {
            Tile* t = peek(tc, tr);
            if (!t) continue;
            const int c0 = std::max(col0, tc * kTileSide), c1 = std::min(colEnd, (tc + 1) * kTileSide);
            const int r0 = std::max(row0, tr * kTileSide), r1 = std::min(rowEnd, (tr + 1) * kTileSide);
            if (c1 - c0 == kTileSide && r1 - r0 == kTileSide && t->special == 0) {
                t->filled = 0;  // whole tile, nothing pooled: drop it outright
            } else {
                for (int c = c0; c < c1; ++c)
                    for (int r = r0; r < r1; ++r)
                        if (const CellCode old = t->put(offsetOf(c, r), kEmpty); old < kTilde) releasePool(old);
            }
            dropIfEmpty(tc, tr);
        }
    }
}

void CellStore::writeBlock(int col0, int row0, int cols, int rows, const CellCode* codes, size_t ld)
{
    if (cols <= 0 || rows <= 0) return;
    assert(col0 >= 0 && row0 >= 0 && isTiled(col0 + cols - 1, row0 + rows - 1));
    const int colEnd = col0 + cols, rowEnd = row0 + rows;
    for (int tc = col0 / kTileSide; tc * kTileSide < colEnd; ++tc) {
        const int c0 = std::max(col0, tc * kTileSide), c1 = std::min(colEnd, (tc + 1) * kTileSide);
        for (int tr = row0 / kTileSide; tr * kTileSide < rowEnd; ++tr) {
            const int r0 = std::max(row0, tr * kTileSide), r1 = std::min(rowEnd, (tr + 1) * kTileSide);
            auto segment = [&](int c) { return codes + static_cast<size_t>(c - col0) * ld + (r0 - row0); };
            bool narrow = true;
            for (int c = c0; c < c1; ++c) narrow &= allNarrow(segment(c), r1 - r0);
            const bool whole = c1 - c0 == kTileSide && r1 - r0 == kTileSide;

            Tile*& slot = this->slot({tc, tr});
            if (slot && whole) {
                // Everything is overwritten: release what the tile pooled,
                // then reuse it, or swap it for the kind that now fits.
                if (slot->special != 0)
                    for (int k = 0; k < kCells; ++k)
                        if (const CellCode old = slot->at(k); old < kTilde) releasePool(old);
                if (slot->wide == !narrow) {
                    slot->filled = slot->special = slot->zeros = 0;
                } else {
                    arena_->give(slot);
                    slot = arena_->take(!narrow, false);
                }
            } else if (!slot) {
                // A tile the write covers whole needs no zeroing first: for a
                // 10^8-cell result that saves a pass over the memory.
                slot = arena_->take(!narrow, !whole);
                ++tileCount_;
            } else {
                // Take the old codes of the region out of the counters.
                for (int c = c0; c < c1; ++c)
                    for (int r = r0; r < r1; ++r) {
                        const CellCode old = slot->at(offsetOf(c, r));
                        if (old < kTilde) releasePool(old);
                        slot->count(old, kEmpty);
                    }
                if (!narrow && !slot->wide) widen(c0, r0);
            }
            Tile& t = *slot;
            int32_t filled = 0, special = 0, zeros = 0;
            for (int c = c0; c < c1; ++c) {
                const CellCode* src = segment(c);
                for (int k = 0; k < r1 - r0; ++k) {
                    filled += src[k] != kEmpty;
                    special += src[k] < 0;
                    zeros += src[k] == kZero;
                }
                if (t.wide) {
                    std::memcpy(&t.codes()[offsetOf(c, r0)], src, sizeof(CellCode) * (r1 - r0));
                } else {
                    uint8_t* dst = &t.bytes()[offsetOf(c, r0)];
                    for (int k = 0; k < r1 - r0; ++k) dst[k] = narrowCode(src[k]);
                }
            }
            t.filled += filled;
            t.special += special;
            t.zeros += zeros;
            dropIfEmpty(tc, tr);
        }
    }
}

void CellStore::writeColumns(int col0, int row0, int cols, int rows,
                             const std::function<void(int col, CellCode* out)>& fill, int threads)
{
    if (cols <= 0 || rows <= 0) return;
    const int tc0 = col0 / kTileSide, tc1 = (col0 + cols - 1) / kTileSide;
    growTo(tc1 + 1);  // the threads must find the directory in place
    // Each tile column's slots are written by one thread only; tiles come
    // from the locked arena, the count is atomic. Releasing pooled texts
    // is not shared, so a store with any stays on this thread.
    parallelFor(static_cast<size_t>(tc1 - tc0 + 1), poolSize() == 0 ? threads : 1, [&](size_t k) {
        const int c0 = std::max(col0, (tc0 + static_cast<int>(k)) * kTileSide);
        const int c1 = std::min(col0 + cols, (tc0 + static_cast<int>(k) + 1) * kTileSide);
        std::vector<CellCode> strip(static_cast<size_t>(c1 - c0) * static_cast<size_t>(rows));
        for (int c = c0; c < c1; ++c) fill(c, &strip[static_cast<size_t>(c - c0) * static_cast<size_t>(rows)]);
        writeBlock(c0, row0, c1 - c0, rows, strip.data(), static_cast<size_t>(rows));
    });
}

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

bool CellStore::rangeMayHoldZero(int col0, int row0, int cols, int rows) const
{
    if (cols <= 0 || rows <= 0) return false;
    for (int tc = col0 / kTileSide; tc * kTileSide < col0 + cols; ++tc)
        for (int tr = row0 / kTileSide; tr * kTileSide < row0 + rows; ++tr) {
            const Tile* t = peek(tc, tr);
            if (t && t->zeros != 0) return true;
        }
    return false;
}

std::vector<CellStore::TileKey> CellStore::tilesOf(int col0, int row0, int cols, int rows)
{
    std::vector<TileKey> keys;
    if (cols <= 0 || rows <= 0) return keys;
    assert(col0 >= 0 && row0 >= 0 && isTiled(col0 + cols - 1, row0 + rows - 1));
    for (int tc = col0 / kTileSide; tc * kTileSide < col0 + cols; ++tc)
        for (int tr = row0 / kTileSide; tr * kTileSide < row0 + rows; ++tr) keys.push_back({tc, tr});
    return keys;
}

std::unique_ptr<CellStore> CellStore::makeSibling() const
{
    auto sibling = std::make_unique<CellStore>();
    sibling->arena_ = arena_;
    return sibling;
}

void CellStore::adoptPooled(Tile& tile, CellStore& from)
{
    if (tile.special == 0) return;
    for (int k = 0; k < kCells; ++k) {
        const CellCode c = tile.at(k);
        if (c >= kTilde) continue;
        const CellCode moved = poolCode(from.poolText(c));
        from.releasePool(c);
        tile.codes()[k] = moved;  // pool codes only live in wide tiles
    }
}

void CellStore::copyTilesTo(CellStore& into, std::span<const TileKey> tiles) const
{
    for (const TileKey key : tiles) {
        const Tile* from = peek(key.col, key.row);
        Tile*& to = into.slot(key);
        if (to) {
            // Emptied first so its pooled texts go back to its own pool.
            into.clearRect(key.col * kTileSide, key.row * kTileSide, kTileSide, kTileSide);
        }
        if (!from) continue;
        Tile* copy = into.arena_->take(from->wide, false);
        std::memcpy(static_cast<void*>(copy), from, from->wide ? kWideBytes : kNarrowBytes);
        if (copy->special != 0)
            for (int k = 0; k < kCells; ++k)
                if (const CellCode c = copy->at(k); c < kTilde) copy->codes()[k] = into.poolCode(poolText(c));
        into.slot(key) = copy;
        ++into.tileCount_;
    }
}

void CellStore::swapTiles(CellStore& sibling, std::span<const TileKey> tiles)
{
    assert(arena_ == sibling.arena_);
    for (const TileKey key : tiles) {
        // Header cells stay: kept aside as texts, written back after.
        std::vector<std::pair<std::pair<int, int>, std::string>> mine, theirs;
        auto keepHeaders = [&](const CellStore& s, auto& kept) {
            if (key.col == 0)
                for (int r = key.row * kTileSide; r < (key.row + 1) * kTileSide; ++r)
                    if (!s.isEmpty(0, r)) kept.push_back({{0, r}, s.text(0, r)});
            if (key.row == 0)
                for (int c = key.col * kTileSide; c < (key.col + 1) * kTileSide; ++c)
                    if (c != 0 && !s.isEmpty(c, 0)) kept.push_back({{c, 0}, s.text(c, 0)});
        };
        const bool header = key.col == 0 || key.row == 0;
        if (header) {
            keepHeaders(*this, mine);
            keepHeaders(sibling, theirs);
            for (CellStore* s : {this, &sibling}) {
                if (key.col == 0) s->clearRect(0, key.row * kTileSide, 1, kTileSide);
                if (key.row == 0) s->clearRect(key.col * kTileSide, 0, kTileSide, 1);
            }
        }
        Tile*& a = slot(key);
        Tile*& b = sibling.slot(key);
        std::swap(a, b);
        tileCount_ += (a != nullptr) - (b != nullptr);
        sibling.tileCount_ += (b != nullptr) - (a != nullptr);
        if (a) adoptPooled(*a, sibling);
        if (b) sibling.adoptPooled(*b, *this);
        if (header) {
            for (const auto& [cell, text] : mine) setText(cell.first, cell.second, text);
            for (const auto& [cell, text] : theirs) sibling.setText(cell.first, cell.second, text);
        }
    }
}

size_t CellStore::bytes() const
{
    size_t total = 0;
    for (const Tile* t : tiles_)
        if (t) total += t->wide ? kWideBytes : kNarrowBytes;
    for (const std::string& text : pool_) total += sizeof(std::string) + text.capacity();
    return total;
}

}  // namespace velorn
