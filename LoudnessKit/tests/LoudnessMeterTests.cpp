/*
 * Checks the loudness meter in three ways: against libebur128 fed the same samples, against levels
 * that follow from the signal by arithmetic, and against itself when the same audio arrives as a
 * buffer, a file or uneven blocks. The anonymous namespace holds the libebur128 wrappers and a
 * repeatable noise source; the tone helpers come from Signals.h. Further tests pin the filter
 * design, the biquad cascade and the JSON form. Tests that write files share the OXB_TEST_TMP
 * directory, each under its own file name.
 */
#include "LoudnessKit/LoudnessMeter.h"

#include "LoudnessKit/JSONText.h"
#include "LoudnessKit/KWeighting.h"
#include "LoudnessKit/TruePeak.h"
#include "LoudnessKit/WAVFile.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <ebur128.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

using namespace LoudnessKit;
using namespace LoudnessKit::testing;

namespace {

struct Reference {
    double integrated = 0;
    double truePeakDB = 0;
    double range = 0;
};

/// The same buffer through libebur128, the reference implementation.
Reference referenceOf(const AudioBuffer& b) {
    const unsigned C = static_cast<unsigned>(b.channelCount());
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st(
        ebur128_init(C, static_cast<unsigned long>(b.sampleRate), EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    // Index 3 is the left surround in five channels but the LFE, left out of the sum, in six, so
    // each count needs its own map.
    if (C == 5 || C == 6) {
        const int order5[] = {EBUR128_LEFT, EBUR128_RIGHT, EBUR128_CENTER, EBUR128_LEFT_SURROUND, EBUR128_RIGHT_SURROUND};
        const int order6[] = {EBUR128_LEFT, EBUR128_RIGHT, EBUR128_CENTER, EBUR128_UNUSED, EBUR128_LEFT_SURROUND, EBUR128_RIGHT_SURROUND};
        for (unsigned c = 0; c < C; ++c)
            ebur128_set_channel(st.get(), c, C == 5 ? order5[c] : order6[c]);
    }
    const std::size_t F = b.frameCount();
    // The library wants whole frames side by side: in stereo, channel 1 of frame 3 lands at 3 · 2
    // + 1 = 7.
    std::vector<double> interleaved(F * C);
    for (std::size_t f = 0; f < F; ++f)
        for (unsigned c = 0; c < C; ++c)
            interleaved[f * C + c] = b.channels[c][f];
    ebur128_add_frames_double(st.get(), interleaved.data(), F);
    Reference r;
    ebur128_loudness_global(st.get(), &r.integrated);
    ebur128_loudness_range(st.get(), &r.range);
    // Peaks come back linear and per channel; the loudest decides, and 0.5 would become −6.02 dB.
    double peak = 0;
    for (unsigned c = 0; c < C; ++c) {
        double p = 0;
        ebur128_true_peak(st.get(), c, &p);
        peak = std::max(peak, p);
    }
    r.truePeakDB = 20 * std::log10(peak);
    return r;
}

/// libebur128's integrated loudness of a buffer with its channels set to the given speakers.
double referenceIntegrated(const AudioBuffer& b, const std::vector<int>& speakers) {
    const unsigned C = static_cast<unsigned>(b.channelCount());
    ebur128_state* st = ebur128_init(C, static_cast<unsigned long>(b.sampleRate), EBUR128_MODE_I);
    for (unsigned c = 0; c < C; ++c)
        ebur128_set_channel(st, c, speakers[c]);
    const std::size_t F = b.frameCount();
    std::vector<double> interleaved(F * C);
    for (std::size_t f = 0; f < F; ++f)
        for (unsigned c = 0; c < C; ++c)
            interleaved[f * C + c] = b.channels[c][f];
    ebur128_add_frames_double(st, interleaved.data(), F);
    double integrated = 0;
    ebur128_loudness_global(st, &integrated);
    ebur128_destroy(&st);
    return integrated;
}

/// Pink-ish noise (white noise through Paul Kellett's economy filter) with the given peak.
std::vector<double> pinkNoise(double rate, double seconds, double peakDB, std::uint32_t seed) {
    std::vector<double> x(static_cast<std::size_t>(rate * seconds));
    double b0 = 0, b1 = 0, b2 = 0, peak = 0;
    for (double& v : x) {
        // The unsigned product wraps modulo 2^32, so a seed gives the same noise on each run. The
        // upper 24 bits divided by 2^23, less 1, lie in [−1, 1).
        seed = seed * 1664525u + 1013904223u;
        const double white = static_cast<double>(seed >> 8) / 8388608.0 - 1;
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        v = b0 + b1 + b2 + white * 0.1848;
        peak = std::max(peak, std::fabs(v));
    }
    // The peak is known only once the filter has run, hence the second pass: −20 dB makes the
    // largest sample 0.1 in magnitude.
    const double gain = std::pow(10.0, peakDB / 20) / peak;
    for (double& v : x)
        v *= gain;
    return x;
}

struct ReferenceCase {
    const char* name;
    AudioBuffer buffer;
    double expectedLUFS;
};

} // namespace

// EBU Tech 3341-style signals, measured by the meter and by libebur128 side by side.
TEST(LoudnessMeterReference, AgreesWithLibebur128OnTech3341Signals) {
    const double fs = 48000;
    // A tone of −23 dBFS peak has a mean square 3.01 dB lower, and two equal channels add those
    // 3.01 dB back, so stereo reads −23 LUFS while one channel alone reads 3.01 less. The
    // K-weighting gain at 1 kHz cancels the formula's −0.691 offset.
    const auto tone23 = sine(fs, 5, -23);
    // The relative gate sits 10 LU below the loudness of the blocks that pass the absolute gate,
    // about −24 here, so the −36 steps fall out and −23 remains.
    const auto steps = concat({sine(fs, 3, -36), sine(fs, 20, -23), sine(fs, 3, -36)});
    // The outer parts lie under the absolute gate of −70 LUFS.
    const auto quiet = concat({sine(fs, 3, -72), sine(fs, 20, -33), sine(fs, 3, -72)});
    // The surround case follows from −20 − 3.01 + 10·log10(1.41), which is −21.52.
    const std::vector<ReferenceCase> cases = {
        {"1 kHz at -23 dBFS in both channels", buffer(fs, {tone23, tone23}), -23.0},
        {"0 dBFS tone in one of two channels", buffer(fs, {sine(fs, 5, 0), silence(fs, 5)}), -3.01},
        {"-33 dBFS tone", buffer(fs, {sine(fs, 5, -33), sine(fs, 5, -33)}), -33.0},
        {"gated level steps -36/-23/-36", buffer(fs, {steps, steps}), -23.0},
        {"absolute gate drops -72 dBFS", buffer(fs, {quiet, quiet}), -33.0},
        {"44.1 kHz tone", buffer(44100, {sine(44100, 5, -20), sine(44100, 5, -20)}), -20.0},
        {"5.0 surround weights", buffer(fs, {silence(fs, 5), silence(fs, 5), silence(fs, 5), sine(fs, 5, -20), silence(fs, 5)}), -21.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoudnessMeasurement m = LoudnessMeter::measure(c.buffer);
        const Reference r = referenceOf(c.buffer);
        ASSERT_TRUE(m.integratedLUFS);
        ASSERT_TRUE(m.truePeakDBTP);
        EXPECT_NEAR(*m.integratedLUFS, r.integrated, 0.05);
        EXPECT_NEAR(*m.integratedLUFS, c.expectedLUFS, 0.1);
        EXPECT_NEAR(*m.truePeakDBTP, r.truePeakDB, 0.2);
    }
}

TEST(LoudnessMeterReference, TruePeakOfAnInterSamplePeakAgreesWithLibebur128) {
    const double fs = 48000;
    // At a quarter of the sample rate with a 45° phase each sample lands at ±0.7071 of the
    // amplitude, so the samples peak near −9 dBFS while the wave reaches −6.
    const auto x = sine(fs, 2, -6, fs / 4, std::numbers::pi / 4);
    const AudioBuffer b = buffer(fs, {x, x});
    const LoudnessMeasurement m = LoudnessMeter::measure(b);
    ASSERT_TRUE(m.truePeakDBTP);
    EXPECT_NEAR(*m.truePeakDBTP, referenceOf(b).truePeakDB, 0.2);
}

TEST(LoudnessMeter, ReadsBS1770ChannelChecksWithinOneHundredthOfALU) {
    const double fs = 48000;
    const auto tone = sine(fs, 4, 0);
    EXPECT_NEAR(*LoudnessMeter::measure(buffer(fs, {tone, silence(fs, 4)})).integratedLUFS, -3.01, 0.01);
    EXPECT_NEAR(*LoudnessMeter::measure(buffer(fs, {tone, tone})).integratedLUFS, 0.0, 0.01);
}

TEST(LoudnessMeter, SilenceAndEmptyBuffersHaveNoValues) {
    const LoudnessMeasurement zeros = LoudnessMeter::measure(buffer(48000, {silence(48000, 4), silence(48000, 4)}));
    EXPECT_FALSE(zeros.integratedLUFS || zeros.maxMomentaryLUFS || zeros.maxShortTermLUFS || zeros.loudnessRangeLU ||
                 zeros.truePeakDBTP || zeros.samplePeakDBFS);
    EXPECT_EQ(zeros.overCount, 0);
    // With no sound anywhere, both silences span the whole 4 s rather than sharing it.
    EXPECT_DOUBLE_EQ(zeros.leadingSilenceMs, 4000);
    EXPECT_DOUBLE_EQ(zeros.trailingSilenceMs, 4000);

    const LoudnessMeasurement none = LoudnessMeter::measure(buffer(48000, {}));
    EXPECT_EQ(none.channelCount, 0);
    EXPECT_EQ(none.durationSeconds, 0);
    EXPECT_EQ(none.leadingSilenceMs, 0);
    EXPECT_EQ(none.trailingSilenceMs, 0);
    EXPECT_FALSE(none.integratedLUFS || none.truePeakDBTP || none.samplePeakDBFS);

    // A rate of 0 rules out everything measured over time or through filters, while the sample
    // peak needs no rate.
    const LoudnessMeasurement badRate = LoudnessMeter::measure(buffer(0, {sine(48000, 1, -6)}));
    EXPECT_FALSE(badRate.integratedLUFS || badRate.truePeakDBTP);
    EXPECT_EQ(badRate.durationSeconds, 0);
    EXPECT_TRUE(badRate.samplePeakDBFS);
}

TEST(LoudnessMeter, ShortBuffersLackTheLongerWindows) {
    const double fs = 48000;
    // The momentary window is 400 ms and the integrated value is built from the same windows, so
    // 350 ms yield neither; the true peak does not wait for a window.
    const auto m350 = LoudnessMeter::measure(buffer(fs, {sine(fs, 0.35, -10)}));
    EXPECT_FALSE(m350.maxMomentaryLUFS);
    EXPECT_FALSE(m350.integratedLUFS);
    EXPECT_TRUE(m350.truePeakDBTP);
    // Just under the 3 s of the short-term window, from which the range is derived too.
    const auto m2 = LoudnessMeter::measure(buffer(fs, {sine(fs, 2.9, -10)}));
    EXPECT_TRUE(m2.maxMomentaryLUFS);
    EXPECT_TRUE(m2.integratedLUFS);
    EXPECT_FALSE(m2.maxShortTermLUFS);
    EXPECT_FALSE(m2.loudnessRangeLU);
}

TEST(LoudnessMeter, SteadyToneHasNoRangeAndStepsHaveOne) {
    const double fs = 48000;
    const auto steady = LoudnessMeter::measure(buffer(fs, {sine(fs, 8, -20)}));
    ASSERT_TRUE(steady.loudnessRangeLU);
    EXPECT_NEAR(*steady.loudnessRangeLU, 0.0, 1e-9);
    ASSERT_TRUE(steady.maxShortTermLUFS);
    EXPECT_NEAR(*steady.maxShortTermLUFS, *steady.integratedLUFS, 1e-4);

    // Range spans the 10th to 95th percentile of short-term values. Its relative gate lies 20 LU
    // below the mean, so the −30 half survives and the answer is −20 − (−30) = 10.
    const auto steps = concat({sine(fs, 10, -30), sine(fs, 10, -20)});
    const AudioBuffer b = buffer(fs, {steps, steps});
    const auto m = LoudnessMeter::measure(b);
    ASSERT_TRUE(m.loudnessRangeLU);
    EXPECT_NEAR(*m.loudnessRangeLU, referenceOf(b).range, 0.2);
    EXPECT_NEAR(*m.loudnessRangeLU, 10.0, 0.2);
}

TEST(LoudnessMeter, TruePeakFollowsTheOversamplingFactor) {
    // Samples of this tone sit at ±0.7071, or −3.01 dBFS; fourfold interpolation recovers the
    // crest with a slight overshoot, hence 0.08.
    const auto at48 = sine(48000, 1, 0, 12000, std::numbers::pi / 4);
    const auto m48 = LoudnessMeter::measure(buffer(48000, {at48}));
    EXPECT_NEAR(*m48.samplePeakDBFS, -3.01, 0.01);
    EXPECT_NEAR(*m48.truePeakDBTP, 0.08, 0.02);

    const auto at192 = sine(192000, 0.5, -1, 48000, std::numbers::pi / 4);
    const auto m192 = LoudnessMeter::measure(buffer(192000, {at192}));
    EXPECT_EQ(*m192.truePeakDBTP, *m192.samplePeakDBFS);

    EXPECT_EQ(TruePeak::factor(95999), 4);
    EXPECT_EQ(TruePeak::factor(96000), 2);
    EXPECT_EQ(TruePeak::factor(192000), 1);
    EXPECT_EQ(TruePeak::dBTP(std::vector<double>(10, 0.0), 48000), -INFINITY);
}

TEST(LoudnessMeter, BlockedTruePeakEqualsTheDirectFormula) {
    // A noisy signal long enough to cross many blocks of the fast path.
    std::vector<double> x(5000);
    std::uint32_t seed = 12345;
    for (double& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = (static_cast<double>(seed >> 8) / 16777216.0) * 2 - 1;
    }
    // Recomputes the peak sample by sample from the filter taps. Samples before the start count as
    // zero, which k <= n stands for, and the samples themselves compete with the interpolated
    // values.
    double direct = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        direct = std::max(direct, std::fabs(x[n]));
        for (const auto& h : TruePeak::phases) {
            double acc = 0;
            for (std::size_t k = 0; k < 12 && k <= n; ++k)
                acc += h[k] * x[n - k];
            direct = std::max(direct, std::fabs(acc));
        }
    }
    EXPECT_EQ(TruePeak::peak(x, 44100), direct);
}

TEST(LoudnessMeter, OversAndSoundThresholds) {
    // At 1000 Hz one sample lasts 1 ms, so positions read directly as milliseconds.
    const double fs = 1000;
    std::vector<double> a(100, 0.0), b(100, 0.0);
    a[10] = 1.0;
    a[20] = -1.0;
    a[30] = 0.9999;
    b[5] = 0.0001;     // silence
    b[7] = 0.00011;    // sound
    b[90] = -0.00011;  // sound
    const auto m = LoudnessMeter::measure(buffer(fs, {a, b}));
    // Both polarities count at full scale; 0.9999 does not.
    EXPECT_EQ(m.overCount, 2);
    // The earliest sound in either channel ends the leading silence (index 7 in b, before 10 in
    // a), and the latest starts the trailing one: 100 − 1 − 90 = 9 samples.
    EXPECT_DOUBLE_EQ(m.leadingSilenceMs, 7);
    EXPECT_DOUBLE_EQ(m.trailingSilenceMs, 9);
    EXPECT_DOUBLE_EQ(*m.samplePeakDBFS, 0.0);
}

TEST(LoudnessMeter, LFEChannelHasPeaksButNoLoudness) {
    const double fs = 48000;
    std::vector<std::vector<double>> chans(6, silence(fs, 1));
    // Only index 3, the LFE of a 6-channel buffer, carries sound. Its sine starts at exactly 0, so
    // 24001 samples are silent, or 500.02 ms, which the tolerance below allows.
    chans[3] = concat({silence(fs, 0.5), sine(fs, 0.5, -6)});
    const auto m = LoudnessMeter::measure(buffer(fs, chans));
    EXPECT_FALSE(m.integratedLUFS);
    EXPECT_FALSE(m.maxMomentaryLUFS);
    EXPECT_TRUE(m.samplePeakDBFS);
    EXPECT_TRUE(m.truePeakDBTP);
    EXPECT_NEAR(m.leadingSilenceMs, 500, 0.1);
    EXPECT_EQ(LoudnessMeter::channelWeights(6), (std::vector<double>{1, 1, 1, 0, 1.41, 1.41}));
    EXPECT_EQ(LoudnessMeter::channelWeights(2), (std::vector<double>{1, 1}));
}

// Surround files weigh their channels by the speakers the channel mask names; a loud LFE adds
// nothing, the surround pair (and only it) weighs 1.41.
TEST(LoudnessMeterReference, SurroundFilesWeighChannelsBySpeaker) {
    const double fs = 48000;
    const int L = EBUR128_LEFT, R = EBUR128_RIGHT, C = EBUR128_CENTER, none = EBUR128_UNUSED;
    // One speaker layout; mask 0 means the file names no speakers and the default for the channel
    // count applies.
    struct Case {
        const char* name;
        std::uint32_t mask;
        int channels;
        std::vector<int> speakers;
        std::vector<double> weights;
    };
    // Channels follow the mask's set bits from the lowest up. In 7.1 the back pair (±135°)
    // therefore comes before the side pair (±90°), and only the sides weigh 1.41; with 0x60F the
    // side pair moves up to indexes 4 and 5.
    const Case cases[] = {
        {"7.1", 0x63F, 8, {L, R, C, none, EBUR128_Mp135, EBUR128_Mm135, EBUR128_Mp090, EBUR128_Mm090},
         {1, 1, 1, 0, 1, 1, 1.41, 1.41}},
        {"8 channels without a mask (7.1)", 0, 8, {L, R, C, none, EBUR128_Mp135, EBUR128_Mm135, EBUR128_Mp090, EBUR128_Mm090},
         {1, 1, 1, 0, 1, 1, 1.41, 1.41}},
        {"5.1 with side surrounds", 0x60F, 6, {L, R, C, none, EBUR128_Mp090, EBUR128_Mm090}, {1, 1, 1, 0, 1.41, 1.41}},
        {"stereo named by mask", 0x3, 2, {L, R}, {1, 1}},
    };
    const auto file = std::filesystem::path(OXB_TEST_TMP) / "meter-surround.wav";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoudnessMeter::channelWeights(c.channels, c.mask ? c.mask : WAVFormat::defaultChannelMask(c.channels)),
                  c.weights);
        std::vector<std::vector<double>> chans;
        // In layouts above four channels index 3 is the LFE; at −6 dB against −20 it would visibly
        // raise the result if it were counted.
        for (int ch = 0; ch < c.channels; ++ch)
            chans.push_back(pinkNoise(fs, 4, ch == 3 && c.channels > 4 ? -6 : -20, 17u + std::uint32_t(ch)));
        WAVFile::write(buffer(fs, chans), WAVFormat{48000, c.channels, 24, false, c.mask}, file);
        const auto [m, format] = LoudnessMeter::measure(file);
        EXPECT_EQ(format.channelMask, c.mask ? c.mask : WAVFormat::defaultChannelMask(c.channels));
        ASSERT_TRUE(m.integratedLUFS);
        // The reference gets the samples read back from the file, so both sides see the same
        // 24-bit rounding.
        EXPECT_NEAR(*m.integratedLUFS, referenceIntegrated(WAVFile::read(file).first, c.speakers), 0.01);
    }
}

