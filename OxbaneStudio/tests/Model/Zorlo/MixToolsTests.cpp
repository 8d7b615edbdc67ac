// The mixing tools on a fake studio: one-field edits, the drum bus, and set_level making room.
#include "FakeStudioSurface.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "VornAPIKit/Core/JSONValue.h"

#include <cmath>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using RuruvavOzed::Master;
using RuruvavOzed::Song;
using RuruvavOzed::Track;
using VornAPIKit::JSONValue;

namespace {

// Printed levels use the true minus sign, U+2212. An ASCII hyphen in an expected text would look
// nearly the same and still fail.
const QString minus = QString::fromUtf8("\u2212");

// Unlike a fixture with a SetUp, this one opens no song, so each test opens its own and some first
// check the answer given when none is open.
class MixTools : public ::testing::Test {
protected:
    std::shared_ptr<FakeStudioSurface> studio = std::make_shared<FakeStudioSurface>();
    ZorloStudioTools tools{studio};

    JSONValue output(const VornDeviceToolResult &result) { return JSONValue::parse(result.output.toUtf8()); }
    // Finds a track by place, so it is right only while the ids run 1, 2, 3 in order. The result
    // refers into the open song and must be fetched again once that song is replaced.
    const Track &track(std::int64_t id) { return studio->open->tracks[size_t(id - 1)]; }
};

TEST(ToolFormat, CompactTrimmedAndFirstLine)
{
    // Keys come out sorted whatever order they were given in, and the slash is not escaped, so
    // equal objects give equal text.
    EXPECT_EQ(ZorloFormat::compact(JSONValue::object({{"b", 1}, {"a", "x/y"}})), R"({"a":"x/y","b":1})");
    // Whole numbers lose their decimals and others get two places, so 6.5 becomes "6.50". The
    // sample values are exact in a float, which keeps the comparison free of rounding noise.
    for (const auto &[value, text] : std::vector<std::pair<float, QString>>{{7, "7"}, {0.25f, "0.25"}, {-3, "-3"}, {6.5f, "6.50"}})
        EXPECT_EQ(ZorloFormat::trimmed(value), text);
    // Blank lines at the start are skipped rather than returned as an empty first line.
    EXPECT_EQ((VornDeviceToolResult{false, "\n\nFirst.\nMore", {}}.firstLine()), "First.");
    EXPECT_EQ((VornDeviceToolResult{false, "", {}}.firstLine()), "");
    // The value -14.25 is exact in binary, so it really tests the tie: halves go away from zero,
    // to -14.3. One decimal is the default.
    EXPECT_EQ(ZorloFormat::rounded(-14.25), JSONValue(-14.3));
    EXPECT_EQ(ZorloFormat::rounded(0.456, 2), JSONValue(0.46));
    EXPECT_EQ(ZorloFormat::rounded(std::nullopt), JSONValue());
    EXPECT_EQ(ZorloFormat::rounded(NAN), JSONValue());
}

TEST_F(MixTools, TracksAreFoundByNumberPositionOrNameAndOthersAreListed)
{
    EXPECT_EQ(tools.noTrack("Kick").output, "No song is open.");
    studio->open = FakeStudioSurface::song({"Kick", "Bass", "Bass DI"});
    // The third track gets an id that differs from its position, so that lookups by id and by
    // position can be told apart.
    studio->open->tracks[2].id = 9;
    // Blanks around the text are ignored. "9" matches an id and "3" a position, and both lead to
    // the same track. "BASS" takes the full name over the longer "Bass DI", while "di" is found as
    // a part of a name. "4" is neither an id nor a position.
    const std::vector<std::pair<QString, std::optional<std::int64_t>>> lookups{
        {" 9 ", 9}, {"3", 9}, {"2", 2}, {"BASS", 2}, {"di", 9}, {"snare", std::nullopt}, {"4", std::nullopt}};
    for (const auto &[text, id] : lookups) {
        const auto found = ZorloStudioTools::track(text, *studio->open);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, id) << text.toStdString();
    }
    // The refusal quotes the text as it was typed, leading blank included, and lists the names
    // that would have worked.
    const VornDeviceToolResult missing = tools.setPan(" Snare", 10, true);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.output, "No track ' Snare'. The tracks: Kick, Bass, Bass DI.");
    EXPECT_EQ(missing.brief, std::nullopt);
    EXPECT_TRUE(studio->history.empty());
}

