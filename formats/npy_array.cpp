/*
 * Decodes a NumPy array held in memory and builds the header for writing one. parseNpy checks the
 * magic, finds the header by its version, reads the dict entries by text search and keeps a view
 * of the raw values; at then converts one value per call. The view points into the caller's bytes,
 * which must outlive the NpyArray. npyText is a separate path for string arrays, which parseNpy
 * refuses, and it answers with an empty string where parseNpy would throw.
 */
#include "formats/npy_array.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "text/graph_file_error.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

const char kMagic[] = "\x93NUMPY";

// The value after 'key': in the header, or "" when it is missing.
std::string_view entry(std::string_view header, std::string_view key)
{
    for (const char q : {'\'', '"'}) {
        const std::string quoted = std::string(1, q) + std::string(key) + q;
        const size_t k = header.find(quoted);
        if (k == std::string_view::npos) continue;
        size_t p = header.find(':', k + quoted.size());
        if (p == std::string_view::npos) return {};
        ++p;
        while (p < header.size() && header[p] == ' ') ++p;
        const size_t start = p;
        // A tuple is returned with its parentheses, because its own commas would end the plain
        // scan below: (3, 3) would come back as (3.
        if (p < header.size() && header[p] == '(') {
            p = header.find(')', p);
            return p == std::string_view::npos ? std::string_view() : header.substr(start, p + 1 - start);
        }
        if (p < header.size() && (header[p] == '\'' || header[p] == '"')) {
            const size_t end = header.find(header[p], p + 1);
            return end == std::string_view::npos ? std::string_view() : header.substr(p + 1, end - p - 1);
        }
        while (p < header.size() && header[p] != ',' && header[p] != '}') ++p;
        return trimBlanks(header.substr(start, p - start));
    }
    return {};
}

template <class T>
T load(const char* p, bool swap)
{
    T v;
    // Copied because p can point at any byte offset, where a direct read through a T pointer could
    // be misaligned.
    std::memcpy(&v, p, sizeof v);
    if (swap) {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        for (size_t k = 0; k < sizeof v / 2; ++k) std::swap(b[k], b[sizeof v - 1 - k]);
        std::memcpy(&v, b, sizeof v);
    }
    return v;
}

}  // namespace

bool isNpyBytes(std::string_view b) { return b.starts_with(std::string_view(kMagic, 6)); }

int64_t NpyArray::count() const
{
    // An empty shape, written (), leaves the product at 1: a single value.
    int64_t c = 1;
    for (int64_t d : shape) c *= d;
    return c;
}

double NpyArray::at(int64_t k) const
{
    // k is not checked, so it must lie in 0 .. count() - 1.
    const char* p = data.data() + k * itemSize;
    // Bytes are reversed just when the data's order differs from the machine's; the one-byte cases
    // ignore swap.
    const bool swap = bigEndian != (std::endian::native == std::endian::big);
    switch (kind) {
    case 'f':
        if (itemSize == 8) return load<double>(p, swap);
        if (itemSize == 4) return load<float>(p, swap);
        break;
    case 'i':
        if (itemSize == 1) return static_cast<int8_t>(*p);
        if (itemSize == 2) return load<int16_t>(p, swap);
        if (itemSize == 4) return load<int32_t>(p, swap);
        if (itemSize == 8) return static_cast<double>(load<int64_t>(p, swap));
        break;
    case 'u':
    case 'b':
        if (itemSize == 1) return static_cast<uint8_t>(*p);
        if (itemSize == 2) return load<uint16_t>(p, swap);
        if (itemSize == 4) return load<uint32_t>(p, swap);
        if (itemSize == 8) return static_cast<double>(load<uint64_t>(p, swap));
        break;
    }
    return 0;
}

