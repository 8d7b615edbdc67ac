// The capture's chain, the session's engine on it and the pass through a virtual interface.
#include "SessionTestSupport.h"

#include <cmath>

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using Platform::Audio::VirtualDeviceConfig;

namespace {

// Stands in for the rack that a pass silences before it records. It starts out monitoring and
// counts the requests to stop, so a test can tell whether a pass reached it. The registry it
// reports is empty and whatever is set on it is dropped, so no test can read a board back from it.
struct FakeRack : CaptureRack {
    bool monitoring = true;
    int stops = 0;
    bool isMonitoring() const override { return monitoring; }
    void stopMonitoring() override
    {
        ++stops;
        monitoring = false;
    }
    RuruvavOzed::EffectsRegistry registry() const override { return {}; }
    void setRegistry(const RuruvavOzed::EffectsRegistry&) override {}
    void loadBoard() override {}
};

} // namespace

using CaptureChainTest = CaptureOnInterface;

// The flag is set by hand, without a calibration run, because only its survival matters. Reopening
// with nothing changed keeps it; moving the monitor output alone is enough to make the chain a
// different one and drop it.
TEST_F(CaptureChainTest, OpenChainNamesChannelsAndKeepsCalibrationOnlyForTheSameChain)
{
    VirtualInterface rig(*session, interfaceConfig("chain.names"));
    beginOn("chain.names");
    session->calibratedNow = true;
    ASSERT_TRUE(session->openChain());
    EXPECT_TRUE(session->calibratedNow);
    session->monitorOutput = 4;
    ASSERT_TRUE(session->openChain());
    EXPECT_FALSE(session->calibratedNow);

    // Outputs are counted from zero and named from one, so index 9 becomes "Output 10".
    session->output = 9;
    ASSERT_TRUE(session->openChain());
    EXPECT_EQ(session->state->chain.outputName, "Output 10");
    EXPECT_EQ(session->state->chain.bufferFrames, session->engine().bufferFrames());
    EXPECT_TRUE(session->engine().isOpen());
}

TEST_F(CaptureChainTest, OpenChainRefusesAnotherRateOnceLocked)
{
    VirtualInterface rig(*session, interfaceConfig("chain.locked"));
    beginOn("chain.locked");
    // One recorded take is what fixes the rate. The refusal also puts the session's own rate back
    // from 96000 to 48000, so the choice on show agrees with the files.
    session->state->takes.push_back({1, "di/x.wav", true, -10});
    session->sampleRate = 96000;
    EXPECT_FALSE(session->openChain());
    EXPECT_EQ(session->message, "This capture was started at 48000 Hz; its files cannot change rate.");
    EXPECT_EQ(session->sampleRate, 48000);
}

TEST_F(CaptureChainTest, EngineBufferFollowsTheDeviceRange)
{
    struct Case {
        const char* uid;
        uint32_t current, low, high;
        int expected;
    };
    // Each row is current size, smallest, largest, expected. A device at 32 frames with a floor of
    // 64 is moved to 256; with a floor of 512 it gets 512, since 256 is out of its range; one
    // already at 128 is left there.
    const std::vector<Case> cases = {{"buffer.a", 32, 64, 4096, 256}, {"buffer.b", 32, 512, 4096, 512},
                                     {"buffer.c", 128, 64, 4096, 128}};
    for (const auto& c : cases) {
        auto config = interfaceConfig(c.uid);
        config.bufferFrames = c.current;
        config.minBufferFrames = c.low;
        config.maxBufferFrames = c.high;
        VirtualInterface rig(*session, config);
        RuruvavOzed::CaptureChain chain;
        // Only the device is filled in; openEngine writes the buffer size it settled on back into
        // the chain it is given.
        chain.deviceUID = c.uid;
        EXPECT_TRUE(session->openEngine(chain, false)) << c.uid;
        EXPECT_EQ(chain.bufferFrames, c.expected) << c.uid;
        // The engine lets go of this row's device before the rig is destroyed and the next row
        // opens another.
        session->engine().close();
    }
}