TEST_F(MixTools, OneFieldEditsRecordTheirStepAndReportBeforeAndAfter)
{
    studio->open = FakeStudioSurface::song({"Kick", "Bass"});
    // An empty line means that the brief's exact words are not checked for that case; the stored
    // value and the undo label still are.
    struct Case {
        const char *what;
        std::function<VornDeviceToolResult()> call;
        std::function<bool(const Track &)> holds;
        QString line;
        std::string label;
    };
    // The cases run in order on one song, and each starts from what the last one left: the second
    // begins at silence because the first set -60, and the third begins at +3.5. Reordering them
    // breaks the expected lines. At -60 the gain becomes exactly 0, while -59.9 is still a
    // sounding level.
    const std::vector<Case> cases{
        {"level down to silence", [&] { return tools.setLevel("bass", -60, true); }, [](const Track &t) { return t.level == 0; },
         "Bass: 0 dB \u2192 " + minus + QString::fromUtf8("\u221e"), "Zorlo: Bass level"},
        {"level past the top", [&] { return tools.setLevel("bass", 6, true); }, [](const Track &t) { return t.level == 1.5; },
         QString::fromUtf8("Bass: \u2212\u221e \u2192 +3.5 dB"), "Zorlo: Bass level"},
        {"level just above silence", [&] { return tools.setLevel("bass", -59.9, true); }, [](const Track &t) { return t.level > 0; },
         QString::fromUtf8("Bass: +3.5 dB \u2192 \u221259.9 dB"), "Zorlo: Bass level"},
        {"pan past the right", [&] { return tools.setPan("Kick", 150, true); }, [](const Track &t) { return t.pan == 1; }, "", "Zorlo: Kick pan"},
        {"pan past the left", [&] { return tools.setPan("Kick", -150, true); }, [](const Track &t) { return t.pan == -1; }, "", "Zorlo: Kick pan"},
        {"plate send", [&] { return tools.setSend("Kick", "plate", 40, true); }, [](const Track &t) { return t.plate == 0.4; }, "",
         "Zorlo: Kick plate send"},
        {"negative room send", [&] { return tools.setSend("Kick", "room", -5, true); }, [](const Track &t) { return t.room == 0; }, "",
         "Zorlo: Kick room send"},
    };
    for (const Case &c : cases) {
        const size_t steps = studio->history.size();
        const VornDeviceToolResult result = c.call();
        ASSERT_TRUE(result.ok) << c.what;
        const JSONValue json = output(result);
        // The answer names the track it changed, so the check follows what the tool reports rather
        // than what the case asked for.
        const std::int64_t id = json["track"]->stringValue() == "Bass" ? 2 : 1;
        EXPECT_TRUE(c.holds(track(id))) << c.what;
        if (!c.line.isEmpty())
            EXPECT_EQ(result.brief, c.line) << c.what;
        EXPECT_EQ(json["line"]->stringValue(), result.brief) << c.what;
        // One more step than before, so an edit that recorded nothing or recorded twice would show
        // here.
        ASSERT_EQ(studio->history.size(), steps + 1) << c.what;
        EXPECT_EQ(studio->history.back().first, c.label) << c.what;
        EXPECT_EQ(json["undo"]->stringValue(), QString::fromUtf8("Edit \u203a Undo ") + QString::fromStdString(c.label)) << c.what;
    }
    // The fader's top is a gain of 1.5, about 3.522 dB. Asking for 6 is cut and says so, while
    // 3.52 lies just under the top and needs no note.
    EXPECT_EQ(output(tools.setLevel("Bass", 6, true))["note"]->stringValue(), "Clamped to the fader's top, +3.5 dB.");
    EXPECT_FALSE(output(tools.setLevel("Bass", 3.52, true))["note"]);
    const JSONValue send = output(tools.setSend("Kick", "plate", 10, true));
    EXPECT_EQ(send["bus"]->stringValue(), "Plate");
    EXPECT_EQ(send["pedal"]->stringValue(), "Salt Flat");
    // Without remembering, the caller's one step covers the edit.
    const size_t steps = studio->history.size();
    tools.setPan("Kick", 0, false);
    EXPECT_EQ(studio->history.size(), steps);
}

