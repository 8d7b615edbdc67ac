// The engine without a device: state and setters, then whole cycles through te_test_cycle.
#include "TrackerEngine/click/te_click.h"
#include "TrackerEngine/engine/te_beat.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/master_kernel/mk_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <sys/mman.h>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kRate = 48000;

struct Engine {
    te_engine* e = te_create();
    Engine(bool click = false)
    {
        te_prepare(e, kRate);
        if (!click)
            te_set_click(e, 0, 0, 0.5f);
    }
    ~Engine() { te_destroy(e); }
    operator te_engine*() const { return e; }

    // Runs `cycles` cycles of `frames` on a stereo output; returns the left channel, or the
    // right one when asked.
    std::vector<float> run(uint32_t frames, int cycles, int channel = 0, const float* input = nullptr,
                           uint32_t inputChannels = 0)
    {
        std::vector<float> out, buf(size_t(frames) * 2);
        for (int c = 0; c < cycles; ++c) {
            te_test_cycle(e, input ? input + size_t(c) * frames * inputChannels : nullptr, inputChannels, buf.data(),
                          2, frames);
            for (uint32_t i = 0; i < frames; ++i)
                out.push_back(buf[size_t(i) * 2 + size_t(channel)]);
        }
        return out;
    }
};

std::vector<float> constant(size_t n, float v)
{
    return std::vector<float>(n, v);
}

// `seconds` of a 997 Hz sine at amplitude 0.5.
std::vector<float> sine997(int seconds)
{
    std::vector<float> sine(size_t(48000 * seconds));
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f * float(std::sin(2 * M_PI * 997 * double(i) / kRate));
    return sine;
}

} // namespace

TEST(EngineState, NewEngineHasTheSongDefaults)
{
    te_engine* e = te_create();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(te_sample_rate(e), 0);
    EXPECT_EQ(te_position(e), 0);
    EXPECT_EQ(te_is_playing(e), 0);
    EXPECT_EQ(te_is_open(e), 0);
    EXPECT_TRUE(std::isinf(te_meter_momentary(e)) && te_meter_momentary(e) < 0);
    EXPECT_TRUE(std::isinf(te_meter_integrated(e)));
    EXPECT_EQ(te_master_reduction(e), 0.0f); // no processor before the first preparation
    te_prepare(e, kRate);
    EXPECT_EQ(te_sample_rate(e), kRate);
    // Click on at 0.5 on outputs 0/1, tick sound: a cycle at the start carries the downbeat.
    std::vector<float> out(2 * 4800);
    te_play(e, 0, 0, 0);
    te_test_cycle(e, nullptr, 0, out.data(), 2, 4800);
    std::vector<float> click(4800, 0.0f);
    te_click_render(click.data(), 0, 4800, 4, 4, TE_SOUND_TICK, kRate, 120, 0.5f);
    for (size_t i = 0; i < click.size(); ++i)
        ASSERT_EQ(out[2 * i], click[i]) << i;
    te_destroy(e);
    te_destroy(nullptr);
}

TEST(EngineState, SettersClampAndIgnoreOutOfRange)
{
    Engine e;
    // Sends clamp to 0..1: a full send of a unit track into a silent room shows on the room peak
    // only as the level allows; use the track peak to see gains instead.
    auto one = constant(4096, 1.0f);
    te_set_track_buffer(e, 0, one.data(), int64_t(one.size()));
    struct { float pan, left, right; } pans[] = {{0, 1, 1}, {1, 0, float(std::sqrt(2.0))}, {-1, float(std::sqrt(2.0)), 0}};
    for (const auto& p : pans) {
        te_set_track_pan(e, 0, p.pan);
        te_play(e, 0, 0, 0);
        std::vector<float> out(2 * 64);
        te_test_cycle(e, nullptr, 0, out.data(), 2, 64);
        EXPECT_NEAR(out[0], p.left, 1e-6) << p.pan;
        EXPECT_NEAR(out[1], p.right, 1e-6) << p.pan;
    }
    // Out-of-range indexes change nothing and read 0.
    te_set_track_gain(e, -1, 0);
    te_set_track_gain(e, 16, 0);
    te_set_send(e, 0, 2, 1);
    te_set_return_knob(e, 0, 4, 1);
    te_set_master(e, 8, 1);
    EXPECT_EQ(te_track_peak(e, 16), 0.0f);
    EXPECT_EQ(te_input_peak(e, 64), 0.0f);
    EXPECT_EQ(te_return_peak(e, 2), 0.0f);
    EXPECT_EQ(te_master_peak(e, 2), 0.0f);
    EXPECT_EQ(te_drums_peak(e, -1), 0.0f);
    EXPECT_EQ(te_track_swap_busy(e, 99), 0);
    // Peaks are read-and-reset.
    EXPECT_GT(te_track_peak(e, 0), 0.99f);
    EXPECT_EQ(te_track_peak(e, 0), 0.0f);
}

