/*
 * Runs a pedal kernel on sines, noise and an impulse and compares the output with a formula, a
 * direct sum or a second kernel. Each test starts from neutral settings and changes only the
 * fields it is about, so a difference points to that stage. Rendering goes through one helper that
 * cuts the signal into uneven blocks, so the tests also cover state carried from call to call. The
 * last test calls the kernel directly, because it needs control over single blocks and the
 * hand-over lock.
 */
#include "TrackerEngine/pedal_kernel/PedalKernelRecord.h"
#include "TrackerEngine/pedal_kernel/pk_kernel.h"

#include "TrackerEngine/tests/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

struct PedalDeleter {
    void operator()(pk_kernel* k) const { pk_destroy(k); }
};
using PedalKernel = std::unique_ptr<pk_kernel, PedalDeleter>;

// Zero is the resting value of most fields, so only those that need something else are set. With
// this record a small signal passes at its own level, as the hand-over test relies on.
pk_params neutral(double rate = 48000)
{
    pk_params p{};
    p.pre_low_pass_hz = rate;
    p.asymmetry = 1;
    p.stages = 1;
    return p;
}

PedalKernel makePedal(const pk_params& p, double rate = 48000)
{
    PedalKernel k(pk_create(rate));
    pk_set(k.get(), &p);
    return k;
}

// Takes the input by value, so the caller's signal stays intact for comparison. The kernel keeps
// its state afterwards, and a second call continues the same stream.
std::vector<float> renderKernel(pk_kernel* k, std::vector<float> in, bool curveOnly = false)
{
    // In place and in uneven blocks, as a host would call it.
    size_t at = 0, block = 7;
    while (at < in.size()) {
        const int32_t n = int32_t(std::min(block, in.size() - at));
        if (curveOnly)
            pk_process_curve(k, in.data() + at, in.data() + at, n);
        else
            pk_process(k, in.data() + at, in.data() + at, n);
        at += size_t(n);
        // Gives blocks of 7, 17, 37, 77 and so on; the min above shortens the last one to what is
        // left.
        block = block * 2 + 3;
    }
    return in;
}

using TrackerEngineTests::noise;
using TrackerEngineTests::sine;

} // namespace

TEST(PedalKernel, FreshKernelPassesSmallSignalsDelayedByTwentyThreeAndAQuarter)
{
    PedalKernel k(pk_create(0)); // rate 0 becomes 48000
    const double hz = 300;
    const auto in = sine(4800, hz, 0.01f);
    const auto out = renderKernel(k.get(), in);
    // Skips the start, where the sine has only just set in. A 300 Hz period is 160 samples, and a
    // step of 37 shares no factor with it, so the checks land on different phases.
    for (size_t i = 200; i < in.size(); i += 37) {
        const double expected = 0.01 * std::sin(2 * 3.141592653589793 * hz * (double(i) - 23.25) / 48000.0);
        ASSERT_NEAR(out[i], expected, 2e-6) << i;
    }
}

TEST(PedalKernel, SetClampsShapeParameters)
{
    const auto in = noise(3000, 0.9f, 2);
    // apply writes either a value outside the range or the limit it should be clamped to. Equal
    // output from the two kernels then shows the clamp without reading the kernel's stored
    // settings.
    struct Case {
        const char* name;
        void (*apply)(pk_params&, bool clamped);
    };
    const Case cases[] = {
        {"asymmetry", [](pk_params& p, bool c) { p.asymmetry = c ? 0.05 : 0.01; }},
        {"hardness", [](pk_params& p, bool c) { p.hardness = c ? 1 : 1.5; }},
        {"fold", [](pk_params& p, bool c) { p.fold = c ? 0 : -0.2; }},
        {"second hardness", [](pk_params& p, bool c) {
             // Set on both sides, so second_hardness stays the only difference between them.
             p.stages = 2;
             p.second_hardness = c ? 1 : 7;
         }},
    };
    for (const auto& c : cases) {
        pk_params raw = neutral(), clamped = neutral();
        raw.drive_db = clamped.drive_db = 12;
        c.apply(raw, false);
        c.apply(clamped, true);
        auto a = makePedal(raw), b = makePedal(clamped);
        EXPECT_EQ(renderKernel(a.get(), in), renderKernel(b.get(), in)) << c.name;
    }
}