TEST_F(MixTools, TheDrumBusTakesOnlyWellTypedSettings)
{
    EXPECT_EQ(tools.setDrumBus({}, true).output, "No song is open.");
    studio->open = FakeStudioSurface::song({"Guitar"});
    // The string "yes" is not a boolean, so the bus stays off, yet the glue in the same call is
    // taken. One badly typed setting does not reject the others. The gain of 99 is held to 24.
    const VornDeviceToolResult result = tools.setDrumBus({{"on", "yes"}, {"glue", 4}, {"gain", 99}, {"colour", 3}}, true);
    ASSERT_TRUE(result.ok);
    const JSONValue json = output(result);
    EXPECT_EQ(json["before"]->stringValue(), "off");
    EXPECT_EQ(json["after"]->stringValue(), "off");
    EXPECT_EQ((*json["drum_bus"])["glue"], JSONValue(4));
    EXPECT_TRUE(json["note"]);
    EXPECT_EQ(studio->open->drumBus().gain, 24);
    EXPECT_EQ(studio->history.back().first, "Zorlo: drum bus");

    // The role is set along with the name, and the track then appears among those the bus carries.
    // With the bus switched on, the note from the first call is gone.
    studio->open->tracks[0].name = "Kick";
    studio->open->tracks[0].role = RuruvavOzed::TrackRole(RuruvavOzed::TrackRole::kick);
    const JSONValue on = output(tools.setDrumBus({{"on", true}}, true));
    EXPECT_TRUE(on["after"]->stringValue()->startsWith(QString::fromUtf8("on \u00b7 ")));
    EXPECT_FALSE(on["note"]);
    EXPECT_EQ((*on["drum_bus"])["tracks"], JSONValue::array({"Kick"}));
}

TEST_F(MixTools, RoomPlans)
{
    Song song = FakeStudioSurface::song({"Lead", "Bass", "Keys", "Pad"});
    // A silent track has nothing to give up, so Keys must be missing from the plan below.
    song.tracks[2].level = 0;
    song.tracks[3].level = std::pow(10.0, -58.0 / 20);
    // Both asks fit under the top of about 3.522 dB, so there is no plan and a plain level change
    // is enough.
    for (double asked : {3.5, 3.52})
        EXPECT_FALSE(ZorloStudioTools::roomPlan(song, 1, asked)) << asked;
    // Just past the top there is a plan, but the overflow rounds to 0.0, so a caller must not take
    // a plan to mean that the others move.
    EXPECT_EQ(ZorloStudioTools::roomPlan(song, 1, 3.53)->overflow, 0.0);
    EXPECT_FALSE(ZorloStudioTools::roomPlan(song, 7, 9));
    const auto plan = ZorloStudioTools::roomPlan(song, 1, 6);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->overflow, 2.5);
    // The overflow is 6 - 3.5 = 2.5. Bass goes from 0 to -2.5, while Pad would land at -60.5 and
    // is held at -60. The lead itself is not listed.
    EXPECT_EQ(plan->levels, (std::map<std::int64_t, double>{{2, -2.5}, {4, -60}}));
}