TEST(EngineState, SendsAndReturnLevelsAreClamped)
{
    Engine e;
    auto one = constant(48000, 0.5f);
    te_set_track_buffer(e, 0, one.data(), int64_t(one.size()));
    te_set_track_gain(e, 0, 1);
    te_set_return_level(e, 0, -1); // stored as 0: the room runs but its peak reads 0
    te_set_send(e, 0, 0, 1.5f);
    te_play(e, 0, 0, 0);
    auto withRoomMuted = e.run(256, 20);
    EXPECT_EQ(te_return_peak(e, 0), 0.0f);
    for (size_t i = 0; i < withRoomMuted.size(); ++i)
        ASSERT_FLOAT_EQ(withRoomMuted[i], 0.5f) << i;
    te_set_return_level(e, 0, 3);
    e.run(256, 20);
    EXPECT_GT(te_return_peak(e, 0), 0.0f);
    te_set_send(e, 0, 0, -0.2f); // 0: no more room
    // The tail rings on, then the kernel stops and the peak stays 0.
    int quietReads = 0;
    for (int read = 0; read < 400 && quietReads < 5; ++read) {
        e.run(256, 20);
        quietReads = te_return_peak(e, 0) == 0.0f ? quietReads + 1 : 0;
    }
    EXPECT_EQ(quietReads, 5);
}

// A play made while a cycle is under way: the cycle began before it, with the transport stopped
// where the last take ended, and ends after it. The place the play starts from is what the
// transport reads from then on; the cycle must not tell the place it began at over it, or a new
// take would read as already at the end of the last one (and a capture's pass that waits for that
// end would end before a frame of it was recorded). The play is made at the one point that
// matters, on this one thread: the cycle's first read of its input meets a page it may not read,
// and the fault's handler makes the play before it lets the cycle go on.
struct PlayInACycle {
    static inline te_engine* engine = nullptr;
    static inline char* page = nullptr;
    static inline size_t bytes = 0;
    static inline int plays = 0;

    static void onFault(int, siginfo_t* info, void*)
    {
        const auto* at = static_cast<const char*>(info->si_addr);
        if (at < page || at >= page + bytes) {
            // Not this test's page: a real fault, which ends the program as it would have.
            std::signal(SIGSEGV, SIG_DFL);
            return;
        }
        te_play(engine, 0, 0, 0);
        ++plays;
        mprotect(page, bytes, PROT_READ | PROT_WRITE);
    }
};

TEST(EngineCycle, APlayMadeWhileACycleRunsIsWhereTheTransportReads)
{
    Engine e;
    constexpr uint32_t frames = 256, inputs = 4;
    const size_t bytes = size_t(sysconf(_SC_PAGESIZE));
    ASSERT_GE(bytes, size_t(frames) * inputs * sizeof(float));
    void* page = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    std::vector<float> out(size_t(frames) * 2);
    const auto* input = static_cast<const float*>(page);

    const int64_t end = 48000 * 60;
    te_play(e, end, 0, end);
    te_test_cycle(e, input, inputs, out.data(), 2, frames);
    te_stop(e);
    te_test_cycle(e, input, inputs, out.data(), 2, frames);
    ASSERT_EQ(te_position(e), end + frames) << "the transport stopped where the last take ended";

    PlayInACycle::engine = e;
    PlayInACycle::page = static_cast<char*>(page);
    PlayInACycle::bytes = bytes;
    struct sigaction action {}, before {};
    action.sa_sigaction = PlayInACycle::onFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGSEGV, &action, &before), 0);
    ASSERT_EQ(mprotect(page, bytes, PROT_NONE), 0);
    te_test_cycle(e, input, inputs, out.data(), 2, frames);
    sigaction(SIGSEGV, &before, nullptr);
    ASSERT_EQ(PlayInACycle::plays, 1) << "the play was made inside the cycle";
    EXPECT_EQ(te_position(e), 0) << "where the play starts, not where the transport stood";

    te_test_cycle(e, input, inputs, out.data(), 2, frames);
    EXPECT_EQ(te_position(e), frames) << "the next cycle takes the play up and rolls from its start";
    munmap(page, bytes);
}

