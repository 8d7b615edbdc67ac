#include "TrackerEngine/space_kernel/SpaceRecord.h"
#include "TrackerEngine/space_kernel/sk_kernel.h"

#include "TrackerEngine/tests/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

struct SpaceDeleter {
    void operator()(sk_kernel* k) const { sk_destroy(k); }
};
using SpaceKernel = std::unique_ptr<sk_kernel, SpaceDeleter>;

SpaceKernel makeSpace(uint32_t kind, std::initializer_list<float> knobs = {}, double rate = 48000)
{
    SpaceKernel k(sk_create(kind, rate));
    uint32_t i = 0;
    for (float v : knobs)
        sk_set(k.get(), i++, v);
    sk_reset(k.get());
    return k;
}

struct Stereo {
    std::vector<float> l, r;
};

Stereo run(sk_kernel* k, const std::vector<float>& in)
{
    Stereo out{std::vector<float>(in.size()), std::vector<float>(in.size())};
    // Odd block sizes: nothing in a kind may depend on where blocks begin.
    size_t at = 0, block = 1;
    while (at < in.size()) {
        const size_t n = std::min(block, in.size() - at);
        sk_process(k, in.data() + at, out.l.data() + at, out.r.data() + at, int32_t(n));
        at += n;
        block = block * 3 + 1;
    }
    return out;
}

using TrackerEngineTests::noise;
using TrackerEngineTests::sine;

std::vector<float> impulse(size_t n)
{
    std::vector<float> v(n, 0.0f);
    v[0] = 1.0f;
    return v;
}

size_t firstAbove(const std::vector<float>& v, float threshold, size_t from = 0)
{
    for (size_t i = from; i < v.size(); ++i)
        if (std::fabs(v[i]) > threshold)
            return i;
    return v.size();
}

} // namespace

TEST(SpaceKernel, DefaultsCreateAndKnobs)
{
    EXPECT_EQ(sk_default(2, 0), 5.0f);
    EXPECT_EQ(sk_default(11, 1), 7.0f);
    EXPECT_EQ(sk_default(17, 2), 5.0f);
    EXPECT_EQ(sk_default(0, 4), 5.0f);

    SpaceKernel k(sk_create(40, 0));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->kind, SK_TAPE);
    EXPECT_EQ(k->rate, 48000.0);
    EXPECT_EQ(k->main.length, 110400);
    EXPECT_EQ(k->shortLine.length, 2400);
    EXPECT_EQ(k->diffuser[0].length, 248);
    EXPECT_EQ(k->diffuser[2].length, 498);
    EXPECT_EQ(k->spring[0].length, 1596);
    EXPECT_EQ(k->spring[1].length, 1990);
    EXPECT_EQ(sk_get(k.get(), 0), 4.0f);

    sk_set(k.get(), 1, 12);
    EXPECT_EQ(sk_get(k.get(), 1), 10.0f);
    sk_set(k.get(), 1, -3);
    EXPECT_EQ(sk_get(k.get(), 1), 0.0f);
    sk_set(k.get(), 4, 7);
    EXPECT_EQ(sk_get(k.get(), 7), 0.0f);
}

TEST(SpaceKernel, KnobsGlideAndAResetAppliesThemAtOnce)
{
    auto k = makeSpace(SK_TREMOLO, {4.5f, 0});
    sk_set(k.get(), 1, 10);
    std::vector<float> in(500, 0.0f), l(500), r(500);
    sk_process(k.get(), in.data(), l.data(), r.data(), 500);
    EXPECT_EQ(sk_get(k.get(), 1), 10.0f); // the target, not the glide
    EXPECT_GT(k->smooth[1], 6.3f);
    EXPECT_LT(k->smooth[1], 6.4f);
    sk_reset(k.get());
    EXPECT_EQ(k->smooth[1], 10.0f);
}

TEST(SpaceKernel, SetRateKeepsLinesOnlyWhenTheRateIsUnchanged)
{
    auto k = makeSpace(SK_TAPE);
    const auto in = noise(1000, 0.5f);
    run(k.get(), in);
    const float before = k->main.data[500];
    ASSERT_NE(before, 0.0f);
    sk_set_rate(k.get(), 48000);
    EXPECT_EQ(k->main.data[500], before);
    sk_set_rate(k.get(), 44100);
    EXPECT_EQ(k->main.length, 101430);
    for (int32_t i = 0; i < k->main.length; ++i)
        ASSERT_EQ(k->main.data[i], 0.0f);
}

