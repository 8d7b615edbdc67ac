// Where swap could take it, what a cycle touches of the process's own memory stays in memory: the
// stack the cycle ran on, the engine's state and buffers, the tracks' rings, in that order within
// the limit; where nothing could swap it out, nothing of it takes the limit's room from code.

#include "TrackerEngine/engine/EngineRecord.h"
#include "TrackerEngine/engine/te_cycle_memory.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"
#include "TrackerEngine/tests/MemoryLockLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace CycleMemoryTest {

using namespace MemoryLockLimit;

// Whether the mapping holding `at` is locked ("lo" among its flags in the kernel's list): a lock
// splits a mapping at its ends, so the one holding a locked page is locked whole.
bool lockedAt(uintptr_t at)
{
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &from, &to) == 2)
            inside = at >= from && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return (line + " ").find(" lo ") != std::string::npos;
    }
    return false;
}

long lockedKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmLck:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

const char* const kHeadings = "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n";
const char* const kSwapLine = "/swapfile                               file\t\t4194300\t\t0\t\t-2\n";

enum Swap { none, inUse, turnedOnSince, turnedOffSince };
enum Room { forAll, forStackAndState };

struct Case {
    const char* what;
    Swap swap;
    Room room;
    bool code;               // a plug-in's code kept after, which finds no room beside it all
    const char* kept;        // what is locked at the end, as keepInAProcessOfItsOwn says it
    bool serverThread = false; // a thread the device's open started, waiting in a call of its own
};

// A table of addresses the loader fills as the program loads, read-only from then on (PT_GNU_RELRO),
// as the program's calls out through its table of them are: a private copy once written, which only
// swap can take.
double (*const kCallsOut[])(double) = {&std::sqrt, &std::exp};

// The light plug-in's own segments, let go: what its next keep must find room for.
void letGoOfLightCode()
{
    char wanted[4096];
    if (!::realpath(OXB_TEST_LIGHT_CODE, wanted))
        std::exit(104);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        uintptr_t from = 0, to = 0;
        if (line.find(wanted) != std::string::npos && std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &from, &to) == 2)
            ::munlock(reinterpret_cast<void*>(from), to - from);
    }
}