TEST_F(CaptureChainTest, StudioHoldingTheInterfaceSetsTheRateUnlessLocked)
{
    VirtualInterface rig(*session, interfaceConfig("chain.host"));
    beginOn("chain.host");
    // The host names the same interface as the capture, at 44100. With nothing recorded yet,
    // open() takes that rate for both the chain and the session.
    session->host = CaptureSession::Host{"chain.host", 44100, 256};
    session->open();
    EXPECT_EQ(session->state->chain.sampleRate, 44100);
    EXPECT_EQ(session->sampleRate, 44100);

    // A copy, so asking for 48000 here leaves the session's own chain at 44100. The second
    // argument, true, marks the rate as locked, and the clash is thrown rather than resolved; the
    // error carries both rates, 48000 for the capture and 44100 for the song.
    auto chain = session->state->chain;
    chain.sampleRate = 48000;
    try {
        session->openEngine(chain, true);
        FAIL() << "a locked capture followed the studio's rate";
    } catch (const CaptureError& error) {
        EXPECT_EQ(error.kind(), CaptureError::Kind::rate);
        EXPECT_EQ(error.started(), 48000);
        EXPECT_EQ(error.song(), 44100);
    }
}

TEST_F(CaptureChainTest, KeepGuitarSlugsTheNameUntilARunIsRecorded)
{
    session->name = "Guitar";
    ASSERT_TRUE(session->begin());
    // A name of nothing but spaces is accepted and falls back to a stock id.
    session->guitarName = "   ";
    EXPECT_TRUE(session->keepGuitar());
    EXPECT_EQ(session->state->guitarID, "my-guitar");
    session->guitarName = "Red Strat";
    session->pos = "n";
    EXPECT_TRUE(session->keepGuitar());
    EXPECT_EQ(session->state->guitarID, "red-strat");
    // Once something is marked as recorded the id stays put, though keepGuitar still reports
    // success: the new name "Other" leaves "red-strat" in place.
    session->state->mark("any");
    session->guitarName = "Other";
    EXPECT_TRUE(session->keepGuitar());
    EXPECT_EQ(session->state->guitarID, "red-strat");
}

TEST_F(CaptureChainTest, PassRecordsTheReturnWithItsTail)
{
    VirtualInterface rig(*session, interfaceConfig("pass.tail"));
    beginOn("pass.tail");
    auto rack = std::make_shared<FakeRack>();
    session->rack = rack;

    // A dry take: no audio, no tail.
    const auto dry = finish(session->pass("Dry take", std::nullopt, std::nullopt, 4800, std::nullopt, std::nullopt, {}));
    // The test interface's clock runs far faster than real time, so a poll may overshoot a lot.
    EXPECT_GE(dry.samples.size(), 4800u);
    // The rack was monitoring when the pass began, and the pass stopped it once, even with no
    // audio to play.
    EXPECT_EQ(rack->stops, 1);

    // A signal comes back through the loop 300 frames late, after a tail of 16384 + rate/4.
    std::vector<float> tone(4800);
    for (size_t n = 0; n < tone.size(); ++n)
        tone[n] = 0.5f * float(std::sin(2 * M_PI * 1000.0 * double(n) / 48000.0));
    const auto played = finish(session->pass("Tone", tone, std::nullopt, int64_t(tone.size()), std::nullopt, std::nullopt, {}));
    // The least length is 4800 + 16384 + 12000 = 33184 frames. It is a lower bound because the
    // pass ends on a poll, which may come late.
    EXPECT_GE(played.samples.size(), tone.size() + 16384 + 12000);
    EXPECT_EQ(played.dropouts, 0);
    // Guards the indexing below, which reaches past frame 5000.
    ASSERT_GT(played.samples.size(), 300 + tone.size());
    // The tone repeats every 48 frames and 97 is two periods plus one, so each check lands one
    // frame further along the wave. The 50 checks cover every phase, and a return shifted by even
    // one frame would fail.
    for (size_t n = 0; n < tone.size(); n += 97)
        EXPECT_NEAR(played.samples[300 + n], tone[n], 1e-3) << n;
    // The pass leaves its last label up when it finishes; it does not go back to idle by itself.
    EXPECT_EQ(session->activity, CaptureSession::Activity::working("Reading Tone"));
}