TEST(EngineCycle, StoppedEngineIsSilentButMeasuresInputsAndTap)
{
    Engine e(true);
    auto one = constant(4096, 1.0f);
    te_set_track_buffer(e, 0, one.data(), 4096);
    te_set_tap(e, 1);
    std::vector<float> input(2 * 128);
    for (size_t i = 0; i < 128; ++i) {
        input[2 * i] = 0.25f;
        input[2 * i + 1] = float(i) / 128.0f;
    }
    std::vector<float> out(2 * 128, 9.0f);
    te_test_cycle(e, input.data(), 2, out.data(), 2, 128);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(te_position(e), 0);
    EXPECT_FLOAT_EQ(te_input_peak(e, 0), 0.25f);
    EXPECT_FLOAT_EQ(te_input_peak(e, 1), 127.0f / 128.0f);
    std::vector<float> tap(1000);
    ASSERT_EQ(te_tap_read(e, tap.data(), 1000), 128u);
    for (size_t i = 0; i < 128; ++i)
        ASSERT_EQ(tap[i], input[2 * i + 1]);
    EXPECT_EQ(te_tap_read(e, tap.data(), 1000), 0u);
    te_set_tap(e, 0);
    EXPECT_EQ(te_tap_read(e, tap.data(), 1000), 0u);
}

TEST(EngineCycle, CrossfadeRisesLinearlyThenReleasesTheOldBuffer)
{
    Engine e;
    auto oldAudio = constant(48000, 1.0f);
    auto newAudio = constant(48000, 0.0f);
    te_set_track_buffer(e, 0, oldAudio.data(), 48000);
    te_play(e, 0, 0, 0);
    e.run(64, 2);
    ASSERT_EQ(te_swap_track_buffer(e, 0, newAudio.data(), 48000, 256), 1);
    EXPECT_EQ(te_swap_track_buffer(e, 0, oldAudio.data(), 48000, 256), 0) << "busy until taken up";
    EXPECT_EQ(te_track_swap_busy(e, 0), 1);
    std::vector<float> out;
    for (int c = 0; c < 4; ++c) {
        auto part = e.run(64, 1);
        out.insert(out.end(), part.begin(), part.end());
        EXPECT_EQ(te_track_swap_busy(e, 0), c < 3 ? 1 : 0) << c;
    }
    // new × t + old × (1 − t), t from 1/256 to 1: the old level falls by exactly 1/256 a frame.
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR(out[size_t(i)], 1.0f - float(i + 1) / 256.0f, 1e-6) << i;
    float steepest = 1.0f - out[0];
    for (size_t i = 1; i < out.size(); ++i)
        steepest = std::max(steepest, std::fabs(out[i] - out[i - 1]));
    EXPECT_LE(steepest, 1.0f / 256.0f + 1e-6f);
    EXPECT_EQ(te_swap_track_buffer(e, 0, oldAudio.data(), 48000, 256), 1);
}

