// set_eq, ride_level and clear_rides on a fake studio.
#include "FakeStudioSurface.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "VornAPIKit/Core/JSONValue.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using RuruvavOzed::EQBand;
using RuruvavOzed::EQShape;
using RuruvavOzed::RideParam;
using RuruvavOzed::RidePoints;
using RuruvavOzed::TrackRole;
using VornAPIKit::JSONValue;

namespace {

class StudioTools : public ::testing::Test {
protected:
    std::shared_ptr<FakeStudioSurface> studio = std::make_shared<FakeStudioSurface>();
    // The tools share the fixture's studio, so a test can arrange the song directly and then see
    // what a tool did to it. This member is built from studio and must stay declared after it.
    ZorloStudioTools tools{studio};

    // Puts in a new song but leaves the undo history alone. Tests that call it again inside a loop
    // must clear the history themselves before counting steps.
    void SetUp() override
    {
        studio->open = FakeStudioSurface::song({"Bass", "Vox", "Gtr"});
        studio->open->tracks[0].role = TrackRole::bass;
    }
    static JSONValue output(const VornDeviceToolResult &result) { return JSONValue::parse(result.output.toUtf8()); }
    // Track ids start at 1 and follow the order of the names: Bass 1, Vox 2, Gtr 3. The reference
    // is good only while the same song stays open.
    const RuruvavOzed::Track &track(std::int64_t id) { return studio->open->tracks[size_t(id - 1)]; }
    // The bass's own EQ with the given bells busy (1-based), other bands flat; no undo step.
    void busyBells(std::initializer_list<int> bells)
    {
        EQShape shape = EQShape::flat();
        for (int bell : bells) {
            // The low cut and low shelf come first in the list, so bell n sits at index n + 1:
            // bell_1 is bands[2] and bell_4 is bands[5]. A gain other than zero is what makes a
            // bell busy.
            shape.bands[size_t(bell + 1)].gain = -4;
            shape.bands[size_t(bell + 1)].frequency = 1000;
        }
        // Goes straight to the studio and not through the tools, so none of the guards on busy
        // bells apply. An empty list still gives the bass a flat EQ that is switched on.
        studio->setEQ(1, shape, true, ZorloEQScope::board);
    }
    // The track must already have an EQ, since the optional is read without a check.
    EQShape shapeOf(std::int64_t id) { return studio->open->eq(id)->first; }
};

VornAPIKit::JSONValue::Array points(std::initializer_list<JSONValue> list) { return VornAPIKit::JSONValue::Array(list); }

TEST_F(StudioTools, RidePointsLandOnBeatsAndStayInRange)
{
    const RuruvavOzed::TempoGrid grid = studio->open->grid();
    struct Case {
        JSONValue point;
        RuruvavOzed::RidePoint stored;
    };
    // Bars count from 1 and have four beats here, so bar 2.5 is (2.5 - 1) * 4 = beat 6, and bar
    // 2.1 is 4.4, which lands on beat 4. A time of 1.5 seconds is stored as 72000, or 48000 to the
    // second, and a negative time becomes 0. Levels are kept within -24 to 12 dB and rounded to a
    // tenth, -3.25 going to -3.3. A huge bar number stops at bar 100000, whose first beat is 99999
    // * 4, instead of overflowing.
    const std::vector<Case> cases{
        {JSONValue::object({{"bar", 1}, {"db", -2}}), {0, -2}},
        {JSONValue::object({{"bar", 2.5}, {"db", -2}}), {grid.beatStart(6), -2}},
        {JSONValue::object({{"bar", 2.1}, {"db", -2}}), {grid.beatStart(4), -2}},
        {JSONValue::object({{"seconds", 1.5}, {"db", 1}}), {72000, 1}},
        {JSONValue::object({{"seconds", -3}, {"db", 1}}), {0, 1}},
        {JSONValue::object({{"bar", 1}, {"db", -30}}), {0, -24}},
        {JSONValue::object({{"bar", 1}, {"db", 20}}), {0, 12}},
        {JSONValue::object({{"bar", 1}, {"db", -3.25}}), {0, -3.3}},
        {JSONValue::object({{"bar", 1e300}, {"db", 0}}), {grid.beatStart(99999 * 4), 0}},
    };
    for (const Case &each : cases) {
        ASSERT_TRUE(tools.rideLevel("bass", points({each.point}), "line").ok);
        // The ride holds exactly one point on each pass, which also shows that a new call replaces
        // the earlier level ride instead of adding to it.
        EXPECT_EQ(track(1).ride(RideParam::level), RidePoints{each.stored}) << ZorloFormat::compact(each.point).toStdString();
    }
    ASSERT_TRUE(tools.rideLevel("bass", points({JSONValue::object({{"bar", 3}, {"db", 1}}), JSONValue::object({{"bar", 3}, {"db", 2}})}), "hold").ok);
    EXPECT_EQ(track(1).ride(RideParam::level), (RidePoints{{grid.barStart(2), 2}})) << "the later of two at one place";

    const std::size_t steps = studio->history.size();
    // The first point has no level and the second has no place, so both are dropped. With no point
    // left the call is refused, and the history must not grow.
    const VornDeviceToolResult none = tools.rideLevel("bass", points({JSONValue::object({{"bar", 2}}), JSONValue::object({{"db", 2}})}), "line");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.output, "`ride_level` needs at least one point ({bar, db} or {seconds, db}).");
    EXPECT_EQ(studio->history.size(), steps);
}