// Says on stderr what is locked at the end (the stack, as deep as a cycle reaches and just above
// the cycle's frame; the engine's record and a return's line; the track's ring, and whether its
// own word says so) and what the keep answered and left.
[[noreturn]] void keepInAProcessOfItsOwn(const Case& c, const std::string& swaps)
{
    std::ofstream(swaps) << kHeadings << (c.swap == inUse || c.swap == turnedOffSince ? kSwapLine : "");
    te_record_banks_read_swaps_from(swaps.c_str());
    te_record_banks_assume_pageable(-1);
    // Nothing locked as the engine and its ring are made (the bank's rings, the ring's own lock):
    // all the limit's room is then what the keep has.
    limitLocksTo(0);
    te_engine* e = te_create();
    if (!e)
        std::exit(100);
    te_prepare(e, 48000);
    te_play_ring* ring = te_play_ring_create(48000 * 60, 101);
    if (!ring || te_play_ring_locked(ring))
        std::exit(101);
    // A cycle on a thread of its own, which then waits, its stack still there, as a device's does.
    std::atomic<bool> ran{false}, end{false};
    te_set_track_ring(e, 0, ring);
    std::thread io([&] {
        std::vector<float> in(2 * 512), out(2 * 512);
        te_test_cycle(e, in.data(), 2, out.data(), 2, 512);
        ran = true;
        while (!end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!ran)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The cycle's code and the plug-in's libraries locked first, within the hard limit; the
    // plug-in's own code then let go, to be kept again once the limit has no room left.
    const void* run = nullptr;
    if (c.code) {
        limitLocksTo(hardLimit());
        void* library = ::dlopen(OXB_TEST_LIGHT_CODE, RTLD_NOW);
        run = library ? ::dlsym(library, "heavy_run") : nullptr;
        if (!run || !te_keep_cycle_resident() || !te_keep_library_resident(run, nullptr))
            std::exit(102);
        letGoOfLightCode();
    }
    // A sound server's client's loop, as a device's open starts one: it waits for the server in a
    // call of its own, its stack pointer where it stands.
    int server[2] = {-1, -1};
    std::atomic<uintptr_t> loopAt{0};
    std::atomic<pid_t> loopId{0};
    std::thread loop;
    if (c.serverThread) {
        if (::pipe(server) != 0)
            std::exit(105);
        loop = std::thread([&] {
            volatile char here = 0;
            loopAt = reinterpret_cast<uintptr_t>(&here);
            loopId = pid_t(::syscall(SYS_gettid));
            char word = 0;
            while (::read(server[0], &word, 1) < 0) {
            }
        });
        while (!loopId)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int32_t id = loopId;
        te_note_device_threads(&id, 1);
    }
    const size_t state = te_cycle_memory_bytes(TE_MEMORY_STATE);
    // The stack's span is at most its reach and 256 kB above the cycle's frame.
    const size_t ringBytes = size_t(te_play_ring_blocks(ring)) * TE_PLAY_RING_BLOCK * sizeof(float);
    const size_t stack = TE_CYCLE_STACK_REACH + (size_t(256) << 10);
    limitLocksTo(size_t(lockedKilobytes()) * 1024 + state + stack * (c.serverThread ? 2 : 1) + (c.room == forAll ? ringBytes + (size_t(512) << 10) : 0));
    te_cycle_memory_account account{};
    int32_t all = te_keep_cycle_memory(e, &account);
    if (c.swap == turnedOnSince || c.swap == turnedOffSince) {
        std::ofstream(swaps) << kHeadings << (c.swap == turnedOnSince ? kSwapLine : "");
        all = te_keep_cycle_memory(e, &account);
    }
    int32_t code = -1;
    if (c.code) {
        limitLocksTo(size_t(lockedKilobytes()) * 1024);
        code = te_keep_library_resident(run, nullptr);
        // And the next keep finds no room for what the code took.
        all = te_keep_cycle_memory(e, &account);
    }
    const uintptr_t frame = e->cycleStack.load();
    const auto record = reinterpret_cast<uintptr_t>(e);
    const bool ringLocked = lockedAt(reinterpret_cast<uintptr_t>(ring) + 4096);
    std::fprintf(stderr, "kept: stack %d engine %d return %d ring %d%s written %d; all %d, left:%s%s%s%s\n",
                 frame && lockedAt(frame - TE_CYCLE_STACK_REACH + 4096) && lockedAt(frame + 64) ? 1 : 0,
                 lockedAt(record) && lockedAt(record + sizeof(te_engine) - 1) ? 1 : 0,
                 lockedAt(reinterpret_cast<uintptr_t>(e->tapRing)) ? 1 : 0, ringLocked ? 1 : 0,
                 (te_play_ring_locked(ring) != 0) == ringLocked ? "" : " (its word says otherwise)",
                 lockedAt(reinterpret_cast<uintptr_t>(&kCallsOut[0])) ? 1 : 0, all,
                 account.left[TE_MEMORY_STACK] ? " stack" : "", account.left[TE_MEMORY_STATE] ? " state" : "",
                 account.ringsLeft == 1 && account.left[TE_MEMORY_RING] >= ringBytes ? " ring" : "",
                 code < 0 ? "" : code ? "; code kept" : "; code refused");
    if (c.serverThread) {
        // As deep below where it waits as a cycle reaches, and just above; let go once it ended.
        const uintptr_t at = loopAt;
        std::fprintf(stderr, "server's thread: %d", lockedAt(at - TE_CYCLE_STACK_REACH + 4096) && lockedAt(at + 64) ? 1 : 0);
        const size_t held = te_cycle_memory_bytes(TE_MEMORY_STACK);
        ::close(server[1]);
        loop.join();
        te_keep_cycle_memory(e, &account);
        std::fprintf(stderr, ", %s once it ended\n", te_cycle_memory_bytes(TE_MEMORY_STACK) < held ? "let go" : "still kept");
    }
    end = true;
    io.join();
    std::exit(0);
}

} // namespace CycleMemoryTest

TEST(CycleMemoryDeathTest, WhereSwapCouldTakeItWhatACycleTouchesIsLockedInOrderWithinTheLimit)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers turn mlock into nothing";
#endif
    using namespace CycleMemoryTest;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (hardLimit() != RLIM_INFINITY && hardLimit() < (size_t(8) << 20))
        GTEST_SKIP() << "the hard memory-lock limit is " << hardLimit() / 1024 << " kB";
    const Case cases[] = {
        {"a swap in use, room for all", inUse, forAll, false, "stack 1 engine 1 return 1 ring 1 written 1; all 1, left:"},
        {"no swap: nothing is locked, nothing left", none, forAll, false, "stack 0 engine 0 return 0 ring 0 written 0; all 1, left:"},
        {"no swap at the first look, one turned on since", turnedOnSince, forAll, false,
         "stack 1 engine 1 return 1 ring 1 written 1; all 1, left:"},
        // A ring's lock stays: the ring's maker locks it where it can, swap or not.
        {"a swap turned off since: the stack and the state let go", turnedOffSince, forAll, false,
         "stack 0 engine 0 return 0 ring 1 written 0; all 1, left:"},
        {"a swap in use, room for the stack and the state: the ring is left, and said", inUse, forStackAndState, false,
         "stack 1 engine 1 return 1 ring 0 written 1; all 0, left: ring"},
        // Code before the anonymous memory, which only swap can take: the ring gives its lock first.
        {"code finds no room beside it all: the ring gives its lock, and says so", inUse, forAll, true,
         "stack 1 engine 1 return 1 ring 0 written 1; all 0, left: ring; code kept"},
        // Then the state's, the last noted first (the code's written pages, noted at each keep, first;
        // the engine's record and its buffers, noted as it is made, last of all); never the stack's.
        {"code finds no room and no ring is locked: the state gives, the stack never", inUse, forStackAndState, true,
         "stack 1 engine 1 return 1 ring 0 written 0; all 0, left: state ring; code kept"},
        {"a swap in use: a server's client's loop that the device's open started keeps its stack", inUse, forAll, false,
         "stack 1 engine 1 return 1 ring 1 written 1; all 1, left:\nserver's thread: 1, let go once it ended", true},
        {"no swap: nor the server's thread's", none, forAll, false,
         "stack 0 engine 0 return 0 ring 0 written 0; all 1, left:\nserver's thread: 0, let go once it ended", true},
    };
    int at = 0;
    for (const Case& c : cases) {
        EXPECT_EXIT(keepInAProcessOfItsOwn(c, OXB_TEST_TMP "/cycle-memory-swaps-" + std::to_string(at)), ::testing::ExitedWithCode(0),
                    std::string("kept: ") + c.kept + "\n")
            << c.what;
        ++at;
    }
}