TEST(EngineCycle, SwapsThatCannotFadeCutOver)
{
    struct { const char* name; bool playing; int replacements; bool stopMidFade; } cases[] = {
        {"two replacements before a cycle", true, 2, false},
        {"a replacement while stopped", false, 1, false},
        {"a stop during the crossfade", true, 1, true},
    };
    for (const auto& c : cases) {
        Engine e;
        auto a = constant(48000, 1.0f), b = constant(48000, 0.5f), z = constant(48000, 0.25f);
        te_set_track_buffer(e, 0, a.data(), 48000);
        te_play(e, 0, 0, 0);
        e.run(64, 1);
        if (!c.playing)
            te_stop(e);
        if (c.replacements == 2) {
            te_set_track_buffer(e, 0, z.data(), 48000);
            te_set_track_buffer(e, 0, b.data(), 48000);
        } else {
            ASSERT_EQ(te_swap_track_buffer(e, 0, b.data(), 48000, 1024), 1) << c.name;
        }
        if (c.stopMidFade) {
            e.run(64, 1);
            EXPECT_EQ(te_track_swap_busy(e, 0), 1) << c.name;
            te_stop(e);
        }
        auto out = e.run(64, 1);
        EXPECT_EQ(te_track_swap_busy(e, 0), 0) << c.name;
        te_play(e, 4096, 0, 0);
        out = e.run(64, 1);
        EXPECT_FLOAT_EQ(out[0], 0.5f) << c.name;
    }
}

TEST(EngineCycle, TracksReadAheadByTheMasterLatency)
{
    for (int masterOn = 0; masterOn < 2; ++masterOn) {
        Engine e;
        te_set_master_on(e, masterOn);
        std::vector<float> impulse(48000, 0.0f);
        impulse[3000] = 0.5f;
        te_set_track_buffer(e, 0, impulse.data(), 48000);
        te_play(e, 0, 0, 0);
        auto out = e.run(256, 24);
        size_t loudest = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (std::fabs(out[i]) > std::fabs(out[loudest]))
                loudest = i;
        EXPECT_EQ(loudest, 3000u) << "master " << masterOn;
    }
}

TEST(EngineCycle, DrumBusTracksReachTheMusicOnlyThroughTheBus)
{
    for (int drumsOn = 0; drumsOn < 2; ++drumsOn) {
        Engine e;
        te_set_drums_on(e, drumsOn);
        std::vector<float> impulse(48000, 0.0f);
        impulse[3000] = 0.5f;
        te_set_track_buffer(e, 0, impulse.data(), 48000);
        te_set_track_bus(e, 0, 1);
        te_play(e, 0, 0, 0);
        auto out = e.run(256, 24);
        size_t loudest = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (std::fabs(out[i]) > std::fabs(out[loudest]))
                loudest = i;
        // Read ahead by the bus's own delay, so the bus output lands on the same sample.
        EXPECT_EQ(loudest, 3000u) << "drums " << drumsOn;
        EXPECT_EQ(te_drums_peak(e, 0) > 0.1f, drumsOn == 1);
    }
}

TEST(EngineCycle, LevelRidesMoveAtBlocksOf128)
{
    // A kink at 200, off the 128 grid: the gain runs straight between the block ends at 128 and 256.
    const te_ride_point level[] = {{0, 0.0f}, {200, -12.0f}, {1000, -12.0f}, {1500, -6.0206f}};
    auto curve = [&](int64_t x) {
        if (x <= 0)
            return 0.0;
        if (x >= 1500)
            return -6.0206;
        int k = x < 200 ? 0 : (x < 1000 ? 1 : 2);
        double f = double(x - level[k].sample) / double(level[k + 1].sample - level[k].sample);
        return double(level[k].value) + (double(level[k + 1].value) - double(level[k].value)) * f;
    };
    Engine e;
    auto one = constant(48000, 1.0f);
    te_set_track_buffer(e, 0, one.data(), 48000);
    te_set_track_gain(e, 0, 0.8f);
    te_set_track_rides(e, 0, TE_RIDE_LEVEL, level, 4);
    te_play(e, 0, 0, 0);
    auto out = e.run(96, 20); // cycles that end off the grid
    for (size_t i = 0; i < out.size(); ++i) {
        int64_t a0 = int64_t(i) / 128 * 128;
        double g0 = 0.8 * std::pow(10.0, curve(a0) / 20.0), g1 = 0.8 * std::pow(10.0, curve(a0 + 128) / 20.0);
        double expected = g0 + (g1 - g0) * double(int64_t(i) - a0) / 128.0;
        ASSERT_NEAR(out[i], expected, 2e-6) << i;
    }
    EXPECT_NEAR(out.back(), 0.4f, 1e-5); // −6.0206 dB halves the gain
    // Removing the curve restores the plain gain.
    te_set_track_rides(e, 0, TE_RIDE_LEVEL, nullptr, 0);
    out = e.run(64, 1);
    EXPECT_FLOAT_EQ(out[0], 0.8f);
    // Many replacements in a row with no device: retired curves are freed at once.
    for (int r = 0; r < 200; ++r)
        te_set_track_rides(e, 0, TE_RIDE_PAN, level, 2);
}