TEST_F(StudioTools, LineRidesEaseOverTheBeatBeforeEachMove)
{
    const RuruvavOzed::TempoGrid grid = studio->open->grid();
    // The first beat starts at 0, so the start of the second is also the length of one beat.
    // Subtracting it further on in the song holds because the tempo does not change.
    const std::int64_t beat = grid.beatStart(1);
    const auto at = [](double bar, double db) { return JSONValue::object({{"bar", bar}, {"db", db}}); };
    struct Case {
        const char *what;
        VornAPIKit::JSONValue::Array given;
        QString shape;
        RidePoints stored;
    };
    // Bar 9 is barStart(8), since the grid counts from 0. A line keeps the old level until one
    // beat before the move and then slopes, instead of drifting over eight bars; the extra point
    // does that. It is left out when the level does not change, and when the points are one beat
    // apart (bar 1.25 is beat 1), where it would fall on the previous point. Only "hold" turns
    // easing off.
    const std::vector<Case> cases{
        {"a move eight bars on", points({at(1, 0), at(9, -6)}), "line", {{0, 0}, {grid.barStart(8) - beat, 0}, {grid.barStart(8), -6}}},
        {"held", points({at(1, 0), at(9, -6)}), "hold", {{0, 0}, {grid.barStart(8), -6}}},
        {"any other shape eases", points({at(1, 0), at(9, -6)}), "curve", {{0, 0}, {grid.barStart(8) - beat, 0}, {grid.barStart(8), -6}}},
        {"the same value", points({at(1, -2), at(9, -2)}), "line", {{0, -2}, {grid.barStart(8), -2}}},
        {"one beat apart", points({at(1, 0), at(1.25, -6)}), "line", {{0, 0}, {beat, -6}}},
        {"a single point", points({at(3, -1)}), "line", {{grid.barStart(2), -1}}},
    };
    for (const Case &each : cases) {
        const VornDeviceToolResult result = tools.rideLevel("bass", each.given, each.shape);
        ASSERT_TRUE(result.ok) << each.what;
        EXPECT_EQ(track(1).ride(RideParam::level), each.stored) << each.what;
        // The reported count includes the easing point: two points given as a line come back as
        // three.
        EXPECT_EQ(output(result)["points"]->intValue(), std::int64_t(each.stored.size())) << each.what;
    }
}

TEST_F(StudioTools, RideLevelReplacesOnlyTheLevelRideInOneStep)
{
    // A pan ride is put there beforehand so that the check further down can show it survives a new
    // level ride.
    studio->open->tracks[1].setRide(RideParam::pan, {{0, -0.5}});
    // The tool writes the ride even while rides are off. It does not switch them on but says so in
    // rides_on and the note, since the ride would otherwise have no audible effect.
    studio->open->ridesOn = false;
    const VornDeviceToolResult result = tools.rideLevel("vox", points({JSONValue::object({{"bar", 2}, {"db", -3}})}), "line");
    ASSERT_TRUE(result.ok);
    const JSONValue json = output(result);
    EXPECT_EQ(json["before"]->stringValue(), "no ride");
    // The minus here is the typographic sign U+2212 and not a hyphen, so a plain "-3 dB" would not
    // match.
    EXPECT_EQ(json["after"]->stringValue(), QString::fromUtf8("\u22123 dB at bar 2"));
    EXPECT_EQ(result.brief, QString::fromUtf8("Vox ride: \u22123 dB at bar 2"));
    EXPECT_EQ(json["rides_on"]->boolValue(), false);
    EXPECT_TRUE(json["note"]->stringValue()->startsWith("The song's rides are OFF"));
    // The undo hint repeats the name of the history step checked below, so changing one means
    // changing the other.
    EXPECT_EQ(json["undo"]->stringValue(), QString::fromUtf8("Edit \u203a Undo Zorlo: Vox ride"));
    EXPECT_EQ(track(2).ride(RideParam::pan), (RidePoints{{0, -0.5}}));
    ASSERT_EQ(studio->history.size(), 1u);
    EXPECT_EQ(studio->history[0].first, "Zorlo: Vox ride");
    // The track is looked up before the points are judged: the empty list would be refused too,
    // but the answer names the unknown track.
    EXPECT_EQ(tools.rideLevel("drums", {}, "line").output, "No track 'drums'. The tracks: Bass, Vox, Gtr.");
}

