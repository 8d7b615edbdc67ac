// The engine's live meter and the loudness kit's offline meter must report the same loudness for
// the same audio: the live figures the user watches become the export's figures.
#include "LoudnessKit/LoudnessMeter.h"
#include "TrackerEngine/ear_kernel/ek_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct Signal {
    const char* name;
    double rate;
    std::vector<float> left, right;
};

std::vector<float> noise(uint32_t seed, double rate, double seconds, double smoothing, float quiet)
{
    std::vector<float> v(size_t(rate * seconds));
    uint32_t x = seed;
    float lp = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        const float white = float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23);
        lp = float(smoothing) * lp + float(1 - smoothing) * white;
        // Every third second is quieter, so the relative gate has work to do.
        v[i] = lp * ((i / size_t(rate)) % 3 == 2 ? quiet : 0.5f);
    }
    return v;
}

std::vector<float> sine(double hz, double amplitude, double rate, double seconds)
{
    std::vector<float> v(size_t(rate * seconds));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = float(amplitude * std::sin(2 * M_PI * hz * double(i) / rate));
    return v;
}

} // namespace

TEST(EarMeterAgreement, LiveAndOfflineMetersReadTheSameLoudness)
{
    // Left and right noise use different seeds, so the channels are unrelated. The three sample
    // rates matter because loudness weighting filters need other coefficients at each.
    const std::vector<Signal> signals = {
        {"sine 997 Hz at 48 kHz", 48000, sine(997, 0.5, 48000, 8), sine(997, 0.5, 48000, 8)},
        {"noise in sections at 48 kHz", 48000, noise(1, 48000, 15, 0.6, 0.03f), noise(2, 48000, 15, 0.6, 0.03f)},
        {"dark noise at 44.1 kHz", 44100, noise(3, 44100, 12, 0.95, 0.2f), noise(4, 44100, 12, 0.95, 0.2f)},
        {"bright noise at 96 kHz", 96000, noise(5, 96000, 6, 0.1, 0.3f), noise(6, 96000, 6, 0.1, 0.3f)},
    };
    for (const Signal& s : signals) {
        ek_state* live = ek_create(0, s.rate);
        ASSERT_NE(live, nullptr);
        // Fed in device-sized chunks, as the engine does.
        for (size_t at = 0; at < s.left.size(); at += 256) {
            // The last chunk may be short: 12 s at 44.1 kHz is 529200 samples, 2067 full chunks
            // and one of 48.
            const int32_t n = int32_t(std::min<size_t>(256, s.left.size() - at));
            ek_feed(live, s.left.data() + at, s.right.data() + at, n);
        }
        LoudnessKit::AudioBuffer buffer;
        buffer.sampleRate = s.rate;
        buffer.channels = {std::vector<double>(s.left.begin(), s.left.end()),
                           std::vector<double>(s.right.begin(), s.right.end())};
        const auto offline = LoudnessKit::LoudnessMeter::measure(buffer);
        // The offline figures are optional values, so they must be known to exist before they are
        // dereferenced below.
        ASSERT_TRUE(offline.integratedLUFS && offline.maxMomentaryLUFS && offline.maxShortTermLUFS) << s.name;
        EXPECT_NEAR(ek_integrated(live), *offline.integratedLUFS, 0.02) << s.name;
        EXPECT_NEAR(ek_max_momentary(live), *offline.maxMomentaryLUFS, 0.02) << s.name;
        EXPECT_NEAR(ek_max_short_term(live), *offline.maxShortTermLUFS, 0.02) << s.name;
        ASSERT_TRUE(offline.samplePeakDBFS && offline.truePeakDBTP) << s.name;
        EXPECT_NEAR(ek_sample_peak(live), *offline.samplePeakDBFS, 1e-4) << s.name;
        // True peak is estimated between samples by interpolation, so two meters may differ
        // slightly; the sample peak above is a plain maximum and gets a much tighter limit.
        EXPECT_NEAR(ek_true_peak(live), *offline.truePeakDBTP, 0.05) << s.name;
        ek_destroy(live);
    }
}
