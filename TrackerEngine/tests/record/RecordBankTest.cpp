#include "TrackerEngine/record/te_record_bank.h"

#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/tests/MemoryLockLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct BankDeleter {
    void operator()(te_record_bank* b) const { te_record_bank_destroy(b); }
};
using Bank = std::unique_ptr<te_record_bank, BankDeleter>;

// An input of two buffers (2 + 1 channels), channel c at frame k holding c * 1000 + k.
struct Input {
    std::vector<float> stereo, mono;
    oxb_audio_buffer_list list{};
    explicit Input(uint32_t frames, float base = 0) : stereo(frames * 2), mono(frames)
    {
        for (uint32_t k = 0; k < frames; ++k) {
            stereo[k * 2] = base + k;
            stereo[k * 2 + 1] = base + 1000 + k;
            mono[k] = base + 2000 + k;
        }
        list.count = 2;
        list.buffers[0] = {2, uint32_t(stereo.size() * 4), stereo.data()};
        list.buffers[1] = {1, uint32_t(mono.size() * 4), mono.data()};
    }
};

std::vector<float> drain(te_record_bank* bank, int32_t ring)
{
    std::vector<float> out;
    float chunk[1000];
    while (uint32_t n = te_bank_ring_read(bank, ring, chunk, 1000))
        out.insert(out.end(), chunk, chunk + n);
    return out;
}

// A line of /proc/self/status ("VmLck:", "CapEff:"), its value as written; empty when missing.
std::string statusField(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name + ":", 0) == 0) {
            std::istringstream rest(line.substr(name.size() + 1));
            std::string value;
            rest >> value;
            return value;
        }
    return {};
}

long lockedKilobytes()
{
    return std::stol(statusField("VmLck"));
}

// The address and thread sanitizers turn mlock into nothing, and each store to the rings first
// reads or writes the rings' shadow, whose pages fault in on that first touch and are shared
// copy-on-write with a child: neither the locks nor the faults are the rings'. Empty when neither runs.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* sanitizer = "the address sanitizer";
#elif defined(__SANITIZE_THREAD__)
constexpr const char* sanitizer = "the thread sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr const char* sanitizer = "the address sanitizer";
#elif __has_feature(thread_sanitizer)
constexpr const char* sanitizer = "the thread sanitizer";
#else
constexpr const char* sanitizer = "";
#endif
#else
constexpr const char* sanitizer = "";
#endif
constexpr bool underSanitizer = sanitizer[0] != '\0';

// Why this process may not lock `kilobytes` more; empty when it may.
std::string lockRefusal(long kilobytes)
{
    if (underSanitizer)
        return std::string(sanitizer) + " ignores mlock";
    if (MemoryLockLimit::mayLockPastTheLimitNow())
        return {};
    rlimit limit{};
    getrlimit(RLIMIT_MEMLOCK, &limit);
    if (limit.rlim_cur == RLIM_INFINITY || long(limit.rlim_cur / 1024) - lockedKilobytes() >= kilobytes)
        return {};
    return "RLIMIT_MEMLOCK is " + std::to_string(limit.rlim_cur / 1024) + " kB with " +
           std::to_string(lockedKilobytes()) + " kB locked already: no room for the rings' " +
           std::to_string(kilobytes) + " kB";
}

constexpr long kBankKilobytes = long(TE_RECORD_RINGS) * TE_RING_SAMPLES * sizeof(float) / 1024;

// Records `frames` frames into every ring, in device-sized cycles; returns the minor page faults
// the calling thread took doing it.
long faultsRecording(te_record_bank* bank, const Input& in, uint32_t cycle, uint32_t frames)
{
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    for (uint32_t done = 0; done < frames; done += cycle)
        te_bank_record(bank, &in.list, 0, cycle);
    getrusage(RUSAGE_THREAD, &after);
    return after.ru_minflt - before.ru_minflt;
}

} // namespace

TEST(RecordBank, RingsAreLockedInMemoryUntilTheBankGoes)
{
    const std::string refusal = lockRefusal(kBankKilobytes);
    if (!refusal.empty())
        GTEST_SKIP() << refusal;
    const long before = lockedKilobytes();
    Bank bank(te_record_bank_create());
    ASSERT_TRUE(bank);
    EXPECT_EQ(lockedKilobytes() - before, kBankKilobytes);
    bank.reset();
    EXPECT_EQ(lockedKilobytes(), before);
}

