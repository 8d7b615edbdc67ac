/*
 * Drives a device session through opening, running cycles, closing and reopening, with a virtual
 * device on one side and a recording engine on the other. Most tests adjust the fixture's config,
 * plug the device in, open the session on its id and then trigger cycles or overloads by hand.
 * Results are read both from the session's own counters and from what the engine hooks recorded.
 * The last test skips the device and calls the IO callback directly.
 */
#include "TrackerEngine/devices/te_device_session.h"

#include "Platform/Audio/VirtualDevice.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Platform::Audio;

namespace {

// Stands in for the engine: remembers preparations and the size of every cycle.
struct FakeEngine {
    int prepared = 0;
    double rate = 0;
    std::vector<uint32_t> cycles;
    bool lastHadInput = false;
    static void prepare(void* e, double rate, uint32_t)
    {
        auto* f = static_cast<FakeEngine*>(e);
        ++f->prepared;
        f->rate = rate;
    }
    static void cycle(void* e, const oxb_audio_buffer_list* in, oxb_audio_buffer_list*, uint32_t frames)
    {
        auto* f = static_cast<FakeEngine*>(e);
        f->cycles.push_back(frames);
        // Overwritten by each cycle, so it describes only the latest one that reached the engine.
        f->lastHadInput = in != nullptr;
    }
};

class DeviceSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        te_device_hooks hooks{&engine, &FakeEngine::prepare, &FakeEngine::cycle};
        session = te_session_create(&hooks);
        config.uid = "session-device";
    }
    void TearDown() override
    {
        // The session goes first, while the device it may still be open on is plugged in.
        te_session_destroy(session);
        if (device)
            device->unplug();
    }
    // The config is handed over here, so a test sets its fields before calling this. Later changes
    // to a plugged device go through its script instead.
    uint32_t plug()
    {
        device = VirtualDevice::plug(config);
        return device->id();
    }
    FakeEngine engine;
    te_device_session* session = nullptr;
    VirtualDeviceConfig config;
    std::shared_ptr<VirtualDevice> device;
};

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

TEST_F(DeviceSession, RateWithinHalfAHertzIsLeftAlone)
{
    config.sampleRate = 48000.3;
    uint32_t id = plug();
    ASSERT_EQ(te_session_open(session, id, 256, 48000), 0);
    EXPECT_EQ(device->rateSets(), 0);
    EXPECT_EQ(engine.prepared, 1);
    // The engine is prepared with the requested 48000, not the 48000.3 the device reports.
    EXPECT_EQ(engine.rate, 48000);
    EXPECT_TRUE(te_session_is_open(session));
}

TEST_F(DeviceSession, SlowRateSwitchOpensAfterThePolls)
{
    config.rateSwitch = VirtualDeviceConfig::RateSwitch::delayed;
    config.rateSwitchSeconds = 0.3;
    uint32_t id = plug();
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(te_session_open(session, id, 256, 44100), 0);
    double took = secondsSince(start);
    EXPECT_GE(took, 0.3);
    EXPECT_LT(took, 1.5);
    // First read before the set, then one read per 50 ms sleep until the switch shows: about
    // 6 sleeps, fewer when a loaded machine oversleeps.
    EXPECT_GE(device->rateReads(), 3);
    EXPECT_LE(device->rateReads(), 9);
}

TEST_F(DeviceSession, NeverSwitchingDeviceIsRefusedAfterAboutTwoSeconds)
{
    config.rateSwitch = VirtualDeviceConfig::RateSwitch::never;
    uint32_t id = plug();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(te_session_open(session, id, 256, 44100), TE_OPEN_RATE_REFUSED);
    double took = secondsSince(start);
    EXPECT_GE(took, 1.9);
    EXPECT_LT(took, 5.0);
    // One read before the set and 40 polls after it; at 50 ms each, the polls make up the two
    // seconds.
    EXPECT_EQ(device->rateReads(), 41);
    EXPECT_FALSE(te_session_is_open(session));
    // The rate is settled before the engine is prepared, so a refusal here never reaches the
    // prepare hook.
    EXPECT_EQ(engine.prepared, 0);
}

TEST_F(DeviceSession, NonFloatStreamsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<StreamInfo> inputs;
        int32_t status;
    };
    // Each refused format differs from 32-bit float linear PCM in a way that must be enough by
    // itself: the float24 entry is float but has the wrong width, and otherID is 32-bit float with
    // the wrong format id.
    StreamInfo int16{StreamFormat{kFormatLinearPCM, false, 16, 2}, 0u};
    StreamInfo float24{StreamFormat{kFormatLinearPCM, true, 24, 2}, 0u};
    StreamInfo otherID{StreamFormat{uint32_t(fourcc("ac-3")), true, 32, 2}, 0u};
    StreamInfo unreadable{std::nullopt, 0u};
    const Case cases[] = {
        {"16-bit integer input", {int16}, TE_OPEN_NOT_FLOAT},
        {"float but 24 bits", {float24}, TE_OPEN_NOT_FLOAT},
        {"not linear PCM", {otherID}, TE_OPEN_NOT_FLOAT},
        {"unreadable format is passed over", {unreadable}, 0},
        {"no input streams", {}, 0},
    };
    for (const Case& c : cases) {
        config.inputStreams = c.inputs;
        config.uid = std::string("formats-") + c.what;
        uint32_t id = plug();
        EXPECT_EQ(te_session_open(session, id, 256, 48000), c.status) << c.what;
        // Also runs after a refused open, so closing a session that is not open has to be
        // harmless.
        te_session_close(session);
        device->unplug();
        device.reset();
    }
}

