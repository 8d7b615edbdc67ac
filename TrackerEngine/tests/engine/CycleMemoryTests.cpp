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
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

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
    bool stack, state, ring; // locked at the end
    int32_t all;             // te_keep_cycle_memory's answer
};

// Exit code: a bit each for the stack (1), the engine's record (2), a return's line (4), the ring
// (8), the keep's answer (16), and a ring said left (32).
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
    const size_t state = te_cycle_memory_bytes(TE_MEMORY_STATE);
    // The stack's span is at most its reach and 256 kB above the cycle's frame.
    const size_t ringBytes = size_t(te_play_ring_blocks(ring)) * TE_PLAY_RING_BLOCK * sizeof(float);
    limitLocksTo(size_t(lockedKilobytes()) * 1024 + state + (size_t(512) << 10) + (c.room == forAll ? ringBytes + (size_t(512) << 10) : 0));
    te_cycle_memory_account account{};
    int32_t all = te_keep_cycle_memory(e, &account);
    if (c.swap == turnedOnSince || c.swap == turnedOffSince) {
        std::ofstream(swaps) << kHeadings << (c.swap == turnedOnSince ? kSwapLine : "");
        all = te_keep_cycle_memory(e, &account);
    }
    const uintptr_t frame = e->cycleStack.load();
    int code = 0;
    // As deep below the cycle's frame as a cycle reaches, and just above it.
    code |= frame && lockedAt(frame - TE_CYCLE_STACK_REACH + 4096) && lockedAt(frame + 64) ? 1 : 0;
    code |= lockedAt(reinterpret_cast<uintptr_t>(e)) && lockedAt(reinterpret_cast<uintptr_t>(e) + sizeof(te_engine) - 1) ? 2 : 0;
    code |= lockedAt(reinterpret_cast<uintptr_t>(e->tapRing)) ? 4 : 0;
    code |= lockedAt(reinterpret_cast<uintptr_t>(ring) + 4096) ? 8 : 0;
    code |= all ? 16 : 0;
    code |= account.ringsLeft == 1 && account.left[TE_MEMORY_RING] >= ringBytes ? 32 : 0;
    end = true;
    io.join();
    std::exit(code);
}

} // namespace CycleMemoryTest

TEST(CycleMemoryDeathTest, WhereSwapCouldTakeItWhatACycleTouchesIsLockedInOrderWithinTheLimit)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers turn mlock into nothing";
#endif
    using namespace CycleMemoryTest;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (hardLimit() != RLIM_INFINITY && hardLimit() < (size_t(6) << 20))
        GTEST_SKIP() << "the hard memory-lock limit is " << hardLimit() / 1024 << " kB";
    const Case cases[] = {
        {"a swap in use, room for all", inUse, forAll, true, true, true, 1},
        {"no swap: nothing is locked, nothing left", none, forAll, false, false, false, 1},
        {"no swap at the first look, one turned on since", turnedOnSince, forAll, true, true, true, 1},
        {"a swap turned off since: the stack and the state let go", turnedOffSince, forAll, false, false, true, 1},
        {"a swap in use, room for the stack and the state: the ring is left, and said", inUse, forStackAndState, true, true, false, 0},
    };
    int at = 0;
    for (const Case& c : cases) {
        const int code = (c.stack ? 1 : 0) | (c.state ? 2 | 4 : 0) | (c.ring ? 8 : 0) | (c.all ? 16 : 0) | (c.room == forStackAndState ? 32 : 0);
        EXPECT_EXIT(keepInAProcessOfItsOwn(c, OXB_TEST_TMP "/cycle-memory-swaps-" + std::to_string(at)), ::testing::ExitedWithCode(code), "")
            << c.what;
        ++at;
    }
}
