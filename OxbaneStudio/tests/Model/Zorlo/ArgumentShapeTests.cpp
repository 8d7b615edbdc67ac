// Arguments in the shapes models send them: a track by its name or by its number, names that are
// blank or longer than any name can be, numbers that are not finite or far outside their control.
#include "FakeStudioSurface.h"
#include "TrackTakingTools.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioToolPort.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using VornAPIKit::JSONValue;

namespace {

// JSON text has no spelling for these values, so the tests put them into a JSONValue directly and
// do not parse them.
constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

std::shared_ptr<FakeStudioSurface> fourTracks()
{
    // Each call makes a new studio, so edits do not leak between tests. The order of the names
    // matters: the tests address Bass as number 2 and Keys as number 4.
    auto studio = std::make_shared<FakeStudioSurface>();
    studio->open = FakeStudioSurface::song({"Kick", "Bass", "Lead Vox", "Keys"});
    studio->seconds = 0.5;
    return studio;
}

// The result is dereferenced without a check, so the text must be a valid JSON object.
JSONValue::Object parsed(const char *json) { return *JSONValue::parse(QByteArray(json)).objectValue(); }

// The call's arguments with one member set (or taken away, for an absent value).
JSONValue::Object with(JSONValue::Object arguments, const char *name, const std::optional<JSONValue> &value)
{
    // The arguments are taken by value, so the caller's copy is untouched. A present value
    // replaces what was there, and taking away a member that is not there does nothing.
    if (value)
        arguments[QString::fromLatin1(name)] = *value;
    else
        arguments.erase(QString::fromLatin1(name));
    return arguments;
}

VornDeviceToolResult callTool(const std::shared_ptr<FakeStudioSurface> &studio, const char *tool, const JSONValue::Object &arguments)
{
    // The tools object is new for each call, so whatever must last from one call to the next has
    // to live in the studio. The name must be that of a real tool, since the lookup is
    // dereferenced.
    ZorloStudioTools tools{studio};
    return run(tools.execute(*ZorloStudioTool::fromRawValue(QString::fromLatin1(tool)), arguments));
}

std::optional<QString> refused(const char *tool, const JSONValue::Object &arguments)
{
    // This check sees the arguments alone and no song. That is why number 16 can pass here
    // although the fake song has four tracks.
    return ZorloStudioTools::refusal(*ZorloStudioTool::fromRawValue(QString::fromLatin1(tool)), arguments);
}

TEST(ArgumentShapes, ATrackIsNamedByTextOrByItsNumberAndAnythingElseIsRefused)
{
    const QString takes = QString::fromUtf8(" must be a track's name or its number, 1\u201316 \u2014 not '");
    struct Case {
        JSONValue value;
        const char *shown; // nullptr: the call runs
    };
    // Number 2 passes as text, as an integer and as 2.0, while 2.5 does not. The bounds are tried
    // on both sides: 16 passes, 17 and 0 do not. The text "0" passes where the number 0 fails,
    // because any text that is not blank may be a name.
    const std::vector<Case> cases = {
        {"2", nullptr}, {2, nullptr},        {2.0, nullptr},    {16, nullptr},   {"Bass", nullptr}, {"0", nullptr},
        {0, "0"},       {17, "17"},          {-1, "-1"},        {2.5, "2.5"},    {JSONValue::Object{}, "{}"},
        {"", ""},       {"   ", "   "},      {true, "true"},    {JSONValue::array({2}), "[2]"}, {nan, "nan"}, {inf, "inf"},
    };
    for (const TrackTakingTool &t : trackTakingTools())
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(t.tool) + " " + ZorloFormat::compact(c.value).toStdString());
            // The tool's other arguments come from its table entry, so a refusal can be put down
            // to the track alone.
            const std::optional<QString> refusal = refused(t.tool, with(parsed(t.rest), "track", c.value));
            // With no track compare_to_reference compares the mix: the empty text is that.
            if (!c.shown || (t.tool == std::string("compare_to_reference") && c.value == JSONValue("")))
                EXPECT_FALSE(refusal) << refusal.value_or("").toStdString();
            else
                EXPECT_EQ(refusal, QLatin1Char('`') + t.tool + QLatin1Char('`') + " track" + takes + QString::fromUtf8(c.shown) + "'.");
        }
    // The one other track hear_track hears against is named the same way.
    EXPECT_EQ(refused("hear_track", parsed(R"({"track":"Bass","against":0})")),
              QString::fromUtf8("`hear_track` against must be a track's name or its number, 1\u201316 \u2014 not '0'."));
    // A valid number passes for the second track as well, so the refusal above is about 0 and not
    // about sending a number.
    EXPECT_FALSE(refused("hear_track", parsed(R"({"track":"Bass","against":3})")));
}