// Measuring from the file, a block at a time, gives exactly what measuring the decoded buffer
// gives; the integrated-only scope leaves out the true peak alone.
TEST(LoudnessMeter, AFileMeasuredInBlocksEqualsItsWholeBuffer) {
    const double fs = 44100;
    // Sound starts at 0.3 s on one side and 0.5 s on the other, yet both last 6.75 s, because the
    // writer refuses a channel shorter than the first.
    const auto left = concat({silence(fs, 0.3), pinkNoise(fs, 6.2, -3, 5), silence(fs, 0.25)});
    const auto right = concat({silence(fs, 0.5), pinkNoise(fs, 6, -8, 6), silence(fs, 0.25)});
    const auto file = std::filesystem::path(OXB_TEST_TMP) / "meter-blocks.wav";
    WAVFile::write(buffer(fs, {left, right}), WAVFormat{44100, 2, 24, false}, file);
    const AudioBuffer decoded = WAVFile::read(file).first;
    const LoudnessMeasurement whole = LoudnessMeter::measure(decoded);
    EXPECT_EQ(LoudnessMeter::measure(file).first, whole);
    LoudnessMeasurement withoutPeak = whole;
    withoutPeak.truePeakDBTP.reset();
    EXPECT_EQ(LoudnessMeter::measure(file, LoudnessMeter::Scope::integratedOnly).first, withoutPeak);
    EXPECT_EQ(LoudnessMeter::measure(decoded, LoudnessMeter::Scope::integratedOnly), withoutPeak);

    // Fed by hand in uneven blocks, the running meter gives the same.
    LoudnessMeter::Running fed(fs, 2);
    const std::size_t frames = decoded.frameCount();
    // Steps run 1, 20, 267, 3478, 221 and so on; the added 7 keeps a step from becoming 0, and min
    // trims the last block to the frames left.
    for (std::size_t at = 0, step = 1; at < frames; at += step, step = step * 13 % 5000 + 7) {
        const std::size_t n = std::min(step, frames - at);
        fed.add({decoded.channels[0].data() + at, decoded.channels[1].data() + at}, n);
    }
    EXPECT_EQ(fed.finish(), whole);

    // The true peak is the same over any split into blocks.
    TruePeak::Running running(fs);
    for (std::size_t at = 0, step = 1; at < left.size(); at += step, step = step * 7 % 1000 + 3)
        running.add(std::span<const double>(left).subspan(at, std::min(step, left.size() - at)));
    EXPECT_EQ(running.peak(), TruePeak::peak(left, fs));
}

