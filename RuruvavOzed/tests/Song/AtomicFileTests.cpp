#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

std::size_t fileCount(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(AtomicFile, WritesReplacesAndReads)
{
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-basic");
    const fs::path file = folder / "a.json";
    AtomicFile::write(file, "first");
    AtomicFile::write(file, "second, longer");
    EXPECT_EQ(AtomicFile::read(file), "second, longer");
    EXPECT_EQ(fileCount(folder), 1u);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::others_read);
    EXPECT_THROW(AtomicFile::read(folder / "missing"), fs::filesystem_error);
    EXPECT_THROW(AtomicFile::read(folder), fs::filesystem_error);
    EXPECT_THROW(AtomicFile::write(folder / "no" / "such" / "folder.json", "x"), fs::filesystem_error);
}

TEST(AtomicFile, MoveAsideNeverReplaces)
{
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-aside");
    const fs::path file = folder / "song.json";
    AtomicFile::write(file, "one");
    const fs::path first = AtomicFile::moveAside(file);
    AtomicFile::write(file, "two");
    const fs::path second = AtomicFile::moveAside(file);
    EXPECT_NE(first, second);
    EXPECT_EQ(AtomicFile::read(first), "one");
    EXPECT_EQ(AtomicFile::read(second), "two");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_THROW(AtomicFile::moveAside(file), fs::filesystem_error);
}

TEST(AtomicFile, AFullDiskLeavesTheOldFileAndNoTemporary)
{
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-full");
    const fs::path file = folder / "a.json";
    AtomicFile::write(file, "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            AtomicFile::write(file, std::string(5000, 'n'));
        } catch (const fs::filesystem_error&) {
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as success";
    EXPECT_EQ(AtomicFile::read(file), "old");
    EXPECT_EQ(fileCount(folder), 1u);
}

TEST(AtomicFile, AWriterKilledMidWriteLeavesTheOldOrTheNewContent)
{
    // Large contents, so that most kills land while the bytes are being written.
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-killed");
    const fs::path file = folder / "a.json";
    const std::string a(8 << 20, 'a'), b(8 << 20, 'b');
    const auto started = std::chrono::steady_clock::now();
    AtomicFile::write(file, a);
    const auto writeTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    std::mt19937 random(99);
    std::uniform_int_distribution<long> delay(writeTime.count() / 4, writeTime.count() * 2);
    int sawB = 0;
    for (int round = 0; round < 6; ++round) {
        // On a loaded machine every kill may land before the child's first write is done. So once the
        // last rounds come with no write seen, the child writes only b, tells the parent through a pipe
        // when its first write is done, and is killed only then: the file must hold b.
        const bool waitForAWrite = round >= 4 && sawB == 0;
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(written[0]);
            try {
                for (int i = 0;; ++i) {
                    AtomicFile::write(file, i % 2 && !waitForAWrite ? a : b);
                    if (i == 0)
                        (void)!::write(written[1], "w", 1);
                }
            } catch (...) {
            }
            _exit(3);
        }
        close(written[1]);
        if (waitForAWrite) {
            char done;
            ASSERT_EQ(read(written[0], &done, 1), 1) << "the writing child ended before its first write";
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        }
        kill(child, SIGKILL);
        close(written[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writing child stopped on its own";
        const std::string now = AtomicFile::read(file);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes of mixed content";
        ASSERT_TRUE(!waitForAWrite || now == b) << "round " << round << ": a finished write was lost";
        sawB += now == b;
    }
    EXPECT_GT(sawB, 0) << "the child never completed a write; the test proves nothing";
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove(entry.path());
}