TEST(PedalKernel, PostFilterConvolvesAcrossChunksAndCalls)
{
    const auto in = noise(3000, 0.5f, 3);
    // Without post taps the output is what the post filter would receive, so it serves as the
    // reference input for both filters below.
    auto plain = makePedal(neutral());
    const auto shaped = renderKernel(plain.get(), in);

    pk_params three = neutral();
    three.post_count = 3;
    three.post[0] = 0.5f;
    three.post[1] = 0.25f;
    three.post[2] = 0.25f;
    auto k3 = makePedal(three);
    const auto out3 = renderKernel(k3.get(), in);
    for (size_t i = 2; i < in.size(); ++i)
        ASSERT_NEAR(out3[i], 0.5f * shaped[i] + 0.25f * shaped[i - 1] + 0.25f * shaped[i - 2], 1e-6f) << i;

    pk_params full = neutral();
    full.post_count = 5000; // more than the kernel holds: 2048 taps are used
    const auto taps = noise(2048, 0.05f, 4);
    std::copy(taps.begin(), taps.end(), full.post);
    auto kf = makePedal(full);
    const auto outF = renderKernel(kf.get(), in);
    // A direct convolution costs up to 2048 products per output sample, so only every 53rd is
    // checked. Stopping at j <= i treats everything before the start as silence.
    for (size_t i = 0; i < in.size(); i += 53) {
        double ref = 0;
        for (size_t j = 0; j < 2048 && j <= i; ++j)
            ref += double(taps[j]) * shaped[i - j];
        // Looser than the three-tap check, since rounding errors add up over as many as 2048
        // terms.
        ASSERT_NEAR(outF[i], ref, 1e-5) << i;
    }
}

TEST(PedalKernel, ImpulseThroughThePostStage)
{
    // With the shaper bypassed by the clean path alone the post stage is easy to see: an impulse
    // into the post filter comes out as its taps. Here the shaper carries a scaled impulse.
    pk_params p = neutral();
    p.post_count = 3;
    p.post[0] = 0.5f;
    p.post[1] = 0.25f;
    p.post[2] = 0.25f;
    auto k = makePedal(p);
    std::vector<float> in(400, 0.0f);
    in[0] = 0.001f;
    const auto out = renderKernel(k.get(), in);
    auto ref = makePedal(neutral());
    const auto s = renderKernel(ref.get(), in);
    // The bound is this tight because the impulse is only 0.001 high; 1e-6 would be a thousandth
    // of it. The shaper's delay of about 23 samples keeps the response's main part inside the
    // first 100.
    for (size_t i = 2; i < 100; ++i)
        ASSERT_NEAR(out[i], 0.5f * s[i] + 0.25f * s[i - 1] + 0.25f * s[i - 2], 1e-9f);
}

TEST(PedalKernel, CleanPathAndLevel)
{
    const auto in = noise(2000, 0.5f, 5);
    pk_params p = neutral();
    p.clean_gain = 1;
    p.clean_delay = 0;
    // -200 dB is a factor of 1e-10, which leaves the clean path alone in the output.
    p.drive_db = -200;
    p.level_db = -6;
    auto k = makePedal(p);
    const auto out = renderKernel(k.get(), in);
    const float level = std::pow(10.0f, -6.0f / 20.0f);
    // Compared at the same index: with clean_delay 0 the clean path does not share the shaped
    // path's delay of 23.25 samples.
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i], in[i] * level, 1e-6f) << i;

    // A delay beyond the ring acts as its longest, 511 samples.
    p.clean_delay = 600;
    auto a = makePedal(p);
    p.clean_delay = 511;
    auto b = makePedal(p);
    const auto oa = renderKernel(a.get(), in), ob = renderKernel(b.get(), in);
    EXPECT_EQ(oa, ob);
    // 1000 - 511 = 489, so the longest delay is checked against the input itself and not just
    // against the other kernel.
    EXPECT_NEAR(oa[1000], in[489] * level, 1e-6f);
}

