// Boards and EQ texts as the assistant's tools set and report them, on a fake studio.
#include "FakeStudioSurface.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Shop/Shop.h"

#include "VornAPIKit/Core/JSONValue.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <random>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using RuruvavOzed::Board;
using RuruvavOzed::BoardSlot;
using RuruvavOzed::EQBand;
using RuruvavOzed::EQBandKind;
using RuruvavOzed::EQShape;
using RuruvavOzed::Track;
using RuruvavOzed::TrackRole;
using VornAPIKit::JSONValue;

namespace {

// Each pedal gets a new id, so two boards with the same pedal names still hold different pedals.
// They all share one component, which leaves the name as what tells them apart in these tests.
Board boardOf(const std::string &name, std::vector<std::string> pedals)
{
    std::vector<BoardSlot> chain;
    for (const std::string &pedal : pedals) {
        BoardSlot slot;
        slot.pedal = QUuid::createUuid();
        slot.name = pedal;
        slot.component = {RuruvavOzed::EffectComponent::code("aufx"), RuruvavOzed::EffectComponent::code("dist"), 1};
        chain.push_back(slot);
    }
    return Board(name, chain);
}

Track trackOf(const char *name, std::optional<TrackRole> role)
{
    // The id is 1 for each track made here, so these tracks suit checks on a single track and not
    // a song holding several of them.
    Track track(1, name);
    track.role = role;
    return track;
}

class BoardTools : public ::testing::Test {
protected:
    // The studio is declared before the tools because the tools are built from it. Both hold the
    // same studio, so a test can change it directly and the tools see the change.
    std::shared_ptr<FakeStudioSurface> studio = std::make_shared<FakeStudioSurface>();
    ZorloStudioTools tools{studio};

    void SetUp() override
    {
        studio->open = FakeStudioSurface::song({"Lead Vox", "Bass"});
        studio->open->tracks[0].role = TrackRole::leadVocal;
        // The order matters: "Crunch Rhythm" stands before "Crunch", so a search that took the
        // first name containing the word would return the wrong board for "crunch".
        studio->registryBoards = {boardOf("Crunch Rhythm", {"Drive", "Delay"}), boardOf("Crunch", {"Fuzz"}), boardOf("Vocal", {"Comp"})};
    }
    JSONValue output(const VornDeviceToolResult &result) { return JSONValue::parse(result.output.toUtf8()); }
    std::string boardOfTrack(std::int64_t id)
    {
        const auto board = studio->open->board(id);
        // A track without a board reads as "none", the same word the tools use, so one expected
        // value serves both the song and the answer.
        return board ? board->name : "none";
    }
};

TEST(EQTexts, BandNamesShapesAndBands)
{
    EXPECT_EQ(eqBandRef("bell_1"), EQBandRef::bell1);
    EXPECT_EQ(eqBandRef("high_cut"), EQBandRef::highCut);
    // Band names must match exactly, capitals included, unlike board names.
    EXPECT_EQ(eqBandRef("Bell_1"), std::nullopt);
    EXPECT_EQ(eqBandRef(""), std::nullopt);

    EXPECT_EQ(ZorloStudioTools::eqText(EQShape::flat()), "flat");
    // The position in the list decides the band: index 0 is the low cut, index 3 appears as bell 2
    // and index 4 would be bell 3. The last one has a gain of 2 dB but is switched off, so it must
    // not appear.
    const EQShape shaped = EQShape::shaped([](std::vector<EQBand> &bands) {
        bands[0].on = true;
        bands[0].frequency = 80;
        bands[3].gain = -3;
        bands[3].frequency = 3200;
        bands[4].gain = 2;
        bands[4].on = false; // an off band is flat
    });
    const QString text = ZorloStudioTools::eqText(shaped);
    EXPECT_TRUE(text.startsWith("low cut 80")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(" \u00b7 bell 2 "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("\u22123 dB")) || text.contains(QString::fromUtf8("\u22123"))) << text.toStdString();
    // The text writes negative gains with the minus sign U+2212, so no ASCII hyphen may be found
    // in it.
    EXPECT_FALSE(text.contains(u'-')) << "a minus sign, never a hyphen";
    EXPECT_FALSE(text.contains("bell 3"));

    struct Case {
        EQBand band;
        QString ends;
    };
    // The fields are kind, frequency, gain, width and on. A cut ends with "in" or "out"; a bell
    // shows its width and adds "(off)" when it is out; a shelf adds "(off)" without a width.
    const std::vector<Case> bands{
        {{EQBandKind::lowCut, 100, 0, 1, true}, " in"},
        {{EQBandKind::highCut, 9000, 0, 1, false}, " out"},
        {{EQBandKind::bell, 1000, -2.5, 1.5, true}, QString::fromUtf8(" \u00b7 1.5 oct")},
        {{EQBandKind::bell, 1000, 2, 0.7, false}, QString::fromUtf8(" \u00b7 0.7 oct (off)")},
        {{EQBandKind::highShelf, 8000, 3, 1, false}, " (off)"},
    };
    for (const Case &each : bands) {
        const QString band = ZorloStudioTools::bandText(each.band);
        EXPECT_TRUE(band.endsWith(each.ends)) << band.toStdString();
        EXPECT_FALSE(band.contains(u'-')) << band.toStdString();
    }
}

TEST(RoleNotes, OnlyABoardThatIsNotTheRolesHouseBoard)
{
    const Board vocal = boardOf("Vocal", {"Comp"});
    const Board vocalCopy = boardOf("vocal - dark", {"Comp"});
    const Board guitar = boardOf("Crunch", {"Drive", "Delay"});
    EXPECT_EQ(ZorloStudioTools::roleNote(vocal, trackOf("Vox", TrackRole::leadVocal)), std::nullopt);
    // A board called "vocal - dark" still passes as the vocal house board, so capitals and an
    // added ending do not bring on the note.
    EXPECT_EQ(ZorloStudioTools::roleNote(vocalCopy, trackOf("Vox", TrackRole::leadVocal)), std::nullopt);
    // A role without a house board has nothing to compare with, so no note is given whatever the
    // board holds.
    EXPECT_EQ(ZorloStudioTools::roleNote(guitar, trackOf("Gtr", TrackRole::electric)), std::nullopt) << "no house board";
    EXPECT_EQ(ZorloStudioTools::roleNote(guitar, trackOf("Keys", TrackRole::keys)), std::nullopt);

    const std::optional<QString> note = ZorloStudioTools::roleNote(guitar, trackOf("Vox", TrackRole::leadVocal));
    // The note names the pedals of the board at hand and then the house's chain, so the reader
    // sees both sides of the mismatch.
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->startsWith(QString::fromUtf8("\u201cCrunch\u201d is not a lead vocal board: it runs Drive \u00b7 Delay. The house's Vocal board (EQ \u00b7 ")))
        << note->toStdString();
    EXPECT_TRUE(note->endsWith(QString::fromUtf8("is the lead vocal's own chain \u2014 set_board Vocal, or set_eq scope song for this track's own fork.")));
    // The role a name suggests stands in for a missing one; a silent board runs nothing.
    const std::optional<QString> guessed = ZorloStudioTools::roleNote(Board("Empty", {}), trackOf("Bass", std::nullopt));
    ASSERT_TRUE(guessed);
    EXPECT_TRUE(guessed->contains("it runs nothing. The house's Bass board")) << guessed->toStdString();
}

