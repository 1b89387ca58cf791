#include "text/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : target_(resolvedTarget(path))
{
    const size_t slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    if (base.empty()) throw FileOutputError(std::strerror(EISDIR));
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw FileOutputError(std::strerror(EISDIR));
    std::string name = dir + "." + base + ".XXXXXX";
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) throw FileOutputError(std::strerror(errno));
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
    throw FileOutputError(std::strerror(error));
}

void AtomicFile::write(std::string_view text)
{
    if (fd_ < 0) throw FileOutputError(std::strerror(EBADF));
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
}

void AtomicFile::commit()
{
    if (fd_ < 0) throw FileOutputError(std::strerror(EBADF));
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
    if (::close(fd_) != 0) {
        fd_ = -1;
        fail(errno);
    }
    fd_ = -1;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    temp_.clear();
}

void writeFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace velorn
