// A board played live (the rack's monitor, a track's EQ) renders on the device's thread, beside the
// engine: a live graph's chain of the pedals' units. Under memory pressure that code is taken back as
// the engine's would be, and the device's thread waits on the disk for it, inside a cycle.
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "Platform/Units/LiveGraph.h"
#include "Platform/Units/NBandEQUnit.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Boards/SpacePedalUnit.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/tests/realtime/CycleResidency.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace CycleResidency;
namespace Units = Platform::Units;

// What the live board's render runs is all in what is locked: the graph's callback, the chain, each
// unit's render and the units' own processing (the pedals', the EQ's, an LV2 plug-in's host side:
// virtual calls, roots by being marked), and the chain's pulls (calls through std::function, laid
// out with the cycle by the link). Read from the program's machine code, as the device's own test.
TEST(LiveBoardResidency, WhatABoardsLiveRenderCallsAndReadsIsAllLockedWithIt)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    // Each device's client library, alone, as its start keeps it: the walk covers both devices'
    // cycles, and a device's start lets go of another's, so both are locked here as a device's start
    // locks its own.
    for (const char* client : {"jack_cycle_wait", "snd_pcm_writei"})
        ASSERT_TRUE(lockAsItsDeviceDoes(client)) << client;
    const CycleWalk walk = walkTheCycle();
    ASSERT_TRUE(walk.error.empty()) << walk.error;
    const struct {
        const char* what;
        const char* name; // a part of its mangled name
    } roots[] = {
        {"the live graph's callback", "9LiveGraph6render"},
        {"the live graph's cycle", "9LiveGraph11renderCycle"},
        {"the chain", "9UnitChain6render"},
        {"a unit's render", "10EffectUnit6render"},
        {"a unit's render in place", "10EffectUnit13renderInPlace"},
        {"whether a unit works in place", "16processesInPlace"},
        {"the chain's pulls", "9UnitChain4link"},
        {"the graph's source", "9LiveGraph5start"},
        {"the EQ", "11NBandEQUnit7process"},
        {"a space pedal", "14SpacePedalUnit7process"},
        {"a fitted pedal", "16ProfilePedalUnit7process"},
        {"an LV2 plug-in's host side", "3LV24Unit7process"},
        {"an LV2 plug-in's worker, after its run", "3LV26Worker8afterRun"},
        {"an LV2 plug-in's request to its worker", "3LV26Worker12scheduleWork"},
    };
    for (const auto& root : roots)
        EXPECT_TRUE(walked(walk, root.name)) << root.what << " (" << root.name << ") is not among the cycle's code";
    EXPECT_TRUE(walk.faults.empty()) << walk.faults.size() << " of the cycle's calls or reads meet pages no lock holds:"
                                     << walk.allFaults();
}

// A chain's pulls are calls through std::function (PullInput), which the walk cannot follow: each
// the studio's code makes (a test's own pulls aside) is laid out with the cycle's code, as the
// program's symbols say.
TEST(LiveBoardResidency, EveryPullAChainCanMakeIsLaidOutWithTheCycle)
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    FILE* out = ::popen(("nm '" + std::string(self) + "' 2>&1").c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::map<std::string, uintptr_t> pulls;
    uintptr_t from = 0, to = 0;
    char line[8192];
    while (std::fgets(line, sizeof line, out)) {
        unsigned long at = 0;
        char name[8000] = {};
        if (std::sscanf(line, "%lx %*c %7999s", &at, name) != 2)
            continue;
        const std::string n = name;
        if (n == "__oxb_cycle_code_start")
            from = at;
        else if (n == "__oxb_cycle_code_end")
            to = at;
        else if (n.rfind("_ZNSt17_Function_handlerIFijRN8Platform5Units10BufferListEE", 0) == 0 &&
                 n.find("_M_invoke") != std::string::npos && n.find("_Test8TestBodyEv") == std::string::npos)
            pulls[n] = at;
    }
    ::pclose(out);
    ASSERT_LT(from, to) << "the program has no cycle's code";
    EXPECT_TRUE(std::any_of(pulls.begin(), pulls.end(), [](const auto& p) { return p.first.find("9LiveGraph") != std::string::npos; }))
        << "the live graph's source is not among the program's pulls";
    for (const auto& [name, at] : pulls)
        EXPECT_TRUE(at >= from && at < to) << name << " is outside the cycle's code";
}

namespace {

// The graph on a private JACK server's device, stopped before the server goes.
struct LiveOnJack {
    ~LiveOnJack() { graph.stop(); }
    DummyJack dummy{"oxb-test-live-board", OXB_TEST_TMP "/jackd-live-board.log"};
    Units::LiveGraph graph;
};

} // namespace

// A board live through a device: a track played in a loop through a plate pedal and the EQ, as the
// rack's monitor plays it. Under pressure that lasts (the program's pages asked back over a stretch
// of cycles) the device's thread meets no page the kernel took back, and the board goes on playing.
TEST(LiveBoardResidency, ABoardLiveThroughADeviceMeetsNoPageTheKernelTookBack)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    // The units outlive the graph that renders them (it stops as the server goes).
    const auto plate = RuruvavOzed::SpacePedals::component(RuruvavOzed::SpacePedal::plate);
    RuruvavOzed::SpacePedalUnit pedal({plate.type, plate.subType, plate.manufacturer});
    Units::NBandEQUnit eq;
    LiveOnJack jack;
    ASSERT_TRUE(jack.dummy.server().waitUntilUp()) << "the test's JACK server did not start: " << jack.dummy.server().account();
    const auto device = Platform::Audio::AudioSystem::shared().device(jack.dummy.device());
    ASSERT_NE(device, nullptr) << "the server is not listed";

    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * float(std::sin(double(i) * 0.05));
    jack.graph.play(tone, 48000);
    jack.graph.setChain({&pedal, &eq});
    jack.graph.start(device);

    const auto waitCycles = [&](uint64_t cycles) {
        const uint64_t from = jack.graph.cycles();
        for (int wait = 0; wait < 500 && jack.graph.cycles() < from + cycles; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return jack.graph.cycles() - from;
    };
    uint64_t ran = 0;
    const pid_t deviceThread = threadWaitingOnceACycle([&] { return waitCycles(50); }, ran);
    ASSERT_GE(ran, 50u) << "the server ran too few cycles";
    ASSERT_NE(deviceThread, 0) << "no thread of this process waits once a cycle";
    jack.graph.takePeak();

    settle({programFile()});
    const long faults = countsOf(deviceThread).majorFaults;
    const Pressed pressed = pressTheProgramAWhile();
    if (pressed == Pressed::cannotAsk)
        GTEST_SKIP() << "this kernel cannot be asked to take a page back (errno " << errno << ")";
    ASSERT_EQ(pressed, Pressed::taken) << "the kernel took nothing back: the test proves nothing";
    ASSERT_GE(waitCycles(100), 100u);
    EXPECT_EQ(countsOf(deviceThread).majorFaults - faults, 0) << "the device's thread waited on the disk for the board's code";
    EXPECT_GT(jack.graph.takePeak(), 0.0f) << "the board played nothing";
}
