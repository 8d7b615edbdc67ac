/*
 * Checks the click and drum voices as bare tables and then as samples placed on a beat grid. One
 * helper renders a stretch of the timeline, the other copies a single voice out of a drum kit, and
 * the grid tests build their expected samples from those voices. Most comparisons are therefore
 * exact, and they hold only while both helpers work at 48000 Hz.
 */
#include "TrackerEngine/click/te_click.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> render(int64_t from, int64_t count, int32_t sound, int32_t numerator = 4,
                          int32_t denominator = 4, double tempo = 120)
{
    std::vector<float> out(size_t(count), 0.0f);
    te_click_render(out.data(), from, count, numerator, denominator, sound, 48000, tempo, 1.0f);
    return out;
}

// The samples are copied out before kit_free, so the result outlives the kit. EXPECT is used
// because gtest's ASSERT macros cannot return from a function with a value.
std::vector<float> voice(int v, double rate = 48000)
{
    te_drum_kit kit{};
    EXPECT_EQ(kit_make(&kit, rate), 0);
    std::vector<float> out(kit.voices[v], kit.voices[v] + kit.lengths[v]);
    kit_free(&kit);
    return out;
}

} // namespace

TEST(Click, VoiceLengths)
{
    // Lengths are fixed times: 50, 180, 150, 30 and 30 ms, so 0.18 × 44100 = 7938.
    const struct { double rate; int32_t lengths[5]; } cases[] = {
        {48000, {2400, 8640, 7200, 1440, 1440}},
        {44100, {2205, 7938, 6615, 1323, 1323}},
    };
    for (const auto& c : cases) {
        te_drum_kit kit{};
        ASSERT_EQ(kit_make(&kit, c.rate), 0);
        for (int v = 0; v < TE_VOICE_COUNT; ++v)
            EXPECT_EQ(kit.lengths[v], c.lengths[v]) << c.rate << " voice " << v;
        kit_free(&kit);
    }
    EXPECT_EQ(te_click_length(48000), 1440);
}

TEST(Click, ClickVoiceStartsAtFullLevelAndFadesOverItsLastFifth)
{
    for (int accent : {1, 0}) {
        std::vector<float> v(1440);
        te_click_table(v.data(), 1440, accent, 48000);
        const float level = accent ? 1.0f : 0.7f;
        // At t = 0 both the cosine and the decay are 1, which leaves exactly the level.
        EXPECT_EQ(v[0], level);
        const double f = accent ? 1760.0 : 1100.0;
        const double t = 1439.0 / 48000.0;
        const double unfaded = std::cos(2 * 3.141592653589793 * f * t) * std::exp(-t / 0.006) * level;
        // A fifth of 1440 is 288 samples. The last sample has one step of the fade left, hence
        // 1/288 of its unfaded value.
        EXPECT_FLOAT_EQ(v[1439], float(unfaded / 288.0));
        const double t2 = 1152.0 / 48000.0; // r = 288 = q: not yet faded
        EXPECT_FLOAT_EQ(v[1152], float(std::cos(2 * 3.141592653589793 * f * t2) * std::exp(-t2 / 0.006) * level));
    }
}

TEST(Click, DrumVoicesEndInZeroAndPeakAtTheirTargets)
{
    const float targets[3] = {0.3f, 0.7f, 0.65f};
    for (int v = 0; v < 3; ++v) {
        const auto s = voice(v);
        float peak = 0;
        for (float x : s)
            peak = std::max(peak, std::fabs(x));
        EXPECT_EQ(s.back(), 0.0f) << v;
        EXPECT_EQ(peak, targets[v]) << v;
    }
    // Filled with ones, so the zeros expected below must have been written for the unknown voice
    // 3.
    std::vector<float> z(10, 1.0f);
    te_drum_table(z.data(), 10, 3, 48000);
    EXPECT_EQ(z, std::vector<float>(10, 0.0f));
    te_drum_table(z.data(), -1, 0, 48000); // writes nothing
}

TEST(Click, OnsetsFallOnTheExactBeatSamples)
{
    const auto accent = voice(TE_VOICE_ACCENT);
    const auto click = voice(TE_VOICE_CLICK);
    // At 120 bpm a beat is 24000 samples, so four 4/4 bars hold the 16 beats checked.
    const auto out = render(0, 4 * 96000, TE_SOUND_TICK);
    for (int64_t beat = 0; beat < 16; ++beat) {
        const size_t at = size_t(beat * 24000);
        const auto& v = beat % 4 == 0 ? accent : click;
        EXPECT_EQ(out[at], v[0]) << beat;
        EXPECT_EQ(out[at + 100], v[100]) << beat;
        if (at > 0) {
            EXPECT_EQ(out[at - 1], 0.0f) << "nothing before beat " << beat;
        }
    }
    // The first sample past beat 1's click, which is 1440 long.
    EXPECT_EQ(out[24000 + 1440], 0.0f);
}

TEST(Click, DrumPatternIn44)
{
    const auto hat = voice(TE_VOICE_HAT), kick = voice(TE_VOICE_KICK), snare = voice(TE_VOICE_SNARE);
    const auto out = render(0, 100000, TE_SOUND_DRUMS);
    const size_t j = 10;
    EXPECT_EQ(out[0 + j], hat[j] + kick[j]);
    EXPECT_EQ(out[24000 + j], hat[j]);
    EXPECT_EQ(out[48000 + j], hat[j] + snare[j]);
    // The kick lasts 8640 samples, well short of a 24000-sample beat, so nothing rings into these
    // onsets.
    EXPECT_EQ(out[72000 + j], hat[j]);
    EXPECT_EQ(out[96000 + j], hat[j] + kick[j]);
    // 1/4: every beat is the downbeat.
    const auto one = render(0, 30000, TE_SOUND_DRUMS, 1);
    EXPECT_EQ(one[24000 + j], hat[j] + kick[j]);
}

TEST(Click, RenderingInPiecesMatchesRenderingAtOnce)
{
    // Eighth notes at 300 bpm last 4800 samples: the 8640-sample kick rings across the next beat,
    // and the seam at 15000 falls inside a beat whose predecessor still sounds.
    const auto whole = render(0, 60000, TE_SOUND_DRUMS, 3, 8, 300);
    auto first = render(0, 15000, TE_SOUND_DRUMS, 3, 8, 300);
    // Starts 600 samples after the onset at 14400, with nothing handed over from the first piece.
    const auto second = render(15000, 45000, TE_SOUND_DRUMS, 3, 8, 300);
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(first, whole);
    EXPECT_EQ(render(0, 60000, TE_SOUND_DRUMS, 3, 8, 300), whole);
    const auto kick = voice(TE_VOICE_KICK), hat = voice(TE_VOICE_HAT), snare = voice(TE_VOICE_SNARE);
    // 4800 + 10 is sample 4810 of a kick that began at 0, still inside its 8640.
    EXPECT_EQ(whole[4800 + 10], hat[10] + kick[4810]) << "the kick of beat 0 rings into beat 1";
    EXPECT_EQ(whole[9600 + 10], hat[10] + snare[10]) << "and is cut at beat 2 (the middle of 3/8)";
    // Nothing for an unusable grid.
    EXPECT_EQ(render(0, 100, TE_SOUND_TICK, 4, 4, 0), std::vector<float>(100, 0.0f));
    EXPECT_EQ(render(0, 100, TE_SOUND_TICK, 0, 4, 120), std::vector<float>(100, 0.0f));
}