TEST(SpaceKernel, NeutralSettingsPassTheInput)
{
    const struct {
        uint32_t kind;
        std::initializer_list<float> knobs;
        float tolerance;
    } cases[] = {
        {SK_TAPE, {4, 10, 10, 0}, 0},
        {SK_ANALOG, {4, 10, 10, 0}, 0},
        {SK_CHORUS, {3, 10, 6, 0}, 0},
        {SK_REVERB, {10, 5, 10, 0}, 0},
        {SK_PLATE, {10, 5, 10, 0}, 0},
        {SK_SPRING, {10, 5, 10, 0}, 0},
        {SK_PHASER, {3, 10, 10, 0}, 0},
        {SK_FLANGER, {3, 10, 10, 0}, 0},
        {SK_TREMOLO, {6, 0, 10, 10}, 1e-7f},
        {SK_AUTOWAH, {10, 10, 10, 0}, 0},
        {SK_GATE, {10, 10, 0, 0}, 0},
        {SK_SUBOCTAVE, {0, 5, 5, 10}, 0},
        {SK_DEESSER, {5, 0, 5, 0}, 0},
        {SK_TRANSIENT, {5, 5, 5, 5}, 0},
        {SK_COMPRESSOR, {5, 3, 10, 5}, 0},
        {SK_VIBE, {3, 10, 5, 0}, 0},
    };
    const auto in = noise(20000, 0.8f);
    for (const auto& c : cases) {
        auto k = makeSpace(c.kind, c.knobs);
        const auto out = run(k.get(), in);
        for (size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(out.l[i], in[i], c.tolerance) << "kind " << c.kind << " frame " << i;
            ASSERT_NEAR(out.r[i], in[i], c.tolerance) << "kind " << c.kind << " frame " << i;
        }
    }
}

TEST(SpaceKernel, SameInputSameOutputExceptTheChorusDrift)
{
    const auto in = noise(6000, 0.5f, 9);
    for (uint32_t kind = 0; kind < SK_KIND_COUNT; ++kind) {
        auto a = makeSpace(kind), b = makeSpace(kind);
        const auto oa = run(a.get(), in), ob = run(b.get(), in);
        EXPECT_EQ(oa.l, ob.l) << kind;
        EXPECT_EQ(oa.r, ob.r) << kind;
    }
    // The chorus's noise state is not restored by a reset, so a second pass wanders elsewhere.
    auto c = makeSpace(SK_CHORUS, {3, 10, 6, 10});
    const auto first = run(c.get(), in);
    sk_reset(c.get());
    const auto second = run(c.get(), in);
    EXPECT_NE(first.l, second.l);
}

TEST(SpaceKernel, EveryKindStaysBoundedAtExtremeSettings)
{
    const auto in = noise(96000, 1.0f, 4);
    for (uint32_t kind = 0; kind < SK_KIND_COUNT; ++kind) {
        for (float setting : {0.0f, 10.0f}) {
            auto k = makeSpace(kind, {setting, 10, setting, 10});
            const auto out = run(k.get(), in);
            float peak = 0;
            for (size_t i = 0; i < in.size(); ++i) {
                ASSERT_TRUE(std::isfinite(out.l[i]) && std::isfinite(out.r[i])) << kind;
                peak = std::max({peak, std::fabs(out.l[i]), std::fabs(out.r[i])});
            }
            EXPECT_LT(peak, 20.0f) << "kind " << kind << " setting " << setting;
        }
    }
}

TEST(SpaceKernel, EchoTimes)
{
    const struct {
        uint32_t kind;
        float time;
        double seconds;
    } cases[] = {
        {SK_TAPE, 0, 0.045}, {SK_TAPE, 10, 0.9}, {SK_TAPE, 4, 0.045 * std::pow(20.0, 0.4)},
        {SK_ANALOG, 0, 0.03}, {SK_ANALOG, 10, 0.45},
    };
    for (const auto& c : cases) {
        auto k = makeSpace(c.kind, {c.time, 0, 0, 10});
        const auto out = run(k.get(), impulse(48000));
        const size_t echo = firstAbove(out.l, 0.05f, 1);
        EXPECT_NEAR(double(echo), c.seconds * 48000, 40) << c.kind << " time " << c.time;
    }
}

TEST(SpaceKernel, ReverbsFirstWetSamples)
{
    const struct {
        uint32_t kind;
        double leftMs, rightMs;
    } cases[] = {
        {SK_REVERB, 12 + 29.7, 12 + 37.1},
        {SK_PLATE, 11.3, 13.9},
        {SK_SPRING, 33.1, 33.1},
    };
    for (const auto& c : cases) {
        auto k = makeSpace(c.kind, {5, 5, 0, 10});
        const auto out = run(k.get(), impulse(9600));
        const size_t l = firstAbove(out.l, 1e-6f, 1);
        const size_t r = firstAbove(out.r, 1e-6f, 1);
        EXPECT_GE(double(l), c.leftMs * 48 - 1) << c.kind;
        EXPECT_LE(double(l), c.leftMs * 48 + 40) << c.kind;
        EXPECT_GE(double(r), c.rightMs * 48 - 1) << c.kind;
        EXPECT_LE(double(r), c.rightMs * 48 + 40) << c.kind;
    }
}

