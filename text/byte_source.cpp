#include "text/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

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

// "3 GB", "64 MB", "12 KB".
std::string megabytes(int64_t bytes)
{
    if (bytes >= int64_t(1) << 30 && bytes % (int64_t(1) << 30) == 0) return std::to_string(bytes >> 30) + " GB";
    if (bytes >= int64_t(1) << 20) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes >> 10) + " KB";
}

std::string cannotRead(int error) { return std::string("cannot be read: ") + std::strerror(error); }

// A stream of unknown size grows by pieces this large; they are joined at
// its end, each given back as it is copied.
constexpr size_t kStreamPiece = size_t(64) << 20;

// What a file's first piece must not hold (a zero byte): one check of its
// start, before the rest is read.
constexpr size_t kFirstPiece = kCancelCheckBytes;

[[noreturn]] void tooLarge(const std::string& size, int64_t limit)
{
    throw GraphFileError("is too large for a weight file (" + size + "); no graph of " +
                         std::to_string(MaxVertices) + " vertices needs more than " + megabytes(limit));
}

[[noreturn]] void changedWhileRead()
{
    throw GraphFileError("changed while it was read (another program is writing it?); wait until it is "
                         "saved completely and open it again. Nothing was changed.");
}

// Line number (from 1) of byte `at`.
int64_t lineAt(std::string_view s, size_t at)
{
    return 1 + std::count(s.begin(), s.begin() + static_cast<ptrdiff_t>(std::min(at, s.size())), '\n');
}

// Fills buf[0, size) from the source in reads of kCancelCheckBytes until
// it is full or the source ends; in the source's first buffer (`first`),
// the first kFirstPiece bytes are checked for zero bytes as soon as they
// are there. Returns the count read; `readBefore` counts for progress.
size_t fill(ByteSource& source, char* buf, size_t size, bool first, size_t readBefore, SearchControl* control)
{
    size_t used = 0;
    while (used < size) {
        checkCancel(control);
        const size_t n = source.read(buf + used, std::min(size - used, kCancelCheckBytes));
        if (n == 0) break;
        if (first && used < kFirstPiece && used + n >= kFirstPiece)
            refuseZeroBytes(std::string_view(buf, kFirstPiece));
        used += n;
        if (control) control->done = static_cast<int64_t>(readBefore + used);
    }
    return used;
}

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

void refuseZeroBytes(std::string_view text, SearchControl* control)
{
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return;
    // NumPy arrays and zip archives (.npz, spreadsheets) are binary: their
    // readers, or the reason they are not read, judge them.
    if (text.starts_with("\x93NUMPY") || text.starts_with("PK\x03\x04")) return;
    const void* zero = nullptr;
    for (size_t k = 0; k < text.size() && !zero; k += kCancelCheckBytes) {
        checkCancel(control);
        zero = std::memchr(text.data() + k, 0, std::min(kCancelCheckBytes, text.size() - k));
    }
    if (!zero) return;
    const size_t at = static_cast<size_t>(static_cast<const char*>(zero) - text.data());
    // Every other byte zero, and the bytes between them not: UTF-16 that
    // lost its byte-order mark.
    size_t zeros[2] = {0, 0};
    const size_t probe = std::min<size_t>(text.size(), 512) / 2 * 2;
    for (size_t k = 0; k < probe; ++k) zeros[k % 2] += text[k] == 0;
    auto mostly = [&](size_t count) { return count * 10 >= probe / 2 * 9; };
    auto rarely = [&](size_t count) { return count * 10 <= probe / 2; };
    if (probe >= 4 && ((mostly(zeros[0]) && rarely(zeros[1])) || (mostly(zeros[1]) && rarely(zeros[0]))))
        throw GraphFileError("looks like UTF-16 text without a byte-order mark; save it as UTF-8 (or as UTF-16 "
                             "with a byte-order mark) and open it again");
    throw GraphFileError("is not a text file (line " + std::to_string(lineAt(text, at)) + " holds a zero byte)");
}

GraphBytes readAllBytes(ByteSource& source, SearchControl* control, int64_t limit)
{
    const std::string before = source.stamp();
    const int64_t expected = source.expectedSize();
    if (expected > limit) tooLarge(megabytes(expected), limit);
    if (control) control->total = std::max<int64_t>(expected, 0);
    GraphBytes out;
    if (expected >= 0) {
        // One allocation; one byte more shows that the file grew.
        BigArray<char> buf(static_cast<size_t>(expected) + 1);
        const size_t used = fill(source, buf.data(), buf.size(), true, 0, control);
        if (used < kFirstPiece) refuseZeroBytes(std::string_view(buf.data(), used));
        if (static_cast<int64_t>(used) != expected || source.stamp() != before) changedWhileRead();
        out.big_ = std::move(buf);
        out.size_ = used;
        return out;
    }
    // A stream: pieces until it ends or passes the limit.
    std::vector<BigArray<char>> pieces;
    size_t total = 0;
    for (;;) {
        // Up to one byte past the limit, which shows that it was passed.
        const size_t room = std::min(kStreamPiece, static_cast<size_t>(limit) + 1 - total);
        BigArray<char> piece(room);
        const size_t used = fill(source, piece.data(), room, pieces.empty(), total, control);
        total += used;
        pieces.push_back(std::move(piece));
        if (static_cast<int64_t>(total) > limit) tooLarge("more than " + megabytes(limit), limit);
        if (used < room) break;
    }
    if (total < kFirstPiece) refuseZeroBytes(std::string_view(pieces.front().data(), total));
    if (source.stamp() != before) changedWhileRead();
    if (pieces.size() == 1) {
        out.big_ = std::move(pieces.front());
    } else {
        BigArray<char> all(total);
        for (size_t k = 0, at = 0; k < pieces.size(); ++k, at += kStreamPiece) {
            checkCancel(control);
            std::memcpy(all.data() + at, pieces[k].data(), std::min(kStreamPiece, total - at));
            pieces[k].reset();
        }
        out.big_ = std::move(all);
    }
    out.size_ = total;
    return out;
}

}  // namespace velorn
