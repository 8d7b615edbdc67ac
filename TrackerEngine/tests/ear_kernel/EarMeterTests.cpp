/*
 * Feeds synthetic signals to the ear kernel through its C calls and compares the readings with
 * values worked out by hand, with a second meter fed differently, or with libebur128. State builds
 * up inside a meter from feed to feed, so the order and length of the feeds are part of what is
 * tested. At 48 kHz a hop is 4800 samples, and many sample counts below are chosen to stop one
 * sample short of a hop, window or frame, or exactly on it. A null right channel means a mono
 * feed, and a reading with nothing to report is minus infinity.
 */
#include "TrackerEngine/ear_kernel/ek_kernel.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Ties one kernel state to a scope, so a failed ASSERT that leaves the test early still destroys
// it. Keep it a local: a copy would hold the same pointer and destroy the state a second time.
struct Meter {
    ek_state* m;
    Meter(int32_t flags, double rate) : m(ek_create(flags, rate)) {}
    ~Meter() { ek_destroy(m); }
    operator ek_state*() const { return m; }
};

std::vector<float> sineWave(double hz, double amplitude, double rate, size_t n)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = float(amplitude * std::sin(2 * M_PI * hz * double(i) / rate));
    return v;
}

// Deterministic noise, lightly low-passed, with a level that changes every half second.
std::vector<float> music(uint32_t seed, double rate, double seconds, float quietLevel)
{
    std::vector<float> v(size_t(rate * seconds));
    uint32_t x = seed;
    float lp = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so one seed gives the same sequence
        // on any platform.
        x = x * 1664525u + 1013904223u;
        // The shift leaves 24 bits, 0 to 2^24 − 1; taking off 2^23 and dividing by it gives −1 up
        // to just below 1, which a float holds exactly.
        const float white = float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23);
        lp = 0.7f * lp + 0.3f * white;
        // Every fifth half second is quiet: at 48 kHz samples 96000 to 119999 (2.0 to 2.5 s), then
        // 4.5 to 5.0 s. A quietLevel of 0.6 equals the loud level and gives steady noise.
        const bool quiet = (i / size_t(rate / 2)) % 5 == 4;
        v[i] = lp * (quiet ? quietLevel : 0.6f);
    }
    return v;
}

// The sign is checked too, so neither plus infinity nor NaN passes for an empty reading.
bool minusInfinity(double v)
{
    return std::isinf(v) && v < 0;
}

} // namespace

TEST(EarMeter, RatesBelow8kHzAndTheTruePeakOversampling)
{
    // 8 kHz at most: hop 800 samples.
    for (double rate : {0.0, 4000.0, 8000.0}) {
        Meter m(0, rate);
        auto s = sineWave(100, 0.5, 8000, 800 * 4);
        // One sample short of a hop, then the one that completes it. The same 800 must hold at
        // rates 0 and 4000, which shows that lower rates are treated as 8000.
        ek_feed(m, s.data(), nullptr, 799);
        EXPECT_EQ(ek_hops(m), 0) << rate;
        ek_feed(m, s.data() + 799, nullptr, 1);
        EXPECT_EQ(ek_hops(m), 1) << rate;
    }
    // A sine at a quarter of the rate, sampled off its crests: the interpolated peak finds them
    // below 96 kHz, partly at 96 kHz (phases 0 and 2) and not at 192 kHz.
    const struct { double rate; bool above; } cases[] = {{48000, true}, {96000, true}, {192000, false}};
    for (const auto& c : cases) {
        Meter m(0, c.rate);
        std::vector<float> s(4096);
        // The phase steps a quarter turn from π/4, so the samples are all ±0.707, or −3.01 dB,
        // while the wave between them reaches 0 dB. An interpolated peak can thus read up to about
        // 3 dB higher; the check asks for more than 1.
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = float(std::sin(2 * M_PI * 0.25 * double(i) + M_PI / 4));
        ek_feed(m, s.data(), nullptr, int32_t(s.size()));
        if (c.above)
            EXPECT_GT(ek_true_peak(m), ek_sample_peak(m) + 1.0) << c.rate;
        else
            EXPECT_DOUBLE_EQ(ek_true_peak(m), ek_sample_peak(m)) << c.rate;
    }
}