TEST_F(StudioTools, ClearRides)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        std::optional<QString> name;
        QString brief;
        // Undo steps the call should add. Clearing nothing succeeds but leaves no step, and
        // clearing several tracks is a single step.
        std::size_t steps;
    };
    // A missing name and an empty one both mean the whole song. A track can also be given by
    // number, so "1" finds Bass. The ride kinds vary (room, level, plate) because clearing is not
    // limited to levels, and the brief names just the tracks that had rides.
    const std::vector<Case> cases{
        {"a track without rides", [] {}, "bass", "Bass: no rides", 0},
        {"a song without rides", [] {}, std::nullopt, "no rides", 0},
        {"an empty name means every track", [] {}, "", "no rides", 0},
        {"one track", [this] { studio->open->tracks[0].setRide(RideParam::room, {{0, 0.2}}); }, "1", "Bass: rides cleared", 1},
        {"every track",
         [this] {
             studio->open->tracks[0].setRide(RideParam::level, {{0, -1}});
             studio->open->tracks[2].setRide(RideParam::plate, {{0, 0.4}});
         },
         std::nullopt, "Rides cleared on Bass, Gtr", 1},
    };
    for (const Case &each : cases) {
        // The order matters: SetUp brings a song without rides, the history is emptied, and only
        // then is the case arranged. The rides are set directly on the tracks, so they add no step
        // of their own.
        SetUp();
        studio->history.clear();
        each.arrange();
        const VornDeviceToolResult result = tools.clearRides(each.name);
        EXPECT_TRUE(result.ok) << each.what;
        EXPECT_EQ(result.brief, each.brief) << each.what;
        EXPECT_EQ(studio->history.size(), each.steps) << each.what;
        for (const auto &ridden : studio->open->tracks)
            EXPECT_FALSE(ridden.hasRides()) << each.what;
    }
    // The last case has just cleared the song, so this second call finds nothing left to clear.
    EXPECT_EQ(output(tools.clearRides(std::nullopt))["line"]->stringValue(), "No track rides.");
    studio->open.reset();
    EXPECT_EQ(tools.clearRides(std::nullopt).output, "No song is open.");
}

