// Where the memory-lock limit holds the process, the cycle's code is kept by locking all the process
// maps and letting the song's audio files go again: pressed as the keep is. And what the residency
// tests' own readying for pressure and their guard against other processes say.
#include "TrackerEngine/engine/te_cycle_spans.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/engine/te_resident.h"
#include "TrackerEngine/tests/MemoryLockLimit.h"

#include "TrackerEngine/tests/realtime/CycleResidency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace CycleResidency;

namespace {

// What /proc says of the mapping holding `at`: whether a lock holds it (VmFlags) and how many of
// its kB are locked in memory (Locked).
struct LockSeen {
    bool locked = false;
    long lockedKb = -1;
};
LockSeen lockSeenAt(const void* at)
{
    LockSeen seen;
    std::ifstream smaps("/proc/self/smaps");
    bool in = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0, to = 0;
        long kb = 0;
        if (line.find(':') != 8 && std::sscanf(line.c_str(), "%lx-%lx", &from, &to) == 2)
            in = reinterpret_cast<uintptr_t>(at) >= from && reinterpret_cast<uintptr_t>(at) < to;
        else if (in && std::sscanf(line.c_str(), "Locked: %ld kB", &kb) == 1)
            seen.lockedKb = kb;
        else if (in && line.rfind("VmFlags:", 0) == 0)
            seen.locked = line.find(" lo") != std::string::npos;
    }
    return seen;
}

// `bytes` written at the start of the file `fd` and on the disk: its pages clean, which the kernel
// may take back at once. False where the disk refused.
bool writtenToTheDisk(int fd, size_t bytes)
{
    const std::vector<char> ones(bytes, 'x');
    return fd >= 0 && ::pwrite(fd, ones.data(), bytes, 0) == ssize_t(bytes) && ::fdatasync(fd) == 0;
}