TEST(EarMeter, LoudnessWindowsFill)
{
    Meter m(0, 48000);
    auto s = sineWave(1000, 1.0, 48000, 48000 * 4);
    // The momentary window is four hops, 19200 samples, and this feed stops at 19199. A window
    // that isn't full reads minus infinity, even with a full-scale sine in it.
    ek_feed(m, s.data(), s.data(), 4800 * 3 + 4799);
    EXPECT_TRUE(minusInfinity(ek_momentary(m)));
    ek_feed(m, s.data(), s.data(), 1);
    EXPECT_TRUE(std::isfinite(ek_momentary(m)));
    EXPECT_TRUE(minusInfinity(ek_short_term(m)));
    // 26 hops on top of the first four make 30, the 3 s that the short-term window needs.
    ek_feed(m, s.data(), s.data(), 4800 * 26);
    EXPECT_TRUE(std::isfinite(ek_short_term(m)));
}

TEST(EarMeter, SilenceReadsAsNothing)
{
    Meter m(EK_BANDS, 48000);
    // Four seconds fill both loudness windows and many band frames, so minus infinity here comes
    // from the silence and not from a window still filling.
    std::vector<float> zero(48000 * 4);
    ek_feed(m, zero.data(), zero.data(), int32_t(zero.size()));
    for (double v : {ek_momentary(m), ek_short_term(m), ek_integrated(m), ek_true_peak(m), ek_sample_peak(m),
                     ek_rms(m), ek_max_momentary(m), ek_band(m, 15), ek_five(m, 2)})
        EXPECT_TRUE(minusInfinity(v));
    // Range and crest are differences between levels, so silence gives 0 rather than minus
    // infinity or the NaN of subtracting two infinities.
    EXPECT_EQ(ek_range(m), 0);
    EXPECT_EQ(ek_crest(m), 0);
}

// Sound then zeros: each window reads the sound while it holds a hop of it, and nothing (−∞) from
// the hop its last sound left it, however long the filters take to ring down. The integrated
// loudness takes in no block of silence alone.
TEST(EarMeter, SilenceAfterSoundReadsAsNothingOnceTheWindowHoldsNoSound)
{
    for (const bool stereo : {false, true}) {
        Meter m(0, 48000);
        const auto sine = sineWave(997, 0.5, 48000, 48000 * 4);
        ek_feed(m, sine.data(), stereo ? sine.data() : nullptr, int32_t(sine.size()));
        const double sound = ek_momentary(m);
        ASSERT_TRUE(std::isfinite(sound));
        ASSERT_TRUE(std::isfinite(ek_short_term(m)));
        double integrated = 0;
        const std::vector<float> zero(4800);
        for (int hop = 1; hop <= 40; ++hop) {
            ek_feed(m, zero.data(), stereo ? zero.data() : nullptr, int32_t(zero.size()));
            const double momentary = ek_momentary(m), shortTerm = ek_short_term(m);
            // After three silent hops one of the four still holds sound: 10·log10(1/4) = −6.02 dB,
            // inside the margin of 7. The fourth pushes it out.
            if (hop < 4)
                EXPECT_GT(momentary, sound - 7) << hop << " hops of silence, stereo " << stereo;
            else
                EXPECT_TRUE(minusInfinity(momentary)) << momentary << " after " << hop << " hops of silence, stereo " << stereo;
            // The same for 30 hops: at hop 29 a thirtieth of the energy is left, −14.8 dB, inside
            // the margin of 16.
            if (hop < 30)
                EXPECT_GT(shortTerm, sound - 16) << hop << " hops of silence, stereo " << stereo;
            else
                EXPECT_TRUE(minusInfinity(shortTerm)) << shortTerm << " after " << hop << " hops of silence, stereo " << stereo;
            // The blocks ending at hops 1 to 3 still hold some sound and may move the integrated
            // value. From hop 4 on the blocks are silent throughout, so the value taken here must
            // stay exactly the same.
            if (hop == 4)
                integrated = ek_integrated(m);
            if (hop >= 4)
                EXPECT_EQ(ek_integrated(m), integrated) << hop << " hops of silence, stereo " << stereo;
        }
        EXPECT_TRUE(std::isfinite(integrated));
        // Sound again: the windows read it as before.
        ek_feed(m, sine.data(), stereo ? sine.data() : nullptr, 48000);
        // One second is ten hops, enough to refill the momentary window with sine but not the
        // short-term one, so only the first is compared.
        EXPECT_NEAR(ek_momentary(m), sound, 0.05);
    }
}