TEST(EngineCycle, RecordRingHoldsTheInputFromThePunchIn)
{
    Engine e;
    constexpr uint32_t F = 512;
    std::vector<float> input(size_t(F) * 6 * 2);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = float(i) * 1e-5f;
    te_set_rec_slot(e, 3, 1);
    te_play(e, 0, 1, 1000);
    e.run(F, 6, 0, input.data(), 2);
    std::vector<float> got(8192);
    uint32_t n = te_ring_read(e, 3, got.data(), 8192);
    ASSERT_EQ(n, 6 * F - 1000);
    for (uint32_t k = 0; k < n; ++k)
        ASSERT_EQ(got[k], input[size_t(1000 + k) * 2 + 1]) << k;
    EXPECT_EQ(te_ring_overflows(e, 3), 0u);
    // Seeking during a recording is ignored; after a stop it moves the play head.
    te_seek(e, 0);
    e.run(F, 1, 0, input.data(), 2);
    EXPECT_EQ(te_position(e), 7 * int64_t(F));
    te_play(e, 100, 0, 0);
    te_seek(e, 50);
    e.run(F, 1);
    EXPECT_EQ(te_position(e), 50 + int64_t(F));
}

TEST(EngineCycle, ClickLandsOnTheBeatsAcrossTempoChanges)
{
    Engine e(true);
    te_set_music_out(e, -1);
    const struct { double tempo; int32_t numerator, denominator; int cycles; } spans[] = {
        {120, 4, 4, 200}, {97.3, 7, 8, 300}, {180, 3, 4, 150}};
    te_play(e, 0, 0, 0);
    constexpr uint32_t F = 128;
    for (const auto& s : spans) {
        te_set_tempo(e, s.numerator, s.denominator, s.tempo);
        const int64_t start = te_position(e);
        const auto got = e.run(F, s.cycles);
        std::vector<float> want(got.size(), 0.0f);
        te_click_render(want.data(), start, int64_t(want.size()), s.numerator, s.denominator, TE_SOUND_TICK, kRate,
                        s.tempo, 0.5f);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << s.tempo << " at " << start + int64_t(i);
        // Every onset inside the span carries the voice's first sample on its exact sample.
        for (int64_t beat = te_beat_index_at(start, s.denominator, kRate, s.tempo) + 1;; ++beat) {
            const int64_t onset = te_beat_start(beat, s.denominator, kRate, s.tempo);
            if (onset >= start + int64_t(got.size()))
                break;
            EXPECT_NE(got[size_t(onset - start)], 0.0f) << onset;
            EXPECT_EQ(got[size_t(onset - start - 1)], want[size_t(onset - start - 1)]);
        }
    }
}

TEST(EngineCycle, MusicPairSpansBuffersAndNegativePairSilencesMusic)
{
    Engine e;
    auto one = constant(4096, 0.5f);
    te_set_track_buffer(e, 0, one.data(), 4096);
    te_set_track_pan(e, 0, 1); // all right
    te_play(e, 0, 0, 0);
    std::vector<float> first(64), second(64);
    oxb_audio_buffer_list out{};
    out.count = 2;
    out.buffers[0] = {1, 64 * 4, first.data()};
    out.buffers[1] = {1, 64 * 4, second.data()};
    te_cycle(e, nullptr, &out, 64);
    EXPECT_EQ(first[10], 0.0f);
    EXPECT_NEAR(second[10], 0.5f * std::sqrt(2.0f), 1e-6);
    te_set_music_out(e, -1);
    te_cycle(e, nullptr, &out, 64);
    EXPECT_EQ(second[10], 0.0f);
    EXPECT_EQ(te_position(e), 128);
}

