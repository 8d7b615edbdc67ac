// Input rows: rows made or offered for live inputs, the inputs that never count, arming, and the
// names and icons remembered per input of an interface.

#include "StudioTestSupport.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

// These tests call the model's input-row operations on a one-track song and read back its tracks,
// message, undo history and input memory. The fixture writes the device description and input
// kinds straight into the model and prepares the engine headless, so no audio device is opened.
// Tracks are addressed by ids that start at 1, inputs by numbers that start at 0: track 1 records
// input 0.
struct InputRows : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;

    void SetUp() override
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("rows") / "Rows.talvek", "Rows");
        model.engine.prepareHeadless(48000);
        // An interface as the controller sees it once open: two line inputs, S/PDIF, a loopback.
        AudioDeviceInfo info;
        info.name = "Desk";
        info.uid = "test.desk";
        info.inputNames = {"Mic 1", "Mic 2", "S/PDIF L", "Loopback"};
        info.outputNames = {"Out 1", "Out 2"};
        model.device = info;
        model.inputKinds = {InputKind(InputKind::front), InputKind(InputKind::line), InputKind(InputKind::digital),
                            InputKind(InputKind::loopback)};
    }
    std::vector<std::int64_t> inputsOfTracks() const
    {
        std::vector<std::int64_t> inputs;
        // Song order is kept, so the result shows which input each row has and where a new row was
        // put.
        for (const Track& t : model.doc->song.tracks)
            inputs.push_back(t.input);
        return inputs;
    }
};

TEST_F(InputRows, LiveFreeInputsBecomeRowsBeforeTheFirstTakeAndOffersAfter)
{
    model.liveInputs = {1, 2, 3}; // line, digital, loopback
    model.followLiveInputs();
    EXPECT_EQ(inputsOfTracks(), (std::vector<std::int64_t>{0, 1})) << "digital and loopback inputs never count";
    EXPECT_EQ(model.message, "Signal on Mic 2 — a row was added.");
    // A row made because of a signal comes unarmed, unlike one from addTrack.
    EXPECT_FALSE(model.doc->song.tracks[1].armed);
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Add Track"));

    model.doc->song.takes.push_back(Take(1, "a.wav", 0, 100));
    // Taking the row away frees input 1 again. The signal is the same as before, so the take alone
    // makes the outcome an offer instead of a row.
    model.doc->song.tracks.pop_back();
    model.followLiveInputs();
    EXPECT_EQ(model.doc->song.tracks.size(), 1u);
    EXPECT_EQ(model.offeredInputs, (std::vector<std::int64_t>{1}));

    model.dismissOffer(1);
    EXPECT_TRUE(model.offeredInputs.empty());
    model.followLiveInputs();
    EXPECT_TRUE(model.offeredInputs.empty()) << "a dismissed input is not offered again";
}

TEST_F(InputRows, AddTrackArmsTheNewRowAloneAndStopsAtSixteen)
{
    // Armed beforehand so that the new row has an armed track to disarm.
    model.doc->song.tracks.front().armed = true;
    model.liveInputs = {1};
    model.addTrack();
    ASSERT_EQ(model.doc->song.tracks.size(), 2u);
    EXPECT_EQ(model.doc->song.tracks[1].input, 1) << "the first live input no track uses";
    EXPECT_FALSE(model.doc->song.tracks[0].armed);
    EXPECT_TRUE(model.doc->song.tracks[1].armed);
    // This is the new track's id, not its index in the list, which is 1.
    EXPECT_EQ(model.lastTouched, std::optional<std::int64_t>(2));

    while (model.doc->song.tracks.size() < 16)
        model.addRow(0, false);
    // Counted just before the refused call: a seventeenth track must leave no undo step behind.
    const size_t steps = model.history.undos.size();
    model.addTrack();
    EXPECT_EQ(model.message, "A song holds 16 tracks.");
    EXPECT_EQ(model.history.undos.size(), steps);
}

TEST_F(InputRows, ArmingBesideATrackOnTheSameInputMovesToAFreeOne)
{
    model.addRow(0, false);
    model.arm(1, false);
    // Both tracks stand on input 0 and true keeps track 1 armed, so track 2 has to move to input
    // 1.
    model.arm(2, true);
    EXPECT_TRUE(model.doc->song.tracks[0].armed);
    EXPECT_TRUE(model.doc->song.tracks[1].armed);
    EXPECT_EQ(model.doc->song.tracks[1].input, 1);
    model.arm(1, false);
    EXPECT_FALSE(model.doc->song.tracks[0].armed) << "an armed track is disarmed";
    EXPECT_TRUE(model.doc->song.tracks[1].armed);
    model.arm(1, false);
    EXPECT_FALSE(model.doc->song.tracks[1].armed) << "arming alone disarms the others";
}

TEST_F(InputRows, NamesAndIconsAreRememberedPerInputAndGivenBackUniquely)
{
    model.rememberInput(1);
    EXPECT_FALSE(model.memoryDirty) << "a default name without an icon is not remembered";

    model.setSource(1, SourcePreset{"electric-guitar", "Guitar", "sf:guitars"});
    EXPECT_EQ(model.doc->song.tracks[0].name, "Guitar");
    EXPECT_TRUE(model.memoryDirty);
    // The key is the interface's uid with the input number, so track 1's source is found under
    // input 0.
    EXPECT_TRUE(model.memory.entry("test.desk", 0));

    model.addRow(1, false);
    model.doc->song.tracks[1].name = "GUITAR";
    // Input 0 gives back "Guitar", which the first track already has, so the new row becomes
    // "Guitar 2" and still gets the remembered icon.
    model.addRow(0, false);
    EXPECT_EQ(model.doc->song.tracks[2].name, "Guitar 2") << "made unique whatever the case";
    EXPECT_EQ(model.doc->song.tracks[2].icon, std::optional<std::string>("sf:guitars"));

    // Input 0 has a remembered name, but moving track 2 there must not replace its own.
    model.setInput(2, 0);
    EXPECT_EQ(model.doc->song.tracks[1].name, "GUITAR") << "a name the user gave stays";
}

} // namespace
