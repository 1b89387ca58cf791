/*
 * Reads zip archives held whole in memory and writes new ones as a stream. Reading starts at the
 * end of the bytes: the end record leads to the central directory, whose entries supply each
 * member's method, sizes and offset, and the local headers serve only to find where the data
 * begins. ZipWriter runs forward only, so it keeps an entry per member and a running offset, and
 * finish() turns these into the directory. It has to be called once, after the last member. The
 * writer uses the zip64 form throughout, and the reader understands it.
 */
#include "formats/zip_archive.h"

#include <zlib.h>

#include <cstring>

#include "text/graph_file_error.h"
#include "text/text_sink.h"

namespace velorn {

namespace {

// Little-endian: the bytes 50 4B 03 04 give 0x04034b50. There is no bounds check here; that at +
// bytes lies within b is left to the caller.
uint64_t le(std::string_view b, size_t at, int bytes)
{
    uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(k)]);
    return v;
}

void putLe(std::string& s, uint64_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}

struct CentralEntry {
    std::string name;
    uint16_t method = 0;
    uint64_t compressed = 0, size = 0, offset = 0;
};

// The central directory's entries; empty when there is none to read.
std::vector<CentralEntry> centralDirectory(std::string_view b)
{
    std::vector<CentralEntry> out;
    // The end record takes at least 22 bytes; a shorter input would also make the start of the
    // search below wrap around.
    if (b.size() < 22) return out;
    // The end record: its signature within the last 64 KB (a comment may follow).
    size_t end = std::string_view::npos;
    for (size_t k = b.size() - 22;; --k) {
        if (le(b, k, 4) == 0x06054b50) {
            end = k;
            break;
        }
        // 22 bytes of record and a comment of at most 65535 make 65557, the farthest the record
        // can start from the end.
        if (k == 0 || b.size() - k > 65557) break;
    }
    if (end == std::string_view::npos) return out;
    uint64_t count = le(b, end + 10, 2), dirSize = le(b, end + 12, 4), dirAt = le(b, end + 16, 4);
    // Zip64: the locator just before the end record gives the larger values.
    if ((dirAt == 0xFFFFFFFF || count == 0xFFFF) && end >= 20 && le(b, end - 20, 4) == 0x07064b50) {
        const uint64_t rec = le(b, end - 12, 8);
        if (rec + 56 <= b.size() && le(b, rec, 4) == 0x06064b50) {
            count = le(b, rec + 32, 8);
            dirSize = le(b, rec + 40, 8);
            dirAt = le(b, rec + 48, 8);
        }
    }
    if (dirAt > b.size() || dirSize > b.size() - dirAt) return out;
    size_t p = dirAt;
    for (uint64_t k = 0; k < count; ++k) {
        if (p + 46 > b.size() || le(b, p, 4) != 0x02014b50) return {};
        CentralEntry e;
        e.method = static_cast<uint16_t>(le(b, p + 10, 2));
        e.compressed = le(b, p + 20, 4);
        e.size = le(b, p + 24, 4);
        const size_t nameLen = le(b, p + 28, 2), extraLen = le(b, p + 30, 2), commentLen = le(b, p + 32, 2);
        e.offset = le(b, p + 42, 4);
        if (p + 46 + nameLen + extraLen + commentLen > b.size()) return {};
        e.name = std::string(b.substr(p + 46, nameLen));
        // Zip64 extra field: the values that did not fit, in this order.
        size_t x = p + 46 + nameLen;
        const size_t xEnd = x + extraLen;
        while (x + 4 <= xEnd) {
            const uint64_t id = le(b, x, 2), len = le(b, x + 2, 2);
            if (id == 0x0001) {
                size_t q = x + 4;
                // The extra field holds only values whose 32-bit field is all ones, so q moves on
                // only past those. If just the offset overflowed, it is the first value.
                if (e.size == 0xFFFFFFFF && q + 8 <= xEnd) e.size = le(b, q, 8), q += 8;
                if (e.compressed == 0xFFFFFFFF && q + 8 <= xEnd) e.compressed = le(b, q, 8), q += 8;
                if (e.offset == 0xFFFFFFFF && q + 8 <= xEnd) e.offset = le(b, q, 8);
            }
            x += 4 + len;
        }
        out.push_back(std::move(e));
        p += 46 + nameLen + extraLen + commentLen;
    }
    return out;
}

}  // namespace

bool isZipBytes(std::string_view b) { return b.starts_with(std::string_view("PK\x03\x04", 4)); }

std::vector<std::string> zipMemberNames(std::string_view bytes)
{
    std::vector<std::string> names;
    for (const CentralEntry& e : centralDirectory(bytes)) names.push_back(e.name);
    return names;
}