TEST(EarMeter, SineLoudnessAndStereoMeasures)
{
    const size_t n = 48000 * 5;
    auto s = sineWave(997, 1.0, 48000, n);
    std::vector<float> zero(n, 0.0f), inverted(n);
    for (size_t i = 0; i < n; ++i)
        inverted[i] = -s[i];
    // One full-scale channel reads −3.01 LUFS, and two add their power to reach 0.0. Width and
    // balance are in dB and stop at ±60: equal channels have no side signal (−60), opposite ones
    // no mid (60), and a silent right channel leaves mid and side equal (0).
    const struct {
        const char* name;
        const float* right;
        double integrated, correlation, width, balance;
    } cases[] = {
        {"mono", nullptr, -3.01, 1, -60, 0},
        {"left only", zero.data(), -3.01, 0, 0, -60},
        {"both", s.data(), 0.0, 1, -60, 0},
        {"opposite", inverted.data(), 0.0, -1, 60, 0},
    };
    for (const auto& c : cases) {
        Meter m(0, 48000);
        ek_feed(m, s.data(), c.right, int32_t(n));
        EXPECT_NEAR(ek_integrated(m), c.integrated, 0.05) << c.name;
        EXPECT_NEAR(ek_correlation(m), c.correlation, 1e-6) << c.name;
        EXPECT_NEAR(ek_width(m), c.width, 0.05) << c.name;
        EXPECT_NEAR(ek_balance(m), c.balance, 1e-6) << c.name;
        EXPECT_NEAR(ek_sample_peak(m), 0.0, 0.01) << c.name;
    }
    Meter mono(0, 48000);
    ek_feed(mono, s.data(), nullptr, int32_t(n));
    EXPECT_NEAR(ek_rms(mono), -3.01, 0.01);
    // Crest is the peak over the RMS, 0 − (−3.01) dB, so its tolerance allows for the error of
    // both.
    EXPECT_NEAR(ek_crest(mono), 3.01, 0.02);
    EXPECT_NEAR(ek_range(mono), 0.0, 0.05);
}

TEST(EarMeter, RelativeGateDropsTheQuietPassage)
{
    Meter m(0, 48000);
    auto loud = sineWave(997, 1.0, 48000, 48000 * 10);
    auto quiet = sineWave(997, 0.01, 48000, 48000 * 10); // 40 dB down
    // Both passages together average about −6 LUFS, which puts the relative gate, 10 LU lower,
    // near −16; the quiet one at −43 falls out. The three straddling blocks hold 3/4, 2/4 and 1/4
    // of the loud energy and pull the result down by only about 0.07 dB.
    ek_feed(m, loud.data(), nullptr, int32_t(loud.size()));
    ek_feed(m, quiet.data(), nullptr, int32_t(quiet.size()));
    // Only the blocks that straddle the step stay inside the gate; ungated it would read −6 LUFS.
    EXPECT_NEAR(ek_integrated(m), -3.01, 0.1);
    EXPECT_GT(ek_range(m), 0.0);

    // This signal is not silent, but it lies under the absolute gate of −70 LUFS, so no block
    // counts and the integrated value stays empty.
    Meter belowGate(0, 48000);
    auto faint = sineWave(997, 0.0001, 48000, 48000 * 4); // about −83 LUFS
    ek_feed(belowGate, faint.data(), nullptr, int32_t(faint.size()));
    EXPECT_TRUE(minusInfinity(ek_integrated(belowGate)));
    EXPECT_EQ(ek_range(belowGate), 0);
}

TEST(EarMeter, ResetGivesTheReadingsOfANewMeter)
{
    auto a = music(1, 48000, 6, 0.05f), b = music(2, 48000, 6, 0.1f);
    Meter used(EK_BANDS, 48000), fresh(EK_BANDS, 48000);
    // Six seconds don't divide into whole band frames of 4096 (288000 / 4096 is about 70.3), so
    // the reset also has a part-filled frame to discard.
    ek_feed(used, a.data(), b.data(), int32_t(a.size()));
    ek_reset(used);
    // Any chunking gives the same state as one feed.
    for (size_t at = 0; at < b.size(); at += 999) {
        const int32_t n = int32_t(std::min<size_t>(999, b.size() - at));
        ek_feed(used, b.data() + at, a.data() + at, n);
    }
    ek_feed(fresh, b.data(), a.data(), int32_t(b.size()));
    // Equality is exact on purpose: a trace of the first signal, or a sum that depended on where a
    // feed ends, would show in the last bits.
    EXPECT_EQ(ek_integrated(used), ek_integrated(fresh));
    EXPECT_EQ(ek_range(used), ek_range(fresh));
    EXPECT_EQ(ek_true_peak(used), ek_true_peak(fresh));
    EXPECT_EQ(ek_max_momentary(used), ek_max_momentary(fresh));
    EXPECT_EQ(ek_correlation(used), ek_correlation(fresh));
    EXPECT_EQ(ek_band(used, 10), ek_band(fresh, 10));
    EXPECT_EQ(ek_hops(used), ek_hops(fresh));
    // A feed without a left channel, a feed of no samples and a destroy of null must simply
    // return.
    ek_feed(used, nullptr, a.data(), 100);
    ek_feed(used, a.data(), nullptr, 0);
    EXPECT_EQ(ek_hops(used), ek_hops(fresh));
    ek_destroy(nullptr);
}