// How deep below the cycle's frame its calls reach on its stack: the bytes below are painted
// before a run of cycles on a thread of its own, as a device's, and the deepest byte changed is
// the reach, which the keeper's span below the frame (TE_CYCLE_STACK_REACH) must hold. Every kernel
// on: the tracks' rings and rides, both returns, the drum bus, the master, the meter, the click,
// eight inputs recorded, in the smallest and the largest buffers a device hands the cycle.
namespace CycleStackTest {

constexpr size_t kPainted = size_t(512) << 10;
constexpr unsigned char kPaint = 0xA7;

// The bytes below this call's frame, painted: the cycle's calls made next from the same caller
// begin where this frame was.
[[gnu::noinline]] uintptr_t paintBelow()
{
    auto* area = static_cast<unsigned char*>(__builtin_alloca(kPainted));
    std::memset(area, kPaint, kPainted);
    asm volatile("" : : "r"(area) : "memory");
    return reinterpret_cast<uintptr_t>(area);
}

struct Cycles {
    const char* what;
    int tracks;
    bool everyKernel; // returns, drums, master, click, rides, recording
    uint32_t frames;
};

// The ring of a track as the reader filled it: every block of its audio held.
te_play_ring* filledRing(int64_t blocks)
{
    te_play_ring* ring = te_play_ring_create(blocks * TE_PLAY_RING_BLOCK, int32_t(blocks));
    for (int64_t b = 0; ring && b < blocks; ++b) {
        float* samples = te_play_ring_take(ring, int32_t(b));
        for (int64_t i = 0; i < TE_PLAY_RING_BLOCK; ++i)
            samples[i] = 0.5f * float(std::sin(double(b * TE_PLAY_RING_BLOCK + i) * 0.01));
        te_play_ring_hold(ring, int32_t(b), b);
    }
    return ring;
}

// The reach of `run`'s cycles below the cycle's frame, in bytes.
size_t reachOf(const Cycles& run)
{
    te_engine* e = te_create();
    te_prepare(e, 48000);
    constexpr int64_t kBlocks = 24;
    std::vector<te_play_ring*> rings;
    const te_ride_point ride[] = {{0, -6.0f}, {kBlocks * TE_PLAY_RING_BLOCK, 3.0f}};
    for (int t = 0; t < run.tracks; ++t) {
        rings.push_back(filledRing(kBlocks));
        te_set_track_ring(e, t, rings.back());
        te_set_track_gain(e, t, 0.5f);
        te_set_track_pan(e, t, float(t % 3) - 1.0f);
        if (run.everyKernel) {
            te_set_send(e, t, 0, 0.4f);
            te_set_send(e, t, 1, 0.3f);
            te_set_track_bus(e, t, t % 2);
            for (int32_t p = 0; p < TE_RIDE_COUNT; ++p)
                te_set_track_rides(e, t, p, ride, 2);
        }
    }
    te_set_music_out(e, 0);
    if (run.everyKernel) {
        te_set_return_level(e, 0, 0.8f);
        te_set_return_level(e, 1, 0.8f);
        te_set_drums_on(e, 1);
        te_set_master_on(e, 1);
        te_set_click(e, 1, 0, 0.5f);
        for (int32_t r = 0; r < TE_RECORD_RINGS; ++r)
            te_set_rec_slot(e, r, r);
    }
    te_play(e, 0, run.everyKernel ? 1 : 0, 0);
    size_t reach = 0;
    std::thread io([&] {
        std::vector<float> in(size_t(TE_RECORD_RINGS) * run.frames, 0.25f), out(size_t(2) * run.frames);
        const uintptr_t painted = paintBelow();
        const int64_t cycles = (kBlocks - 2) * TE_PLAY_RING_BLOCK / run.frames;
        for (int64_t c = 0; c < cycles; ++c) {
            te_test_cycle(e, in.data(), TE_RECORD_RINGS, out.data(), 2, run.frames);
            // The recorded audio taken as the disk's thread takes it, so that no ring runs full.
            float drained[8192];
            for (int32_t r = 0; r < TE_RECORD_RINGS; ++r)
                while (te_ring_read(e, r, drained, 8192) > 0) {
                }
        }
        uintptr_t deepest = painted;
        while (deepest < painted + kPainted && *reinterpret_cast<const unsigned char*>(deepest) == kPaint)
            ++deepest;
        const uintptr_t frame = e->cycleStack.load();
        reach = frame > deepest ? frame - deepest : 0;
    });
    io.join();
    te_stop(e);
    te_destroy(e);
    for (te_play_ring* ring : rings)
        te_play_ring_destroy(ring);
    return reach;
}

} // namespace CycleStackTest

