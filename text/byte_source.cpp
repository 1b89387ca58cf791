#include "text/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/graph_rules.h"

namespace velorn {

size_t MemorySource::read(char* buf, size_t cap)
{
    const size_t n = std::min(cap, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
}

namespace {

std::string cannotRead(int error) { return std::string("cannot be read: ") + std::strerror(error); }

}  // namespace

FileSource::FileSource(const std::string& path)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw GraphFileError(cannotRead(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        throw GraphFileError(cannotRead(error));
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd_);
        throw GraphFileError("is a folder, not a file; choose a weight file inside it");
    }
    if (S_ISREG(st.st_mode)) size_ = static_cast<int64_t>(st.st_size);
}

FileSource::~FileSource()
{
    if (fd_ >= 0) ::close(fd_);
}

size_t FileSource::read(char* buf, size_t cap)
{
    for (;;) {
        const ssize_t n = ::read(fd_, buf, cap);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) throw GraphFileError(cannotRead(errno));
    }
}

std::string FileSource::stamp() const
{
    if (size_ < 0) return {};
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return "gone";
    return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ino);
}

GraphBytes readAllBytes(ByteSource& source, SearchControl* control)
{
    const std::string before = source.stamp();
    const int64_t expected = source.expectedSize();
    if (expected > kMaxGraphBytes)
        throw GraphFileError("is too large for a weight file (" + std::to_string(expected >> 20) +
                             " MB); no graph of " + std::to_string(MaxVertices) + " vertices needs more than 3 GB");
    if (control) control->total = std::max<int64_t>(expected, 0);
    GraphBytes out;
    // One allocation for a file of known size (one byte more shows that it
    // grew); a pipe grows as it comes.
    constexpr size_t kChunk = size_t(4) << 20;
    BigArray<char> buf(expected >= 0 ? static_cast<size_t>(expected) + 1 : kChunk);
    size_t used = 0;
    for (;;) {
        checkCancel(control);
        if (used == buf.size()) {
            BigArray<char> bigger(buf.size() / 2 * 3 + kChunk);
            std::memcpy(bigger.data(), buf.data(), used);
            buf = std::move(bigger);
        }
        const size_t n = source.read(buf.data() + used, std::min(buf.size() - used, kChunk));
        if (n == 0) break;
        used += n;
        if (static_cast<int64_t>(used) > kMaxGraphBytes)
            throw GraphFileError("is too large for a weight file (more than 3 GB); no graph of " +
                                 std::to_string(MaxVertices) + " vertices needs that much");
        if (control) control->done = static_cast<int64_t>(used);
    }
    const std::string after = source.stamp();
    if (before != after || (expected >= 0 && static_cast<int64_t>(used) != expected))
        throw GraphFileError("changed while it was read (another program is writing it?); wait until it is "
                             "saved completely and open it again. Nothing was changed.");
    out.big_ = std::move(buf);
    out.size_ = used;
    return out;
}

}  // namespace velorn
