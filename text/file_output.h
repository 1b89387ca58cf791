// Files written so that a failure never leaves a half-written file in
// place of the old one: the text goes to a new file beside the target,
// which replaces the target only once everything is on disk. Every save of
// the program goes through here: weights, results, routes, steps, pictures
// and the command line's output.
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
    // the file it names). Throws FileOutputError.
    explicit AtomicFile(const std::string& path);
    // Without commit() the new file is removed and the target stays as it was.
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Throws FileOutputError.
    void write(std::string_view text) override;
    // Flushes to disk, keeps the old file's permissions and renames the
    // new file over the target. Throws FileOutputError.
    void commit();

private:
    [[noreturn]] void fail(int error);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

// Writes `bytes` to `path` in one AtomicFile. Throws FileOutputError.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace velorn
