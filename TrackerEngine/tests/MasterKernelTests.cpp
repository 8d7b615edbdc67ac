#include "TrackerEngine/master_kernel/mk_kernel.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

struct MasterDeleter {
    void operator()(mk_kernel* k) const { mk_destroy(k); }
};
using MasterKernel = std::unique_ptr<mk_kernel, MasterDeleter>;

MasterKernel makeMaster(double rate) { return MasterKernel(mk_create(rate)); }

double truePeakDB(const std::vector<float>& l, const std::vector<float>& r, unsigned rate)
{
    ebur128_state* st = ebur128_init(2, rate, EBUR128_MODE_TRUE_PEAK);
    std::vector<float> frames(l.size() * 2);
    for (size_t i = 0; i < l.size(); ++i) {
        frames[2 * i] = l[i];
        frames[2 * i + 1] = r[i];
    }
    ebur128_add_frames_float(st, frames.data(), l.size());
    double a = 0, b = 0;
    ebur128_true_peak(st, 0, &a);
    ebur128_true_peak(st, 1, &b);
    ebur128_destroy(&st);
    return 20.0 * std::log10(std::max(a, b));
}

} // namespace

TEST(MasterKernel, LatencyFollowsTheRate)
{
    const struct { double rate; int latency; } cases[] = {
        {48000, 78}, {44100, 73}, {96000, 150}, {192000, 294}, {4000, 18}, {8000, 18}};
    for (const auto& c : cases)
        EXPECT_EQ(mk_latency(makeMaster(c.rate).get()), c.latency) << c.rate;
    auto k = makeMaster(48000);
    mk_set_rate(k.get(), 96000);
    EXPECT_EQ(mk_latency(k.get()), 150);
}

TEST(MasterKernel, DefaultsPassQuietMaterialUnchangedButDelayed)
{
    auto k = makeMaster(48000);
    const int latency = mk_latency(k.get());
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f); // true peak well under -1.1 dBFS
    std::vector<float> inL(4000), inR(4000);
    for (size_t i = 0; i < inL.size(); ++i) {
        inL[i] = 0.3f * std::sin(0.01f * float(i)) + 0.2f * d(gen);
        inR[i] = 0.3f * std::cos(0.013f * float(i));
    }
    auto l = inL, r = inR;
    // Uneven blocks: the result must not depend on how the caller slices the stream.
    size_t at = 0;
    for (int block : {1, 127, 512, 3360}) {
        mk_process(k.get(), l.data() + at, r.data() + at, block);
        at += size_t(block);
    }
    for (size_t i = 0; i < l.size(); ++i) {
        const float el = i >= size_t(latency) ? inL[i - size_t(latency)] : 0.0f;
        const float er = i >= size_t(latency) ? inR[i - size_t(latency)] : 0.0f;
        ASSERT_EQ(l[i], el) << i;
        ASSERT_EQ(r[i], er) << i;
    }
    EXPECT_EQ(mk_reduction(k.get()), 0.0f);
}

TEST(MasterKernel, SetClampsAndIgnoresUnknownIndexes)
{
    EXPECT_EQ(mk_default(1), 5.0f);
    EXPECT_EQ(mk_default(7), -1.0f);
    EXPECT_EQ(mk_default(8), 0.0f);
    // A gain of 30 is stored as 24: a 0 dBFS sine then comes out at the ceiling, not above.
    auto k = makeMaster(48000);
    mk_set(k.get(), MK_GAIN, 30.0f);
    mk_set(k.get(), 8, 100.0f); // ignored
    std::vector<float> l(1000, 0.001f), r(1000, 0.001f);
    mk_process(k.get(), l.data(), r.data(), 1000);
    EXPECT_NEAR(l[999], 0.001f * std::pow(10.0f, 24.0f / 20.0f), 1e-6f);
    mk_set(k.get(), MK_CEILING, -20.0f); // stored as -12
    mk_set(k.get(), MK_GAIN, 24.0f);
    std::vector<float> loudL(20000), loudR(20000);
    for (size_t i = 0; i < loudL.size(); ++i)
        loudL[i] = loudR[i] = 0.5f * std::sin(0.05f * float(i));
    mk_process(k.get(), loudL.data(), loudR.data(), 20000);
    float peak = 0;
    for (size_t i = 10000; i < loudL.size(); ++i)
        peak = std::max(peak, std::fabs(loudL[i]));
    EXPECT_NEAR(20 * std::log10(peak), -12.1, 0.15);
}

TEST(MasterKernel, QuarterRateSineBetweenCrestsIsLimitedBelow96k)
{
    for (double rate : {44100.0, 48000.0}) {
        auto k = makeMaster(rate);
        const size_t n = 8000;
        std::vector<float> l(n), r(n);
        for (size_t i = 0; i < n; ++i)
            l[i] = r[i] = float(std::sin(std::numbers::pi / 2 * double(i) + std::numbers::pi / 4));
        float inPeak = 0;
        for (float v : l)
            inPeak = std::max(inPeak, std::fabs(v));
        ASSERT_LT(20 * std::log10(inPeak), -2.9f); // every sample sits 3 dB under the crest
        mk_process(k.get(), l.data(), r.data(), int32_t(n));
        EXPECT_GT(mk_reduction(k.get()), 1.0f) << rate;
        EXPECT_EQ(mk_reduction(k.get()), 0.0f) << "read-and-reset";
        float outPeak = 0;
        for (size_t i = 4000; i < n; ++i)
            outPeak = std::max(outPeak, std::fabs(l[i]));
        EXPECT_LT(20 * std::log10(outPeak), -3.5f) << rate;
    }
}