// A track of 4 s of sine through the master, then the silence past its end: the readings go to −∞
// once their windows hold only what the master gives for silence, and stay as they were while the
// transport is stopped.
TEST(EngineCycle, LoudnessOfTheSilenceAfterATrackReadsAsNothing)
{
    Engine e;
    const std::vector<float> sine = sine997(4);
    te_set_track_buffer(e, 0, sine.data(), int64_t(sine.size()));
    te_set_master_on(e, 1);
    te_play(e, 0, 0, 0);
    e.run(480, 400); // the 4 s of sine
    EXPECT_TRUE(std::isfinite(te_meter_momentary(e)));
    e.run(480, 60); // 600 ms past the end, the master's look-ahead and tail in it
    EXPECT_TRUE(std::isinf(te_meter_momentary(e)) && te_meter_momentary(e) < 0) << te_meter_momentary(e);
    EXPECT_TRUE(std::isfinite(te_meter_short_term(e)));
    e.run(480, 260); // 3.2 s past it
    EXPECT_TRUE(std::isinf(te_meter_short_term(e)) && te_meter_short_term(e) < 0) << te_meter_short_term(e);
    const float integrated = te_meter_integrated(e);
    EXPECT_TRUE(std::isfinite(integrated));
    te_stop(e);
    e.run(480, 10);
    EXPECT_TRUE(std::isinf(te_meter_momentary(e)));
    EXPECT_EQ(te_meter_integrated(e), integrated) << "the readout keeps its last value while stopped";
}

TEST(EngineCycle, LoudnessFollowsTheMeterHopsAndRestartsOnSeek)
{
    Engine e;
    const std::vector<float> sine = sine997(2);
    te_set_track_buffer(e, 0, sine.data(), int64_t(sine.size()));
    te_play(e, 0, 0, 0);
    e.run(480, 30); // 300 ms: three hops
    EXPECT_TRUE(std::isinf(te_meter_momentary(e)));
    e.run(480, 10);
    EXPECT_TRUE(std::isfinite(te_meter_momentary(e)));
    EXPECT_TRUE(std::isinf(te_meter_short_term(e)));
    // A centred mono track in both channels at amplitude 0.5: about −6 LUFS.
    EXPECT_NEAR(te_meter_momentary(e), -6.02, 0.1);
    te_seek(e, 0);
    e.run(480, 1);
    EXPECT_TRUE(std::isinf(te_meter_momentary(e)));
}

TEST(EngineCycle, CyclesLongerThanTheBusesSendTheRestStraightToTheMusic)
{
    Engine e;
    te_set_drums_on(e, 1);
    te_set_master_on(e, 1);
    auto half = constant(48000, 0.5f);
    te_set_track_buffer(e, 0, half.data(), 48000);
    te_set_track_bus(e, 0, 1);
    te_set_send(e, 0, 0, 1.0f);
    te_set_master(e, 7, 0); // ceiling 0 dBFS: the limiter leaves 0.5 alone
    te_play(e, 0, 0, 0);
    constexpr uint32_t F = 10000;
    auto out = e.run(F, 1);
    EXPECT_GT(te_drums_peak(e, 0), 0.0f);
    EXPECT_GT(te_master_peak(e, 0), 0.0f);
    // Past the bus length the drum-bus track bypasses the bus; the room adds nothing there.
    out = e.run(F, 1);
    EXPECT_NEAR(out[9000], 0.5f, 0.02f);
    EXPECT_EQ(te_position(e), 2 * int64_t(F));
}

namespace {

// A ring for three blocks of a ramp, holding what `held` names (block numbers), as the reader
// would have filled it.
struct RingAudio {
    static constexpr int64_t block = TE_PLAY_RING_BLOCK;
    static constexpr int64_t length = 3 * block;
    te_play_ring* ring = te_play_ring_create(length, 4);
    static float at(int64_t i) { return 0.25f + float(i % 1000) / 4000.0f; }
    explicit RingAudio(std::initializer_list<int64_t> held)
    {
        for (const int64_t b : held)
            fill(b);
    }
    ~RingAudio() { te_play_ring_destroy(ring); }
    void fill(int64_t b)
    {
        const auto slot = int32_t(b % te_play_ring_blocks(ring));
        float* samples = te_play_ring_take(ring, slot);
        for (int64_t i = 0; i < block; ++i)
            samples[i] = at(b * block + i);
        te_play_ring_hold(ring, slot, b);
    }
    void drop(int64_t b) { te_play_ring_take(ring, int32_t(b % te_play_ring_blocks(ring))); }
};

} // namespace

