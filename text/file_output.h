// The one way every save of the program goes out: weights, results,
// routes, steps, pictures and the command line's output.
//
// A regular file (or a name not taken yet) is written so that a failure
// never leaves a half-written file in place of the old one: the text goes
// to a new file beside the target, which replaces the target only once
// everything is on disk. Anything else that exists there (a device such
// as /dev/null, a FIFO, a terminal, /dev/stdout) is written into as it
// is: renaming over it would replace a device node by a plain file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "text/text_sink.h"

namespace velorn {

// What could not be written, with the system's reason ("Permission
// denied", "No space left on device").
class FileOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AtomicFile final : public TextSink {
public:
    // Creates the new file beside `path` (through a symbolic link, beside
    // the file it names), or opens what is there when it is no regular
    // file; /dev/stdout, /dev/stderr and /dev/fd/N are the program's own
    // streams. Throws FileOutputError.
    explicit AtomicFile(const std::string& path);
    // Without commit() the new file is removed and the target stays as it was.
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Throws FileOutputError.
    void write(std::string_view text) override;
    // Flushes to disk, keeps the old file's permissions and renames the
    // new file over the target (or closes what was written into). Throws
    // FileOutputError.
    void commit();

private:
    [[noreturn]] void fail(int error);

    std::string target_;
    std::string temp_;  // empty when written in place
    int fd_ = -1;
};

// Whether a save to `path` writes into what is there as it is (a device,
// a FIFO, one of the program's own streams) rather than a file of its own.
bool writesInPlace(const std::string& path);

// Writes `bytes` to `path` in one AtomicFile. Throws FileOutputError.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// Whether the two paths name one existing regular file, through symbolic
// and hard links too: saving to one would replace the other. Devices and
// pipes are never the same file in this sense (writing into them takes
// nothing from a reader).
bool sameRegularFile(const std::string& a, const std::string& b);

// Whether the open descriptor and the path are one regular file (a
// standard output redirected onto the input file).
bool sameRegularFile(int fd, const std::string& path);

}  // namespace velorn