TEST(MasterKernel, EqGainGlidesAndSnapsOnTheEighteenthBlock)
{
    // A kernel created with +12 dB takes it on its first block. One that glides there reaches the
    // same coefficients exactly on the 18th block after the change: reset both (filters cleared,
    // smoothed gains kept) and they must then agree sample for sample.
    auto sameAfterGlide = [](int blocks) {
        auto gliding = makeMaster(48000);
        std::vector<float> a(64), b(64);
        mk_process(gliding.get(), a.data(), b.data(), 64);
        mk_set(gliding.get(), MK_LOW, 12.0f);
        for (int i = 0; i < blocks; ++i)
            mk_process(gliding.get(), a.data(), b.data(), 64);
        auto direct = makeMaster(48000);
        mk_set(direct.get(), MK_LOW, 12.0f);
        mk_process(direct.get(), a.data(), b.data(), 64);
        mk_reset(gliding.get());
        mk_reset(direct.get());
        std::vector<float> l1(2000), r1(2000);
        for (size_t i = 0; i < l1.size(); ++i)
            l1[i] = r1[i] = 0.1f * std::sin(0.003f * float(i));
        auto l2 = l1, r2 = r1;
        mk_process(gliding.get(), l1.data(), r1.data(), 2000);
        mk_process(direct.get(), l2.data(), r2.data(), 2000);
        return l1 == l2;
    };
    // The comparison block is itself the next block after the loop.
    EXPECT_FALSE(sameAfterGlide(16));
    EXPECT_TRUE(sameAfterGlide(17));
}

TEST(MasterKernel, GainChangeRampsAcrossTheNextBlock)
{
    auto k = makeMaster(48000);
    const int latency = mk_latency(k.get());
    std::vector<float> l(1000, 0.01f), r(1000, 0.01f);
    mk_process(k.get(), l.data(), r.data(), 1000);
    mk_set(k.get(), MK_GAIN, 6.0f);
    std::vector<float> l2(1000, 0.01f), r2(1000, 0.01f);
    mk_process(k.get(), l2.data(), r2.data(), 1000);
    const float G = std::pow(10.0f, 6.0f / 20.0f);
    // Output frame i carries input frame i - latency of this block, whose gain was stepped i - latency + 1 times.
    for (int i = latency; i < 1000; i += 97) {
        const float expected = 0.01f * (1.0f + (G - 1.0f) * float(i - latency + 1) / 1000.0f);
        EXPECT_NEAR(l2[size_t(i)], expected, 1e-6f) << i;
    }
}

TEST(MasterKernel, HotMaterialTruePeakStaysUnderTheCeiling)
{
    for (float ceiling : {-1.0f, -0.1f, -6.0f}) {
        auto k = makeMaster(48000);
        mk_set(k.get(), MK_GAIN, 12.0f);
        mk_set(k.get(), MK_GLUE, 4.0f);
        mk_set(k.get(), MK_HIGH, 6.0f);
        mk_set(k.get(), MK_CEILING, ceiling);
        mk_reset(k.get());
        // Dense, bright material pushed 12 dB into the limiter: noise with most of its energy
        // below 10 kHz, a kick, and a steady tone near a quarter of the rate.
        const size_t n = 48000 * 3;
        std::mt19937 gen(11);
        std::normal_distribution<float> d(0.0f, 0.75f);
        const float g = 1.0f - std::exp(-2.0f * 3.14159265f * 10000.0f / 48000.0f);
        float a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        std::vector<float> l(n), r(n);
        for (size_t i = 0; i < n; ++i) {
            const float t = float(i) / 48000.0f;
            const float kick = (i % 24000 < 3000) ? 0.9f * std::sin(2 * 3.14159f * 55 * t) : 0.0f;
            a1 += g * (d(gen) - a1);
            a2 += g * (a1 - a2);
            b1 += g * (d(gen) - b1);
            b2 += g * (b1 - b2);
            l[i] = a2 + kick + 0.3f * std::sin(2 * 3.14159f * 11990 * t);
            r[i] = b2 + kick + 0.3f * std::sin(2 * 3.14159f * 7000 * t);
        }
        for (size_t at = 0; at < n; at += 256)
            mk_process(k.get(), l.data() + at, r.data() + at, int32_t(std::min<size_t>(256, n - at)));
        EXPECT_LE(truePeakDB(l, r, 48000), ceiling + 0.1) << ceiling;
        EXPECT_GT(mk_reduction(k.get()), 3.0f);
    }
}