TEST_F(CaptureChainTest, PassEndsEarlyWhenTheTickSaysSo)
{
    VirtualInterface rig(*session, interfaceConfig("pass.tick"));
    beginOn("pass.tick");
    int ticks = 0;
    const int64_t hour = int64_t(48000) * 3600;
    // An hour is 172,800,000 frames, far more than the test could wait for, so only the tick's
    // true can end the pass. The count of one also shows that the tick is not called again after
    // it has said so.
    const auto result = finish(session->pass("Probe", std::nullopt, std::nullopt, hour, std::nullopt, std::nullopt,
                                             [&ticks](int64_t) { return ++ticks == 1; }));
    EXPECT_EQ(ticks, 1);
    EXPECT_LT(result.samples.size(), size_t(hour));
    EXPECT_EQ(result.dropouts, 0);
}

TEST_F(CaptureChainTest, PassRefusesWhileTheSongPlaysBeforeTouchingAnything)
{
    VirtualInterface rig(*session, interfaceConfig("pass.song"));
    beginOn("pass.song");
    auto rack = std::make_shared<FakeRack>();
    session->rack = rack;
    session->songIsPlaying = [] { return true; };
    // Closed beforehand so that the last check means something: a pass that opened the engine
    // before asking about the song would leave it open. The rack's count of zero shows in the same
    // way that monitoring was left running.
    session->engine().close();
    EXPECT_THROW(finish(session->pass("Tone", std::nullopt, std::nullopt, 480, std::nullopt, std::nullopt, {})), CaptureError);
    EXPECT_EQ(rack->stops, 0);
    EXPECT_FALSE(session->engine().isOpen());
}

TEST_F(CaptureChainTest, UnpluggingMidPassStalls)
{
    VirtualInterface rig(*session, interfaceConfig("pass.unplug"));
    beginOn("pass.unplug");
    SteppedClock clock;
    // Half a second per step lets the stall rule's two seconds run out in a few polls instead of
    // in real time.
    clock.step = 0.5;
    session->clock = clock.clock();
    // Run through start() rather than finish(), so the pass's failure ends up in the session's
    // message, where a person would see it, instead of being thrown at the test.
    session->start([s = session.get(), &rig]() -> QCoro::Task<> {
        auto pass = s->pass("Run", std::nullopt, std::nullopt, 48000 * 600, std::nullopt, std::nullopt,
                            [&rig](int64_t) {
                                rig.unplug();
                                // False asks the pass to go on, so it is the missing audio that
                                // ends it and not the tick.
                                return false;
                            });
        co_await pass;
    });
    waitForIdle();
    EXPECT_EQ(session->message, "The interface stopped delivering audio. Check that it is still plugged in.");
    EXPECT_FALSE(session->engine().isPlaying());
}

TEST_F(CaptureChainTest, StoppingAPassSaysStoppedAndClearsThePassFields)
{
    VirtualInterface rig(*session, interfaceConfig("pass.stop"));
    beginOn("pass.stop");
    session->start([s = session.get()]() -> QCoro::Task<> {
        auto pass = s->pass("Run", std::nullopt, std::nullopt, 48000 * 600, std::nullopt, std::nullopt,
                            [s](int64_t) {
                                // Cancelled from inside the pass's own tick, so the stop is
                                // certain to arrive while the pass is under way. The false that
                                // follows keeps this apart from an early end by the tick, which
                                // would not be reported as a stop.
                                s->cancel();
                                return false;
                            });
        co_await pass;
    });
    waitForIdle();
    EXPECT_EQ(session->message, "Stopped.");
    EXPECT_FALSE(session->engine().isPlaying());
    // Progress and level belong to the pass, so an interrupted one must clear them too, or the
    // last values would stay on show.
    EXPECT_EQ(session->progress, 0);
    EXPECT_EQ(session->liveLevel, 0);
}