TEST(SpaceKernel, CompressorMakeUpAndBlend)
{
    auto k = makeSpace(SK_COMPRESSOR, {0, 3, 0, 5});
    const auto out = run(k.get(), sine(4800, 200, 0.001f));
    const float gain = out.l[4000] / sine(4800, 200, 0.001f)[4000];
    EXPECT_NEAR(20 * std::log10(gain), -4.0, 0.01);
}

TEST(SpaceKernel, GateHysteresisAndFloor)
{
    auto k = makeSpace(SK_GATE, {4, 0, 10, 0}); // threshold -50 dBFS, closes below -56 dBFS
    std::vector<float> in;
    auto append = [&](float level, size_t n) {
        const auto s = sine(n, 500, level);
        in.insert(in.end(), s.begin(), s.end());
    };
    append(0.01f, 4800);    // -40 dBFS: opens
    append(0.0025f, 4800);  // about -52 dBFS peak: in the hysteresis band, stays open
    append(0.0005f, 24000); // -66 dBFS: closes, leaves -80 dB
    const auto out = run(k.get(), in);
    EXPECT_NEAR(out.l[4700] / in[4700], 1.0f, 0.01f);
    EXPECT_NEAR(out.l[9500] / in[9500], 1.0f, 0.01f);
    const size_t late = in.size() - 100;
    EXPECT_NEAR(20 * std::log10(std::fabs(out.l[late] / in[late])), -80.0, 0.5);
}

TEST(SpaceKernel, SubOctaveHalvesTheFrequency)
{
    auto k = makeSpace(SK_SUBOCTAVE, {10, 10, 10, 0});
    const auto out = run(k.get(), sine(48000, 220, 0.5f));
    int crossings = 0;
    for (size_t i = 24001; i < 48000; ++i)
        if ((out.l[i - 1] < 0) != (out.l[i] < 0))
            ++crossings;
    EXPECT_NEAR(crossings, 110, 4); // 110 Hz over half a second: 110 sign changes
    // Below a peak of 1e-5 the divider stops: no sub at all.
    auto quiet = makeSpace(SK_SUBOCTAVE, {10, 10, 10, 0});
    const auto silent = run(quiet.get(), sine(48000, 220, 1e-6f));
    EXPECT_LT(std::fabs(silent.l[47000]), 1e-5f);
}

TEST(SpaceKernel, DeEsserListenWithoutAmountIsSilent)
{
    auto k = makeSpace(SK_DEESSER, {5, 0, 5, 10});
    const auto out = run(k.get(), noise(4800, 0.5f));
    for (float v : out.l)
        ASSERT_EQ(v, 0.0f);
}

TEST(SpaceKernel, TransientBoostNeverExceedsTwelveDecibelsOverLevel)
{
    auto k = makeSpace(SK_TRANSIENT, {10, 10, 10, 5});
    std::vector<float> in(48000, 0.0f);
    for (size_t i = 0; i < in.size(); i += 12000)
        for (size_t j = 0; j < 2000; ++j)
            in[i + j] = 0.3f * float(std::sin(0.05 * double(j)));
    const auto out = run(k.get(), in);
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != 0) {
            ASSERT_LE(std::fabs(out.l[i] / in[i]), std::pow(10.0f, 12.0f / 20.0f) * 1.0001f) << i;
        }
    }
}