// A normal user's default memory-lock limit is the eight rings' size exactly: the rings leave the
// cycle's code its room (the engine's, the live graphs', libm's, libjack's, and the libc and ALSA
// functions the cycle and those libraries call, about 1.5 MB), so that every cycle's code is locked and only the rings past it go
// unlocked, the last ones first (written by recordings of that many inputs alone). A bank made once
// the code is kept (the next song's engine) locks as many: the code's locks are counted once. In a
// process of its own, with nothing locked yet, as the code is locked once a process: its exit code
// is the rings the second bank locked, 16 times, the first's, twice, and 1 if the code was locked.
namespace {

using MemoryLockLimit::hardLimit;
using MemoryLockLimit::limitLocksTo;

[[noreturn]] void lockUnderTheBanksSizeAsANormalUser()
{
    limitLocksTo(size_t(kBankKilobytes) * 1024);
    if (lockedKilobytes() != 0)
        std::exit(100);
    Bank bank(te_record_bank_create());
    const int rings = bank ? te_bank_rings_locked(bank.get()) : -1;
    const int32_t code = te_keep_cycle_resident();
    bank.reset();
    Bank next(te_record_bank_create());
    const int nextRings = next ? te_bank_rings_locked(next.get()) : -1;
    std::exit(16 * nextRings + 2 * rings + code);
}

} // namespace

TEST(RecordBankDeathTest, TheDefaultLimitLeavesTheCyclesCodeItsRoom)
{
    if (underSanitizer)
        GTEST_SKIP() << sanitizer << " ignores mlock";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const size_t ringBytes = size_t(TE_RING_SAMPLES) * sizeof(float);
    const int room = int((ringBytes * TE_RECORD_RINGS - te_cycle_resident_bytes()) / ringBytes);
    ASSERT_GE(room, TE_RECORD_RINGS_KEPT) << "the cycle's code leaves the default limit no room for the rings a bank keeps";
    EXPECT_EXIT(lockUnderTheBanksSizeAsANormalUser(), ::testing::ExitedWithCode(16 * room + 2 * room + 1), "");
}