TEST_F(StudioTools, SetEQWritesOneBand)
{
    busyBells({});
    // The same flat shape is written back with the EQ switched off, so the check below can tell
    // that the tool switched it on.
    studio->setEQ(1, shapeOf(1), false, ZorloEQScope::board);
    // Only the band is named, with no frequency, gain or width. The call still succeeds and writes
    // the band with the values it had.
    const VornDeviceToolResult same = tools.setEQ({{"track", "bass"}, {"band", "bell_2"}});
    ASSERT_TRUE(same.ok) << same.output.toStdString();
    JSONValue json = output(same);
    EXPECT_EQ(json["band_written"]->stringValue(), "bell_2");
    EXPECT_EQ(json["before"]->stringValue(), "off");
    const QString band = *json["band"]->stringValue();
    // The text reads "name: before → after". The left side without its name must equal the right
    // side, because nothing about the band was changed.
    EXPECT_EQ(band.section(QString::fromUtf8(" \u2192 "), 0, 0).section(": ", 1), band.section(QString::fromUtf8(" \u2192 "), 1)) << band.toStdString();
    EXPECT_EQ(json["replaced"]->stringValue(), QString::fromUtf8("nothing \u2014 the band was free"));
    ASSERT_TRUE(studio->open->eq(1));
    EXPECT_TRUE(studio->open->eq(1)->second) << "writing a band switches the EQ on";
    EXPECT_EQ(json["board"]->stringValue(), "this track's own EQ");
    EXPECT_FALSE(json["note"]) << "a track's own EQ has no board to warn about";

    // Out-of-range values are clamped; gains and widths go only where the band takes them.
    ASSERT_TRUE(tools.setEQ({{"track", "bass"}, {"band", "bell_3"}, {"hz", 5}, {"db", 30}, {"width", 9}}).ok);
    // Frequency 5 is raised to 20, gain 30 is lowered to 18 and width 9 to 4. bell_3 is bands[4]
    // by the index rule above.
    EXPECT_EQ(shapeOf(1).bands[4], (EQBand{RuruvavOzed::EQBandKind::bell, 20, 18, 4, true}));
    // A shelf takes the gain but has no use for the width, which is ignored without an error and
    // keeps its flat value.
    ASSERT_TRUE(tools.setEQ({{"track", "bass"}, {"band", "low_shelf"}, {"db", 3}, {"width", 2}}).ok);
    EXPECT_EQ(shapeOf(1).bands[1].width, EQShape::flat().bands[1].width);
    EXPECT_EQ(shapeOf(1).bands[1].gain, 3);
    // A cut has no gain, so the -6 is dropped while the new corner is kept.
    ASSERT_TRUE(tools.setEQ({{"track", "bass"}, {"band", "high_cut"}, {"hz", 9000}, {"db", -6}}).ok);
    EXPECT_TRUE(shapeOf(1).bands[7].on) << "a new corner puts a cut in";
    EXPECT_EQ(shapeOf(1).bands[7].gain, 0);
    // An explicit off wins over the rule that a new corner switches the cut on.
    ASSERT_TRUE(tools.setEQ({{"track", "bass"}, {"band", "high_cut"}, {"hz", 8000}, {"on", false}}).ok);
    EXPECT_FALSE(shapeOf(1).bands[7].on);
}

TEST_F(StudioTools, SetEQFindsAFreeBellAndGuardsBusyOnes)
{
    busyBells({1, 2});
    // No band is named, so the first bell that does nothing is taken. Bells 1 and 2 are busy,
    // which leaves bell_3.
    const JSONValue third = output(tools.setEQ({{"track", "bass"}, {"hz", 1200}}));
    EXPECT_EQ(third["band_written"]->stringValue(), "bell_3");

    struct Case {
        const char *what;
        JSONValue::Object arguments;
        bool ok;
    };
    // A busy bell may move by up to a quarter octave without asking. From 1000 Hz, 1180 is about
    // 0.24 octave and passes, while 1200 is about 0.26 and is refused. Either replace: true or the
    // mere presence of a shape key, even with a null value, lifts the guard. A free bell has
    // nothing to protect and may go anywhere.
    const std::vector<Case> cases{
        {"a small move", {{"band", "bell_1"}, {"hz", 1180}}, true},
        {"a quarter octave and more", {{"band", "bell_1"}, {"hz", 1200}}, false},
        {"asked to replace", {{"band", "bell_1"}, {"hz", 1200}, {"replace", true}}, true},
        {"with a shape key", {{"band", "bell_1"}, {"hz", 1200}, {"shape", JSONValue()}}, true},
        {"a free bell anywhere", {{"band", "bell_4"}, {"hz", 80}}, true},
    };
    for (const Case &each : cases) {
        SetUp();
        // Bells 1 and 2 are made busy again because the previous case may have moved them. This
        // comes before the history is cleared, so only the tool's own step is counted.
        busyBells({1, 2});
        studio->history.clear();
        JSONValue::Object arguments = each.arguments;
        arguments["track"] = "bass";
        const VornDeviceToolResult result = tools.setEQ(arguments);
        EXPECT_EQ(result.ok, each.ok) << each.what << ": " << result.output.toStdString();
        EXPECT_EQ(studio->history.size(), each.ok ? 1u : 0u) << each.what;
        if (!each.ok) {
            // The refusal quotes the band as it stands, 1.0 kHz and -4.0 dB from busyBells, and
            // lists the bells that are still free, so the caller can retry either way.
            EXPECT_EQ(result.output.toStdString(), QString::fromUtf8("Bell 1 on Bass already does something (1.0 kHz \u22124.0 dB \u00b7 1.0 oct); say replace: true to re-aim it, "
                                                       "or take a free band: bell_3, bell_4.").toStdString());
        }
    }

    SetUp();
    busyBells({1, 2, 3, 4});
    studio->history.clear();
    // With four busy bells and no band named there is nowhere to write, and the call is refused
    // instead of overwriting one of them.
    const VornDeviceToolResult full = tools.setEQ({{"track", "bass"}, {"db", 2}});
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.output.startsWith("Every bell on Bass's EQ already does something (")) << full.output.toStdString();
    // Naming a busy bell when none is free gives the usual refusal, but it stops after "re-aim
    // it." because there is no free band to offer.
    EXPECT_TRUE(tools.setEQ({{"track", "bass"}, {"band", "bell_4"}, {"hz", 4000}}).output.endsWith("re-aim it."));
    EXPECT_TRUE(studio->history.empty());
}