TEST(EnginePlayRing, CopiesWhatItHoldsAndSaysWhereItRunsOut)
{
    RingAudio audio({0, 2});
    ASSERT_NE(audio.ring, nullptr);
    constexpr int64_t B = RingAudio::block;
    struct { const char* name; int64_t from, count, held; bool covers; } cases[] = {
        {"inside a held block", 10, 100, 100, true},
        {"across into the missing block", B - 30, 100, 30, false},
        {"inside the missing block", B + 5, 10, 0, false},
        {"before the track's start", -50, 100, 100, true},
        {"past the track's end", RingAudio::length - 20, 100, 100, true},
    };
    for (const auto& c : cases) {
        std::vector<float> out(size_t(c.count), -1.0f);
        EXPECT_EQ(te_play_ring_read(audio.ring, c.from, c.count, out.data()), c.held) << c.name;
        EXPECT_EQ(te_play_ring_covers(audio.ring, c.from, c.from + c.count), c.covers ? 1 : 0) << c.name;
        for (int64_t i = 0; i < c.count; ++i) {
            const int64_t k = c.from + i;
            const float want = i < c.held && k >= 0 && k < RingAudio::length ? RingAudio::at(k) : 0.0f;
            ASSERT_EQ(out[size_t(i)], want) << c.name << " sample " << i;
        }
    }
    audio.drop(0);
    float one = -1.0f;
    EXPECT_EQ(te_play_ring_read(audio.ring, 0, 1, &one), 0) << "a block taken back is still read";
    EXPECT_EQ(one, 0.0f);
}

// A playing transport that reaches a stretch its ring does not hold plays silence from the first
// missing sample and counts a dropout; one that lands there (a play's start) waits instead.
TEST(EngineCycle, WhatARingDoesNotHoldPlaysSilenceFromWhereItRunsOutAndCountsADropout)
{
    constexpr int64_t B = RingAudio::block;
    struct { const char* name; int64_t from; bool waits, drops; } cases[] = {
        {"inside a held block", 100, false, false},
        {"a second cycle reaching into the missing block", B - 96, false, true},
        {"a first cycle reaching into the missing block", B - 32, true, false},
        {"inside the missing block", B + 500, true, false},
        {"the held block after it", 2 * B, false, false},
        {"the last samples, past the end", RingAudio::length - 96, false, false},
    };
    for (const auto& c : cases) {
        RingAudio audio({0, 2});
        Engine e;
        te_set_track_ring(e, 0, audio.ring);
        te_play(e, c.from, 0, 0);
        const auto out = e.run(64, 2);
        EXPECT_EQ(te_position(e), c.from + (c.waits ? 0 : 128)) << c.name;
        EXPECT_EQ(te_dropouts(e), c.drops ? 1u : 0u) << c.name;
        for (int64_t i = 0; i < 128; ++i) {
            const int64_t k = c.from + i;
            const bool heard = !c.waits && (k < B || k >= 2 * B) && k < RingAudio::length;
            ASSERT_EQ(out[size_t(i)], heard ? RingAudio::at(k) : 0.0f) << c.name << " frame " << i;
        }
    }
}

// A start on audio not yet in its ring comes late by what the reader needed, with nothing missing;
// a start that would wait longer than the engine allows rolls on, and what is missing drops out.
TEST(EngineCycle, AStartWaitsForItsFirstBlockAndPlaysItWhole)
{
    constexpr int64_t B = RingAudio::block;
    RingAudio audio({0, 2});
    Engine e;
    te_set_track_ring(e, 0, audio.ring);
    te_play(e, B, 0, 0);
    EXPECT_EQ(e.run(64, 2), constant(128, 0.0f));
    EXPECT_EQ(te_position(e), B);
    audio.fill(1);
    const auto out = e.run(64, 1);
    EXPECT_EQ(te_dropouts(e), 0u);
    for (int64_t i = 0; i < 64; ++i)
        ASSERT_EQ(out[size_t(i)], RingAudio::at(B + i)) << i;

    RingAudio missing({0, 2});
    Engine late;
    te_set_track_ring(late, 0, missing.ring);
    te_play(late, B, 0, 0);
    constexpr int waited = int(kRate * TE_LANDING_WAIT_SECONDS) / 64;
    late.run(64, waited);
    EXPECT_EQ(te_position(late), B) << "it rolled before the wait's end";
    EXPECT_EQ(te_dropouts(late), 0u);
    late.run(64, 2);
    EXPECT_EQ(te_position(late), B + 128);
    EXPECT_EQ(te_dropouts(late), 2u);
}

