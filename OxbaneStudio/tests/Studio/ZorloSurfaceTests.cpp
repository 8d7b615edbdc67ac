// The assistant's mixing tools on the real studio controller, through the studio surface.

#include "StudioTestSupport.h"
#include "ZorloTaskRun.h"

#include "OxbaneStudio/Zorlo/ZorloStudioSurface.h"
#include "OxbaneStudio/Zorlo/ZorloStudioTools.h"

#include "RuruvavOzed/Song/Take.h"

#include <QEventLoop>

#include <cmath>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

using StudioTest::finish;

// Members are built in the order they are declared, each from the one before: the studio owns the
// model, the surface points at it and the tools work through the surface.
struct ZorloOnTheStudio : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    std::shared_ptr<StudioSurface> surface = std::make_shared<StudioSurface>(&model, nullptr);
    ZorloStudioTools tools{surface};

    // Tracks of steady sines the engine has heard, each one second long.
    void SetUp() override
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("zorlo-mix") / "Mix.talvek", "Mix");
        model.engine.prepareHeadless(48000);
        Song& song = model.doc->song;
        // Drops the tracks the song came with, so that ids 1 to 4 always sit at indexes 0 to 3.
        song.tracks.clear();
        const std::vector<std::string> names{"Lead", "Bass", "Keys", "Drums"};
        for (size_t i = 0; i < names.size(); ++i) {
            const std::int64_t id = std::int64_t(i + 1);
            song.tracks.emplace_back(id, names[i]);
            // This fixture writes no such file; the sound is put straight into heard below.
            song.takes.push_back(Take(id, "missing.wav", 0, 48000));
            // 48000 samples are one second; track n gets a sine of n times 110 Hz, so the four
            // differ in pitch but share a peak of 0.2.
            std::vector<float> sine(48000);
            for (size_t s = 0; s < sine.size(); ++s)
                sine[s] = float(0.2 * std::sin(2 * M_PI * 110.0 * double(id) * double(s) / 48000.0));
            model.heard[int(id)] = std::move(sine);
        }
        Master master = Master::defaultMaster();
        master.on = true;
        master.target = "spotify";
        song.setMaster(master);
    }
};

TEST_F(ZorloOnTheStudio, SetLevelPastTheTopIsOneUndoStepOfEveryFaderAndTheMaster)
{
    // A copy to compare with after the undo, while after below refers into the live song and is
    // read only before it.
    const Song before = model.doc->song;
    const VornDeviceToolResult result = finish(tools.setLevelMakingRoom("lead", 6));
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    const Song& after = model.doc->song;
    // The fader tops out at 1.5, which is 3.52 dB, so about 2.5 of the 6 dB asked for cannot go on
    // the lead. The other three come down by exactly 2.5 dB instead, which keeps the balance. The
    // lower-case name still finds "Lead".
    EXPECT_EQ(after.tracks[0].level, 1.5);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(20 * std::log10(after.tracks[i].level), -2.5, 1e-9) << i;
    EXPECT_NE(after.masterBus().gain, before.masterBus().gain) << result.output.toStdString();

    model.undo();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(model.doc->song.tracks[i].level, before.tracks[i].level) << i;
    EXPECT_EQ(model.doc->song.masterBus(), before.masterBus());
}

TEST_F(ZorloOnTheStudio, WithTheStudioGoneThereIsNoSongAndNothingToEdit)
{
    // With a null model each call must still come back: no song, an edit that does nothing, and a
    // mix request that finishes empty instead of waiting.
    StudioSurface orphan(nullptr, nullptr);
    EXPECT_FALSE(orphan.song());
    orphan.editTrack(1, [](Track& track) { track.level = 0; });
    EXPECT_FALSE(finish(orphan.settledMixAudio(1)));
    EXPECT_EQ(finish(ZorloStudioTools(std::make_shared<StudioSurface>(nullptr, nullptr)).setLevelMakingRoom("Lead", 6)).output,
              "No song is open.");
}

} // namespace
