/*
 * Feeds seeded noise mixes to MasterModel and checks its three jobs: rendering, measuring and
 * matching a loudness target. Rendering is held to exact equality, first with the input under
 * default settings and then with a direct run of the mk_ kernel under a hot master. The match
 * tests build on measure: they read a mix's loudness first, then place the target at a known
 * distance from it, so the expected gain follows from that distance.
 */
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "TrackerEngine/master_kernel/mk_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using RuruvavOzed::LoudnessTarget;
using RuruvavOzed::MasterModel;
using RuruvavOzed::Master;

namespace {

Master SongMaster() { return Master::defaultMaster(); }

struct Mix {
    std::vector<float> l, r;
};

// The fixed seed makes equal arguments give equal samples, so separate calls can be compared. Each
// channel is noise smoothed by a one-pole filter; only the left adds a sine (0.05 rad per sample,
// about 382 Hz at 48 kHz), so swapped channels would show up.
Mix mix(float level, size_t frames = 48000 * 3)
{
    std::mt19937 gen(21);
    std::normal_distribution<float> d(0.0f, level);
    Mix m{std::vector<float>(frames), std::vector<float>(frames)};
    float a = 0, b = 0;
    for (size_t i = 0; i < frames; ++i) {
        a += 0.2f * (d(gen) - a);
        b += 0.2f * (d(gen) - b);
        m.l[i] = a + level * float(std::sin(0.05 * double(i)));
        m.r[i] = b;
    }
    return m;
}

LoudnessTarget target(double lufs, double tolerance)
{
    LoudnessTarget t;
    t.id = "test";
    t.integratedLUFS = lufs;
    t.toleranceLU = tolerance;
    t.truePeakMaxDBTP = -1;
    return t;
}

} // namespace

TEST(MasterModel, RenderIsAsLongAsTheShorterInputAndAligned)
{
    MasterModel model(SongMaster(), 48000);
    EXPECT_EQ(model.latency(), 78);
    const Mix m = mix(0.05f, 1000);
    const auto [l, r] = model.render(m.l, std::vector<float>(m.r.begin(), m.r.begin() + 900));
    EXPECT_EQ(l.size(), 900u);
    EXPECT_EQ(r.size(), 900u);
    // Defaults on a quiet mix: sample for sample the input, no delay.
    for (size_t i = 0; i < 900; ++i) {
        ASSERT_EQ(l[i], m.l[i]) << i;
        ASSERT_EQ(r[i], m.r[i]) << i;
    }
}

// The model runs long mixes through the processor in blocks; a hot master (limiter and glue at
// work) gives sample for sample what one pass over the whole mix gives, with the delay removed,
// at lengths around the block size and past several of the meter's chunks; rendered over the
// mix's own samples it gives the same, and its measure reads that render.
TEST(MasterModel, BlockRenderEqualsOneWholePass)
{
    Master hot = SongMaster();
    hot.gain = 12;
    hot.glue = 6;
    hot.low = 3;
    for (const size_t frames :
         {size_t(0), size_t(1), size_t(4095), size_t(4096 + 78), size_t(3 * 4096 + 50), size_t(4 * 16 * 4096 + 777)}) {
        const Mix m = mix(0.3f, frames);
        // The reference pass sets parameters by index, so the array must list them in the kernel's
        // own order. If MK_PARAM_COUNT grows, the new entries are silently set to zero here.
        mk_kernel* k = mk_create(48000.0);
        const double values[MK_PARAM_COUNT] = {hot.glue, hot.attack, hot.release, hot.low,
                                               hot.mid,  hot.high,   hot.gain,    hot.ceiling};
        for (uint32_t i = 0; i < MK_PARAM_COUNT; ++i)
            mk_set(k, i, float(values[i]));
        mk_reset(k);
        const size_t delay = size_t(mk_latency(k));
        std::vector<float> l(m.l), r(m.r);
        // Zeros appended for the latency push the last input samples out of the kernel. With 4095
        // frames and a delay of 78, 4173 samples are processed, and output 78 to 4172 lines up
        // with input 0 to 4094.
        l.resize(frames + delay, 0.0f);
        r.resize(frames + delay, 0.0f);
        mk_process(k, l.data(), r.data(), int32_t(l.size()));
        mk_destroy(k);

        MasterModel model(hot, 48000);
        const auto [bl, br] = model.render(m.l, m.r);
        ASSERT_EQ(bl.size(), frames);
        for (size_t i = 0; i < frames; ++i) {
            ASSERT_EQ(bl[i], l[i + delay]) << frames << " @" << i;
            ASSERT_EQ(br[i], r[i + delay]) << frames << " @" << i;
        }
        EXPECT_EQ(MasterModel::measure(hot, m.l, m.r, 48000), RuruvavOzed::Loudness::measure({bl, br}, 48000));

        // Copies, because renderInPlace overwrites the vectors it is given.
        std::vector<float> inPlaceLeft(m.l), inPlaceRight(m.r);
        MasterModel(hot, 48000).renderInPlace(inPlaceLeft, inPlaceRight);
        EXPECT_EQ(inPlaceLeft, bl);
        EXPECT_EQ(inPlaceRight, br);
    }
}

