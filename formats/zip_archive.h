// The zip container of NumPy's .npz files (numpy.savez, SciPy's
// save_npz): reading the members, stored or deflated (zlib), and writing
// members stored, each streamed with its sizes and CRC after the data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velorn {

class TextSink;

struct ZipMember {
    std::string name;
    std::string data;  // uncompressed
};

bool isZipBytes(std::string_view bytes);

// The names of the members, from the central directory; empty when the
// bytes are no zip archive that can be read.
std::vector<std::string> zipMemberNames(std::string_view bytes);

// Every member, uncompressed. Throws GraphFileError for a member that is
// neither stored nor deflated, or damaged.
std::vector<ZipMember> readZip(std::string_view bytes);

// Writes a zip archive to `out`, member by member: each member's content
// comes from its writer, which may call `put` any number of times.
class ZipWriter {
public:
    explicit ZipWriter(TextSink& out) : out_(out) {}
    using Put = std::function<void(std::string_view)>;
    void member(const std::string& name, const std::function<void(const Put&)>& write);
    // The central directory; nothing may follow.
    void finish();

private:
    struct Entry {
        std::string name;
        uint32_t crc = 0;
        uint64_t size = 0, offset = 0;
    };
    void emit(std::string_view bytes);
    TextSink& out_;
    uint64_t at_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace velorn