TEST(CycleMemory, ACyclesCallsReachNoDeeperThanTheStackItsKeeperLocks)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' frames are not the cycle's";
#endif
    using namespace CycleStackTest;
    const Cycles runs[] = {
        {"1 track, nothing else on, 256 frames", 1, false, 256},
        {"1 track, every kernel on, 4096 frames", 1, true, 4096},
        {"8 tracks, every kernel on, 256 frames", 8, true, 256},
        {"8 tracks, every kernel on, 4096 frames", 8, true, 4096},
        {"16 tracks, every kernel on, 256 frames", 16, true, 256},
        {"16 tracks, every kernel on, 4096 frames", 16, true, 4096},
    };
    {
        // What a limit must hold of the state and of a track's ring (the reader's, at 48 kHz).
        te_engine* e = te_create();
        te_prepare(e, 48000);
        te_play_ring* ring = te_play_ring_create(48000 * 60, 101);
        std::printf("state %zu bytes, a ring of 101 blocks %zu bytes\n", te_cycle_memory_bytes(TE_MEMORY_STATE),
                    te_cycle_memory_bytes(TE_MEMORY_RING));
        te_play_ring_destroy(ring);
        te_destroy(e);
    }
    for (const Cycles& run : runs) {
        const size_t reach = reachOf(run);
        std::printf("%s: %zu bytes below the cycle's frame\n", run.what, reach);
        EXPECT_GT(reach, 0u) << run.what;
        EXPECT_LT(reach, size_t(TE_CYCLE_STACK_REACH)) << run.what;
    }
}
