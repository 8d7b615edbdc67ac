// What the residency tests' own readying for pressure and their guard against other processes say.
#include "TrackerEngine/tests/realtime/CycleResidency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace CycleResidency;

namespace {

// `bytes` written at the start of the file `fd` and on the disk: its pages clean, which the kernel
// may take back at once. False where the disk refused.
bool writtenToTheDisk(int fd, size_t bytes)
{
    const std::vector<char> ones(bytes, 'x');
    return fd >= 0 && ::pwrite(fd, ones.data(), bytes, 0) == ssize_t(bytes) && ::fdatasync(fd) == 0;
}

} // namespace

// The residency tests ready their files for pressure (settle) by touching again each page a lock
// holds, which a splitting of its folio unmapped. A keep that locks its pages only as they are met
// (MLOCK_ONFAULT, MCL_ONFAULT) and never read them in leaves pages that come from the disk inside the
// cycle that meets them: settle touches only the pages that were locked and in memory, so such a
// keep still meets the pressure (it read the locked mapping whole before, and that keep passed).
TEST(CycleResidency, ReadyingForPressureReadsInNoPageALockLeftOut)
{
    const auto page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t bytes = 16 * page;
    const std::string control = OXB_TEST_TMP "/settle-control";
    const int controlFd = ::open(control.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_TRUE(writtenToTheDisk(controlFd, page));
    const void* const controlAt = ::mmap(nullptr, page, PROT_READ, MAP_SHARED, controlFd, 0);
    ASSERT_NE(controlAt, MAP_FAILED);
    const struct {
        const char* what;
        int flags;
        long faults; // -1: some
    } cases[] = {
        {"locked and read in (mlock), as a keep locks", 0, 0},
        {"locked on fault and never read in (MLOCK_ONFAULT), a missing keep", MLOCK_ONFAULT, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = OXB_TEST_TMP "/settle-" + std::to_string(c.flags);
        const int fd = ::open(file.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_TRUE(writtenToTheDisk(fd, bytes));
        const char* const at = static_cast<const char*>(::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0));
        ASSERT_NE(at, MAP_FAILED);
        // Out of the page cache, the disk the only place its pages are.
        std::vector<unsigned char> cached(bytes / page, 1);
        for (int ask = 0; ask < 100 && std::any_of(cached.begin(), cached.end(), [](unsigned char in) { return in & 1; }); ++ask) {
            ::posix_fadvise(fd, 0, off_t(bytes), POSIX_FADV_DONTNEED);
            ::mincore(const_cast<char*>(at), bytes, cached.data());
        }
        ASSERT_TRUE(std::none_of(cached.begin(), cached.end(), [](unsigned char in) { return in & 1; })) << "the file stays in memory";
        if (::mlock2(at, bytes, c.flags) != 0)
            GTEST_SKIP() << "the memory-lock limit refused " << bytes << " bytes (errno " << errno << ")";

        settle({file});
        // The file's one mapping is locked: only the pages of it no mapping holds can be dropped.
        const Pressed pressed = pressTheFile(control, controlAt);
        pageOut(file);
        if (pressed == Pressed::cannotAsk)
            GTEST_SKIP() << "this kernel cannot be asked to take a page back (errno " << errno << ")";
        ASSERT_EQ(pressed, Pressed::taken) << "the kernel took nothing back: the test proves nothing";
        const long before = majorFaultsOfThisThread();
        for (size_t offset = 0; offset < bytes; offset += page)
            static_cast<void>(*static_cast<const volatile char*>(at + offset));
        const long faults = majorFaultsOfThisThread() - before;
        if (c.faults >= 0)
            EXPECT_EQ(faults, c.faults) << "a page the lock read in came back from the disk";
        else
            EXPECT_GT(faults, 0) << "the pages the lock left out were read in before the pressure: a missing keep passes";
        ::munmap(const_cast<char*>(at), bytes);
        ::close(fd);
        std::remove(file.c_str());
    }
    ::munmap(const_cast<void*>(controlAt), page);
    ::close(controlFd);
    std::remove(control.c_str());
}

// A residency test presses only files no other process maps (the kernel leaves another's pages),
// and says which processes do where one does: by their command lines, which say what they are long
// after their ids have gone.
TEST(CycleResidency, TheGuardNamesAnotherProcessMappingAFileByItsCommandLine)
{
    const std::string program = OXB_TEST_TMP "/guard-sleeper";
    std::filesystem::copy_file(std::filesystem::canonical("/bin/sleep"), program, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const struct {
        const char* what;
        bool another;
    } cases[] = {{"no other process maps the file", false}, {"another process runs it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pid_t other = 0;
        char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>("30"), nullptr};
        if (c.another)
            ASSERT_EQ(::posix_spawn(&other, program.c_str(), nullptr, nullptr, arguments, environ), 0);
        std::string said = otherProcessesMapping(program);
        for (int look = 0; look < 500 && c.another && said.empty(); ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            said = otherProcessesMapping(program);
        }
        if (other > 0) {
            ::kill(other, SIGKILL);
            ::waitpid(other, nullptr, 0);
        }
        if (!c.another) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_NE(said.find("process " + std::to_string(other) + " (" + program + " 30)"), std::string::npos) << said;
    }
    std::remove(program.c_str());
}