// A swap onto a ring that does not hold the fade yet leaves the old audio playing, whole, until it
// does; then the fade runs as any other, never through silence.
TEST(EngineCycle, ASwapOntoARingWaitsForTheFadesStretchWhileTheOldAudioPlaysOn)
{
    const auto old = constant(size_t(RingAudio::length), 1.0f);
    RingAudio incoming({});
    Engine e;
    te_set_track_buffer(e, 0, old.data(), RingAudio::length);
    te_play(e, 0, 0, 0);
    e.run(64, 1);
    ASSERT_EQ(te_swap_track_ring(e, 0, incoming.ring, 256), 1);
    EXPECT_EQ(e.run(64, 8), constant(512, 1.0f)) << "the old audio stopped before the new was there";
    EXPECT_EQ(te_track_swap_busy(e, 0), 1);
    EXPECT_EQ(te_swap_track_buffer(e, 0, old.data(), RingAudio::length, 256), 0) << "a second swap overtook the first";
    incoming.fill(0);
    const auto out = e.run(64, 6);
    for (int i = 0; i < 256; ++i) {
        const float f = float(i + 1) / 256.0f;
        ASSERT_NEAR(out[size_t(i)], f * RingAudio::at(576 + i) + (1.0f - f), 1e-6) << i;
    }
    for (int i = 256; i < 384; ++i)
        ASSERT_EQ(out[size_t(i)], RingAudio::at(576 + i)) << i;
    EXPECT_EQ(te_dropouts(e), 0u);
    EXPECT_EQ(te_track_swap_busy(e, 0), 0);
}

// A swap onto a ring the disk never fills waits no longer than the engine allows: the old audio
// plays on meanwhile, then the new is taken up all the same, its missing stretch dropping out, the
// track free for the next swap, and the late swap counted.
TEST(EngineCycle, ASwapWhoseRingNeverFillsIsTakenUpAfterTheWait)
{
    constexpr int64_t length = int64_t(kRate) * 10;
    const auto old = constant(size_t(length), 1.0f);
    te_play_ring* never = te_play_ring_create(length, 4);
    Engine e;
    te_set_track_buffer(e, 0, old.data(), length);
    te_play(e, 0, 0, 0);
    e.run(64, 1);
    ASSERT_EQ(te_swap_track_ring(e, 0, never, 256), 1);
    constexpr int waited = int(kRate * TE_SWAP_WAIT_SECONDS) / 64;
    EXPECT_EQ(e.run(64, waited - 1), constant(size_t(64 * (waited - 1)), 1.0f)) << "the old audio stopped early";
    EXPECT_EQ(te_track_swap_busy(e, 0), 1);
    EXPECT_EQ(te_late_swaps(e), 0u);
    e.run(64, 8); // the last cycle of the wait, then the fade
    EXPECT_EQ(te_late_swaps(e), 1u);
    EXPECT_EQ(te_track_swap_busy(e, 0), 0) << "the track is still held by its swap";
    EXPECT_GT(te_dropouts(e), 0u);
    EXPECT_EQ(te_swap_track_buffer(e, 0, old.data(), length, 256), 1);
    e.run(64, 8);
    te_play_ring_destroy(never);
}

// Stopped, a new ring is taken up at once: the start waits for it where the transport lands.
TEST(EngineCycle, AStoppedTrackTakesUpItsRingAtOnce)
{
    RingAudio audio({0});
    Engine e;
    te_set_track_ring(e, 0, audio.ring);
    e.run(64, 1);
    EXPECT_EQ(te_track_swap_busy(e, 0), 0);
    te_play(e, 0, 0, 0);
    const auto out = e.run(64, 1);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(out[size_t(i)], RingAudio::at(i)) << i;
}
