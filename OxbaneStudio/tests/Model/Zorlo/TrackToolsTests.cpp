// The song's tracks, the transport, recording, printing, export packages and pedal reports as the
// assistant drives them, on a fake studio; and the dispatcher's fixed answers.
#include "FakeStudioSurface.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "RuruvavOzed/Song/Take.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/time.h>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using RuruvavOzed::Board;
using RuruvavOzed::BoardSlot;
using RuruvavOzed::Pedal;
using RuruvavOzed::Song;
using RuruvavOzed::Take;
using VornAPIKit::JSONValue;

namespace {

// GoogleTest builds a new fixture for each test, so armed tracks, counters and canned failures do
// not carry over from one test to the next. A test sets up the fake through `studio`, calls a tool
// by name, then checks both the answer and what the fake noted down.
struct TrackTools : ::testing::Test {
    std::shared_ptr<FakeStudioSurface> studio = std::make_shared<FakeStudioSurface>();
    // Must stay below `studio`: members are initialised in the order they are declared, and the
    // tools take that pointer. Both then share one fake, so a change made to it between two calls
    // is seen by the second.
    ZorloStudioTools tools{studio};

    // Goes through execute, so the arguments are checked before a handler sees them. The name must
    // be a known tool and the JSON an object, because both results are dereferenced directly. The
    // parsed temporary lives until the full expression ends, which is after `run` has finished the
    // task.
    VornDeviceToolResult call(const char *name, const char *json = "{}")
    {
        return run(tools.execute(*ZorloStudioTool::fromRawValue(QString::fromLatin1(name)), *JSONValue::parse(QByteArray(json)).objectValue()));
    }
    // The reference points into the studio's own song, so edits made through it are what the tools
    // read. In these tests the first track has id 1, which is the number given to Take and
    // `board`.
    Song &open(const std::vector<std::string> &names)
    {
        studio->open = FakeStudioSurface::song(names);
        return *studio->open;
    }
    // A board of one pedal, switched as given, put on the track.
    void board(std::int64_t track, const std::string &name, bool on)
    {
        BoardSlot slot;
        slot.pedal = QUuid::createUuid();
        slot.name = "Drive";
        // A board whose one pedal is off does not sound, which is the case the bounce test needs.
        slot.on = on;
        slot.component = {RuruvavOzed::EffectComponent::code("aufx"), RuruvavOzed::EffectComponent::code("dist"), 1};
        // Attaches to the studio's song by track id, so `open` must have been called before.
        studio->open->attach(Board(name, {slot}), track);
    }
};

TEST_F(TrackTools, TheTrackFinderTriesIdsPositionsThenNames)
{
    Song song = FakeStudioSurface::song({"Bass 2", "bass", "Lead", "0"});
    // Ids 7, 2, 9 and 10 stand at positions 1 to 4. With ids 1 to 4 a lookup by id and one by
    // position would give the same track, and the order of the rules would not show.
    song.tracks[0].id = 7;
    song.tracks[1].id = 2;
    song.tracks[2].id = 9;
    song.tracks[3].id = 10;
    struct Case {
        const char *given;
        std::optional<std::int64_t> id;
    };
    const std::vector<Case> cases = {
        {"2", 2},         // the id, though it is second by position too
        {"7", 7},         // the id of the first track
        {"3", 9},         // no id 3: the third track
        {"+1", 7},        // a signed position
        {"0", 10},        // neither id nor position: the name
        {"-1", std::nullopt},
        {"  bass\t", 2},  // an equal name beats an earlier containing one
        {"bas", 7},       // else the first containing one
        {"LEAD", 9},
        {"drums", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<RuruvavOzed::Track> found = ZorloStudioTools::track(QString::fromLatin1(c.given), song);
        // No match becomes an empty optional, so a track missed and a track wrongly found both
        // fail in this one comparison.
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.id) << c.given;
    }
}

TEST_F(TrackTools, ListTracksDescribesTheSongItsTracksReturnsAndMaster)
{
    // Having no song is a success here, with a null song and a note, where arm_track and record
    // fail with "No song is open."
    EXPECT_EQ(call("list_tracks"),
              VornDeviceToolResult::success(QString::fromUtf8(R"({"note":"No song is open — open or create one on the Songs screen.","song":null})"), "no song"));
    Song &song = open({"Gtr"});
    // The stored input counts from zero and the listed one from one, so 1 comes out as input 2.
    song.tracks[0].input = 1;
    // Too small to show: -0.004 is listed as "centre", just as the plate send of 0.001 is listed
    // as "none", while the room send of 0.25 gives "25%".
    song.tracks[0].pan = -0.004;
    song.tracks[0].room = 0.25;
    song.tracks[0].plate = 0.001;
    song.tracks[0].armed = true;
    song.takes.push_back(Take(1, "a.wav", 0, 100));
    song.takes.push_back(Take(1, "b.wav", 100, 100));
    const VornDeviceToolResult listed = call("list_tracks");
    ASSERT_TRUE(listed.ok);
    EXPECT_EQ(listed.brief, QString::fromUtf8("Fixture \u00b7 1 track"));
    const JSONValue object = JSONValue::parse(listed.output.toUtf8());
    // Compares the whole entry as text, with its keys in alphabetical order, so a key added to or
    // dropped from a track fails here. Without a board there is no board key at all.
    EXPECT_EQ(ZorloFormat::compact(*object["tracks"]),
              R"([{"armed":true,"input":2,"level":1,"muted":false,"number":1,"pan":"centre","plate_send":"none","room_send":"25%","solo":false,"takes":2,"track":"Gtr"}])");
    EXPECT_EQ(object["song"], JSONValue("Fixture"));
    EXPECT_EQ(object["signature"], JSONValue("4/4"));
    EXPECT_EQ(object["sample_rate"], JSONValue(48000));
    EXPECT_EQ(object["playing"], JSONValue(false));
    const JSONValue::Array returns = *object["returns"]->arrayValue();
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_EQ(returns[0]["bus"], JSONValue("Room"));
    EXPECT_EQ(returns[1]["bus"], JSONValue("Plate"));
    EXPECT_EQ(returns[0]["knobs"]->objectValue()->size(), 4u);
    // The target has to be present and hold null; for the ceiling only its presence is checked,
    // not its value.
    EXPECT_EQ(ZorloFormat::compact(*(*object["master"])["target"]), "null");
    EXPECT_TRUE((*object["master"])["ceiling_dbtp"]);

    board(1, "Crunch", true);
    studio->open->tracks.emplace_back(2, "Vox");
    const JSONValue again = JSONValue::parse(call("list_tracks").output.toUtf8());
    EXPECT_EQ((*again["tracks"]->arrayValue())[0]["board"], JSONValue("Crunch"));
    // Vox has no board, so its entry leaves the key out even while another track has one.
    EXPECT_FALSE((*again["tracks"]->arrayValue())[1]["board"]);
    studio->open->tracks.clear();
    // Zero takes the plural, where one track gave "1 track".
    EXPECT_EQ(call("list_tracks").brief, QString::fromUtf8("Fixture \u00b7 0 tracks"));
}

TEST_F(TrackTools, ArmTrackTogglesAndReportsWhatTheStudioDid)
{
    EXPECT_EQ(call("arm_track", R"({"track":"1"})"), VornDeviceToolResult::failure("No song is open."));
    open({"Gtr", "Vox", "Bass"});
    // Bass starts out armed, so that the plain arm of Vox has another track to switch off.
    studio->open->tracks[2].armed = true;
    // The refusal quotes the name as it was given, with its leading space, and lists the tracks
    // that could be meant.
    EXPECT_EQ(call("arm_track", R"({"track":" keys"})"), VornDeviceToolResult::failure("No track ' keys'. The tracks: Gtr, Vox, Bass."));
    EXPECT_EQ(call("arm_track", R"({"track":"vox"})"), VornDeviceToolResult::success(R"({"armed":true,"track":"Vox"})", "armed"));
    EXPECT_EQ(studio->open->tracks[2].armed, false); // the arm alone
    // With additive, Gtr joins Vox instead of taking its place.
    EXPECT_EQ(call("arm_track", R"({"track":"1","additive":true})").brief, "armed");
    EXPECT_TRUE(studio->open->tracks[1].armed);
    // Gtr is armed by now, so the same tool switches it off: a plain call toggles the track it
    // names.
    EXPECT_EQ(call("arm_track", R"({"track":"1"})"), VornDeviceToolResult::success(R"({"armed":false,"track":"Gtr"})", "disarmed"));
    studio->recording = true;
    EXPECT_EQ(call("arm_track", R"({"track":"1"})"), VornDeviceToolResult::failure(QString::fromUtf8("A take is being recorded \u2014 stop first.")));
}

TEST_F(TrackTools, TransportSaysPlayingOnlyWhenItStarted)
{
    EXPECT_EQ(call("transport", R"({"action":"play"})"), VornDeviceToolResult::failure("No song is open."));
    open({"Gtr"});
    // The studio's reason is passed on word for word. As nothing started, the next play has to
    // answer "Playing." and not "Already playing."
    studio->playFails = "The audio system refused the device (error 5).";
    EXPECT_EQ(call("transport", R"({"action":"play"})"), VornDeviceToolResult::failure("The audio system refused the device (error 5)."));
    studio->playFails.reset();
    EXPECT_EQ(call("transport", R"({"action":"play"})"), VornDeviceToolResult::success("Playing.", "playing"));
    EXPECT_EQ(call("transport", R"({"action":"play"})"), VornDeviceToolResult::success("Already playing.", "playing"));
    EXPECT_EQ(call("transport", R"({"action":"stop"})"), VornDeviceToolResult::success("Stopped.", "stopped"));
    EXPECT_FALSE(studio->playing);
    EXPECT_EQ(call("transport", R"({"action":"to_start"})"), VornDeviceToolResult::success("At bar 1.", "bar 1"));
    // Checked before the direct call below, which goes to the start as well.
    EXPECT_EQ(studio->toStarts, 1);
    // The handler compares exactly: behind the check, "PLAY" goes to the start.
    EXPECT_EQ(tools.transport("PLAY"), VornDeviceToolResult::success("At bar 1.", "bar 1"));
}

TEST_F(TrackTools, RecordAsksTheStudioAndPassesItsReasonOn)
{
    EXPECT_EQ(call("record"), VornDeviceToolResult::failure("No song is open."));
    open({"Gtr"});
    studio->playing = true;
    EXPECT_EQ(call("record"), VornDeviceToolResult::failure(QString::fromUtf8("The transport is running \u2014 stop first.")));
    // Stopped again, so that the next refusal can only come from `recordFails`.
    studio->playing = false;
    studio->recordFails = "No audio device is open.";
    EXPECT_EQ(call("record"), VornDeviceToolResult::failure("No audio device is open."));
    studio->recordFails.reset();
    EXPECT_EQ(call("record"), VornDeviceToolResult::success("Recording from the playhead's bar on the armed tracks.", "recording"));
}

TEST_F(TrackTools, BounceNeedsABoardThatSoundsAndATake)
{
    EXPECT_EQ(call("bounce_track", R"({"track":"1"})"), VornDeviceToolResult::failure("No song is open."));
    Song &song = open({"Gtr", "Vox"});
    // Names only the track asked for; arm_track also lists the ones there are.
    EXPECT_EQ(call("bounce_track", R"({"track":"keys"})"), VornDeviceToolResult::failure("No track 'keys'."));
    EXPECT_EQ(call("bounce_track", R"({"track":"gtr"})"), VornDeviceToolResult::failure(QString::fromUtf8("Gtr plays no board \u2014 nothing to print.")));
    // A board with its only pedal off gets the same refusal as no board.
    board(1, "Crunch", false);
    EXPECT_EQ(call("bounce_track", R"({"track":"gtr"})"), VornDeviceToolResult::failure(QString::fromUtf8("Gtr plays no board \u2014 nothing to print.")));
    board(1, "Crunch", true);
    EXPECT_EQ(call("bounce_track", R"({"track":"gtr"})"), VornDeviceToolResult::failure("Nothing is recorded on Gtr yet."));
    studio->open->takes.push_back(Take(1, "a.wav", 0, 100));
    // None of the refusals so far may have reached the studio.
    EXPECT_TRUE(studio->bounced.empty());
    studio->bounceSays = "\u26a0\ufe0e The board could not be prepared.";
    EXPECT_EQ(call("bounce_track", R"({"track":"gtr"})"), VornDeviceToolResult::failure(QString::fromUtf8("\u26a0\ufe0e The board could not be prepared.")));
    studio->bounceSays.reset();
    EXPECT_EQ(call("bounce_track", R"({"track":"gtr"})"), VornDeviceToolResult::success("Printing Gtr through Crunch as a new take.", "printing"));
    // Two entries for track 1: the fake notes the print it refused as well as the one it started.
    EXPECT_EQ(studio->bounced, (std::vector<std::int64_t>{1, 1}));
    (void)song;
}

TEST_F(TrackTools, ExportNeedsATake)
{
    EXPECT_EQ(call("export_package"), VornDeviceToolResult::failure("No song is open."));
    open({"Gtr"});
    EXPECT_EQ(call("export_package"), VornDeviceToolResult::failure(QString::fromUtf8("Nothing is recorded yet \u2014 a package needs at least one take.")));
    // The missing take has to be noticed before the studio is asked to export.
    EXPECT_EQ(studio->exports, 0);
    studio->open->takes.push_back(Take(1, "a.wav", 0, 100));
    const VornDeviceToolResult started = call("export_package");
    EXPECT_TRUE(started.ok);
    EXPECT_EQ(started.brief, "package");
    // Only the start of the sentence is fixed, so the wording after it can change without breaking
    // this test.
    EXPECT_TRUE(started.output.startsWith(QString::fromUtf8("Exporting \u2014 the package")));
    studio->exportSays = "\u26a0\ufe0e Disk full.";
    EXPECT_EQ(call("export_package"), VornDeviceToolResult::failure(QString::fromUtf8("\u26a0\ufe0e Disk full.")));
}

TEST_F(TrackTools, ListExportsGivesTheFortyNewestVisibleEntries)
{
    EXPECT_EQ(call("list_exports"), VornDeviceToolResult::failure("No song is open."));
    open({"Gtr"});
    QTemporaryDir dir;
    const QString folder = dir.filePath("exports");
    studio->exports_ = folder.toStdString();
    // The folder does not exist yet, which has to give an empty list and not a failure.
    EXPECT_EQ(call("list_exports"),
              VornDeviceToolResult::success(ZorloFormat::compact(JSONValue::object({{"folder", folder}, {"packages", JSONValue::Array{}}})), "0 packages"));

    ASSERT_TRUE(QDir().mkpath(folder));
    // 50 entries, one second apart: entry 49 is the newest; a hidden one newer still.
    const auto touch = [&](const QString &name, int seconds) {
        const QString path = folder + "/" + name;
        QFile file(path);
        // An ASSERT returns only from the lambda, which therefore has to return void; the test
        // itself goes on to the next step.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Sets the access and the modification time. Files made in one quick loop would otherwise
        // have nearly equal times and no dependable order.
        const struct timeval times[2] = {{1700000000 + seconds, 0}, {1700000000 + seconds, 0}};
        ASSERT_EQ(utimes(path.toLocal8Bit().constData(), times), 0);
    };
    for (int i = 0; i < 50; ++i)
        touch(QStringLiteral("Song %1.zip").arg(i, 2, 10, QLatin1Char('0')), i);
    // Newer than every package, so it would come first in the list if hidden files were counted.
    touch(".DS_Store", 100);
    const VornDeviceToolResult listed = call("list_exports");
    ASSERT_TRUE(listed.ok);
    // The brief counts the packages listed, not the 50 in the folder.
    EXPECT_EQ(listed.brief, "40 packages");
    const JSONValue::Array packages = *JSONValue::parse(listed.output.toUtf8())["packages"]->arrayValue();
    ASSERT_EQ(packages.size(), 40u);
    // Newest first: 49 down to 10 makes forty entries, and 00 to 09 are cut off.
    EXPECT_EQ(packages.front(), JSONValue("Song 49.zip"));
    EXPECT_EQ(packages.back(), JSONValue("Song 10.zip"));
}

TEST_F(TrackTools, ReportsAndFittingAreForCapturesOnly)
{
    Pedal plain;
    plain.name = "Fuzz Face";
    Pedal captured;
    captured.name = "Muff";
    captured.capture = RuruvavOzed::PedalCapture{};
    // A copy of the captured pedal, so it is a capture too. The report is filed under its new id,
    // which leaves Muff as the capture without one.
    Pedal analysed = captured;
    analysed.id = QUuid::createUuid();
    analysed.name = "Rat";
    studio->registryPedals = {plain, captured, analysed};
    studio->reports.insert(analysed.id);
    struct Case {
        const char *tool;
        const char *arguments;
        VornDeviceToolResult result;
    };
    // The rows share one studio and run in order. The first make_playable for Muff starts the
    // fitting that the last row finds under way, so swapping or dropping rows changes the results.
    const std::vector<Case> cases = {
        {"open_pedal_report", R"({"pedal":"wah "})", VornDeviceToolResult::failure("No pedal named 'wah '.")},
        {"open_pedal_report", R"({"pedal":"fuzz"})", VornDeviceToolResult::failure("Fuzz Face was not captured from hardware, so it has no report.")},
        {"open_pedal_report", R"({"pedal":"muff"})",
         VornDeviceToolResult::failure(QString::fromUtf8("Muff has not been analysed yet \u2014 make_playable writes the report."))},
        {"open_pedal_report", R"({"pedal":"rat"})", VornDeviceToolResult::success("Opened /captures/Rat/analysis/report.html", "opened")},
        {"make_playable", R"({"pedal":"wah"})", VornDeviceToolResult::failure("No pedal named 'wah'.")},
        {"make_playable", R"({"pedal":"fuzz"})",
         VornDeviceToolResult::failure(QString::fromUtf8("Fuzz Face was not captured from hardware \u2014 only a capture is fitted."))},
        {"make_playable", R"({"pedal":"muff"})",
         VornDeviceToolResult::success(
             QString::fromUtf8("Fitting Muff \u2014 the card on the board gets knobs and makes sound when it is done (about a minute)."), "fitting")},
        {"make_playable", R"({"pedal":"muff"})", VornDeviceToolResult::failure("Muff is already being fitted.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call(c.tool, c.arguments), c.result) << c.tool << " " << c.arguments;
    studio->opens = false;
    EXPECT_EQ(call("open_pedal_report", R"({"pedal":"rat"})"), VornDeviceToolResult::failure("Could not open /captures/Rat/analysis/report.html"));
    // Rat was opened once with success and once without, and the fake notes both attempts; the
    // refusals in the table never got as far as opening anything.
    EXPECT_EQ(studio->opened.size(), 2u);
}

TEST_F(TrackTools, SittingAndCardAnswersAreFixedSentences)
{
    const QString sitting = QString::fromUtf8(
        "Zorlo cannot start the sitting itself yet. The FX screen is showing: New pedal \u203a Create Pedal\u2026 opens the Create pedal "
        "window, and its first screen has Start a sitting (pick up the guitar once, then every pedal plugged in captures itself).");
    EXPECT_EQ(call("start_sitting"), VornDeviceToolResult::success(sitting, "sitting"));
    // The answer says the FX screen is showing, so the tool has to have switched to it.
    EXPECT_TRUE(studio->fxShown);
    EXPECT_EQ(call("start_sitting", R"({"pedal":"Rat"})"), VornDeviceToolResult::success(sitting + " Start with Rat.", "sitting"));
    // A pedal or a card name that is no text names nothing: the tool's error, not a blank answer.
    EXPECT_EQ(call("start_sitting", R"({"pedal":4})"), VornDeviceToolResult::failure(QString::fromUtf8("`start_sitting` pedal must be a pedal's name \u2014 not '4'.")));

    // Builds the expected sentence around the name, which is quoted in the middle of it.
    const auto card = [](const char *name) {
        return QString::fromUtf8("Zorlo cannot name a sitting's card yet: name it on the Create pedal window's end-of-night list (Save beside the "
                                 "card). The name '") +
               QString::fromUtf8(name) + QString::fromUtf8("' can also be given to any pedal with More \u203a Rename on the FX screen.");
    };
    EXPECT_EQ(call("name_card", R"({"name":"Big Muff"})"), VornDeviceToolResult::success(card("Big Muff"), "Big Muff"));
    EXPECT_EQ(call("name_card", R"({"name":5})"), VornDeviceToolResult::failure(QString::fromUtf8("`name_card` name must be a name for the card \u2014 not '5'.")));
    // A name left out gets a different error from a name of the wrong type.
    EXPECT_EQ(call("name_card"), VornDeviceToolResult::failure("`name_card` needs name."));
}

TEST_F(TrackTools, ExecuteRefusesBeforeAnyHandlerRuns)
{
    Song &song = open({"Bass"});
    // Read before the calls, so the comparison below shows that the refused call left the level
    // alone.
    const double level = song.tracks[0].level;
    // A number in quotes is text and is refused, not converted, although -6 could be read from it.
    EXPECT_EQ(call("set_level", R"({"track":"bass","db":"-6"})"),
              VornDeviceToolResult::failure(QString::fromUtf8("`set_level` db must be a number \u2014 not '-6'.")));
    EXPECT_EQ(call("mix_song", R"({"apply":"no"})"), VornDeviceToolResult::failure(QString::fromUtf8("`mix_song` apply must be true or false \u2014 not 'no'.")));
    EXPECT_EQ(studio->open->tracks[0].level, level);
    // The refused mix may neither add to the history nor start a render.
    EXPECT_TRUE(studio->history.empty());
    EXPECT_EQ(studio->renders, 0);
}

} // namespace