NpyArray parseNpy(std::string_view b)
{
    if (!isNpyBytes(b) || b.size() < 10) throw GraphFileError("is not a NumPy array file");
    const int major = static_cast<unsigned char>(b[6]);
    size_t headerLength, at;
    if (major == 1) {
        // Version 1 has a two-byte little-endian length at offset 8, so the header starts at 10;
        // versions 2 and 3 have a four-byte length and start at 12.
        headerLength = static_cast<unsigned char>(b[8]) | static_cast<size_t>(static_cast<unsigned char>(b[9])) << 8;
        at = 10;
    } else if (major == 2 || major == 3) {
        if (b.size() < 12) throw GraphFileError("ends inside its header; the file may have been cut short");
        headerLength = 0;
        for (int k = 3; k >= 0; --k) headerLength = headerLength << 8 | static_cast<unsigned char>(b[8 + k]);
        at = 12;
    } else {
        throw GraphFileError("is a NumPy array file of version " + std::to_string(major) +
                             ", which Velorn does not know; save it with numpy.save and open it again");
    }
    // at does not exceed b.size() here, so the subtraction cannot wrap around.
    if (b.size() - at < headerLength) throw GraphFileError("ends inside its header; the file may have been cut short");
    const std::string_view header = b.substr(at, headerLength);
    NpyArray a;
    const std::string_view descr = entry(header, "descr");
    if (descr.size() < 3 || (descr[0] != '<' && descr[0] != '>' && descr[0] != '|' && descr[0] != '='))
        throw GraphFileError("holds an array of the type " + shown(descr) +
                             ", not numbers; weights are an array of integers or floats");
    a.bigEndian = descr[0] == '>' || (descr[0] == '=' && std::endian::native == std::endian::big);
    a.kind = descr[1];
    a.itemSize = static_cast<int>(digitsField(descr.substr(2)));
    // Settled here because NpyArray::at returns 0 for a combination it does not know, which would
    // read as a real value.
    const bool known = (a.kind == 'f' && (a.itemSize == 4 || a.itemSize == 8)) ||
                       ((a.kind == 'i' || a.kind == 'u') &&
                        (a.itemSize == 1 || a.itemSize == 2 || a.itemSize == 4 || a.itemSize == 8)) ||
                       (a.kind == 'b' && a.itemSize == 1);
    if (!known)
        throw GraphFileError("holds an array of the type " + shown(descr) +
                             ", not whole numbers Velorn reads; weights are an array of integers or floats "
                             "(such as int64 or float64)");
    a.fortranOrder = entry(header, "fortran_order") == "True";
    const std::string_view shape = entry(header, "shape");
    if (shape.empty()) throw GraphFileError("has an array header without a shape");
    for (const std::string_view part : splitFields(shape.substr(1, shape.size() - 2))) {
        const std::string_view t = trimBlanks(part);
        // A trailing comma, as in (3,), can leave an empty part, which is no dimension.
        if (t.empty()) continue;
        const int64_t d = digitsField(t);
        if (d < 0) throw GraphFileError("has an array header whose shape " + shown(shape) + " cannot be read");
        a.shape.push_back(d);
    }
    const size_t start = at + headerLength;
    const uint64_t bytes = static_cast<uint64_t>(a.count()) * static_cast<uint64_t>(a.itemSize);
    if (b.size() - start < bytes)
        throw GraphFileError("holds fewer values than its shape " + std::string(shape) +
                             " promises; the file may have been cut short");
    a.data = b.substr(start, bytes);
    return a;
}

std::string npyText(std::string_view b)
{
    if (!isNpyBytes(b) || b.size() < 10 || b[6] != 1) return {};
    const size_t length = static_cast<unsigned char>(b[8]) | static_cast<size_t>(static_cast<unsigned char>(b[9])) << 8;
    if (b.size() - 10 < length) return {};
    const std::string_view descr = entry(b.substr(10, length), "descr");
    const std::string_view data = b.substr(10 + length);
    if (descr.size() < 3 || (descr[1] != 'S' && descr[1] != 'U')) return {};
    const size_t n = static_cast<size_t>(std::max<int64_t>(0, digitsField(descr.substr(2))));
    std::string out;
    const size_t unit = descr[1] == 'U' ? 4 : 1;
    // A <U3 holding csr is 12 bytes: the letters are read at offsets 0, 4 and 8. Big-endian text
    // has its low byte at offset 3 of each unit.
    for (size_t k = 0; k < n && (k + 1) * unit <= data.size(); ++k) {
        const char c = data[k * unit + (descr[0] == '>' && unit == 4 ? 3 : 0)];
        if (c == 0) break;
        out += c;
    }
    return out;
}

std::string npyHeader(const char* descr, const std::vector<int64_t>& shape)
{
    std::string dims;
    for (size_t k = 0; k < shape.size(); ++k) dims += (k ? ", " : "") + std::to_string(shape[k]);
    // Python needs the comma to read (5,) as a tuple and not as a number in parentheses.
    if (shape.size() == 1) dims += ",";
    std::string h = std::string("{'descr': '") + descr + "', 'fortran_order': False, 'shape': (" + dims + "), }";
    // Magic, version, length, the header and its padding: a multiple of 64.
    const size_t total = 10 + h.size() + 1;
    // For <f8 and shape (3, 3) h has 59 characters, so total is 70 and 58 blanks bring the start
    // of the data to 128. The outer modulo adds none when total is already a multiple of 64.
    h.append((64 - total % 64) % 64, ' ');
    h += '\n';
    std::string out(kMagic, 6);
    out += '\x01';
    out += '\x00';
    // The length counts the padding and the newline but not the 10 bytes before them, 118 in that
    // example, low byte first.
    out += static_cast<char>(h.size() & 0xFF);
    out += static_cast<char>(h.size() >> 8);
    return out + h;
}

}  // namespace velorn
