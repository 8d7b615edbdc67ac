// The tuner's settings, its smoothing and its level, fed through the engine's tap in headless cycles.

#include "StudioTestSupport.h"

#include "OxbaneStudio/Model/Controller/TunerModel.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

// An invalid QVariant in the table stands for a key that is not stored. The cases pin the
// reference to 430 through 450, so 429 and 460 both fall back to 440, and the mode names to exact
// case, so "Bass" reads as guitar. An absent input reads as -1.
TEST(TunerModel, ReadsItsSettings)
{
    struct Case {
        const char* name;
        QVariant mode, reference, input;
        TunerMode wantMode;
        int wantReference, wantInput;
    };
    const Case cases[] = {
        {"nothing stored", {}, {}, {}, TunerMode::guitar, 440, -1},
        {"chromatic, 430, input 0", "chromatic", 430, 0, TunerMode::chromatic, 430, 0},
        {"bass, 450", "bass", 450, 3, TunerMode::bass, 450, 3},
        {"capital Bass, 460", "Bass", 460, {}, TunerMode::guitar, 440, -1},
        {"429", "guitar", 429, {}, TunerMode::guitar, 440, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on every pass, or a case that leaves a key out would read the value the case
        // before it stored.
        StudioTest::clearSettings();
        Platform::Settings::SettingsStore& settings = Platform::Settings::SettingsStore::shared();
        if (c.mode.isValid())
            settings.setValue("tunerMode", c.mode);
        if (c.reference.isValid())
            settings.setValue("tunerReference", c.reference);
        if (c.input.isValid())
            settings.setValue("tunerInput", c.input);
        TunerModel tuner(std::make_shared<ManualClock>());
        EXPECT_EQ(tuner.mode(), c.wantMode);
        EXPECT_EQ(tuner.reference(), c.wantReference);
        EXPECT_EQ(tuner.input(), c.wantInput);
    }
    TunerModel tuner(std::make_shared<ManualClock>());
    // The setter does not apply the range used on reading: 460 is stored as it is, though a model
    // reading it back would use 440.
    tuner.setReference(460);
    EXPECT_EQ(Platform::Settings::SettingsStore::shared().value("tunerReference").toInt(), 460) << "stored as set";
}

TEST(TunerModel, SmoothsWithTheMedianOfNearbyPitches)
{
    TunerModel tuner(std::make_shared<ManualClock>());
    for (const double f : {110.0, 110.5, 220.0, 110.2, 109.9})
        tuner.smooth(f);
    // The sixth pitch pushes out the oldest, 110.0. Sorted, the window is 109.9, 110.1, 110.2,
    // 110.5, 220, with 110.2 in the middle; a mean would give 132.14.
    EXPECT_DOUBLE_EQ(tuner.smooth(110.1), 110.2);
    EXPECT_EQ(tuner.recent(), (std::vector<double>{110.5, 220.0, 110.2, 109.9, 110.1}));

    TunerModel four(std::make_shared<ManualClock>());
    for (const double f : {110.0, 110.5, 220.0, 110.2})
        four.smooth(f);
    four.smooth(110.1);
    EXPECT_EQ(four.recent().size(), 5u) << "with four held, none is dropped";
}

TEST(TunerModel, LevelDecaysToExactlyZero)
{
    TunerModel tuner(std::make_shared<ManualClock>());
    AudioEngine engine;
    engine.prepareHeadless(48000);
    engine.setTap(0);
    std::vector<float> block(256, 0.0f);
    block[10] = 0.5f;
    engine.testCycle(block.data(), 1, 256);

    // The one cycle's peak is taken by the first tick. Later ticks find nothing new and multiply
    // the level by 0.82: 0.5, 0.41, 0.3362.
    tuner.tick(engine);
    EXPECT_FLOAT_EQ(tuner.level(), 0.5f);
    tuner.tick(engine);
    EXPECT_NEAR(tuner.level(), 0.41f, 1e-6);
    tuner.tick(engine);
    EXPECT_NEAR(tuner.level(), 0.3362f, 1e-6);
    int silent = 2;
    // Two silent ticks are already counted. Multiplying alone never gets to zero: after 52 it
    // would leave about 0.0000165, so a small remainder has to be cut to zero. The limit of 100
    // ends the loop if that stops happening.
    while (tuner.level() > 0 && silent < 100) {
        tuner.tick(engine);
        ++silent;
    }
    EXPECT_EQ(silent, 52) << "zero from the 52nd silent tick on";
}

TEST(TunerModel, ReadsANoteAndDropsItAfterTheHold)
{
    auto clock = std::make_shared<ManualClock>();
    TunerModel tuner(clock);
    AudioEngine engine;
    engine.prepareHeadless(48000);
    engine.setTap(0);
    const double f = 82.41;
    std::vector<float> block(512);
    int64_t t = 0;
    for (int cycle = 0; cycle < 40 && !tuner.reading(); ++cycle) {
        // t runs on across the cycles, so the sine has no jump where two blocks meet.
        for (float& x : block)
            x = float(0.3 * std::sin(2 * M_PI * f * double(t++) / 48000));
        engine.testCycle(block.data(), 1, uint32_t(block.size()));
        tuner.tick(engine);
    }
    ASSERT_TRUE(tuner.reading());
    EXPECT_EQ(tuner.reading()->title(), "E2");
    EXPECT_NEAR(tuner.reading()->cents, 0, 2);
    EXPECT_EQ(tuner.string(), 40);

    // A whole window of silence: no pitch any more, but the note stays for 1.2 s after the last one.
    std::fill(block.begin(), block.end(), 0.0f);
    clock->advance(1.0);
    // Seventeen blocks, 8704 samples, go in before the single tick. The clock stood still while
    // the tone played, so the last pitch is now 1.0 s old; the next advance makes it 1.3 s.
    for (int64_t fed = 0; fed <= 8192; fed += int64_t(block.size()))
        engine.testCycle(block.data(), 1, uint32_t(block.size()));
    tuner.tick(engine);
    EXPECT_TRUE(tuner.reading()) << "held for 1.2 s";
    clock->advance(0.3);
    engine.testCycle(block.data(), 1, uint32_t(block.size()));
    tuner.tick(engine);
    EXPECT_FALSE(tuner.reading());
    EXPECT_FALSE(tuner.string());

    // Two silent ticks alone would leave the level near 0.2, so an exact zero can only come from
    // the mode change.
    tuner.setMode(TunerMode::chromatic);
    EXPECT_EQ(tuner.level(), 0.0f) << "a mode change clears";
}

} // namespace
