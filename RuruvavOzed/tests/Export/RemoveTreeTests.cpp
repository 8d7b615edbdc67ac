// Removing what an export left: only regular files are opened, and a file that cannot then be
// removed keeps all it holds.

#include "RuruvavOzed/Export/RemoveTree.h"

#include "RuruvavOzed/tests/TestFiles.h"
#include "tools/testing/PermissionsHold.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using RuruvavOzed::Exporter::removeTree;
namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t leftoverSize = std::uintmax_t(100) << 20;

// A file of `size` bytes that takes no room on the disk.
void sparseLeftover(const fs::path& path, std::uintmax_t size)
{
    std::ofstream(path) << "";
    fs::resize_file(path, size);
}

// A folder of a leftover holding one large file, and whether a removal of the leftover removes it.
struct Held {
    const char* folder;
    fs::perms mode;
    bool removed;
};

void makeLeftover(const fs::path& leftover, const std::vector<Held>& rows, fs::perms fileMode)
{
    for (const Held& row : rows) {
        fs::create_directories(leftover / row.folder);
        sparseLeftover(leftover / row.folder / "01 Click.wav", leftoverSize);
        fs::permissions(leftover / row.folder / "01 Click.wav", fileMode);
        fs::permissions(leftover / row.folder, row.mode);
    }
}

// Each file is gone or, left standing, keeps all it held.
void expectGoneOrWhole(const fs::path& leftover, const std::vector<Held>& rows)
{
    for (const Held& row : rows) {
        const fs::path file = leftover / row.folder / "01 Click.wav";
        EXPECT_EQ(!fs::exists(file), row.removed) << row.folder;
        if (!row.removed)
            EXPECT_EQ(fs::file_size(file), leftoverSize) << row.folder << ": a file left standing was cut";
    }
}

constexpr fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;

} // namespace

TEST(RemoveTree, AFileInAFolderThatCannotBeWrittenIsLeftWhole)
{
    const fs::path leftover = TestFiles::emptyFolder("remove-tree-kept") / ".Song - r1.partial";
    const std::vector<Held> rows = {
        {"written", fs::perms::owner_all, true},
        {"read-only", fs::perms::owner_read | fs::perms::owner_exec, false},
    };
    makeLeftover(leftover, rows, readWrite);
    bool removed = true;
    {
        const OxbTesting::PermissionsHold hold;
        if (!hold.problem().empty())
            GTEST_SKIP() << hold.problem();
        removed = removeTree(leftover);
    }
    EXPECT_FALSE(removed);
    expectGoneOrWhole(leftover, rows);
    fs::permissions(leftover / "read-only", fs::perms::owner_all);
    EXPECT_TRUE(removeTree(leftover));
    EXPECT_FALSE(fs::exists(leftover));
}

TEST(RemoveTree, AnotherUsersFileInASharedFolderIsCutOnlyWhereItGoes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes files of one user for another to remove";
    // Both files may be written by anyone; only the folder's sticky bit keeps the other user from
    // removing the one it holds.
    const fs::path leftover = TestFiles::emptyFolder("remove-tree-shared") / ".Song - r1.partial";
    const std::vector<Held> rows = {
        {"open", fs::perms::all, true},
        {"sticky", fs::perms::all | fs::perms::sticky_bit, false},
    };
    makeLeftover(leftover, rows, readWrite);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The user nobody, in a process of its own.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(3);
        _exit(removeTree(leftover) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "no other user to be";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    expectGoneOrWhole(leftover, rows);
    EXPECT_TRUE(removeTree(leftover));
}

TEST(RemoveTree, WhatIsNotARegularFileIsRemovedUnopened)
{
    const fs::path folder = TestFiles::emptyFolder("remove-tree-special");
    const fs::path leftover = folder / ".Song - r1.partial";
    fs::create_directories(leftover / "inner");
    const fs::path fifo = leftover / "inner" / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A reader waits at the FIFO: a writer's open of it would succeed at once.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // A large file outside, linked from inside: the link goes, the file keeps all it holds.
    const fs::path outside = folder / "Take.wav";
    sparseLeftover(outside, leftoverSize);
    fs::create_symlink(outside, leftover / "inner" / "Take.wav");
    sparseLeftover(leftover / "02 Guitar.wav", leftoverSize);

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
    ASSERT_GE(::inotify_add_watch(watch, outside.c_str(), IN_OPEN | IN_MODIFY), 0);

    EXPECT_TRUE(removeTree(leftover));
    EXPECT_FALSE(fs::exists(fs::symlink_status(leftover)));
    EXPECT_EQ(fs::file_size(outside), leftoverSize);
    // Only the removal of the watched FIFO is heard (IN_IGNORED as its watch goes), never an open.
    alignas(inotify_event) char events[4096];
    const ssize_t length = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        EXPECT_FALSE(event->mask & (IN_OPEN | IN_MODIFY)) << "opened: mask " << event->mask;
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    ::close(watch);
    ::close(reader);
}