TEST(ArgumentShapes, ATrackSentAsANumberEditsThatTrackAndLeavesTheFirstAlone)
{
    const auto studio = fourTracks();
    // This is a copy of the song and not a reference, so it keeps the state from before the edits.
    const RuruvavOzed::Song before = *studio->open;
    ASSERT_TRUE(callTool(studio, "set_level", parsed(R"({"track":2,"db":-12})")).ok);
    // The fader stores a gain, not decibels: −12 dB is 10^(−12/20), about 0.251. The value is
    // converted back and compared with a tolerance because of rounding.
    EXPECT_NEAR(gainDB(studio->open->tracks[1].level), -12, 1e-9);
    // The whole track is compared. A number that was not understood and fell back to the first
    // track would show up here.
    EXPECT_EQ(studio->open->tracks[0], before.tracks[0]);

    const VornDeviceToolResult armed = callTool(studio, "arm_track", parsed(R"({"track":4})"));
    // The request said 4 and the answer says Keys, so the reply shows which track the number was
    // taken for.
    EXPECT_EQ(armed, VornDeviceToolResult::success(R"({"armed":true,"track":"Keys"})", "armed"));
    EXPECT_EQ(studio->open->tracks[0].armed, before.tracks[0].armed);

    // A ride on the first two tracks; clearing the second's leaves the first's.
    for (RuruvavOzed::Track &track : studio->open->tracks)
        track.setRide(RuruvavOzed::RideParam::level, {{0, 1.0}});
    // The loop above gave all four tracks a ride, so clearing one has something to leave behind.
    // Without the rides, the check on the first track would prove nothing.
    ASSERT_TRUE(callTool(studio, "clear_rides", parsed(R"({"track":2})")).ok);
    EXPECT_FALSE(studio->open->tracks[1].hasRides());
    EXPECT_TRUE(studio->open->tracks[0].hasRides());

    // Refused shapes change nothing and record no undo step.
    const RuruvavOzed::Song now = *studio->open;
    // Both baselines are taken after the accepted edits, so what is compared below is the effect
    // of the refused calls alone.
    const size_t steps = studio->history.size();
    for (const char *json : {R"({"track":-1,"db":-12})", R"({"track":{},"db":-12})", R"({"track":2.5,"db":-12})", R"({"track":"","db":-12})"}) {
        const VornDeviceToolResult result = callTool(studio, "set_level", parsed(json));
        EXPECT_FALSE(result.ok) << json;
        // Only the shared part of the sentence is checked, because the quoted value at its end
        // differs from one shape to the next.
        EXPECT_TRUE(result.output.contains("track must be a track's name or its number")) << result.output.toStdString();
    }
    EXPECT_EQ(*studio->open, now);
    EXPECT_EQ(studio->history.size(), steps);
}