// Four 100 ms hops fill the 400 ms window: 4408 samples fall short and 4412 suffice. A hop cut
// down to 1102 would give the first buffer a value.
TEST(LoudnessMeter, HopLengthRoundsHalvesAway) {
    // 11025 Hz hops are 1103 samples: 1102 × 4 samples are not yet four hops.
    const auto shortOne = LoudnessMeter::measure(buffer(11025, {std::vector<double>(1102 * 4, 0.5)}));
    EXPECT_FALSE(shortOne.maxMomentaryLUFS);
    const auto fourHops = LoudnessMeter::measure(buffer(11025, {std::vector<double>(1103 * 4, 0.5)}));
    EXPECT_TRUE(fourHops.maxMomentaryLUFS);
}

TEST(KWeighting, DesignReproducesTheTabulated48kCoefficients) {
    const auto s = KWeighting::design(48000);
    const auto& t = KWeighting::itu48k;
    EXPECT_NEAR(s.pre.b0, t.b[0], 1e-12);
    EXPECT_NEAR(s.pre.b1, t.b[1], 1e-12);
    EXPECT_NEAR(s.pre.b2, t.b[2], 1e-12);
    EXPECT_NEAR(s.pre.a1, t.a[1], 1e-12);
    EXPECT_NEAR(s.pre.a2, t.a[2], 1e-12);
    EXPECT_NEAR(s.rlb.a1, KWeighting::itu48kRLB.a[1], 1e-10);
    EXPECT_NEAR(s.rlb.a2, KWeighting::itu48kRLB.a[2], 1e-10);
}