// Code the cycle runs that comes after the bank (a plug-in's, a device's) and finds no room under
// the limit takes the locks of the farthest rings, as many as it needs, down to two rings (a stereo
// input's take): under pressure the kernel takes code back from any process, swap or none, where a
// ring's pages, the process's own, go only to swap. In a process of its own, as the code is locked
// once a process: the bank, the cycle's code, then a plug-in's library of 3 MB (HeavyCode.c), under
// a limit that leaves `rings` rings and the cycle's code their room and 32 kB over. Where the hard
// limit holds no four rings beside the cycle's code (a normal user's 8 MB), the cycle's code is kept
// first and let go again before the bank: the limit's room is then the rings' and the plug-in's
// alone, and the libraries the plug-in links are kept already, with the cycle's, as in the studio.
// The child writes what it saw to a file the test reads.
namespace {

constexpr size_t kRingBytes = size_t(TE_RING_SAMPLES) * sizeof(float);
constexpr size_t kOver = 32 << 10;

// Where the most rings a case below all eight starts with do not fit beside the code under the hard
// limit, the code is let go first, its room the rings'.
bool codeLetGo() { return 6 * kRingBytes + te_cycle_resident_bytes() + kOver > hardLimit(); }

struct Kept {
    int ringsBefore = -1, ringsAfter = -1;
    int locked = -1;
    size_t bytes = 0;      // what the keep says it took
    long lockedBefore = 0; // VmLck before the keep, in kB
    long lockedAfter = 0;
    size_t limit = 0;
};

size_t limitFor(int rings)
{
    return size_t(rings) * kRingBytes + (codeLetGo() ? 0 : te_cycle_resident_bytes()) + kOver;
}

std::string keptFile(int rings, bool pageable, bool swapLater)
{
    return OXB_TEST_TMP "/kept-after-" + std::to_string(rings) + (pageable ? "-rings" : "-rings-unpageable") +
           (swapLater ? "-swap-later" : "");
}

// `pageable`: as on a machine whose kernel can page the rings out (swap, zram's too), or not. With
// `swapLater`, as the machine's list of swaps says, which lists none until the bank is made and
// the cycle's code kept, and a swap file from then on (turned on as memory ran short).
[[noreturn]] void keepAPlugInsCodeAfterTheBank(int rings, bool pageable, bool swapLater, const std::string& into)
{
    if (lockedKilobytes() != 0)
        std::exit(100);
    const std::string swaps = into + ".swaps";
    if (swapLater) {
        std::ofstream(swaps) << "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n";
        te_record_banks_read_swaps_from(swaps.c_str());
        te_record_banks_assume_pageable(-1);
        if (te_anonymous_memory_pageable() != 0)
            std::exit(103);
    } else {
        te_record_banks_assume_pageable(pageable ? 1 : 0);
    }
    const bool letGo = codeLetGo();
    if (letGo) {
        if (te_keep_cycle_resident() == 0)
            std::exit(101);
        munlockall();
    }
    // Past a normal user's hard limit (8 MB: all eight rings and the code), the test may not raise
    // the limit: they are locked past it (CAP_IPC_LOCK), the limit left as it is.
    const bool pastTheLimit = limitFor(rings) > hardLimit();
    if (!pastTheLimit)
        limitLocksTo(limitFor(rings));
    Bank bank(te_record_bank_create());
    if (!bank || (!letGo && te_keep_cycle_resident() == 0))
        std::exit(101);
    rlimit limit{};
    getrlimit(RLIMIT_MEMLOCK, &limit);
    if (pastTheLimit)
        limitLocksTo(limit.rlim_cur);
    Kept kept;
    kept.ringsBefore = te_bank_rings_locked(bank.get());
    void* library = dlopen(OXB_TEST_HEAVY_CODE, RTLD_NOW);
    const void* run = library ? dlsym(library, "heavy_run") : nullptr;
    if (!run)
        std::exit(102);
    if (swapLater) {
        std::ofstream(swaps, std::ios::app) << "/swapfile                               file\t\t4194300\t\t0\t\t-2\n";
        if (te_anonymous_memory_pageable() != 1)
            std::exit(104);
    }
    kept.lockedBefore = lockedKilobytes();
    kept.locked = te_keep_library_resident(run, &kept.bytes);
    std::remove(swaps.c_str());
    kept.lockedAfter = lockedKilobytes();
    kept.ringsAfter = te_bank_rings_locked(bank.get());
    std::ofstream(into) << kept.ringsBefore << ' ' << kept.ringsAfter << ' ' << kept.locked << ' ' << kept.bytes << ' '
                        << kept.lockedBefore << ' ' << kept.lockedAfter << ' ' << limit.rlim_cur << '\n';
    std::exit(0);
}

struct CodeAfterTheBank {
    const char* what;
    int rings;   // locked at the start
    int given;   // given up to the code; -1: as many as the code and what is locked past the limit need
    bool locked; // the code
    bool pageable = true; // the kernel can page the rings out (swap, zram's too)
    bool swapLater = false; // no swap at the first look, one since
};

} // namespace