TEST(ArgumentShapes, BlankNamesMatchNothing)
{
    // An empty text is contained in any name, so a plain search for a contained word would pick
    // "Big Lead" here.
    const std::vector<std::string> names = {"Big Lead", "Lead"};
    for (const char *given : {"", "   ", "\t"}) {
        EXPECT_FALSE(ZorloStudioTools::nameMatch(QString::fromLatin1(given), names)) << '"' << given << '"';
        EXPECT_FALSE(ZorloStudioTools::track(QString::fromLatin1(given), *fourTracks()->open)) << '"' << given << '"';
    }

    struct Case {
        const char *tool;
        const char *rest;
        const char *name;
        const char *what;
    };
    // Each entry's other arguments leave out the name under test, which is then added in three
    // forms. The expected wording differs by tool: set_board also offers none, since taking a
    // board off is a valid request there.
    const std::vector<Case> cases = {
        {"swap_board", "{}", "board", "a board's name"},
        {"set_board", R"({"track":"Bass"})", "board", "a board's name or none"},
        {"set_knob", R"({"knob":"Gain","value":3})", "pedal", "a pedal's name"},
        {"set_knob", R"({"pedal":"Fuzz","value":3})", "knob", "a knob's name"},
        {"set_pedal", R"({"action":"on"})", "pedal", "a pedal's name"},
        {"open_pedal_report", "{}", "pedal", "a pedal's name"},
        {"make_playable", "{}", "pedal", "a pedal's name"},
        {"start_sitting", "{}", "pedal", "a pedal's name"},
        {"name_card", "{}", "name", "a name for the card"},
    };
    for (const Case &c : cases)
        for (const JSONValue &value : {JSONValue(""), JSONValue("   "), JSONValue(3)}) {
            // The number 3 has no text value, so its shown form is supplied here. Unlike a track,
            // these names may not be given as a number.
            const QString shown = value.stringValue().value_or(QStringLiteral("3"));
            EXPECT_EQ(refused(c.tool, with(parsed(c.rest), c.name, value)),
                      QLatin1Char('`') + c.tool + "` " + c.name + " must be " + c.what + QString::fromUtf8(" \u2014 not '") + shown + "'.")
                << c.tool << " " << c.name;
        }

    // Through the dispatcher: the board being edited stays, and nothing matched answers ok.
    const auto studio = fourTracks();
    // The current board is the second one on purpose. If a blank name matched the first board in
    // the list, the selection would move from Lead to Clean and the check would catch it.
    studio->registryBoards = {RuruvavOzed::Board("Clean", {}), RuruvavOzed::Board("Lead", {})};
    studio->current = studio->registryBoards[1].id;
    for (const char *json : {R"({"board":""})", R"({"board":"   "})"}) {
        EXPECT_FALSE(callTool(studio, "swap_board", parsed(json)).ok) << json;
        EXPECT_EQ(studio->current, studio->registryBoards[1].id);
    }
}

TEST(ArgumentShapes, NumbersThatAreNotFiniteAreRefused)
{
    struct Case {
        const char *tool;
        const char *rest;
        const char *name;
    };
    const std::vector<Case> cases = {
        {"set_level", R"({"track":"Bass"})", "db"},
        {"set_pan", R"({"track":"Bass"})", "pan"},
        {"set_send", R"({"track":"Bass","bus":"room"})", "percent"},
        {"set_knob", R"({"pedal":"Fuzz","knob":"Gain"})", "value"},
        {"set_master", "{}", "glue"},
        {"set_master", "{}", "gain"},
        {"set_master", "{}", "ceiling"},
        {"set_eq", R"({"track":"Bass","band":"bell_1"})", "hz"},
        {"set_eq", R"({"track":"Bass","band":"bell_1"})", "db"},
        {"set_eq", R"({"track":"Bass","band":"bell_1"})", "width"},
        {"set_drum_bus", "{}", "glue"},
        {"set_drum_bus", "{}", "gain"},
    };
    for (const Case &c : cases)
        for (const auto &[value, shown] : std::vector<std::pair<double, const char *>>{{nan, "nan"}, {inf, "inf"}, {-inf, "-inf"}}) {
            // The studio is new for each of the 36 runs (12 arguments, 3 values), so an empty
            // history really speaks for the run at hand.
            const auto studio = fourTracks();
            const RuruvavOzed::Song before = *studio->open;
            const QString sentence =
                QLatin1Char('`') + c.tool + "` " + c.name + QString::fromUtf8(" must be a finite number \u2014 not '") + shown + "'.";
            const JSONValue::Object arguments = with(parsed(c.rest), c.name, value);
            EXPECT_EQ(refused(c.tool, arguments), sentence) << c.tool << " " << c.name;
            // The same sentence must come from the check on its own and from the full call, where
            // it arrives as a failed result. The song and its history stay as they were.
            EXPECT_EQ(callTool(studio, c.tool, arguments), VornDeviceToolResult::failure(sentence));
            EXPECT_EQ(*studio->open, before);
            EXPECT_TRUE(studio->history.empty());
        }
    // Here the infinite value sits two levels down, inside a point of a list, so looking only at
    // the top-level arguments would not find it.
    JSONValue::Object ride = parsed(R"({"track":"Bass"})");
    ride[QStringLiteral("points")] = JSONValue::array({JSONValue::object({{"bar", 1}, {"db", inf}})});
    EXPECT_TRUE(refused("ride_level", ride));
}