TEST_F(BoardTools, BoardsAreFoundInTheRegistryFirstThenTheShop)
{
    struct Case {
        QString asked;
        std::string attached;
        bool madeFromShop;
    };
    const std::vector<Case> cases{
        {"crunch", "Crunch", false},          // an equal key wins over a registry board that merely contains it
        {"RHYTHM", "Crunch Rhythm", false},   // else the first registry board containing it
        {"vocal", "Vocal", false},            // the registry before the shop's board of the same name
        {"Backing-Vocals", "Backing Vocals", true},
        {"kic", "Kick", true},                // a shop board whose name holds the word
        {"Surf-Spring", "Surf Spring", true}, // a genre board after the role boards
        {"No Board", "none", false},
        {"crunch rhythm", "Crunch Rhythm", false},
        {"no-board", "none", false},
        {"OFF", "none", false},
        {"", "none", false},
    };
    for (const Case &each : cases) {
        // The cases share one studio, and boards and undo steps pile up from round to round. The
        // counts are therefore taken anew before each call.
        const size_t made = studio->loadedShopBoards.size();
        const size_t steps = studio->history.size();
        const VornDeviceToolResult result = tools.setBoard("bass", each.asked, true);
        ASSERT_TRUE(result.ok) << each.asked.toStdString() << ": " << result.output.toStdString();
        EXPECT_EQ(boardOfTrack(2), each.attached) << each.asked.toStdString();
        // A shop board has to be made before it can be attached, so the count grows by one for
        // those and stays put for registry boards and for none.
        EXPECT_EQ(studio->loadedShopBoards.size(), made + (each.madeFromShop ? 1 : 0)) << each.asked.toStdString();
        // Asking for no board is a request like any other: the last three cases run on a track
        // that has none and still add an undo step each.
        EXPECT_EQ(studio->history.size(), steps + 1);
        // The request said "bass", but the undo step carries the track's own spelling.
        EXPECT_EQ(studio->history.back().first, "Zorlo: Bass board");
        EXPECT_EQ(output(result)["after"]->stringValue(), QString::fromStdString(each.attached));
    }
}