TEST_F(StudioTools, SetEQShapesAndScopes)
{
    // Vox has no EQ at this point. Asking for a flat one succeeds, but the track still has none
    // afterwards.
    const VornDeviceToolResult flat = tools.setEQ({{"track", "vox"}, {"shape", "flat"}});
    ASSERT_TRUE(flat.ok);
    EXPECT_EQ(output(flat)["before"]->stringValue(), "none");
    EXPECT_EQ(output(flat)["after"]->stringValue(), "none") << "no EQ and a flat ask: nothing is put on the board";

    // The shape is laid down first and the band is written on top of it. In the other order flat
    // would wipe out the low cut at 100 Hz.
    const VornDeviceToolResult cut = tools.setEQ({{"track", "vox"}, {"shape", "flat"}, {"band", "low_cut"}, {"hz", 100}});
    ASSERT_TRUE(cut.ok);
    EXPECT_TRUE(shapeOf(2).bands[0].on);
    EXPECT_EQ(shapeOf(2).bands[0].frequency, 100);
    EXPECT_EQ(studio->history.size(), 2u);

    const VornDeviceToolResult role = tools.setEQ({{"track", "bass"}, {"shape", "role"}});
    ASSERT_TRUE(role.ok);
    EXPECT_EQ(shapeOf(1), *EQShape::role(TrackRole::bass));
    // A role without a house shape is refused by name; the tool does not fall back to flat.
    studio->open->tracks[2].role = TrackRole::other;
    EXPECT_EQ(tools.setEQ({{"track", "gtr"}, {"shape", "role"}}).output, "The role 'other' has no house EQ shape (Gtr); set a band instead.");

    // Builds a board with an EQ pedal on it. It goes both into the registry and onto track 3, so
    // the EQ that Gtr uses now belongs to a named board and not to the track.
    RuruvavOzed::BoardSlot eq;
    eq.pedal = studio->eqPedal;
    eq.name = "EQ";
    eq.component = RuruvavOzed::EffectComponent::eq;
    eq.values = EQShape::flat().values();
    RuruvavOzed::Board named("Low End", {eq});
    studio->registryBoards = {named};
    studio->open->attach(named, 3);
    // Without a scope the edit goes to the shared board, and the note warns that other tracks and
    // songs will follow it.
    const JSONValue everywhere = output(tools.setEQ({{"track", "gtr"}, {"band", "bell_1"}, {"db", -2}}));
    EXPECT_EQ(everywhere["note"]->stringValue(), QString::fromUtf8("The EQ is the board \u201cLow End\u201d's: every track on the board follows it, on every song."));
    EXPECT_EQ(everywhere["scope"]->stringValue(), "board");
    // With the song scope the board is copied and the copy takes the edit. Its name is the board's
    // name with the song's title, Fixture, added after a dot, and the track now reports the copy
    // as its board.
    const JSONValue forked = output(tools.setEQ({{"track", "gtr"}, {"band", "bell_1"}, {"db", -3}, {"scope", "song"}}));
    EXPECT_EQ(forked["note"]->stringValue(), QString::fromUtf8("A copy of \u201cLow End\u201d was forked for this song as \u201cLow End \u00b7 Fixture\u201d; the board "
                                                               "itself and its other tracks stay as they were."));
    EXPECT_EQ(forked["board"]->stringValue(), QString::fromUtf8("Low End \u00b7 Fixture"));
    EXPECT_EQ(tools.setEQ({{"track", "keys"}, {"band", "bell_1"}}).output, "No track 'keys'. The tracks: Bass, Vox, Gtr.");
}

} // namespace