TEST(ArgumentShapes, ValuesPastTheirRangeAreClampedAndTheAnswerSaysSo)
{
    const auto parse = [](const VornDeviceToolResult &result) { return JSONValue::parse(result.output.toUtf8()); };

    // Far past the fader's top: the others come down by the most room set_level makes, not to silence.
    {
        const auto studio = fourTracks();
        // One fader starts at −30 dB, a gain of about 0.0316, to show that the others are lowered
        // by an amount and not set to a common level.
        studio->open->tracks[3].level = std::pow(10.0, -30.0 / 20);
        const VornDeviceToolResult raised = callTool(studio, "set_level", parsed(R"({"track":"Bass","db":1e308})"));
        ASSERT_TRUE(raised.ok) << raised.output.toStdString();
        const JSONValue answer = parse(raised);
        // The fader's top is a gain of 1.5, which is 20·log10(1.5), about 3.5 dB. Adding the 24 dB
        // by which the others can come down gives the +27.5 dB in the note.
        EXPECT_EQ(answer["overflow_db"], JSONValue(24.0));
        EXPECT_EQ(answer["asked_db"], JSONValue(1e308));
        EXPECT_EQ(answer["note"]->stringValue(), QString::fromUtf8("Clamped to +27.5 dB: the fader's top with every other fader 24 dB down, the most room set_level makes."));
        EXPECT_EQ(studio->open->tracks[1].level, 1.5);
        EXPECT_NEAR(gainDB(studio->open->tracks[0].level), -24, 1e-9);
        EXPECT_NEAR(gainDB(studio->open->tracks[2].level), -24, 1e-9);
        // −30 dB lowered by 24 dB is −54 dB, so the balance between the other tracks is kept.
        EXPECT_NEAR(gainDB(studio->open->tracks[3].level), -54, 1e-9);
        // Four faders moved, yet one undo step takes the whole change back.
        EXPECT_EQ(studio->history.size(), 1u);
    }
    {
        const auto studio = fourTracks();
        const VornDeviceToolResult silenced = callTool(studio, "set_level", parsed(R"({"track":"Bass","db":-1e308})"));
        ASSERT_TRUE(silenced.ok);
        EXPECT_EQ(studio->open->tracks[1].level, 0);
        // Lowering a track needs no room from the others, so they stay at full level, a gain of 1.
        EXPECT_EQ(studio->open->tracks[0].level, 1);
        EXPECT_EQ(parse(silenced)["note"], JSONValue(QString::fromUtf8("Clamped to the fader's bottom: \u221260 dB and under is silent (\u2212\u221e).")));
    }

    struct Case {
        const char *tool;
        const char *arguments;
        const char *clamped; // the "clamped" member
    };
    // The sentence lists just the members that were changed: low 3 and width 2 lie in range and go
    // unmentioned. The finite 1e308 is clamped here, while an infinite value is refused.
    const std::vector<Case> cases = {
        {"set_pan", R"({"track":"Bass","pan":1e308})", "Clamped to the controls' ranges: pan 100."},
        {"set_pan", R"({"track":"Bass","pan":-150})", "Clamped to the controls' ranges: pan -100."},
        {"set_send", R"({"track":"Bass","bus":"room","percent":-1e308})", "Clamped to the controls' ranges: percent 0."},
        {"set_master", R"({"glue":1e308,"gain":-1e308,"low":3})", "Clamped to the controls' ranges: glue 10, gain -24."},
        {"set_drum_bus", R"({"release":-5,"high":1e308})", "Clamped to the controls' ranges: release 0, high 12."},
        {"set_eq", R"({"track":"Bass","band":"bell_1","hz":1e308,"db":-1e308,"width":2})", "Clamped to the controls' ranges: hz 20000, db -18."},
    };
    for (const Case &c : cases) {
        const auto studio = fourTracks();
        const VornDeviceToolResult result = callTool(studio, c.tool, parsed(c.arguments));
        ASSERT_TRUE(result.ok) << c.arguments << ": " << result.output.toStdString();
        EXPECT_EQ(parse(result)["clamped"], JSONValue(c.clamped)) << c.arguments;
    }
    // Values inside their ranges carry no such member.
    for (const char *json : {R"({"track":"Bass","pan":33.333})", R"({"track":"Bass","pan":-100})"}) {
        // −100 is the end of the range itself and counts as inside it.
        const VornDeviceToolResult result = callTool(fourTracks(), "set_pan", parsed(json));
        EXPECT_FALSE(parse(result)["clamped"]) << json;
    }
}