TEST_F(BoardTools, TheResultCarriesTheChainAndTheRoleNote)
{
    // The Delay is switched off before the board is attached, so the two lists in the answer
    // differ: "pedals" holds those that are on, and "chain" holds both with their state.
    studio->registryBoards[0].slots_[1].on = false;
    const JSONValue json = output(tools.setBoard("lead vox", "crunch rhythm", true));
    EXPECT_EQ(json["line"]->stringValue(), QString::fromUtf8("Lead Vox: none \u2192 Crunch Rhythm"));
    EXPECT_EQ(json["undo"]->stringValue(), QString::fromUtf8("Edit \u203a Undo Zorlo: Lead Vox board"));
    EXPECT_EQ(ZorloFormat::compact(*json["pedals"]), R"(["Drive"])");
    EXPECT_EQ(ZorloFormat::compact(*json["chain"]), R"([{"on":true,"pedal":"Drive"},{"on":false,"pedal":"Delay"}])");
    // The track's role is lead vocal and this is a guitar board, so the note comes along although
    // the call succeeded.
    EXPECT_TRUE(json["note"]->stringValue()->contains("is not a lead vocal board"));

    const JSONValue off = output(tools.setBoard("lead vox", "none", false));
    EXPECT_EQ(off["before"]->stringValue(), "Crunch Rhythm");
    EXPECT_EQ(ZorloFormat::compact(*off["pedals"]), "[]");
    EXPECT_EQ(ZorloFormat::compact(*off["chain"]), "[]");
    // Taking the board off leaves nothing to compare with the role, so the note is absent and not
    // empty.
    EXPECT_FALSE(off["note"]);
    EXPECT_EQ(studio->history.size(), 1u) << "without remember the caller keeps the undo step";
}

TEST_F(BoardTools, FailuresChangeNothing)
{
    // "kick" is found in the shop, but the fake is told that making it fails. This tests a failure
    // after the lookup, while the next one fails in the lookup itself.
    studio->unmakeable = {"Kick"};
    const VornDeviceToolResult unmade = tools.setBoard("bass", "kick", true);
    EXPECT_FALSE(unmade.ok);
    EXPECT_EQ(unmade.output, "The board 'Kick' could not be made on this computer.");

    const VornDeviceToolResult unknown = tools.setBoard("bass", "Tone Zone", true);
    EXPECT_FALSE(unknown.ok);
    // The expected list is read from the shop, role boards first and then the others, so the test
    // holds when the shop's boards change. The order must match the one in the message.
    QStringList starters;
    for (const auto &shop : RuruvavOzed::Shop::roleBoards())
        starters << QString::fromStdString(shop.name);
    for (const auto &shop : RuruvavOzed::Shop::boards())
        starters << QString::fromStdString(shop.name);
    EXPECT_EQ(unknown.output, "No board named 'Tone Zone'. On this computer: Crunch Rhythm, Crunch, Vocal. Starters: " + starters.join(", ") +
                                  ". Or none.");

    EXPECT_FALSE(tools.setBoard("snare", "crunch", true).ok);
    // Three calls have failed by now, for the making, the board and the track, and none may have
    // left an undo step.
    EXPECT_TRUE(studio->history.empty());
    EXPECT_EQ(boardOfTrack(2), "none");
}

TEST_F(BoardTools, TheStripReportsTheEQOfTheTracksBoard)
{
    EXPECT_FALSE(ZorloStudioTools::stripJSON(studio->open->tracks[1], *studio->open).count("eq")) << "no board, no EQ";
    const auto shape = EQShape::shaped([](std::vector<EQBand> &bands) { bands[2].gain = 4; });
    // The track has no board, so setting an EQ must give it one to hold the shape. The strip then
    // reports that board as the track's own EQ.
    ASSERT_TRUE(studio->setEQ(2, shape, true, ZorloEQScope::board));
    auto strip = ZorloStudioTools::stripJSON(studio->open->tracks[1], *studio->open);
    EXPECT_EQ(strip["eq"].stringValue(), ZorloStudioTools::eqText(shape));
    EXPECT_EQ(strip["board"].stringValue(), "this track's own EQ");
    // The shape is the same, but it is set with the switch off, and the strip says "off" in place
    // of the band texts.
    ASSERT_TRUE(studio->setEQ(2, shape, false, ZorloEQScope::board));
    strip = ZorloStudioTools::stripJSON(studio->open->tracks[1], *studio->open);
    EXPECT_EQ(strip["eq"].stringValue(), "off");
}