TEST(PedalKernel, TiltLiftsHighsAndCutsLows)
{
    pk_params p = neutral();
    p.tilt_db = 12;
    // One kernel per tone, so neither measurement starts with filter state left by the other.
    auto lowK = makePedal(p), highK = makePedal(p);
    const auto low = renderKernel(lowK.get(), sine(9600, 60, 0.01f));
    const auto high = renderKernel(highK.get(), sine(9600, 8000, 0.01f));
    float lowPeak = 0, highPeak = 0;
    for (size_t i = 4800; i < 9600; ++i) {
        lowPeak = std::max(lowPeak, std::fabs(low[i]));
        highPeak = std::max(highPeak, std::fabs(high[i]));
    }
    // The 12 dB are split around the middle: 6 down for the lows, up to 6 up for the highs.
    EXPECT_NEAR(20 * std::log10(lowPeak / 0.01f), -6.0, 0.5);
    EXPECT_GT(20 * std::log10(highPeak / 0.01f), 4.5); // a one-pole split: short of +6 dB at 8 kHz
}

TEST(PedalKernel, GateOpensOnLoudInputInBothPaths)
{
    // A profile with a gate: the curve path must run the gate's detector too, or it stays shut.
    pk_params p = neutral();
    // -40 dB is an amplitude of 0.01, between the loud tone at 0.1 and the quiet one at 0.001.
    p.gate_db = -40;
    p.gate_release_ms = 8;
    for (bool curveOnly : {false, true}) {
        auto k = makePedal(p);
        const auto loud = renderKernel(k.get(), sine(4800, 200, 0.1f), curveOnly);
        float peak = 0;
        for (size_t i = 2400; i < loud.size(); ++i)
            peak = std::max(peak, std::fabs(loud[i]));
        EXPECT_GT(peak, 0.09f) << (curveOnly ? "curve" : "full");
        // Same kernel as the loud tone, so the gate starts open and has to close by itself. The
        // tail is measured from sample 7200, 150 ms in, many times the 8 ms release.
        const auto quiet = renderKernel(k.get(), sine(9600, 200, 0.001f), curveOnly);
        float tail = 0;
        for (size_t i = 7200; i < quiet.size(); ++i)
            tail = std::max(tail, std::fabs(quiet[i]));
        EXPECT_LT(tail, 1e-5f) << (curveOnly ? "curve" : "full");
    }
}

TEST(PedalKernel, BusyHandOverKeepsTheOldSettingsForTheWholeBlock)
{
    auto k = makePedal(neutral());
    std::vector<float> in(256, 0.01f), out(256);
    // Lets the kernel take up the neutral record first, so there are old settings to keep.
    pk_process(k.get(), in.data(), out.data(), 256);

    pk_params loud = neutral();
    loud.level_db = 20;
    pk_set(k.get(), &loud);
    // The test's own thread holds the lock through the next pk_process. If that call waited for
    // it, the test would hang here.
    ASSERT_TRUE(k->lock.tryLock()); // another thread inside the hand-over
    pk_process(k.get(), in.data(), out.data(), 256);
    EXPECT_NEAR(out[255], 0.01f, 1e-4f) << "old record";
    k->lock.unlock();
    pk_process(k.get(), in.data(), out.data(), 256);
    // +20 dB is a factor of 10, so 0.01 becomes 0.1. Checking every sample rules out a ramp or a
    // switch partway through the block.
    for (float v : out)
        ASSERT_NEAR(v, 0.1f, 1e-3f) << "new record from the first sample";
}
