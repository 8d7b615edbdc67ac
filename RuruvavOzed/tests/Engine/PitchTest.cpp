/*
 * Checks the tuner's two halves: PitchDetector, which finds a frequency in a window of samples,
 * and Tuning, which turns a frequency into a note, cents and a nearest string. Synthetic sines of
 * known frequency go through push and estimate, or straight to the static analyze. Comparing both
 * routes shows that the sliding window adds nothing of its own. The expected readings therefore
 * come from arithmetic and not from recorded sound.
 */
#include "RuruvavOzed/Engine/PitchDetector.h"
#include "RuruvavOzed/Engine/Tuning.h"
#include "TrackerEngine/tests/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace RuruvavOzed;

namespace {

std::vector<float> pitchSine(double frequency, float amplitude, size_t count, double rate = 48000, double phase = 0.3)
{
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = amplitude * float(std::sin(2 * std::numbers::pi * frequency * double(i) / rate + phase));
    return out;
}

} // namespace

TEST(PitchDetector, WindowGrowsWithTheRate)
{
    // The windows are powers of two lasting about 170 ms or more: 2048 / 12047 is 170.0 ms, 8192 /
    // 48000 is 170.7 ms and 8192 / 44100 is 185.8 ms.
    EXPECT_EQ(PitchDetector::windowFor(12047), 2048);
    EXPECT_EQ(PitchDetector::windowFor(44100), 8192);
    EXPECT_EQ(PitchDetector::windowFor(48000), 8192);
    EXPECT_EQ(PitchDetector::windowFor(96000), 16384);
    EXPECT_EQ(PitchDetector::windowFor(192000), 32768);
}

TEST(PitchDetector, PureSineReadsItsFrequency)
{
    PitchDetector d(48000, 27.5, 1600);
    d.push(pitchSine(110, 0.5f, 8192));
    auto e = d.estimate();
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->frequency, 110, 0.1);
    EXPECT_GT(e->clarity, 0.95);
    // The RMS of a sine is its amplitude over the square root of two: 0.5 / 1.414 = 0.354.
    EXPECT_NEAR(e->rms, 0.354, 0.002);

    PitchDetector quiet(48000, 27.5, 1600);
    // This tone has an RMS of about 0.0014, too quiet for a reading although its pitch is
    // perfectly clear.
    quiet.push(pitchSine(110, 0.002f, 8192));
    EXPECT_EQ(quiet.estimate(), std::nullopt);
}

TEST(PitchDetector, NoiseAndShortWindowsGiveNothing)
{
    const auto noise = TrackerEngineTests::noise(8192, 0.3f, 7);
    EXPECT_EQ(PitchDetector::analyze(noise, 48000, 27.5, 1600, 0.9, 0.8, 0.0018f), std::nullopt);
    // At 1000 Hz a period is 48 samples, so 63 samples hold barely more than one.
    EXPECT_EQ(PitchDetector::analyze(pitchSine(1000, 0.5f, 63), 48000, 27.5, 1600, 0.9, 0.8, 0.0018f), std::nullopt);
}

TEST(PitchDetector, WindowFillsAndSlides)
{
    PitchDetector d(48000, 27.5, 1600);
    auto tone = pitchSine(220, 0.5f, 10000);
    d.push(tone.data(), 8191);
    EXPECT_FALSE(d.isFull());
    EXPECT_EQ(d.estimate(), std::nullopt);
    d.push(tone.data() + 8191, 1);
    EXPECT_TRUE(d.isFull());
    // The numbers passed to analyze have to equal the detector's own settings, since the two
    // results are compared for equality. The same holds for the comparison below.
    EXPECT_EQ(d.estimate(), PitchDetector::analyze(tone.data(), 8192, 48000, 27.5, 1600, 0.9, 0.8, 0.0018f));

    // 10,000 samples at once keep only the last 8,192.
    PitchDetector e(48000, 27.5, 1600);
    e.push(tone);
    EXPECT_EQ(e.estimate(), PitchDetector::analyze(tone.data() + 1808, 8192, 48000, 27.5, 1600, 0.9, 0.8, 0.0018f));
}

