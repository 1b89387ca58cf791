// Every save's one way out: a regular file replaced whole or not at all,
// anything else written into as it is, the same file recognised through
// links, and every failure with its cause.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "text/file_output.h"

namespace velorn {
namespace {

// Reads until end of file. On a pipe that means until the writer closes its end.
std::string contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a fresh folder of its own and removes it afterwards with everything in it.
class FileOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array rather than a pointer to a literal, because mkdtemp replaces the X characters
        // in place.
        char name[] = "/tmp/velorn-output-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string path(const char* name) const { return dir_ + "/" + name; }

    std::string dir_;
};

TEST_F(FileOutputTest, AFailedSaveLeavesTheOldFile)
{
    const std::string target = path("w.csv");
    // The temporary stream closes at the end of the statement, so "old" is on disk before the save
    // begins.
    std::ofstream(target) << "old";
    {
        AtomicFile f(target);
        f.write("new, half written");
    }  // no commit
    EXPECT_EQ(contents(target), "old");
    writeFileAtomically(target, "new");
    EXPECT_EQ(contents(target), "new");
}

TEST_F(FileOutputTest, AFifoIsWrittenIntoNotReplaced)
{
    const std::string fifo = path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    // Opening a fifo waits for the other end, so reader and writer need separate threads. The
    // reader ends when the save closes the fifo.
    std::thread reader([&] { got = contents(fifo); });
    writeFileAtomically(fifo, "1,2\n");
    reader.join();
    EXPECT_EQ(got, "1,2\n");
    struct stat st;
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    // Renaming a new file over the path would have left a regular file here.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(writesInPlace(fifo));
}

TEST_F(FileOutputTest, TheProgramsOwnStreamsAreWrittenThroughTheirDescriptors)
{
    // /dev/fd/N of a pipe: what goes in comes out of the pipe, and the
    // descriptor stays open for the program.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // 16 bytes fit into the pipe's buffer, so the write finishes although nobody is reading yet.
    writeFileAtomically("/dev/fd/" + std::to_string(fds[1]), "through the pipe");
    ::close(fds[1]);
    // Zeroed and read one byte short, so the text is always terminated for the comparison.
    char buf[64] = {};
    EXPECT_EQ(::read(fds[0], buf, sizeof buf - 1), 16);
    EXPECT_STREQ(buf, "through the pipe");
    ::close(fds[0]);
    EXPECT_TRUE(writesInPlace("/dev/stdout"));
    EXPECT_FALSE(writesInPlace(path("new.csv")));
}

TEST_F(FileOutputTest, AFullDeviceSaysSo)
{
    try {
        // Linux offers /dev/full as a device on which each write fails with ENOSPC.
        writeFileAtomically("/dev/full", std::string(100000, 'x'));
        ADD_FAILURE() << "no error";
    } catch (const FileOutputError& e) {
        EXPECT_STREQ(e.what(), "No space left on device");
    }
}

TEST_F(FileOutputTest, AFileSizeLimitFailsTheWriteNotTheProgram)
{
    // In a child: the limit and the ignored signal are the process's own.
    const std::string target = path("limited.csv");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // By default, passing this limit raises SIGXFSZ and ends the process. With the signal
        // ignored, the write fails with EFBIG instead, which the save can report.
        const struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            writeFileAtomically(target, std::string(100000, 'x'));
        } catch (const FileOutputError& e) {
            ::_exit(std::string(e.what()) == "File too large" ? 0 : 2);
        }
        ::_exit(1);
    }
    // The child exits with 0 for the expected cause, 1 if the save went through and 2 for another
    // message. It uses _exit so that the test program's own cleanup does not run twice.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Neither a cut-off file nor an empty one may remain under the target's name.
    EXPECT_EQ(::access(target.c_str(), F_OK), -1) << "a file was left";
}

TEST_F(FileOutputTest, TheSameFileIsKnownThroughLinks)
{
    const std::string file = path("w.csv"), other = path("o.csv");
    std::ofstream(file) << "1";
    // The same contents as the first file, so a match has to come from the file's identity and not
    // from its text.
    std::ofstream(other) << "1";
    ASSERT_EQ(::symlink(file.c_str(), path("soft.csv").c_str()), 0);
    ASSERT_EQ(::link(file.c_str(), path("hard.csv").c_str()), 0);
    EXPECT_TRUE(sameRegularFile(file, file));
    EXPECT_TRUE(sameRegularFile(path("soft.csv"), file));
    EXPECT_TRUE(sameRegularFile(file, path("hard.csv")));
    // Dropping the 5 characters of "/tmp/" leaves the folder's name, so the path goes up and back
    // down to the same file.
    EXPECT_TRUE(sameRegularFile(dir_ + "/../" + dir_.substr(5) + "/w.csv", file));
    EXPECT_FALSE(sameRegularFile(other, file));
    EXPECT_FALSE(sameRegularFile(path("missing.csv"), file));
    // Devices never count as the same file: writing there takes nothing away.
    EXPECT_FALSE(sameRegularFile("/dev/null", "/dev/null"));
    const int fd = ::open(file.c_str(), O_RDONLY);
    // The descriptor form must see through links as well.
    EXPECT_TRUE(sameRegularFile(fd, path("soft.csv")));
    EXPECT_FALSE(sameRegularFile(fd, other));
    ::close(fd);
}

TEST_F(FileOutputTest, AFolderOrAMissingFolderIsRefusedWithItsCause)
{
    // Refused on construction, before anything is written.
    EXPECT_THROW(AtomicFile{dir_}, FileOutputError);
    try {
        AtomicFile f(path("no/such/folder/w.csv"));
        ADD_FAILURE() << "no error";
    } catch (const FileOutputError& e) {
        EXPECT_STREQ(e.what(), "No such file or directory");
    }
}

}  // namespace
}  // namespace velorn