TEST(MasterModel, MeasureRendersThroughTheMaster)
{
    const Mix m = mix(0.05f);
    Master hot = SongMaster();
    hot.gain = 6;
    const auto plain = MasterModel::measure(SongMaster(), m.l, m.r, 48000);
    const auto louder = MasterModel::measure(hot, m.l, m.r, 48000);
    ASSERT_TRUE(plain.integratedLUFS && louder.integratedLUFS);
    EXPECT_NEAR(*louder.integratedLUFS - *plain.integratedLUFS, 6.0, 0.05);
}

TEST(MasterModel, SilenceKeepsTheMastersGain)
{
    Master m = SongMaster();
    m.gain = 1.234;
    const std::vector<float> silent(48000, 0.0f);
    const auto result = MasterModel::match(m, target(-14, 1), silent, silent, 48000);
    // Rounding to tenths would have turned this into 1.2.
    EXPECT_EQ(result.gain, 1.234); // not quantised
    EXPECT_FALSE(result.integratedLUFS);
}

TEST(MasterModel, WithinAQuarterOfTheToleranceOnlyQuantises)
{
    const Mix m = mix(0.05f);
    Master master = SongMaster();
    master.gain = 1.26;
    const auto measured = MasterModel::measure(master, m.l, m.r, 48000);
    ASSERT_TRUE(measured.integratedLUFS);
    // With a tolerance of 1 LU a quarter is 0.25, so a miss of 0.2 needs no correction and 1.26
    // just rounds to 1.3. The reported loudness stays the one measured at 1.26, hence the exact
    // comparison below.
    const auto result = MasterModel::match(master, target(*measured.integratedLUFS + 0.2, 1), m.l, m.r, 48000);
    EXPECT_DOUBLE_EQ(result.gain, 1.3);
    EXPECT_EQ(result.integratedLUFS, measured.integratedLUFS);
}

TEST(MasterModel, TooQuietMixIsRaisedTowardTheTarget)
{
    const Mix m = mix(0.05f);
    const auto measured = MasterModel::measure(SongMaster(), m.l, m.r, 48000);
    ASSERT_TRUE(measured.integratedLUFS);
    const double wanted = *measured.integratedLUFS + 3;
    const auto result = MasterModel::match(SongMaster(), target(wanted, 1), m.l, m.r, 48000);
    ASSERT_TRUE(result.integratedLUFS);
    EXPECT_NEAR(*result.integratedLUFS, wanted, 0.25);
    EXPECT_NEAR(result.gain, 3.0, 0.3);
    // The gain must sit on a 0.1 dB step, which is why the loudness above is only checked to 0.25
    // LU.
    EXPECT_DOUBLE_EQ(result.gain, std::round(result.gain * 10) / 10);
    ASSERT_TRUE(result.truePeakDBTP);

    // A miss of 40 dB is held at the +24 dB limit; the limiter then keeps it under the target.
    const auto far = MasterModel::match(SongMaster(), target(*measured.integratedLUFS + 40, 1), m.l, m.r, 48000);
    EXPECT_EQ(far.gain, 24.0);
    ASSERT_TRUE(far.truePeakDBTP);
    // Leaves 0.1 dB above the -1 dBTP maximum that target() sets.
    EXPECT_LE(*far.truePeakDBTP, -0.9);
}
