// Where the bytes of a weight file come from, and reading them exactly
// once. Every reader works on the one copy in memory, so a file that an
// editor rewrites while it opens can never hand two passes two different
// texts; the copy is checked against the file's identity before and after
// (size, modification time), so such a file gives an error instead of a
// graph. Pipes and other unseekable sources are read to their end, or to
// the size limit, whichever comes first. Bytes that are plainly not text
// (a zero byte, as in /dev/zero, images and archives) are refused from the
// first piece read, before the rest is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/big_memory.h"
#include "base/search_control.h"
#include "text/graph_file_error.h"

namespace velorn {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to cap bytes; 0 at the end. Throws GraphFileError when reading fails.
    virtual size_t read(char* buf, size_t cap) = 0;
    // Identifies the current version of the content; equal stamps before
    // and after reading mean it did not change. Empty when unknown (pipes).
    virtual std::string stamp() const { return {}; }
    // Bytes expected in all, or -1 when unknown.
    virtual int64_t expectedSize() const { return -1; }
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    size_t read(char* buf, size_t cap) override;
    int64_t expectedSize() const override { return static_cast<int64_t>(bytes_.size()); }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// A file by path: a regular file, a pipe, /dev/stdin, a FIFO. Throws
// GraphFileError when it cannot be opened or is a folder.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    size_t read(char* buf, size_t cap) override;
    std::string stamp() const override;
    int64_t expectedSize() const override { return size_; }

private:
    int fd_ = -1;
    int64_t size_ = -1;  // regular files only
};

// The bytes of one weight file or text. Read from a source they live in
// huge pages (a 400 MB edge list would otherwise cost 10^5 page faults);
// decoding UTF-16 replaces them by their UTF-8 text.
class GraphBytes {
public:
    GraphBytes() = default;
    explicit GraphBytes(std::string text) : text_(std::move(text)) {}

    std::string_view view() const
    {
        return big_.data() ? std::string_view(big_.data(), size_) : std::string_view(text_);
    }
    void replace(std::string text)
    {
        big_.reset();
        size_ = 0;
        text_ = std::move(text);
    }
    // The first `size` bytes of `big` in their place.
    void replace(BigArray<char> big, size_t size)
    {
        text_.clear();
        text_.shrink_to_fit();
        big_ = std::move(big);
        size_ = size;
    }
    // The bytes below `count` are read no more: their memory goes back to
    // the system while what they turn into is being written.
    void releaseFront(size_t count) { big_.releaseFront(count); }

private:
    friend GraphBytes readAllBytes(class ByteSource& source, SearchControl* control, int64_t limit);
    BigArray<char> big_;
    size_t size_ = 0;
    std::string text_;
};

// The largest file read: a 9999-vertex matrix with long decimal weights
// ("8.000000000000000000e+00," is 25 bytes) is about 2.5 GB.
inline constexpr int64_t kMaxGraphBytes = int64_t(3) << 30;

// All bytes of the source, read once, in memory no larger than what was
// read plus one piece of a stream. Throws GraphFileError when reading
// fails, the content changed while it was read, it is larger than `limit`
// (before reading where the size is known, else as soon as the stream
// passes it) or its first piece holds a zero byte (refuseZeroBytes);
// Cancelled when control asks. Progress: bytes.
GraphBytes readAllBytes(ByteSource& source, SearchControl* control = nullptr, int64_t limit = kMaxGraphBytes);

// Throws GraphFileError when `bytes` hold a zero byte, which UTF-8 text
// never does: "not a text file", or "UTF-16 without a byte-order mark"
// when every other byte of the start is zero. Bytes that start with a
// UTF-16 byte-order mark are UTF-16's to judge, and so are NumPy arrays
// and zip archives their readers'. Checks `control` for Cancel.
void refuseZeroBytes(std::string_view bytes, SearchControl* control = nullptr);

}  // namespace velorn