// Down to two where the kernel could page the rings out; where it cannot (no swap), their
// locks keep nothing from it, and the code takes them all if it needs them.
TEST(RecordBankDeathTest, CodeAfterTheBankTakesTheFarthestRingsLocksDownToTwo)
{
    if (underSanitizer)
        GTEST_SKIP() << sanitizer << " ignores mlock";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CodeAfterTheBank cases[] = {
        {"six rings, the code takes three", 6, 3, true},
        {"all eight, past the limit: the code takes what it needs and what is over", 8, -1, true},
        {"five rings, the code takes three down to the two kept", 5, 3, true},
        {"four rings: the code would take two of the two kept, and takes none", 4, 0, false},
        {"four rings where nothing can page them out: the code takes three, past the two", 4, 3, true, false},
        {"four rings, a swap turned on since the first look: the code takes none of the two kept", 4, 0, false, true, true},
    };
    const bool mayPassTheLimit = MemoryLockLimit::mayLockPastTheLimitNow();
    const auto settable = [&](const CodeAfterTheBank& c) { return limitFor(c.rings) <= hardLimit() || mayPassTheLimit; };
    if (limitFor(4) > hardLimit())
        GTEST_SKIP() << "the hard memory-lock limit is " << hardLimit() / 1024 << " kB";
    // Each child runs the test's body again up to its own case: the files are read once all are written.
    for (const CodeAfterTheBank& c : cases)
        if (settable(c))
            EXPECT_EXIT(keepAPlugInsCodeAfterTheBank(c.rings, c.pageable, c.swapLater, keptFile(c.rings, c.pageable, c.swapLater)),
                        ::testing::ExitedWithCode(0), "")
                << c.what;
    for (const CodeAfterTheBank& c : cases) {
        if (!settable(c))
            continue;
        SCOPED_TRACE(c.what);
        const std::string file = keptFile(c.rings, c.pageable, c.swapLater);
        Kept kept;
        std::ifstream(file) >> kept.ringsBefore >> kept.ringsAfter >> kept.locked >> kept.bytes >> kept.lockedBefore >>
            kept.lockedAfter >> kept.limit;
        std::remove(file.c_str());
        ASSERT_EQ(kept.ringsBefore, c.rings);
        // Past the limit, the code needs the room of what is over it too.
        const int given = c.given >= 0 ? c.given
                                       : int((size_t(kept.lockedBefore) * 1024 + kept.bytes - kept.limit + kRingBytes - 1) / kRingBytes);
        EXPECT_EQ(kept.locked, c.locked ? 1 : 0);
        EXPECT_EQ(kept.ringsAfter, c.rings - given);
        EXPECT_GE(kept.ringsAfter, c.pageable ? TE_RECORD_RINGS_KEPT : 0);
        if (c.locked) {
            // The library's code and constants are locked, in the room the rings left.
            EXPECT_GT(kept.bytes, size_t(2) * kRingBytes);
            EXPECT_EQ(kept.lockedAfter - kept.lockedBefore, long(kept.bytes / 1024) - long(given * kRingBytes / 1024));
        } else {
            EXPECT_LE(kept.lockedAfter - kept.lockedBefore, long(kOver / 1024)) << "the refused code took the rings' room";
        }
    }
    if (!std::all_of(std::begin(cases), std::end(cases), settable))
        GTEST_SKIP() << "all eight rings: the hard memory-lock limit is " << hardLimit() / 1024
                     << " kB, and this process may not lock past it";
}

// Code is kept on threads of its own (a device's as it starts, a plug-in's keeper) while engines come
// and go on theirs: a bank that goes while code asks for its rings' locks is no longer asked, and
// one that stays gives up its rings down to the two it keeps, its count of locked rings the truth.
// The asking thread as a normal user's, under the limit.
TEST(RecordBank, ABankThatGoesWhileCodeAsksForItsRingsLocksIsLeftAlone)
{
    // As where swap could take the rings' pages: the two a bank keeps stay.
    te_record_banks_assume_pageable(1);
    rlimit was{};
    getrlimit(RLIMIT_MEMLOCK, &was);
    rlimit limit = was;
    limit.rlim_cur = std::min<rlim_t>(was.rlim_cur, rlim_t(kBankKilobytes) * 1024);
    setrlimit(RLIMIT_MEMLOCK, &limit);
    const long before = lockedKilobytes();
    std::atomic<bool> done{false};
    std::atomic<uint64_t> asks{0};
    std::thread asking([&] {
        MemoryLockLimit::mayLockPastTheLimit(false);
        while (!done) {
            // One ring's room more than the limit leaves.
            const size_t locked = size_t(lockedKilobytes()) * 1024;
            te_record_banks_yield((locked < limit.rlim_cur ? limit.rlim_cur - locked : 0) + TE_RING_SAMPLES * sizeof(float));
            ++asks;
        }
    });
    const auto waitAsks = [&asks](uint64_t more) {
        const uint64_t until = asks.load() + more;
        while (asks.load() < until)
            std::this_thread::yield();
    };
    for (int banks = 0; banks < 100; ++banks) {
        Bank bank(te_record_bank_create());
        ASSERT_TRUE(bank);
        waitAsks(2);
    }
    Bank stays(te_record_bank_create());
    ASSERT_TRUE(stays);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (te_bank_rings_locked(stays.get()) > TE_RECORD_RINGS_KEPT && std::chrono::steady_clock::now() < until)
        waitAsks(1);
    waitAsks(10);
    done = true;
    asking.join();
    setrlimit(RLIMIT_MEMLOCK, &was);
    EXPECT_EQ(te_bank_rings_locked(stays.get()), TE_RECORD_RINGS_KEPT);
    if (!underSanitizer)
        EXPECT_EQ(lockedKilobytes() - before, TE_RECORD_RINGS_KEPT * long(TE_RING_SAMPLES * sizeof(float) / 1024));
}