TEST(PitchDetector, TonesFrom41HzTo1300HzReadWithinOneCent)
{
    // Every semitone of the range, with the partials of a plucked string on top of the fundamental.
    std::vector<double> tones;
    // Multiplying by the twelfth root of two climbs one semitone at a time, 60 tones up to 1300
    // Hz.
    for (double f = 41.0; f <= 1300.0; f *= std::pow(2.0, 1.0 / 12.0))
        tones.push_back(f);
    // Above 3/4 of the highest frequency the lowest lag searched lies on the rise to the true
    // period; those tones once read an octave low.
    for (double f : {1250.0, 1300.0, 1450.0, 1580.0})
        tones.push_back(f);
    for (double f : tones) {
        for (bool rich : {false, true}) {
            std::vector<float> x = pitchSine(f, 0.4f, 8192);
            if (rich) {
                // The partials start at phases of their own, so the wave's shape differs from the
                // pure sine while its period stays 1 / f. The three amplitudes add up to at most
                // 0.7.
                auto h2 = pitchSine(2 * f, 0.2f, 8192, 48000, 1.1), h3 = pitchSine(3 * f, 0.1f, 8192, 48000, 2.0);
                for (size_t i = 0; i < x.size(); ++i)
                    x[i] += h2[i] + h3[i];
            }
            auto e = PitchDetector::analyze(x, 48000, 27.5, 1600, 0.9, 0.8, 0.0018f);
            // Stops the test here, because the next line reads through the optional.
            ASSERT_TRUE(e) << f;
            // An octave error would show as 1200 cents either way; one cent at 440 Hz is about
            // 0.25 Hz.
            double cents = 1200 * std::log2(e->frequency / f);
            EXPECT_LE(std::fabs(cents), 1.0) << f << (rich ? " with partials" : "");
        }
    }
}

TEST(Tuning, ReadingsNamesAndOctaves)
{
    struct Case {
        double frequency;
        const char* title;
        int64_t midi;
        double cents;
    };
    const Case cases[] = {
        {440, "A4", 69, 0},
        {445, "A4", 69, 19.56},
        {27.5, "A0", 21, 0},
        {261.63, "C4", 60, 0.01},
        {466.16, "A\u266F4", 70, 0},
    };
    for (const Case& c : cases) {
        NoteReading r = Tuning::reading(c.frequency, 440);
        EXPECT_EQ(r.title(), c.title) << c.frequency;
        EXPECT_EQ(r.midi, c.midi) << c.frequency;
        // The table's frequencies and cents are rounded to two decimals, hence the tolerance.
        EXPECT_NEAR(r.cents, c.cents, 0.02) << c.frequency;
        EXPECT_EQ(r.frequency, c.frequency);
    }
    EXPECT_TRUE(Tuning::reading(440, 440).inTune());
    EXPECT_FALSE(Tuning::reading(445, 440).inTune());

    // A quarter-tone above A4 rounds up, half-way away from zero.
    NoteReading quarter = Tuning::reading(440 * std::pow(2.0, 1.0 / 24.0), 440);
    EXPECT_EQ(quarter.title(), "A\u266F4");
    // The pitch lies at 69.5 and is named after note 70, so the cents count down from there.
    EXPECT_NEAR(quarter.cents, -50, 1e-9);

    EXPECT_EQ(Tuning::name(-1), "B");
    EXPECT_EQ(Tuning::octave(-1), -1);
    EXPECT_EQ(Tuning::name(61), "C\u266F");
    // Note 57 is twelve semitones below A4 at 69, which halves 440.
    EXPECT_DOUBLE_EQ(Tuning::frequency(57, 440), 220);
    // The second argument is the pitch of A4, so 442 read against 442 is exactly on the note.
    EXPECT_EQ(Tuning::reading(442, 442).cents, 0);
}

TEST(Tuning, NearestStringAndModes)
{
    EXPECT_EQ(Tuning::nearestString(82.4, 440, TunerMode::guitar), 40);
    // 98 Hz is note 43, three semitones above string 40 and two below string 45, so the higher
    // string wins.
    EXPECT_EQ(Tuning::nearestString(98, 440, TunerMode::guitar), 45);
    EXPECT_EQ(Tuning::nearestString(41.2, 440, TunerMode::bass), 28);
    // The chromatic mode has no strings to choose from.
    EXPECT_EQ(Tuning::nearestString(98, 440, TunerMode::chromatic), std::nullopt);

    EXPECT_EQ(TunerMode::fromRawValue("bass"), TunerMode::bass);
    // Raw values are matched with their case.
    EXPECT_EQ(TunerMode::fromRawValue("Bass"), std::nullopt);
    EXPECT_EQ(TunerMode::allCases().size(), 3u);
    EXPECT_EQ(TunerMode(TunerMode::guitar).minFrequency(), 70);
    EXPECT_EQ(TunerMode(TunerMode::chromatic).title(), "Chromatic");
}
