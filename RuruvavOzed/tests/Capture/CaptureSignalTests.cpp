/*
 * Pins the generated test signals sample by sample and then checks the meter that reads levels
 * back from recordings. Signals are made by name through make, or with free parameters through
 * CaptureSignals, and both depend on the sample rate for their length and timing.
 * CaptureCalibration is fed tones from the same generator, so an error in the tone's level would
 * show in both groups of tests. Exact sample positions matter here, because recordings are lined
 * up and measured against these signals.
 */
#include "RuruvavOzed/Capture/CaptureCalibration.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace RuruvavOzed;

namespace {

TEST(CaptureSignal, FramesMatchTheRenderedLength)
{
    struct Case { CaptureSignal signal; int64_t at44100; };
    // Durations in seconds times the rate: 30 s for the tone and the sweeps give 1,323,000 frames,
    // 60 s for each noise 2,646,000, 20 s and 10 s for the last two.
    const Case cases[] = {
        {CaptureSignal::tone, 1'323'000},    {CaptureSignal::sweep30, 1'323'000},
        {CaptureSignal::sweep20, 1'323'000}, {CaptureSignal::sweep12, 1'323'000},
        {CaptureSignal::sweep6, 1'323'000},  {CaptureSignal::pink, 2'646'000},
        {CaptureSignal::white, 2'646'000},   {CaptureSignal::dc, 882'000},
        {CaptureSignal::loopback, 441'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(id(c.signal)));
        EXPECT_EQ(frames(c.signal, 44100), c.at44100);
        EXPECT_EQ(int64_t(make(c.signal, 44100).size()), c.at44100);
        // The id must lead back to the same signal. The enumerator's own name is not an id, as the
        // lookup of tone below shows.
        EXPECT_EQ(captureSignalNamed(id(c.signal)), c.signal);
    }
    EXPECT_EQ(captureSignalNamed("tone"), std::nullopt);
    EXPECT_EQ(title(CaptureSignal::sweep30), "Sweep, \u221230 dBFS");
    // Four sweeps of 30 s, two noises of 60 s and 20 s of offset check make 260 s, the amount a
    // plan adds for a run that plays the signals.
    double reamp = 0;
    for (auto s : CaptureSignalInfo::reampSet)
        reamp += seconds(s);
    EXPECT_EQ(reamp, 260);
}

TEST(CaptureSignal, ToneStartsAtPhaseZero)
{
    const auto tone = make(CaptureSignal::tone, 48000);
    ASSERT_EQ(tone.size(), 1'440'000u);
    EXPECT_EQ(tone[0], 0.0f);
    // At 48 kHz a 1 kHz cycle has 48 samples, so sample 12 is the first crest and holds the full
    // amplitude, 10^(-18/20).
    EXPECT_FLOAT_EQ(tone[12], 0.12589254f);
    EXPECT_TRUE(CaptureSignals::tone(1000, -18, 0, 48000).empty());
}

// The frequency a signal reaches over a stretch, counted from its sign changes.
double crossingFrequency(const std::vector<float>& x, std::size_t from, std::size_t to, int rate)
{
    // A cycle changes sign twice, hence the division by two below. Zero counts as positive, so a
    // sample that lands exactly on zero does not add a change of its own.
    int changes = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        changes += (x[i - 1] < 0) != (x[i] < 0);
    return changes / 2.0 / (double(to - from) / rate);
}

TEST(CaptureSignal, SweepFadesAndTopFrequency)
{
    struct Case { int rate; double top; };
    // The top is 20 kHz unless 0.45 of the rate is lower: 0.45 x 44100 = 19845, while 48 kHz would
    // allow 21600 and keeps 20000.
    const Case cases[] = {{44100, 19845}, {48000, 20000}, {96000, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // Over the 20 ms before the end fade of a 30 s sweep the frequency lies 0.46 % under the top.
        const auto full = make(CaptureSignal::sweep30, c.rate);
        // The fade lasts 10 ms, so the window from three fades to one fade before the end is the
        // 20 ms measured. Its middle lies 20 ms before the end, where a sweep over a factor of
        // 1000 in 30 s stands at 1000^(-0.02/30) = 0.9954 of its top.
        const std::size_t fade = std::size_t(c.rate / 100);
        EXPECT_NEAR(crossingFrequency(full, full.size() - 3 * fade, full.size() - fade, c.rate) / c.top,
                    0.9954, 0.003);
        const auto s = CaptureSignals::sweep(20, 20000, 0, 1, c.rate);
        ASSERT_EQ(s.size(), std::size_t(c.rate));
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
    }
    // A sweep asked to end below twice its start still covers an octave.
    const auto low = CaptureSignals::sweep(20, 30, 0, 10, 48000);
    // The end is raised from 30 to 40 Hz. The window covers the second before the fade, centred
    // 0.51 s before the end, where 40 x 2^(-0.051) is about 38.6; a sweep really ending at 30 Hz
    // would read about 29.4.
    EXPECT_NEAR(crossingFrequency(low, 480000 - 48480, 480000 - 480, 48000), 38.7, 1.0);

    const auto s = make(CaptureSignal::sweep6, 48000);
    // The amplitude of -6 dBFS, 10^(-6/20).
    const double a = 0.5011872336272722;
    // Before sample 480 the fade holds the level below A; from 480 on, the full level shows.
    float before = 0, after = 0;
    for (int i = 0; i < 480; ++i)
        before = std::max(before, std::abs(s[std::size_t(i)]));
    for (int i = 480; i < 48000; ++i)
        after = std::max(after, std::abs(s[std::size_t(i)]));
    EXPECT_LT(before, a);
    EXPECT_NEAR(after, a, 1e-4);
}

TEST(CaptureSignal, NoiseIsRepeatableAtTheExactRMS)
{
    const auto a = CaptureSignals::noise(true, -20, 1, 48000, 7);
    const auto b = CaptureSignals::noise(true, -20, 1, 48000, 7);
    EXPECT_EQ(a, b);
    // The last argument is the seed: the same one repeats the noise exactly, and another gives
    // different samples.
    EXPECT_NE(a, CaptureSignals::noise(true, -20, 1, 48000, 8));
    for (auto signal : {CaptureSignal::pink, CaptureSignal::white}) {
        const auto x = make(signal, 48000);
        double sum = 0;
        for (float v : x)
            sum += double(v) * v;
        // An RMS of -20 dBFS is 0.1. The tight tolerance holds only if the noise is scaled by its
        // own measured RMS rather than by an expected one.
        EXPECT_NEAR(std::sqrt(sum / double(x.size())), 0.1, 1e-7);
    }
    // The first white value uses the state seed + the golden-ratio step.
    uint64_t z = CaptureSignals::seed + 0x9E3779B97F4A7C15ULL;
    // The mixing steps of SplitMix64, written out so that the generator is checked against an
    // independent calculation.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits give a value from 0 up to but not including 1, which is then stretched to
    // the range -1 to 1.
    const double w0 = 2 * (double(z >> 11) * 0x1.0p-53) - 1;
    const auto white = make(CaptureSignal::white, 48000);
    const auto pink = make(CaptureSignal::pink, 48000);
    // Only signs are compared, because scaling to the exact RMS changes the size of a sample but
    // not its sign. Pink noise starts from the same first white value.
    EXPECT_EQ((white[0] > 0), (w0 > 0));
    EXPECT_EQ((pink[0] > 0), (w0 > 0));
    EXPECT_TRUE(CaptureSignals::noise(false, -20, 0, 48000, 1).empty());
}

TEST(CaptureSignal, OffsetCheckAndImpulses)
{
    const auto dc = make(CaptureSignal::dc, 48000);
    ASSERT_EQ(dc.size(), 960'000u);
    EXPECT_EQ(*std::max_element(dc.begin(), dc.begin() + 480'000), 0.0f);
    EXPECT_EQ(*std::min_element(dc.begin(), dc.begin() + 480'000), 0.0f);
    struct Case { std::size_t at; float value; };
    // After 10 s of silence the level flips between 0.1 and -0.1 every 2400 samples, 50 ms at this
    // rate. The pairs sit on either side of a flip, and the last sample falls in the 200th
    // stretch, which is negative.
    for (const Case c : {Case{480'000, 0.1f}, Case{482'399, 0.1f}, Case{482'400, -0.1f},
                         Case{484'799, -0.1f}, Case{484'800, 0.1f}, Case{959'999, -0.1f}})
        EXPECT_EQ(dc[c.at], c.value) << c.at;

    const auto loop = make(CaptureSignal::loopback, 48000);
    ASSERT_EQ(loop.size(), 480'000u);
    std::vector<std::size_t> heard;
    for (std::size_t i = 0; i < loop.size(); ++i)
        if (loop[i] != 0) {
            EXPECT_EQ(loop[i], 0.5f);
            heard.push_back(i);
        }
    // Ten single-sample impulses, the first after half a second and then one each second, which
    // leaves a full second for a return to arrive before the next.
    EXPECT_EQ(heard, (std::vector<std::size_t>{24000, 72000, 120000, 168000, 216000, 264000,
                                                312000, 360000, 408000, 456000}));
}

TEST(CaptureCalibration, ReadsToneLevelPeakAndClipping)
{
    const auto tone = CaptureSignals::tone(1000, -18, 2, 48000);
    const auto level = CaptureCalibration::read(tone.data(), tone.size(), 48000, 1000);
    // The tone level is the sine's amplitude and not its RMS, which would read about -21. It
    // agrees with the peak because a 1 kHz tone at 48 kHz has samples right on its crests.
    EXPECT_NEAR(level.toneDBFS, -18.0, 1e-3);
    EXPECT_NEAR(level.peakDBFS, -18.0, 1e-3);
    EXPECT_FALSE(level.clipped);
    EXPECT_TRUE(level.withinTolerance());
    EXPECT_NEAR(level.offset(), 0, 1e-3);

    // No samples gives the floor of -200 for both levels and no clipping, and the null pointer is
    // accepted with a count of zero.
    const auto empty = CaptureCalibration::read(nullptr, 0, 48000, 1000);
    EXPECT_EQ(empty, (CaptureLevel{-200, -200, false}));
    // Shorter than one cycle of the frequency: no tone.
    EXPECT_EQ(CaptureCalibration::read(tone.data(), 40, 48000, 1000).toneDBFS, -200);
}

TEST(CaptureCalibration, SkipsTheFirstTenthOnlyOfLongerRecordings)
{
    // A 1 kHz tone at 0.1 that starts twice as loud for its first tenth of a second, with a
    // full-scale click at sample 0: the loud start lies in the skipped part when the recording is
    // longer than half a second, and then the steady tone alone is read. The click always counts.
    for (std::size_t count : {std::size_t(24000), std::size_t(24001)}) {
        auto x = CaptureSignals::tone(1000, -20, double(count) / 48000, 48000);
        for (std::size_t i = 0; i < 4800; ++i)
            x[i] *= 2;
        x[0] = 1.0f;
        const auto level = CaptureCalibration::read(x.data(), x.size(), 48000, 1000);
        EXPECT_TRUE(level.clipped) << count;
        EXPECT_EQ(level.peakDBFS, 0) << count;
        // Without skipping, a fifth of the recording is twice as loud, so the amplitude averages
        // 0.1 x (0.2 x 2 + 0.8) = 0.12, about -18.4 dBFS.
        if (count == 24000)
            EXPECT_GT(level.toneDBFS, -19);
        else
            EXPECT_NEAR(level.toneDBFS, -20, 1e-6);
    }
}

TEST(CaptureCalibration, ThresholdsAndLevels)
{
    // The limit is 0.999 in either direction and includes the limit itself.
    const float justClipped[] = {0.0f, -0.999f};
    const float justUnder[] = {0.0f, 0.9989f};
    EXPECT_TRUE(CaptureCalibration::clips(justClipped, 2));
    EXPECT_FALSE(CaptureCalibration::clips(justUnder, 2));
    EXPECT_FALSE(CaptureCalibration::clips(nullptr, 0));
    EXPECT_EQ(CaptureCalibration::peak(nullptr, 0), 0.0f);

    struct Case { double tone; bool clipped; bool within; };
    // The tone may lie up to 0.5 dB from -18 with both ends included, and a clipped recording
    // fails even at the exact level.
    for (const Case c : {Case{-18.5, false, true}, Case{-17.5, false, true}, Case{-18.51, false, false},
                         Case{-18, true, false}})
        EXPECT_EQ((CaptureLevel{c.tone, -10, c.clipped}.withinTolerance()), c.within) << c.tone;

    // Zero and negative amplitudes return the floor, since their logarithm is not a finite number.
    EXPECT_EQ(CaptureCalibration::dbfs(0), -200);
    EXPECT_EQ(CaptureCalibration::dbfs(-1), -200);
    EXPECT_DOUBLE_EQ(CaptureCalibration::dbfs(0.1), -20);
}

TEST(CaptureCalibration, LevelJSONNeedsEveryKey)
{
    // Both levels are exact binary fractions, so the printed text and the equality after reading
    // back do not depend on rounding.
    const CaptureLevel level{-18.25, -12.5, true};
    const nlohmann::json j = level;
    EXPECT_EQ(j.dump(), R"({"clipped":true,"peakDBFS":-12.5,"toneDBFS":-18.25})");
    EXPECT_EQ(j.get<CaptureLevel>(), level);
    auto missing = j;
    missing.erase("clipped");
    EXPECT_THROW(missing.get<CaptureLevel>(), nlohmann::json::exception);
}

} // namespace