// A fork marks every page the child shares copy-on-write: the next write to each takes a fault.
// The rings are written on the audio thread, so a child process must not share them.
TEST(RecordBank, AChildProcessLeavesTheRingsWithoutPageFaults)
{
    if (underSanitizer)
        GTEST_SKIP() << sanitizer << "'s shadow of the rings faults in as they are first written";
    Bank bank(te_record_bank_create());
    ASSERT_TRUE(bank);
    for (int32_t ring = 0; ring < TE_RECORD_RINGS; ++ring)
        te_bank_set_rec_slot(bank.get(), ring, ring % 3);
    const uint32_t cycle = 128;
    Input in(cycle);
    faultsRecording(bank.get(), in, cycle, cycle); // the input's own pages, and the code's

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Alive, holding whatever it shares, until the parent has written.
        char byte;
        close(pipeEnds[1]);
        [[maybe_unused]] ssize_t n = read(pipeEnds[0], &byte, 1);
        _exit(0);
    }
    close(pipeEnds[0]);
    // Half a ring each: 4 MB over the eight rings, 1024 pages, reading none of it back.
    const long faults = faultsRecording(bank.get(), in, cycle, TE_RING_SAMPLES / 2 - cycle);
    close(pipeEnds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_LT(faults, 16) << "the audio thread faulted on the rings after a fork";
    EXPECT_EQ(drain(bank.get(), 0).size(), TE_RING_SAMPLES / 2);
}

TEST(RecordBank, ArmedRingsTakeTheirChannelFromTheSkip)
{
    Bank bank(te_record_bank_create());
    te_bank_set_rec_slot(bank.get(), 0, 2); // second buffer's channel
    te_bank_set_rec_slot(bank.get(), 1, 1);
    te_bank_set_rec_slot(bank.get(), 2, 9); // not on the device: silence
    te_bank_set_rec_slot(bank.get(), 8, 0); // no such ring
    EXPECT_EQ(te_bank_ring_input(bank.get(), 3), -1);
    Input in(16);
    te_bank_record(bank.get(), &in.list, 10, 6);
    EXPECT_EQ(drain(bank.get(), 0), (std::vector<float>{2010, 2011, 2012, 2013, 2014, 2015}));
    EXPECT_EQ(drain(bank.get(), 1), (std::vector<float>{1010, 1011, 1012, 1013, 1014, 1015}));
    EXPECT_EQ(drain(bank.get(), 2), std::vector<float>(6, 0.0f));
    EXPECT_TRUE(drain(bank.get(), 3).empty());
    te_bank_record(bank.get(), nullptr, 0, 3);
    EXPECT_EQ(drain(bank.get(), 0), std::vector<float>(3, 0.0f));
    float none[4];
    EXPECT_EQ(te_bank_ring_read(bank.get(), 8, none, 4), 0u);
    EXPECT_EQ(te_bank_ring_overflows(bank.get(), 8), 0u);
}

TEST(RecordBank, FullRingKeepsWhatFitsAndCountsTheRest)
{
    Bank bank(te_record_bank_create());
    te_bank_set_rec_slot(bank.get(), 0, 0);
    const uint32_t frames = 4096;
    uint32_t written = 0;
    while (written < TE_RING_SAMPLES + 100) {
        Input in(frames, float(written));
        te_bank_record(bank.get(), &in.list, 0, frames);
        written += frames;
    }
    EXPECT_EQ(te_bank_ring_overflows(bank.get(), 0), uint64_t(written - TE_RING_SAMPLES));
    std::vector<float> got = drain(bank.get(), 0);
    ASSERT_EQ(got.size(), TE_RING_SAMPLES);
    for (uint32_t i = 0; i < got.size(); i += 997)
        ASSERT_EQ(got[i], float(i)) << i;

    // After reading, the ring wraps around its end without garbling.
    Input more(frames, 7.0f);
    te_bank_record(bank.get(), &more.list, 0, frames);
    got = drain(bank.get(), 0);
    ASSERT_EQ(got.size(), frames);
    EXPECT_EQ(got.front(), 7.0f);
    EXPECT_EQ(got.back(), 7.0f + frames - 1);

    // Re-arming clears every counter, the overflow count included.
    te_bank_set_rec_slot(bank.get(), 0, -1);
    EXPECT_EQ(te_bank_ring_overflows(bank.get(), 0), 0u);
    te_bank_record(bank.get(), &more.list, 0, frames);
    EXPECT_TRUE(drain(bank.get(), 0).empty());
}

