// mix_song on a fake studio of six synthetic tracks: the plan, the mix as one undo step, the
// grading, and the pass stopping when the song changes under it.
#include "FakeStudioSurface.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "VornAPIKit/Core/JSONValue.h"

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using RuruvavOzed::MixReferenceDocument;
using RuruvavOzed::Song;
using RuruvavOzed::TrackRole;
using VornAPIKit::JSONValue;

namespace {

// Each test gets a fresh fake studio with the six-track song. The tools share it through the
// pointer, so a test can change the studio between calls and read back what the tools did, with
// history holding one entry per undo step.
class MixSong : public ::testing::Test {
protected:
    // Must stay declared before tools: members are built in the order they are declared, and tools
    // takes this pointer.
    std::shared_ptr<FakeStudioSurface> studio = std::make_shared<FakeStudioSurface>();
    ZorloStudioTools tools{studio};

    // It replaces only the open song and leaves history, reference and recorded seconds as they
    // are. The refusal test relies on this when it calls it again by hand.
    void SetUp() override
    {
        studio->open = FakeStudioSurface::song({"Kick", "Snare", "Bass", "Gtr", "Gtr 2", "Vox"});
        const std::vector<TrackRole> roles{TrackRole::kick, TrackRole::snare, TrackRole::bass, TrackRole::electric, TrackRole::electric,
                                           TrackRole::leadVocal};
        // Roles go on by position. The ids run from 1, so the lead vocal at index 5 is track 6 in
        // the checks below.
        for (size_t i = 0; i < roles.size(); ++i)
            studio->open->tracks[i].role = roles[i];
    }
    static JSONValue output(const VornDeviceToolResult &result) { return JSONValue::parse(result.output.toUtf8()); }
    // A reference with balances for vocal, bass and guitar, and a limited leg that carries only
    // loudness and true peak. That is enough to set a target, but too little for a print to pass
    // the full bar.
    static MixReferenceDocument house()
    {
        MixReferenceDocument reference;
        reference.songs.resize(4);
        reference.house.limited.loudness = RuruvavOzed::Spread{-10, -11, -9, -12, -8, 4};
        reference.house.limited.truePeak = RuruvavOzed::Spread{-1, -1.2, -0.8, -1.5, -0.5, 4};
        reference.house.overDrumsLU = {{"vocal", {2, 1, 3, 0, 4, 4}}, {"bass", {-1, -2, 0, -3, 1, 4}}, {"guitar", {1, 0, 2, -1, 3, 4}}};
        return reference;
    }
};

TEST_F(MixSong, RefusalsBeforeAnyMove)
{
    // The encoded song serves as a fingerprint. SetUp builds the same song for each case, so one
    // copy taken here can be compared after all of them.
    const std::string untouched = studio->open->encode();
    // Arrange breaks one precondition on an otherwise ready studio, and sentence is the full
    // refusal text that must come back.
    struct Case {
        const char *what;
        std::function<void()> arrange;
        JSONValue::Object arguments;
        QString sentence;
    };
    const std::vector<Case> cases{
        {"nothing recorded", [this] { studio->seconds = 0; }, {}, QString::fromUtf8("Nothing is recorded yet \u2014 the ear needs at least one take.")},
        {"no house without a reference set", [] {}, {{"target", "house"}},
         "No reference set is installed on this computer, so there is no house to match (mix-reference install writes mix-reference.json beside the "
         "Studio's stores). Choose target: spotify, ebu-r128 or none."},
        {"a house without a limited leg is found out before the first move", [this] { studio->reference = MixReferenceDocument{}; }, {},
         "The reference set has no limited leg to match; choose target: spotify, ebu-r128 or none."},
    };
    for (const Case &each : cases) {
        // The studio is put back to a good state before arrange runs. Without this the zero
        // seconds of the first case would carry over, and the later ones would be refused for
        // having nothing recorded.
        SetUp();
        studio->seconds = 2;
        studio->reference.reset();
        each.arrange();
        const VornDeviceToolResult result = run(tools.mixSong(each.arguments));
        EXPECT_FALSE(result.ok) << each.what;
        EXPECT_EQ(result.output, each.sentence) << each.what;
        // A refusal must come before any move, so there is neither an undo step nor a changed byte
        // in the song.
        EXPECT_TRUE(studio->history.empty()) << each.what;
        EXPECT_EQ(studio->open->encode(), untouched) << each.what;
    }
    // This comes after the loop because it takes the song away, and the checks inside the loop
    // read it.
    studio->open.reset();
    EXPECT_EQ(run(tools.mixSong({})).output, "No song is open.");
}

TEST_F(MixSong, APlanChangesNothing)
{
    // Taken before the call and compared at the end, to show that a plan with apply set to false
    // writes nothing to the song.
    const std::string untouched = studio->open->encode();
    const VornDeviceToolResult result = run(tools.mixSong({{"apply", false}}));
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    const JSONValue json = output(result);
    const auto planned = *json["planned"]->arrayValue();
    // The brief counts the same lines that planned lists, so the two cannot drift apart unnoticed.
    EXPECT_EQ(result.brief, QString::fromUtf8("planned \u00b7 ") + QString::number(planned.size()) + " moves");
    // The master comes last in the list, and with no reference set and no target named the plan
    // falls back to Spotify.
    EXPECT_EQ(planned.back().stringValue(), QString::fromUtf8("Master: on, matched to Spotify  \u221214 LUFS \u00b7 \u22121 dBTP"));
    EXPECT_TRUE(std::count(planned.begin(), planned.end(), JSONValue(QString::fromUtf8("Drum bus: off \u2192 on \u00b7 Glue 3"))));
    EXPECT_TRUE(std::count(planned.begin(), planned.end(), JSONValue(QString::fromUtf8("Vox: none \u2192 Vocal"))));
    EXPECT_EQ(json["reference"]->stringValue(), QString::fromUtf8("a textbook balance \u2014 no reference set is installed on this computer"));
    EXPECT_EQ((*json["balances"])["anchor"]->stringValue(), "drums");
    // Entries in parts follow track order, so index 5 is the only track with the lead vocal role.
    EXPECT_EQ((*(*json["parts"]).arrayValue())[5]["lead"]->boolValue(), true);
    EXPECT_TRUE(json["sections"]);
    EXPECT_TRUE(studio->history.empty());
    EXPECT_EQ(studio->open->encode(), untouched);

    // Sections are reported only for the sake of rides, so turning rides off removes the key
    // altogether.
    const JSONValue statics = output(run(tools.mixSong({{"apply", false}, {"rides", false}, {"boards", false}, {"pans", "no"}})));
    EXPECT_FALSE(statics["sections"]);
    // The list is copied into a local first, so the loop below does not depend on temporaries made
    // by the lookup.
    const auto staticLines = *statics["planned"]->arrayValue();
    for (const JSONValue &line : staticLines)
        EXPECT_FALSE(line.stringValue()->startsWith("Drum bus")) << "no boards, no drum bus";
}

TEST_F(MixSong, TheMixIsOneUndoStep)
{
    // A full copy of the song, not a pointer to it, so it keeps the state from before the mix
    // while the open song changes.
    const Song before = *studio->open;
    // The word "no" is a string and not a boolean, so it does not switch apply off: the mix is
    // made as if the argument were absent.
    const VornDeviceToolResult result = run(tools.mixSong({{"apply", "no"}, {"target", "spotify"}}));
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    // However many moves the pass makes, they are recorded together. An extra entry here would
    // mean that one undo leaves a half-mixed song.
    ASSERT_EQ(studio->history.size(), 1u);
    EXPECT_EQ(studio->history[0].first, "Zorlo: mix");
    const JSONValue json = output(result);
    EXPECT_TRUE(studio->open->masterBus().on);
    EXPECT_EQ(studio->open->masterBus().target, "spotify");
    EXPECT_TRUE(studio->open->drumBus().on);
    EXPECT_TRUE(studio->open->board(6)) << "the lead vocal got its board";
    const auto moves = *json["moves"]->arrayValue();
    ASSERT_FALSE(moves.empty());
    // The master is moved last, after the faders it has to be matched to, and its line starts from
    // the off state it had.
    EXPECT_TRUE(moves.back().stringValue()->startsWith(QString::fromUtf8("Master: off \u00b7 "))) << moves.back().stringValue()->toStdString();
    EXPECT_TRUE(result.brief->startsWith(QString::fromUtf8("mixed \u00b7 ") + QString::number(moves.size()) + " moves \u00b7 Spotify"))
        << result.brief->toStdString();
    EXPECT_TRUE(json["grade"]);
    // The house grade is present but null when no reference set is installed, which differs from a
    // key that is left out, like sections in a plan.
    EXPECT_TRUE((*json["grade"])["house"]->isNull());
    EXPECT_EQ(json["bar"]->stringValue(), "The delivery target passes.");
    EXPECT_EQ(json["undo"]->stringValue(), QString::fromUtf8("Edit \u203a Undo Zorlo: mix"));

    studio->undo();
    EXPECT_EQ(studio->open->encode(), before.encode()) << "one undo takes every fader, pan, board, send and the master back";
}

TEST_F(MixSong, TheHouseGradesThePrint)
{
    studio->reference = house();
    // With no arguments the installed reference makes the house the target; without one the same
    // call aims for Spotify.
    const VornDeviceToolResult result = run(tools.mixSong({}));
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    const JSONValue json = output(result);
    EXPECT_EQ((*json["grade"])["house"].has_value(), true);
    EXPECT_EQ((*(*json["grade"])["house"])["leg"]->stringValue(), "limited");
    EXPECT_TRUE(result.brief->contains(QString::fromUtf8(" \u00b7 house "))) << result.brief->toStdString();
    EXPECT_TRUE(json["target"]->stringValue()->startsWith("the house ("));
    // The master is still matched to the house loudness, but its stored target stays empty, so
    // code that reads the song later must not expect to find the house there.
    EXPECT_EQ(studio->open->masterBus().target, std::nullopt) << "the house is never stored as a target";
    EXPECT_EQ(json["within_bar"]->boolValue(), false) << "the house's limited leg has only loudness and peak: under the bar";
    EXPECT_TRUE(json["verdict"]->stringValue()->contains("Under the bar: ")) << json["verdict"]->stringValue()->toStdString();
    EXPECT_EQ(studio->history.size(), 1u);
}

TEST_F(MixSong, ASongSwitchStopsThePassAndLeavesTheOtherSongAlone)
{
    const Song other = FakeStudioSurface::song({"Other", "Song"});
    // The first render is the call's own; the switch comes while the pass waits for the second.
    studio->duringRender = [this, other] {
        // The count picks the moment: by the second render the pass has already made moves, so the
        // test covers a stop halfway. Switching on the first would leave nothing to report.
        if (studio->renders == 2) {
            // Identity and song change together, as when another song is opened.
            studio->identity = "song-B";
            studio->open = other;
        }
    };
    const VornDeviceToolResult result = run(tools.mixSong({{"target", "spotify"}}));
    EXPECT_FALSE(result.ok);
    // The answer is a failure that still lists what was done, because those moves remain in the
    // first song and the user has to know of them.
    EXPECT_TRUE(result.output.startsWith(ZorloStudioTools::songClosed + " Made before it closed: ")) << result.output.toStdString();
    // The rest of the pass must not reach the newly opened song, whose tracks 1 and 2 have the
    // same ids as tracks in the first.
    EXPECT_EQ(studio->open->encode(), other.encode());
    EXPECT_EQ(studio->history.size(), 1u) << "the moves made before the switch stay under their one step";
}

} // namespace