TEST(EarMeter, AgreesWithLibebur128)
{
    const struct { const char* name; double rate; uint32_t seed; float quiet; } cases[] = {
        {"sections at 48 kHz", 48000, 7, 0.02f},
        {"sections at 44.1 kHz", 44100, 11, 0.2f},
        {"steady at 96 kHz", 96000, 3, 0.6f},
    };
    for (const auto& c : cases) {
        // The two seeds give channels with different noise, but their quiet passages fall in the
        // same half seconds.
        auto left = music(c.seed, c.rate, 12, c.quiet), right = music(c.seed + 1, c.rate, 12, c.quiet);
        Meter m(0, c.rate);
        ek_state* ours = m;
        for (size_t at = 0; at < left.size(); at += 512) {
            const int32_t n = int32_t(std::min<size_t>(512, left.size() - at));
            ek_feed(ours, left.data() + at, right.data() + at, n);
        }
        // libebur128 answers only the queries whose modes were asked for here. It takes
        // interleaved samples and counts frames, so the length passed below is that of one
        // channel.
        ebur128_state* ref = ebur128_init(2, (unsigned long)c.rate,
                                          EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_M | EBUR128_MODE_S);
        std::vector<float> interleaved(left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i) {
            interleaved[2 * i] = left[i];
            interleaved[2 * i + 1] = right[i];
        }
        ebur128_add_frames_float(ref, interleaved.data(), left.size());
        double integrated = 0, momentary = 0, shortTerm = 0, range = 0;
        ebur128_loudness_global(ref, &integrated);
        ebur128_loudness_momentary(ref, &momentary);
        ebur128_loudness_shortterm(ref, &shortTerm);
        ebur128_loudness_range(ref, &range);
        ebur128_destroy(&ref);
        EXPECT_NEAR(ek_integrated(ours), integrated, 0.05) << c.name;
        // Twelve seconds is a whole number of hops at the three rates, so the last windows of both
        // meters end on the same sample.
        EXPECT_NEAR(ek_momentary(ours), momentary, 0.05) << c.name;
        EXPECT_NEAR(ek_short_term(ours), shortTerm, 0.05) << c.name;
        // libebur128 takes a short-term block every second, this meter every 100 ms, so their
        // ranges differ by a fraction of a step on sectioned material.
        EXPECT_NEAR(ek_range(ours), range, 0.5) << c.name;
    }
}

TEST(EarBands, FrameCountsAndBandCentres)
{
    // Centres are a third of an octave apart, 1000·2^((band − 15)/3): band 0 is 1000/32 and band
    // 27 is 1000·16. Outside 0 to 27 the centre is 0 and the level minus infinity.
    EXPECT_DOUBLE_EQ(ek_band_centre(15), 1000);
    EXPECT_DOUBLE_EQ(ek_band_centre(0), 31.25);
    EXPECT_DOUBLE_EQ(ek_band_centre(27), 16000);
    EXPECT_EQ(ek_band_centre(28), 0);
    EXPECT_EQ(ek_band_centre(-1), 0);

    auto s = sineWave(1000, 1.0, 48000, 4096 * 2);
    Meter m(EK_BANDS, 48000); // N = 4096
    ek_feed(m, s.data(), nullptr, 4095);
    EXPECT_TRUE(minusInfinity(ek_band(m, 15)));
    ek_feed(m, s.data() + 4095, nullptr, 1);
    EXPECT_TRUE(std::isfinite(ek_band(m, 15)));
    EXPECT_TRUE(minusInfinity(ek_band(m, 28)));
    EXPECT_TRUE(minusInfinity(ek_five(m, 5)));
    Meter plain(0, 48000);
    ek_feed(plain, s.data(), nullptr, int32_t(s.size()));
    EXPECT_TRUE(minusInfinity(ek_band(plain, 15)));
    EXPECT_TRUE(minusInfinity(ek_five(plain, 2)));
}