// Kinds keep the coefficients they derive from the smoothed knobs until a knob or the rate moves.
// A kernel that ran settled at other settings (or another rate) and is then brought to the same
// settings must sound exactly like a fresh one; a coefficient kept too long would show here.
// The chorus is left out: its drift draws on noise that a reset does not restore.
TEST(SpaceKernel, DerivedCoefficientsFollowKnobChangesAndTheRate)
{
    const std::vector<float> in = [] {
        auto v = noise(6000, 0.4f, 7);
        const auto s = sine(6000, 220, 0.4f);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = (i / 1500) % 2 ? 0.001f * v[i] : v[i] + s[i];
        return v;
    }();
    const std::vector<float> settled(24000, 0.1f); // long enough for every smoothed knob to settle
    for (uint32_t kind = 0; kind < SK_KIND_COUNT; ++kind) {
        if (kind == SK_CHORUS)
            continue;
        SCOPED_TRACE(kind);
        const std::initializer_list<float> target = {7.3f, 2.1f, 8.6f, 6.4f};

        auto fresh = makeSpace(kind, target);
        const Stereo expected = run(fresh.get(), in);

        auto turned = makeSpace(kind, {1.0f, 9.0f, 0.5f, 3.0f});
        run(turned.get(), settled);
        uint32_t knob = 0;
        for (float v : target)
            sk_set(turned.get(), knob++, v);
        run(turned.get(), settled);
        sk_reset(turned.get());
        const Stereo afterTurn = run(turned.get(), in);

        auto moved = makeSpace(kind, target, 44100);
        run(moved.get(), settled);
        sk_set_rate(moved.get(), 48000);
        const Stereo afterMove = run(moved.get(), in);

        for (size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(afterTurn.l[i], expected.l[i]) << i;
            ASSERT_EQ(afterTurn.r[i], expected.r[i]) << i;
            ASSERT_EQ(afterMove.l[i], expected.l[i]) << i;
            ASSERT_EQ(afterMove.r[i], expected.r[i]) << i;
        }
    }
}

// A block runs its frames with the settings each would have one call at a time: while knobs
// glide to new targets every frame has its own, and once they rest the rest of the block shares
// them. Whole blocks and single frames give the same samples, through the glide and after it.
TEST(SpaceKernel, ABlockGivesWhatItsFramesGiveOneAtATime)
{
    const std::vector<float> in = [] {
        auto v = noise(20000, 0.2f, 11);
        const auto s = sine(20000, 196, 0.4f);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] += s[i];
        return v;
    }();
    // At 2 kHz the reverbs' shortest lines are a few frames long, shorter than the stretch they
    // otherwise run stage by stage.
    for (const double rate : {48000.0, 2000.0})
    for (uint32_t kind = 0; kind < SK_KIND_COUNT; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << rate << " Hz");
        auto blocks = makeSpace(kind, {2.0f, 3.0f, 4.0f, 5.0f}, rate);
        auto frames = makeSpace(kind, {2.0f, 3.0f, 4.0f, 5.0f}, rate);
        for (sk_kernel* k : {blocks.get(), frames.get()}) {
            sk_set(k, 0, 8.0f);
            sk_set(k, 2, 9.5f);
        }
        Stereo whole{std::vector<float>(in.size()), std::vector<float>(in.size())};
        Stereo single = whole;
        for (size_t at = 0; at < in.size(); at += 4096)
            sk_process(blocks.get(), in.data() + at, whole.l.data() + at, whole.r.data() + at,
                       int32_t(std::min<size_t>(4096, in.size() - at)));
        for (size_t i = 0; i < in.size(); ++i)
            sk_process(frames.get(), in.data() + i, single.l.data() + i, single.r.data() + i, 1);
        EXPECT_NEAR(blocks->smooth[0], 8.0f, 1e-3f); // the glide came to rest within the blocks
        for (size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(whole.l[i], single.l[i]) << i;
            ASSERT_EQ(whole.r[i], single.r[i]) << i;
        }
    }
}

// The modulation kinds take their sines a block at a time; each must be the float std::sin gives,
// in every quadrant, at its edges, at zero, and for any count (whole fours and the rest).
TEST(SpaceKernel, BlockSinesAreTheFloatsOfStdSin)
{
    using TrackerEngine::Space::kTwoPi;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct Range {
        const char* name;
        double centre, spread;
    };
    const Range ranges[] = {
        {"a whole turn and more", 2.0, 2.0},  {"near zero", 0.0, 1e-9},
        {"quarter turn", 0.25, 1e-12},       {"half turn", 0.5, 1e-12},
        {"three quarters", 0.75, 1e-12},      {"whole turn", 1.0, 1e-12},
        {"past a turn and two thirds", 1.6667, 1e-3},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.name);
        for (int32_t n : {1, 3, 4, 7, 64, 4099}) {
            std::vector<double> angle(static_cast<size_t>(n));
            for (double& a : angle)
                a = kTwoPi * std::fmax(0.0, range.centre + range.spread * (unit(rng) - 0.5));
            angle[0] = range.centre == 0.0 ? 0.0 : angle[0];
            std::vector<float> got(size_t(n) + 1, -7.0f);
            TrackerEngine::Space::sines(angle.data(), got.data(), n);
            for (int32_t i = 0; i < n; ++i)
                ASSERT_EQ(got[size_t(i)], float(std::sin(angle[size_t(i)]))) << "angle " << angle[size_t(i)];
            EXPECT_EQ(got[size_t(n)], -7.0f); // nothing written past the count
        }
    }
}