// A take misses only the places the device lost between its first and last frames: a cycle of
// 100 frames, the device's count told every cycle as the cycles run (one more at each cycle that
// jumped), cycles 0-1 before the punch-in, 2-9 recording, 10-11 after the stop; the file drops
// the first `skip` frames. Where the device's jumps show one cycle late (JACK), a jump marks the
// place before the cycle ahead of it, which that cycle said it owes. A server that stops answering
// gives the cycles from `comesAfter` on only once the take's count was read (its finish gave up
// waiting for them): what that count said stands, and the cycles that come after change nothing.
namespace {

struct TakeEdge {
    const char* what;
    bool late;
    uint64_t skip;
    std::vector<int> jumps; // cycles whose sample time jumped
    uint64_t gaps;          // places inside the take
    int comesAfter = 12;    // the first cycle that comes only after the count was read
};

} // namespace

TEST(RecordBank, ATakeCountsOnlyThePlacesLostBetweenItsFirstAndLastFrames)
{
    const TakeEdge cases[] = {
        {"no jump", false, 0, {}, 0},
        {"jumps before the punch-in and after the stop", false, 0, {1, 10, 11}, 0},
        {"a jump into the first recorded cycle", false, 0, {2}, 0},
        {"a jump into the second and into the last", false, 0, {3, 9}, 2},
        {"a jump inside the compensation, one after it", false, 250, {3, 5}, 1},
        {"late: a jump into the second recorded cycle", true, 0, {3}, 0},
        {"late: into the third, and into the cycle after the last", true, 0, {4, 10}, 2},
        {"late: into the second cycle after the stop", true, 0, {11}, 0},
        {"late: a jump inside the compensation, one after it", true, 250, {4, 6}, 1},
        {"late: the last cycle owes a place, the server silent after it", true, 0, {5, 10}, 2, 10},
        {"late: the last cycle owes nothing, the server silent after it", true, 0, {5, 11}, 1, 10},
        {"late: the place owed before the stop, the server silent after the stop's cycle", true, 0, {10}, 1, 11},
    };
    for (const TakeEdge& c : cases) {
        SCOPED_TRACE(c.what);
        Bank bank(te_record_bank_create());
        te_bank_set_rec_skip(bank.get(), 0, c.skip);
        te_bank_set_rec_slot(bank.get(), 0, 0);
        te_bank_set_rec_skip(bank.get(), 1, 0);
        te_bank_set_rec_slot(bank.get(), 1, -1); // disarmed: told nothing
        Input in(100);
        uint64_t lost = 7; // the device lost some before the take
        auto cycle = [&](int n) {
            lost += uint64_t(std::count(c.jumps.begin(), c.jumps.end(), n));
            const bool owed = c.late && std::count(c.jumps.begin(), c.jumps.end(), n + 1) > 0;
            const uint32_t count = n >= 2 && n < 10 ? 100 : 0;
            te_bank_note_lost(bank.get(), lost, owed ? 1 : 0, count, c.late ? 1 : 0);
            te_bank_record(bank.get(), &in.list, 0, count);
        };
        for (int n = 0; n < c.comesAfter; ++n)
            cycle(n);
        EXPECT_EQ(te_bank_ring_gaps(bank.get(), 0), c.gaps);
        for (int n = c.comesAfter; n < 12; ++n)
            cycle(n);
        EXPECT_EQ(te_bank_ring_gaps(bank.get(), 0), c.gaps) << "the cycles that came after the count changed it";
        EXPECT_EQ(te_bank_ring_gaps(bank.get(), 1), 0u);
        // Arming again starts a new account.
        te_bank_set_rec_slot(bank.get(), 0, 0);
        EXPECT_EQ(te_bank_ring_gaps(bank.get(), 0), 0u);
    }
}