TEST(EarBands, SineLandsInItsBandAndGroup)
{
    auto s = sineWave(1000, 1.0, 48000, 48000 * 2);
    std::vector<float> zero(s.size(), 0.0f);
    // The −9.03 is 6.02 dB under mono: with a silent right channel, averaging the two halves the
    // amplitude.
    const struct { const char* name; const float* right; double level; } cases[] = {
        {"mono", nullptr, -3.01}, {"left of a stereo feed", zero.data(), -9.03}};
    for (const auto& c : cases) {
        Meter m(EK_BANDS, 48000);
        ek_feed(m, s.data(), c.right, int32_t(s.size()));
        EXPECT_NEAR(ek_band(m, 15), c.level, 0.1) << c.name;
        EXPECT_NEAR(ek_five(m, 2), c.level, 0.1) << c.name;
        EXPECT_LT(ek_band(m, 10), c.level - 40) << c.name;
        EXPECT_LT(ek_five(m, 0), c.level - 40) << c.name;
    }
    // At 44.1 kHz a tone above 20 kHz counts in no band.
    Meter high(EK_BANDS, 44100);
    // 21 kHz is still below half the rate, 22050 Hz, so the tone doesn't fold back to a lower
    // frequency and only leakage can reach the bands.
    auto ultra = sineWave(21000, 1.0, 44100, 44100);
    ek_feed(high, ultra.data(), nullptr, int32_t(ultra.size()));
    EXPECT_LT(ek_band(high, 27), -40);
    EXPECT_LT(ek_five(high, 4), -40);
}

TEST(EarMeter, OverloadedInputLandsInTheTopBin)
{
    // Far above full scale: every block is above +10 LUFS and the integrated value stays finite.
    Meter m(0, 48000);
    auto loud = sineWave(997, 1000.0, 48000, 48000 * 2);
    ek_feed(m, loud.data(), loud.data(), int32_t(loud.size()));
    // Both channels at full scale read 0 LUFS, and an amplitude of 1000 adds 20·log10(1000) = 60
    // dB. The block's real energy must therefore count, not the +10 LUFS edge.
    EXPECT_NEAR(ek_integrated(m), 60.0, 0.1);
    EXPECT_NEAR(ek_max_momentary(m), 60.0, 0.1);
}

TEST(EarMeter, ALevelsOnlyMeterReadsTheSameLevelsAndNoLoudness)
{
    auto a = music(5, 48000, 3, 0.1f), b = music(6, 48000, 3, 0.3f);
    Meter full(EK_BANDS, 48000), levels(EK_BANDS | EK_LEVELS_ONLY, 48000);
    ek_feed(full, a.data(), b.data(), int32_t(a.size()));
    ek_feed(levels, a.data(), b.data(), int32_t(a.size()));
    for (auto reading : {ek_rms, ek_crest, ek_sample_peak, ek_correlation, ek_width, ek_balance})
        EXPECT_EQ(reading(levels), reading(full));
    for (int32_t band : {3, 15, 26})
        EXPECT_EQ(ek_band(levels, band), ek_band(full, band)) << band;
    EXPECT_EQ(ek_five(levels, 2), ek_five(full, 2));
    // Three seconds would make 30 hops on a full meter; here the loudness path doesn't run, so
    // none are counted.
    EXPECT_EQ(ek_hops(levels), 0);
    for (double v : {ek_momentary(levels), ek_integrated(levels), ek_true_peak(levels), ek_max_short_term(levels)})
        EXPECT_TRUE(minusInfinity(v));
}

TEST(EarMeter, AMeterWithoutTruePeakReadsTheSameLoudness)
{
    auto a = music(7, 48000, 4, 0.1f), b = music(8, 48000, 4, 0.3f);
    Meter full(0, 48000), light(EK_NO_TRUE_PEAK, 48000);
    ek_feed(full, a.data(), b.data(), int32_t(a.size()));
    ek_feed(light, a.data(), b.data(), int32_t(a.size()));
    // The sample peak is in this list because it must survive when only the interpolated peak is
    // switched off.
    for (auto reading : {ek_integrated, ek_range, ek_max_momentary, ek_short_term, ek_rms, ek_sample_peak})
        EXPECT_EQ(reading(light), reading(full));
    EXPECT_TRUE(minusInfinity(ek_true_peak(light)));
}
