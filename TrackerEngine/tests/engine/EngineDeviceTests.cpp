// The engine on a running virtual device: the I/O thread takes up what the control thread hands
// over, and the control thread's bounded waits follow the device's cycles.
#include "TrackerEngine/engine/te_engine.h"

#include "Platform/Audio/VirtualDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace Platform::Audio;

namespace {

class EngineOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        VirtualDeviceConfig config;
        config.uid = "engine-device";
        config.clock = VirtualDeviceConfig::Clock::realTime;
        device = VirtualDevice::plug(config);
        engine = te_create();
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override
    {
        te_destroy(engine);
        device->unplug();
    }
    te_engine* engine = nullptr;
    std::shared_ptr<VirtualDevice> device;
};

// te_wait_cycles gives up after about half a second, so that the control thread never hangs on a
// dead device; a loaded machine may run fewer cycles than asked in that time. The tests wait for
// the engine's own position instead.
void waitForPosition(te_engine* engine, int64_t frames)
{
    while (te_position(engine) < frames)
        te_wait_cycles(engine, 1);
}

} // namespace

TEST_F(EngineOnDevice, OpenPreparesAndCyclesRunOnTheDeviceThread)
{
    ASSERT_EQ(te_open(engine, device->id(), 256, 48000), 0);
    EXPECT_EQ(te_is_open(engine), 1);
    EXPECT_EQ(te_sample_rate(engine), 48000);
    EXPECT_EQ(te_buffer_frames(engine), 256u);
    std::vector<float> audio(48000 * 10, 0.25f);
    te_set_track_buffer(engine, 0, audio.data(), int64_t(audio.size()));
    te_play(engine, 0, 0, 0);
    waitForPosition(engine, 3 * 256);
    EXPECT_GT(te_track_peak(engine, 0), 0.2f);

    // A swap is taken up and its crossfade played by the I/O thread, then the old audio is free.
    std::vector<float> other(audio.size(), 0.5f);
    ASSERT_EQ(te_swap_track_buffer(engine, 0, other.data(), int64_t(other.size()), 300), 1);
    const int64_t swappedAt = te_position(engine);
    while (te_track_swap_busy(engine, 0) && te_position(engine) < swappedAt + 20 * 256)
        te_wait_cycles(engine, 1);
    EXPECT_EQ(te_track_swap_busy(engine, 0), 0);

    // Replacing a curve many times while the cycles run: the retired list fills, and the 65th
    // waits only for the cycle under way, never frees what it may still read.
    const te_ride_point points[] = {{0, -6}, {96000, 0}};
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < 200; ++r)
        te_set_track_rides(engine, 0, TE_RIDE_LEVEL, points, 2);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);

    te_close(engine);
    EXPECT_EQ(te_is_open(engine), 0);
    EXPECT_EQ(te_is_playing(engine), 0);
    const auto before = std::chrono::steady_clock::now();
    te_wait_cycles(engine, 100); // closed: returns at once
    // Waiting would take the half second of the bounded wait; a busy machine may still pause this
    // thread for tens of milliseconds, so the limit stays well between the two.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count(), 0.25);
}

TEST_F(EngineOnDevice, ReopeningRestartsTheTransportAndKeepsTheSettings)
{
    ASSERT_EQ(te_open(engine, device->id(), 128, 48000), 0);
    te_set_track_gain(engine, 2, 0.5f);
    std::vector<float> audio(48000 * 10, 1.0f);
    te_set_track_buffer(engine, 2, audio.data(), int64_t(audio.size()));
    te_play(engine, 1000, 0, 0);
    te_wait_cycles(engine, 3);
    ASSERT_EQ(te_open(engine, device->id(), 256, 44100), 0);
    EXPECT_EQ(te_sample_rate(engine), 44100);
    EXPECT_EQ(te_is_playing(engine), 0);
    EXPECT_EQ(te_position(engine), 0);
    te_track_peak(engine, 2);
    te_play(engine, 0, 0, 0);
    waitForPosition(engine, 256); // one cycle at the new size
    EXPECT_FLOAT_EQ(te_track_peak(engine, 2), 0.5f);
    // The device thread reads the track's buffer until the engine closes: close it before the
    // buffer goes, or a cycle between here and TearDown reads freed (unmapped) memory.
    te_close(engine);
}

// A device whose cycles stop coming (a JACK server stopped): ride edits that pile up never wait for
// cycles to come, and the next cycle plays the newest.
TEST(EngineOnAStoppedDevice, RideEditsNeverWaitAndTheNewestPlays)
{
    VirtualDeviceConfig config;
    config.uid = "engine-stopped-device";
    config.clock = VirtualDeviceConfig::Clock::manual;
    auto device = VirtualDevice::plug(config);
    te_engine* engine = te_create();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(te_open(engine, device->id(), 256, 48000), 0);
    std::vector<float> audio(48000 * 10, 1.0f);
    te_set_track_buffer(engine, 0, audio.data(), int64_t(audio.size()));
    te_play(engine, 0, 0, 0);
    device->runCycles(4);

    const te_ride_point louder[] = {{0, -6}, {480000, -6}};
    const te_ride_point quiet[] = {{0, -20}, {480000, -20}};
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < 200; ++r)
        te_set_track_rides(engine, 0, TE_RIDE_LEVEL, r == 199 ? quiet : louder, 2);
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("200 ride edits with no cycle coming took %.2f ms\n", took);
    // A wait for cycles would take its half second at least.
    EXPECT_LT(took, 250.0);

    te_track_peak(engine, 0);
    device->runCycles(4);
    EXPECT_NEAR(te_track_peak(engine, 0), 0.1f, 1e-3) << "the cycle did not play the newest curve";
    te_close(engine);
    te_destroy(engine);
    device->unplug();
}