TEST(Biquad, CascadeMultipliesTheSections) {
    const Biquad f(1, 2, 3, 0.5, 0.25), g(2, 0, -1, -0.5, 0.125);
    const auto c = Biquad::cascade(f, g);
    // Five numerator products, then five denominator products with 1 in front: the third is 3·2 −
    // 1·1 = 5, and the eighth 0.125 − 0.25 + 0.25 = 0.125. The inputs are sums of powers of two,
    // so equality can be exact.
    const std::array<double, 10> expected{2, 4, 5, -2, -3, 1, 0, 0.125, -0.0625, 0.03125};
    EXPECT_EQ(c, expected);
    Biquad h(0.5, 0.25, 0.125, -0.25, 0.0625);
    const double y0 = h.process(1), y1 = h.process(0);
    // reset has to clear the delay state, or the second impulse would carry the tail of the first.
    h.reset();
    EXPECT_EQ(h.process(1), y0);
    EXPECT_EQ(h.process(0), y1);
}

TEST(LoudnessMeasurement, JSONKeepsFieldOrderAndLeavesOutAbsentValues) {
    LoudnessMeasurement m;
    m.sampleRate = 48000;
    m.channelCount = 2;
    m.durationSeconds = 1.5;
    m.integratedLUFS = -14.25;
    m.truePeakDBTP = -1;
    m.overCount = 3;
    m.leadingSilenceMs = 0.1;
    const std::string json = m.toJSON();
    EXPECT_EQ(json, "{\"sampleRate\":48000,\"channelCount\":2,\"durationSeconds\":1.5,\"integratedLUFS\":-14.25,"
                    "\"truePeakDBTP\":-1,\"overCount\":3,\"leadingSilenceMs\":0.1,\"trailingSilenceMs\":0}");
    EXPECT_EQ(LoudnessMeasurement::fromJSON(json), m);
    EXPECT_THROW(LoudnessMeasurement::fromJSON("{\"sampleRate\":1}"), JSONTextError);
}

TEST(LoudnessMeter, MeasuresAFileAndPassesReadFailuresOn) {
    const std::filesystem::path file = std::filesystem::path(OXB_TEST_TMP) / "meter-tone.wav";
    const auto tone = sine(48000, 1, -6);
    WAVFile::write(buffer(48000, {tone, tone}), WAVFormat{48000, 2, 24, false}, file);
    const auto [m, format] = LoudnessMeter::measure(file);
    EXPECT_EQ(format, (WAVFormat{48000, 2, 24, false}));
    EXPECT_NEAR(*m.integratedLUFS, -6, 0.02);
    // A missing file surfaces as a file-system error, not as an empty measurement.
    EXPECT_THROW(LoudnessMeter::measure(std::filesystem::path(OXB_TEST_TMP) / "missing.wav"),
                 std::filesystem::filesystem_error);
}