// The path /proc's list of mappings names the file `fd` by (an unnamed file's, " (deleted)" after it).
std::string pathOf(int fd)
{
    char path[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

// The cycle's code and constants, as the link lays them out, in whole pages.
std::vector<te_resident::Span> cycleSpans()
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto pages = [page](const char* from, const char* to) {
        return te_resident::Span{reinterpret_cast<uintptr_t>(from) / page * page, (reinterpret_cast<uintptr_t>(to) + page - 1) / page * page};
    };
    return {pages(__oxb_cycle_code_start, __oxb_cycle_code_end), pages(__oxb_cycle_constants_start, __oxb_cycle_constants_end)};
}

// What a studio maps beside the song's audio when all it maps is locked: each made as the one it
// stands for makes it, and read in.
enum class Made { songsAudio, jacksSharedMemory, pipeWiresMemfd, aPicture };
const struct {
    Made made;
    const char* what;
    bool letGo;
} lockAllRows[] = {
    {Made::songsAudio, "the song's audio: an unnamed scratch file the studio named its audio, mapped read-only", true},
    {Made::jacksSharedMemory, "JACK's shared memory: a file in /dev/shm its client library mapped and locked", false},
    {Made::pipeWiresMemfd, "PipeWire's: a memfd its client library mapped and locked", false},
    {Made::aPicture, "a file no one named the song's audio (a picture), mapped read-only", false},
};
constexpr size_t lockAllRowBytes = 1 << 20;

std::string lockAllSharedMemory() { return "/oxb-lock-all-" + std::to_string(::getpid()); }

// The mapping `made` stands for, `lockAllRowBytes` long and read in; null where it could not be
// made. `file`: the path its mappings are listed by.
void* mappingMade(Made made, std::string& file)
{
    const size_t bytes = lockAllRowBytes;
    int fd = -1;
    bool shared = true, writable = false, lockedByItsLibrary = false;
    switch (made) {
    case Made::songsAudio:
        // As the studio makes its scratch files (RuruvavOzed/Song/UnnamedFile.cpp).
        fd = ::open(OXB_TEST_TMP, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (!writtenToTheDisk(fd, bytes))
            return nullptr;
        te_note_audio_file(fd);
        break;
    case Made::jacksSharedMemory:
        // Named for as long as the process lives, as the JACK server's segments are.
        fd = ::shm_open(lockAllSharedMemory().c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        writable = lockedByItsLibrary = true;
        break;
    case Made::pipeWiresMemfd:
        fd = ::memfd_create("pipewire-memfd", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        writable = lockedByItsLibrary = true;
        break;
    case Made::aPicture: {
        const std::string picture = OXB_TEST_TMP "/lock-all-picture";
        fd = ::open(picture.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0600);
        if (!writtenToTheDisk(fd, bytes))
            return nullptr;
        shared = false;
        break;
    }
    }
    if (fd < 0 || (writable && ::ftruncate(fd, off_t(bytes)) != 0))
        return nullptr;
    void* const at = ::mmap(nullptr, bytes, PROT_READ | (writable ? PROT_WRITE : 0), shared ? MAP_SHARED : MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED)
        return nullptr;
    file = pathOf(fd);
    for (size_t page = 0; page < bytes; page += size_t(::sysconf(_SC_PAGESIZE))) {
        if (writable)
            static_cast<volatile char*>(at)[page] = 1;
        else
            static_cast<void>(static_cast<const volatile char*>(at)[page]);
    }
    if (lockedByItsLibrary && ::mlock(at, bytes) != 0)
        return nullptr;
    return at;
}

// The major faults this thread takes in `cycles` cycles of the engine. Run once before the keep, so
// that the pages of this loop are among those the process met.
__attribute__((noinline)) long faultsInCycles(te_engine* e, std::vector<float>& out, int cycles)
{
    const long before = majorFaultsOfThisThread();
    for (int cycle = 0; cycle < cycles; ++cycle)
        te_test_cycle(e, nullptr, 0, out.data(), 2, 256);
    return majorFaultsOfThisThread() - before;
}

// In a process of its own: an engine playing nothing yet, the mappings above, then all the process
// maps locked (the lock-all way, whatever the limit: root may lock past it), readied and pressed,
// and 40 cycles played with everything on; what it saw written to `into`.
[[noreturn]] void lockAllAndPress(const std::string& into)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_MEMLOCK, &limit);
    std::ofstream told(into);
    te_engine* e = te_create();
    te_prepare(e, 48000);
    const std::vector<float> tone = toneIntoBothSends(e, 48000 * 4);
    std::vector<float> out(2 * 256);
    faultsInCycles(e, out, 1);
    std::vector<void*> mappings;
    std::string audio;
    const char* audioAt = nullptr;
    for (const auto& row : lockAllRows) {
        std::string file;
        mappings.push_back(mappingMade(row.made, file));
        if (!mappings.back()) {
            told << "could not make " << row.what << " (errno " << errno << ")\n";
            std::exit(0);
        }
        if (row.made == Made::songsAudio) {
            audio = file;
            audioAt = static_cast<const char*>(mappings.back());
        }
    }
    // As in a studio that has not played yet, whose cycle met none of its code and constants: a
    // touch maps a whole folio of the file, and this process met them all as it made the engine, so
    // its page tables let go of them first (the page cache keeps them). The keep reads them in again.
    for (const te_resident::Span& s : cycleSpans())
        ::madvise(reinterpret_cast<void*>(s.from), s.bytes(), MADV_DONTNEED);
    const int32_t kept = te_resident::keepCycle(te_resident::Way::lockAll);
    std::vector<LockSeen> keptSeen;
    for (void* at : mappings)
        keptSeen.push_back(lockSeenAt(at));

    // The song's audio, let go, is the control: the kernel took it back, and could take every page
    // of the program the keep did not lock (each of its mappings is locked: only the pages of it no
    // mapping holds can be dropped).
    settle({programFile()});
    const Pressed pressed = pressTheFile(audio, audioAt + lockAllRowBytes / 2);
    pageOut(programFile());
    te_play(e, 0, 0, 0);
    const long faults = faultsInCycles(e, out, 40);
    float loudest = 0;
    for (const float v : out)
        loudest = std::max(loudest, std::fabs(v));
    // Every page of the cycle's code and constants still in memory: read in whole by the keep, and
    // never taken back since.
    size_t absent = 0;
    for (const te_resident::Span& s : cycleSpans()) {
        const std::vector<bool> present = presentPages(s.from, s.to);
        absent += size_t(std::count(present.begin(), present.end(), false));
    }
    told << "kept " << kept << " pressed " << int(pressed) << " faults " << faults << " absent " << absent << " loudest " << loudest
         << " plate " << te_return_peak(e, 1) << "\n";
    for (size_t row = 0; row < mappings.size(); ++row) {
        const LockSeen pressedSeen = lockSeenAt(mappings[row]);
        told << keptSeen[row].locked << ' ' << keptSeen[row].lockedKb << ' ' << pressedSeen.locked << ' ' << pressedSeen.lockedKb << "\n";
    }
    told.close();
    ::shm_unlink(lockAllSharedMemory().c_str());
    std::exit(0);
}

} // namespace

// An audio group's user (memlock unlimited) keeps the cycle's code by locking all the studio maps,
// each page as it is met, and the song's audio files let go again: those would hold in memory all a
// song's reader ever read. A sound server's client library locks the shared memory its ports'
// buffers are in (libjack its files in /dev/shm, PipeWire its memfds), and a let-go of every file
// mapping no library is loaded from undid those locks too (1,024 kB locked, then 0). So only the
// files the studio named its audio are let go: the server's memory stays locked, and so does every
// other file's mapping; under pressure the song's audio is taken back, and a cycle with everything
// on, whose code the keep read in whole, meets no page the kernel took back.
TEST(CycleResidencyDeathTest, TheLockAllWayLetsGoOfTheSongsAudioAloneAndItsCyclesMeetNoPageTheKernelTookBack)
{
    if (MemoryLockLimit::hardLimit() != RLIM_INFINITY && !MemoryLockLimit::mayLockPastTheLimitNow())
        GTEST_SKIP() << "the memory-lock limit is " << MemoryLockLimit::hardLimit() / 1024
                     << " kB, and this process may not lock past it: it cannot lock all it maps";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string told = OXB_TEST_TMP "/locked-all-pressed";
    EXPECT_EXIT(lockAllAndPress(told), ::testing::ExitedWithCode(0), "");
    std::ifstream said(told);
    std::string first;
    std::getline(said, first);
    int kept = -1, pressed = -1;
    long faults = -1, absent = -1;
    float loudest = 0, plate = 0;
    ASSERT_EQ(std::sscanf(first.c_str(), "kept %d pressed %d faults %ld absent %ld loudest %f plate %f", &kept, &pressed, &faults, &absent,
                          &loudest, &plate),
              6)
        << first;
    EXPECT_EQ(kept, 1) << "all the process maps was not locked";
    const long rowKb = long(lockAllRowBytes / 1024);
    for (const auto& row : lockAllRows) {
        SCOPED_TRACE(row.what);
        int keptLocked = -1, pressedLocked = -1;
        long keptKb = -1, pressedKb = -1;
        ASSERT_TRUE(said >> keptLocked >> keptKb >> pressedLocked >> pressedKb);
        std::printf("%s: locked %ld kB once kept, %ld kB under pressure\n", row.what, keptKb, pressedKb);
        if (row.letGo) {
            EXPECT_EQ(keptLocked, 0) << "let go of, it is still locked";
            EXPECT_EQ(pressedKb, 0);
        } else {
            EXPECT_EQ(keptLocked, 1) << "it was let go of";
            EXPECT_EQ(pressedLocked, 1) << "it was let go of";
            EXPECT_EQ(keptKb, rowKb);
            EXPECT_EQ(pressedKb, rowKb);
        }
    }
    said.close();
    std::remove(told.c_str());
    ASSERT_EQ(pressed, int(Pressed::taken)) << "the kernel took nothing back: the test proves nothing";
    std::printf("The lock-all way under pressure: %ld major faults in 40 cycles\n", faults);
    EXPECT_EQ(faults, 0) << "the cycle waited on the disk for its own pages";
    EXPECT_EQ(absent, 0) << "pages of the cycle's code and constants not in memory: the keep did not read them in";
    EXPECT_GT(loudest, 0.0f) << "the cycle played nothing";
    EXPECT_GT(plate, 0.0f) << "the plate did not run";
}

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