TEST(Masking, AtMostFiveBandsEachCoveredAtLeastHalfTheTime)
{
    // The seed is fixed so that the random engine repeats. The checks below are still bounds and
    // not exact values, since the standard does not fix how a normal distribution turns the
    // engine's output into samples.
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0, 1);
    const int rate = 48000;
    // 8 seconds at 48,000 samples make 384,000 per track. The second vector takes its size from
    // the first, which is built before it in the same statement.
    std::vector<float> quiet(size_t(rate * 8)), loud(quiet.size());
    for (size_t i = 0; i < quiet.size(); ++i) {
        // Both tracks are white noise and differ just in strength: 0.3 / 0.02 = 15, about 23.5 dB.
        // The loud one is therefore stronger across the spectrum, which gives more than enough
        // bands to test the limit of five.
        quiet[i] = 0.02f * noise(random);
        loud[i] = 0.3f * noise(random);
    }
    const RuruvavOzed::TempoGrid grid = RuruvavOzed::Song("Grid", 0).grid();
    const auto covered = RuruvavOzed::MixAnalysis::hear(quiet, nullptr, rate, grid);
    const auto covering = RuruvavOzed::MixAnalysis::hear(loud, nullptr, rate, grid);
    // The order of the arguments carries the meaning: the covered track comes first and the
    // covering one second. The last check swaps them and expects nothing.
    const JSONValue::Array masked = ZorloStudioTools::maskingJSON(covered, covering);
    // This comes before the loop, since a loop over an empty list would pass without checking
    // anything.
    ASSERT_FALSE(masked.empty());
    EXPECT_LE(masked.size(), 5u);
    for (const JSONValue &entry : masked) {
        EXPECT_GE(*entry["covered"]->doubleValue(), 0.5);
        EXPECT_GT(*entry["gap_db"]->doubleValue(), 0);
        EXPECT_FALSE(entry["band_hz"]->stringValue().value_or("").isEmpty());
    }
    EXPECT_TRUE(ZorloStudioTools::maskingJSON(covering, covered).empty()) << "the quiet track covers nothing";
}

TEST(ReferenceDocument, ReadOnceItIsThereAndKeptAfter)
{
    QTemporaryDir support;
    ASSERT_TRUE(support.isValid());
    // The old value is kept so that it can be put back at the end. The variable must be set before
    // the document's path is asked for, because the path depends on it.
    const QByteArray before = qgetenv("OXBANE_STUDIO_SUPPORT");
    qputenv("OXBANE_STUDIO_SUPPORT", support.path().toUtf8());
    const std::filesystem::path file = RuruvavOzed::MixReferenceDocument::url();
    ASSERT_EQ(file.parent_path(), support.path().toStdString());

    StudioSurface surface(nullptr, nullptr); // needs neither the controller nor the effects host
    EXPECT_EQ(surface.referenceDocument(), std::nullopt);
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before the next read. A read that fails must not be remembered, or the good file written
    // later would never be picked up.
    std::ofstream(file) << "{ not json";
    EXPECT_EQ(surface.referenceDocument(), std::nullopt);

    RuruvavOzed::MixReferenceDocument document;
    document.generated = "2026-01-01T00:00:00Z";
    // An empty map is not the same as no map: this document has its roles, so there are none to
    // learn. The case without them comes at the end.
    document.house.roles = std::map<std::string, RuruvavOzed::RoleTargets>{};
    document.write(file);
    const auto read = surface.referenceDocument();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->generated, "2026-01-01T00:00:00Z");
    // Removing the file shows where the next answer comes from. The same surface still has the
    // document in memory, while a new one finds nothing.
    std::filesystem::remove(file);
    EXPECT_EQ(surface.referenceDocument(), read) << "kept for the surface's life";
    EXPECT_EQ(StudioSurface(nullptr, nullptr).referenceDocument(), std::nullopt) << "a new surface reads again";

    RuruvavOzed::MixReferenceDocument withoutRoles = document;
    // The roles are taken out of a copy, so this file differs from the earlier one in that member
    // alone. The new surface has to fill them in.
    withoutRoles.house.roles.reset();
    withoutRoles.write(file);
    const auto completed = StudioSurface(nullptr, nullptr).referenceDocument();
    ASSERT_TRUE(completed);
    EXPECT_TRUE(completed->house.roles) << "roles learned from the songs when the file has none";

    // A null value means the variable was not set, which is different from set but empty, so it is
    // removed and not set to an empty text.
    if (before.isNull())
        qunsetenv("OXBANE_STUDIO_SUPPORT");
    else
        qputenv("OXBANE_STUDIO_SUPPORT", before);
}

} // namespace