TEST_F(DeviceSession, BufferSizeIsWhatTheDeviceAnswers)
{
    // The device settles on 512 whatever is asked. The session must report that size rather than
    // the requested 500, and the cycle below must carry it too.
    config.bufferAnswer = [](uint32_t) { return 512u; };
    uint32_t id = plug();
    ASSERT_EQ(te_session_open(session, id, 500, 48000), 0);
    EXPECT_EQ(te_session_buffer_frames(session), 512u);
    device->runCycles(1);
    EXPECT_EQ(engine.cycles, (std::vector<uint32_t>{512}));
}

TEST_F(DeviceSession, DeviceRefusalsComeBackUnchanged)
{
    config.startStatus = fourcc("bust");
    uint32_t id = plug();
    EXPECT_EQ(te_session_open(session, id, 256, 48000), fourcc("bust"));
    EXPECT_FALSE(te_session_is_open(session));
    // Nothing is left installed: a second client can still use the device.
    device->script().startStatus = kNoError;
    EXPECT_EQ(te_session_open(session, id, 256, 48000), 0);

    te_session_close(session);
    device->script().createStatus = 4242;
    EXPECT_EQ(te_session_open(session, id, 256, 48000), 4242);
    // All three opens prepared the engine, including the two that failed: preparation comes before
    // the callback is created and started.
    EXPECT_EQ(engine.prepared, 3);
}

TEST_F(DeviceSession, SampleTimeJumpsCountAsXruns)
{
    struct Case {
        double jump;
        uint64_t xruns;
    };
    // Half a frame of drift is still tolerated and counts nothing; 0.6 counts once in either
    // direction.
    for (Case c : {Case{0.5, 0}, Case{0.6, 1}, Case{-0.6, 1}, Case{0.0, 0}}) {
        uint32_t id = plug();
        ASSERT_EQ(te_session_open(session, id, 128, 48000), 0);
        // Cycles before the jump give the session a sample time to expect. The second cycle after
        // it continues from the new position, so one jump adds one xrun, not two.
        device->runCycles(2);
        device->jumpSampleTime(c.jump);
        device->runCycles(2);
        EXPECT_EQ(te_session_xruns(session), c.xruns) << c.jump;
        te_session_close(session);
        device->unplug();
    }
}

TEST_F(DeviceSession, OverloadsCountAndReopeningStartsAtZero)
{
    config.ioOffset = 37.9;
    uint32_t id = plug();
    ASSERT_EQ(te_session_open(session, id, 128, 48000), 0);
    EXPECT_EQ(te_session_io_offset(session), 0);
    device->runCycles(1);
    // The fraction is cut off, not rounded: 37.9 becomes 37. Until a first cycle has run the
    // offset reads 0.
    EXPECT_EQ(te_session_io_offset(session), 37);
    device->signalOverload();
    device->signalOverload();
    EXPECT_EQ(te_session_xruns(session), 2u);
    // Opened again without a close in between; both the xrun count and the offset start over.
    ASSERT_EQ(te_session_open(session, id, 128, 48000), 0);
    EXPECT_EQ(te_session_xruns(session), 0u);
    EXPECT_EQ(te_session_io_offset(session), 0);
    // The first call after an open never counts, wherever the clock stands.
    device->runCycles(1);
    EXPECT_EQ(te_session_xruns(session), 0u);

    te_session_close(session);
    size_t before = engine.cycles.size();
    // With the session closed, neither overloads nor cycles may reach the counter or the engine.
    device->signalOverload();
    device->runCycles(2);
    EXPECT_EQ(engine.cycles.size(), before);
    EXPECT_EQ(te_session_xruns(session), 0u);
}

TEST_F(DeviceSession, CyclesAreSizedByOutputElseInput)
{
    // This session is never opened. It shares the fixture's engine, so its cycles land in the same
    // record.
    te_device_hooks hooks{&engine, &FakeEngine::prepare, &FakeEngine::cycle};
    te_device_session* s = te_session_create(&hooks);
    float in[64 * 2] = {}, out[32 * 2] = {};
    oxb_audio_buffer_list input{};
    input.count = 2;
    input.buffers[0] = {0, 0, nullptr}; // an empty buffer is skipped
    // Frames are bytes divided by channels times the size of a float: 512 / (2 * 4) = 64 here, and
    // 256 / (2 * 4) = 32 for the output.
    input.buffers[1] = {2, sizeof in, in};
    oxb_audio_buffer_list output{};
    output.count = 1;
    output.buffers[0] = {2, sizeof out, out};
    oxb_audio_buffer_list empty{};
    oxb_audio_time t{0, 0, OXB_AUDIO_TIME_SAMPLE_VALID};

    // Output and input disagree in the first call, and the output's 32 wins. The next two have an
    // empty or null output and fall back to the input's 64. The last two offer no frames on either
    // side, so the engine is not called, which is why three sizes are recorded for five calls.
    te_ioproc(&input, &t, &output, &t, s);
    te_ioproc(&input, &t, &empty, &t, s);
    te_ioproc(&input, &t, nullptr, nullptr, s);
    te_ioproc(&empty, &t, nullptr, nullptr, s);
    te_ioproc(nullptr, nullptr, &empty, &t, s);
    EXPECT_EQ(engine.cycles, (std::vector<uint32_t>{32, 64, 64}));
    // Still set by the third call, since the later two never reached the engine.
    EXPECT_TRUE(engine.lastHadInput);
    te_session_destroy(s);
}