TEST_F(MixTools, SetLevelPastTheTopLowersTheOthersInOneUndoStep)
{
    studio->open = FakeStudioSurface::song({"Lead", "Bass", "Keys", "Drums", "Pad"});
    // Pad starts silent, to show that making room neither wakes it nor counts it among the others.
    studio->open->tracks[4].level = 0;
    // The master has to be on and have a target, otherwise there would be nothing to match again
    // after the faders move.
    Master master = Master::defaultMaster();
    master.on = true;
    master.target = "spotify";
    studio->open->setMaster(master);
    const Song before = *studio->open;

    const VornDeviceToolResult result = run(tools.setLevelMakingRoom("lead", 6));
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    const JSONValue json = output(result);
    EXPECT_EQ(track(1).level, 1.5);
    // Levels are stored as linear gain, so the way back to decibels is compared with a small
    // tolerance instead of exactly.
    for (std::int64_t id : {2, 3, 4})
        EXPECT_NEAR(gainDB(track(id).level), -2.5, 1e-9) << id;
    EXPECT_EQ(track(5).level, 0);
    EXPECT_EQ(json["others"]->arrayValue()->size(), 3u);
    EXPECT_EQ(json["after"]->stringValue(), "+3.5 dB");
    EXPECT_EQ(result.brief, QString::fromUtf8("Lead: 0 dB \u2192 +3.5 dB \u00b7 the others \u22122.5 dB"));
    // Only the start of the sentence is fixed, since it goes on with the result of matching the
    // master again.
    EXPECT_TRUE(json["sentence"]->stringValue()->startsWith(
        QString::fromUtf8("Lead is +2.5 dB louder against the mix: its fader is at the top (+3.5 dB) and every other fader came down 2.5 dB; "
                          "the master re-matched to ")));
    EXPECT_TRUE(json["master"]);
    EXPECT_TRUE((*json["heard"])["before"] && (*json["heard"])["after"]);
    EXPECT_TRUE((*json["mix_heard"])["before"] && (*json["mix_heard"])["after"]);
    // The other faders came down, so the old master gain would miss the target. A changed gain
    // shows that the match was run again.
    EXPECT_NE(studio->open->masterBus().gain, before.masterBus().gain);

    ASSERT_EQ(studio->history.size(), 1u);
    EXPECT_EQ(studio->history.back().first, "Zorlo: make room for Lead");
    // The master is written in the same step as the faders. Recorded apart, one undo would bring
    // the faders back under a gain matched to the lowered mix.
    studio->undo();
    EXPECT_EQ(*studio->open, before) << "one undo restores every fader and the master";
}

TEST_F(MixTools, SetLevelStopsWhenTheSongChangesUnderIt)
{
    studio->open = FakeStudioSurface::song({"Lead", "Bass"});
    const Song other = FakeStudioSurface::song({"Other", "Song"});
    // While the mix renders, the user opens another song.
    studio->duringRender = [&] {
        // The swap already happens on the first render, before a fader has moved. So the refusal
        // lists no moves and history stays empty, unlike a switch later in a pass.
        studio->open = other;
        studio->identity = "song-B";
    };
    // An ask of 9 is past the fader's top, which is what sends the call down the path that makes
    // room.
    const VornDeviceToolResult result = run(tools.setLevelMakingRoom("Lead", 9));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.output, "The song closed under the move.");
    EXPECT_EQ(*studio->open, other);
    EXPECT_TRUE(studio->history.empty());
}

TEST_F(MixTools, AnAskTheFaderCanMeetIsAPlainLevelChange)
{
    studio->open = FakeStudioSurface::song({"Lead"});
    // Exactly +3.5 can be reached, so this takes the plain path: no others in the answer, and the
    // undo label names the level rather than making room.
    const VornDeviceToolResult result = run(tools.setLevelMakingRoom("Lead", 3.5));
    ASSERT_TRUE(result.ok);
    const JSONValue json = output(result);
    EXPECT_FALSE(json["others"]);
    EXPECT_EQ(studio->history.size(), 1u);
    EXPECT_EQ(studio->history.back().first, "Zorlo: Lead level");
    // Heard before and after the change, with the strip as it now stands.
    EXPECT_TRUE((*json["heard"])["before"] && (*json["heard"])["after"]);
    EXPECT_EQ((*json["state"])["level_db"]->stringValue(), "+3.5 dB");
}

} // namespace
