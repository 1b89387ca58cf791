#include "text/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace velorn {

namespace {

// The file a path names after following symbolic links, so that a save
// through a link replaces what it points to, not the link itself.
std::string resolvedTarget(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buf(PATH_MAX + 1);
    if (::realpath(path.c_str(), buf.data())) return buf.data();
    return path;
}

// The descriptor a name of one of the program's own streams stands for:
// /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N. Written through
// the descriptor itself, so that output appended to by the shell (">>")
// is appended to, and a redirected standard output is not replaced by a
// new file under its name.
std::optional<int> streamDescriptor(const std::string& path)
{
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const size_t n = std::strlen(prefix);
        if (path.compare(0, n, prefix) != 0 || path.size() == n || path.size() > n + 6) continue;
        int fd = 0;
        for (size_t k = n; k < path.size(); ++k) {
            if (path[k] < '0' || path[k] > '9') return std::nullopt;
            fd = fd * 10 + (path[k] - '0');
        }
        return fd;
    }
    return std::nullopt;
}

std::string reason(int error) { return std::strerror(error); }

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : target_(resolvedTarget(path))
{
    if (const std::optional<int> stream = streamDescriptor(path)) {
        fd_ = ::fcntl(*stream, F_DUPFD_CLOEXEC, 3);
        if (fd_ < 0) throw FileOutputError(reason(errno));
        return;
    }
    const size_t slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    if (base.empty()) throw FileOutputError(reason(EISDIR));
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) throw FileOutputError(reason(EISDIR));
        // A device, a FIFO, a socket: written into as it is. A FIFO waits
        // here for its reader, as for any program writing into it.
        do fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) throw FileOutputError(reason(errno));
        return;
    }
    std::string name = dir + "." + base + ".XXXXXX";
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) throw FileOutputError(reason(errno));
    temp_ = std::move(name);
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFile::fail(int error)
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    throw FileOutputError(reason(error));
}

void AtomicFile::write(std::string_view text)
{
    if (fd_ < 0) throw FileOutputError(reason(EBADF));
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        // A write that takes nothing and reports nothing: the device is full.
        if (n == 0) fail(ENOSPC);
        text.remove_prefix(static_cast<size_t>(n));
    }
}

void AtomicFile::commit()
{
    if (fd_ < 0) throw FileOutputError(reason(EBADF));
    if (temp_.empty()) {
        // Written in place: a disk behind a device is flushed; pipes,
        // terminals and character devices have nothing to flush.
        struct stat st;
        if (::fstat(fd_, &st) == 0 && S_ISBLK(st.st_mode) && ::fsync(fd_) != 0) fail(errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) fail(errno);
        return;
    }
    struct stat st;
    // A new file gets the permissions a plain create would give it.
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) fail(errno);
    if (::fsync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    temp_.clear();
}

bool writesInPlace(const std::string& path)
{
    struct stat st;
    return streamDescriptor(path) ||
           (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
}

void writeFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

namespace {

bool sameRegular(const struct stat& a, const struct stat& b)
{
    return S_ISREG(a.st_mode) && S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool sameRegularFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sameRegular(sa, sb);
}

bool sameRegularFile(int fd, const std::string& path)
{
    struct stat sa, sb;
    return ::fstat(fd, &sa) == 0 && ::stat(path.c_str(), &sb) == 0 && sameRegular(sa, sb);
}

}  // namespace velorn