std::vector<ZipMember> readZip(std::string_view b)
{
    std::vector<ZipMember> out;
    for (const CentralEntry& e : centralDirectory(b)) {
        const std::string what = "the archive's member " + e.name;
        if (e.offset + 30 > b.size() || le(b, e.offset, 4) != 0x04034b50)
            throw GraphFileError("is a damaged archive: " + what + " cannot be found");
        // The lengths come from the local header, as its extra field may differ from the
        // directory's: ZipWriter puts 20 bytes here and 28 there. For its member "a.npy" the data
        // start 30 + 5 + 20 = 55 bytes after the offset.
        const size_t start = e.offset + 30 + le(b, e.offset + 26, 2) + le(b, e.offset + 28, 2);
        if (start > b.size() || e.compressed > b.size() - start)
            throw GraphFileError("is a damaged archive: " + what + " is cut short");
        const std::string_view raw = b.substr(start, e.compressed);
        ZipMember m;
        m.name = e.name;
        if (e.method == 0) {
            m.data = std::string(raw);
        } else if (e.method == 8) {
            if (e.size > (uint64_t(1) << 34)) throw GraphFileError("is an archive whose " + what + " is too large");
            m.data.resize(e.size);
            z_stream z{};
            // Negative window bits mean raw deflate data, as zip stores it, without zlib's header
            // and checksum.
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw GraphFileError("cannot be unpacked (zlib)");
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
            z.avail_in = static_cast<uInt>(raw.size());
            z.next_out = reinterpret_cast<Bytef*>(m.data.data());
            z.avail_out = static_cast<uInt>(m.data.size());
            const int rc = inflate(&z, Z_FINISH);
            const uint64_t got = z.total_out;
            inflateEnd(&z);
            // The output has exactly the promised size, so a stream that wants more does not reach
            // its end, and one that holds less is caught by the count.
            if (rc != Z_STREAM_END || got != e.size)
                throw GraphFileError("is a damaged archive: " + what + " cannot be unpacked");
        } else {
            throw GraphFileError("is an archive whose " + what + " is compressed by a method Velorn does not know (" +
                                 std::to_string(e.method) + "); save it with numpy.savez or scipy.sparse.save_npz");
        }
        out.push_back(std::move(m));
    }
    if (out.empty()) throw GraphFileError("is a zip archive without members Velorn can find");
    return out;
}

// All output goes through here, which keeps at_ equal to the bytes written so far; the offsets in
// the directory rest on it.
void ZipWriter::emit(std::string_view bytes)
{
    out_.write(bytes);
    at_ += bytes.size();
}

void ZipWriter::member(const std::string& name, const std::function<void(const Put&)>& write)
{
    Entry e;
    e.name = name;
    e.offset = at_;
    // Sizes and CRC follow the data (flag bit 3), so it streams.
    std::string h;
    putLe(h, 0x04034b50, 4);
    putLe(h, 45, 2);      // version needed: zip64
    putLe(h, 1 << 3, 2);  // sizes in the descriptor
    putLe(h, 0, 2);       // stored
    putLe(h, 0, 4);       // time, date
    putLe(h, 0, 4);       // crc
    putLe(h, 0xFFFFFFFF, 4);
    putLe(h, 0xFFFFFFFF, 4);
    putLe(h, name.size(), 2);
    putLe(h, 20, 2);  // zip64 extra: sizes in the descriptor
    h += name;
    putLe(h, 0x0001, 2);
    putLe(h, 16, 2);
    // Zeros stand in until the descriptor after the data gives the true sizes.
    putLe(h, 0, 8);
    putLe(h, 0, 8);
    emit(h);
    uLong crc = crc32(0, nullptr, 0);
    write([&](std::string_view part) {
        // zlib takes at most 4 GB at a time.
        for (size_t k = 0; k < part.size(); k += 1u << 30) {
            const size_t n = std::min<size_t>(part.size() - k, 1u << 30);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(part.data() + k), static_cast<uInt>(n));
        }
        e.size += part.size();
        emit(part);
    });
    e.crc = static_cast<uint32_t>(crc);
    std::string d;
    putLe(d, 0x08074b50, 4);
    putLe(d, e.crc, 4);
    // Stored data is not compressed, so both sizes are the same; they take 8 bytes each because
    // the header carries a zip64 extra field.
    putLe(d, e.size, 8);
    putLe(d, e.size, 8);
    emit(d);
    entries_.push_back(std::move(e));
}

void ZipWriter::finish()
{
    const uint64_t dirAt = at_;
    std::string c;
    for (const Entry& e : entries_) {
        putLe(c, 0x02014b50, 4);
        putLe(c, 45, 2);
        putLe(c, 45, 2);
        putLe(c, 1 << 3, 2);
        putLe(c, 0, 2);
        putLe(c, 0, 4);
        putLe(c, e.crc, 4);
        putLe(c, 0xFFFFFFFF, 4);
        putLe(c, 0xFFFFFFFF, 4);
        putLe(c, e.name.size(), 2);
        putLe(c, 28, 2);  // zip64 extra: size, compressed size, offset
        putLe(c, 0, 2);
        putLe(c, 0, 2);
        putLe(c, 0, 2);
        putLe(c, 0, 4);
        putLe(c, 0xFFFFFFFF, 4);
        c += e.name;
        putLe(c, 0x0001, 2);
        putLe(c, 24, 2);
        putLe(c, e.size, 8);
        putLe(c, e.size, 8);
        putLe(c, e.offset, 8);
    }
    // Taken before the end records are appended to c, which are not part of the directory.
    const uint64_t dirSize = c.size();
    const uint64_t zip64At = dirAt + dirSize;
    putLe(c, 0x06064b50, 4);
    // The size leaves out the signature and this field itself: 56 - 12 = 44.
    putLe(c, 44, 8);
    putLe(c, 45, 2);
    putLe(c, 45, 2);
    putLe(c, 0, 4);
    putLe(c, 0, 4);
    putLe(c, entries_.size(), 8);
    putLe(c, entries_.size(), 8);
    putLe(c, dirSize, 8);
    putLe(c, dirAt, 8);
    putLe(c, 0x07064b50, 4);
    putLe(c, 0, 4);
    putLe(c, zip64At, 8);
    putLe(c, 1, 4);
    putLe(c, 0x06054b50, 4);
    putLe(c, 0, 2);
    putLe(c, 0, 2);
    // Full fields send a reader to the zip64 records; centralDirectory() looks for the locator 20
    // bytes before this record for that reason.
    putLe(c, 0xFFFF, 2);
    putLe(c, 0xFFFF, 2);
    putLe(c, 0xFFFFFFFF, 4);
    putLe(c, 0xFFFFFFFF, 4);
    putLe(c, 0, 2);
    emit(c);
}

}  // namespace velorn