TEST(ArgumentShapes, TextsHaveALengthLimitAndAnswersQuoteOnlyTheirStart)
{
    const auto studio = fourTracks();
    const QString book(10 * 1024 * 1024, u'x');
    const VornDeviceToolResult named = callTool(studio, "name_card", JSONValue::Object{{"name", book}});
    // The answer gives the length, 10 × 1024 × 1024 = 10,485,760, and not the text, so the refusal
    // stays short.
    EXPECT_EQ(named, VornDeviceToolResult::failure(QStringLiteral("`name_card` name must be at most 32767 characters \u2014 not 10485760.")));

    // As long as a name field takes: it runs, and its answers quote the name's first 200 characters.
    const QString longest(32767, u'y');
    // The quote is 201 characters long in all: 200 of the name and one ellipsis.
    const QString quoted = QString(200, u'y') + QString::fromUtf8("\u2026");
    const VornDeviceToolResult card = callTool(studio, "name_card", JSONValue::Object{{"name", longest}});
    ASSERT_TRUE(card.ok);
    EXPECT_TRUE(card.output.contains("The name '" + quoted + "' can also")) << card.output.size();
    EXPECT_EQ(card.brief, quoted);
    // The shorter text passes the length limit and fails because nothing has that name; the 10 MiB
    // one goes where an action, a number or a point's level belongs. Both ways of failing must
    // keep the answer short.
    for (const auto &[tool, arguments] : std::vector<std::pair<const char *, JSONValue::Object>>{
             {"swap_board", {{"board", longest}}},
             {"set_level", {{"track", longest}, {"db", 1}}},
             {"set_pedal", {{"pedal", longest}, {"action", "on"}}},
             {"set_pedal", {{"pedal", "Fuzz"}, {"action", book}}},
             {"transport", {{"action", book}}},
             {"set_level", {{"track", "Bass"}, {"db", book}}},
             {"ride_level", {{"track", "Bass"}, {"points", JSONValue::array({JSONValue::object({{"db", book}})})}}},
         }) {
        const VornDeviceToolResult result = callTool(studio, tool, arguments);
        EXPECT_FALSE(result.ok) << tool;
        // One quote of 200 characters and its sentence fit under 400; two such quotes would not.
        EXPECT_LT(result.output.size(), 400) << tool << ": " << result.output.left(300).toStdString();
    }
    ZorloStudioToolPort port{ZorloStudioTools{studio}};
    // Here the tool's own name is the huge text. It goes through the port because callTool
    // dereferences the lookup by name and so needs a real tool.
    EXPECT_LT(run(port.execute(book, {})).output.size(), 1000);
}

TEST(ArgumentShapes, AStepTitleAndItsCardShowATrackGivenByNumber)
{
    // These take the arguments as JSON text, not parsed. The title puts two spaces between tool
    // and track, the detail is the number alone, and an object in the track's place gives no
    // detail.
    EXPECT_EQ(ZorloStudioTools::stepTitle({QString(), "bounce_track", R"({"track":2})"}), QString("bounce_track  2"));
    EXPECT_EQ(ZorloStudioTools::detail({QString(), "bounce_track", R"({"track":2})"}), QString("2"));
    EXPECT_EQ(ZorloStudioTools::detail({QString(), "bounce_track", R"({"track":{}})"}), std::nullopt);
}

TEST(ArgumentShapes, ANumberTooLargeToRoundStaysAsItIs)
{
    // Rounding by scaling would overflow: 1e308 × 100 is beyond the largest double, about 1.8e308,
    // and becomes infinite. The value must come back unchanged.
    EXPECT_EQ(ZorloFormat::rounded(1e308), JSONValue(1e308));
    EXPECT_EQ(ZorloFormat::rounded(-1e308, 2), JSONValue(-1e308));
    // The number must also survive being written out, since JSON has no way to write an infinite
    // one.
    EXPECT_EQ(ZorloFormat::compact(JSONValue::object({{"asked_db", ZorloFormat::rounded(1e308)}})), QString(R"({"asked_db":1e+308})"));
}

} // namespace
