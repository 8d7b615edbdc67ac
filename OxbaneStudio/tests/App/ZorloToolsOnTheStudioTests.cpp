// The assistant's board, pedal, track, transport, report and export tools through the studio
// surface on the real controller and effects host, with a virtual interface that records.

#include "StudioTestSupport.h"
#include "ZorloTaskRun.h"
#include "VirtualRig.h"

#include "../Model/Zorlo/TrackTakingTools.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioSurface.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/UnitParameter.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <QEventLoop>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using VornAPIKit::JSONValue;
namespace fs = std::filesystem;

namespace {

using StudioTest::finish;

// Each test passes its own name as uid, so the virtual interfaces of two tests differ in both name
// and uid and one test's song cannot pick up another's device.
Platform::Audio::VirtualDeviceConfig box(const std::string& uid)
{
    Platform::Audio::VirtualDeviceConfig c;
    c.name = "Tool Box " + uid;
    c.uid = "test.zorlo." + uid;
    c.inputBuffers = {2};
    c.outputBuffers = {2};
    // The four-bar recording test allows a take to be off by 256 samples, which is this buffer
    // size; change the two together.
    c.bufferFrames = 256;
    return c;
}

// Members are built top to bottom and destroyed bottom to top, and the later ones hold pointers to
// the earlier: the surface points at model and rack, and tools shares the surface. Keep that
// order, or a tool could reach a rack that is already gone.
struct ToolsOnTheStudio : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    fs::path dir = StudioTest::scratch("zorlo-tools");
    EffectsRack rack{EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr};
    std::vector<fs::path> opened;
    // What the surface's file opener returns. A test sets it to false to make the next open fail;
    // the path is recorded in opened either way.
    bool opens = true;
    std::shared_ptr<StudioSurface> surface =
        std::make_shared<StudioSurface>(&model, &rack, [this](const fs::path& file) { opened.push_back(file); return opens; });
    ZorloStudioTools tools{surface};
    std::unique_ptr<StudioTest::VirtualRig> rig;
    fs::path folder;
    // After SetUp, dust is on the board being edited, plate is registered but on no board, and
    // muff is a captured pedal whose folder holds an analysis report.
    Pedal dust, plate, muff;

    void SetUp() override
    {
        // The board being edited holds one of the studio's own pedals; a second one waits on the
        // shelf beside a captured pedal whose analysis was written.
        EffectsRegistry registry = rack.registry();
        // A new board becomes the current one, which is why the lines after it can rename it
        // through currentBoard(). Spare is made first and Lead second, so Lead ends up as the
        // board being edited.
        registry.newBoard();
        registry.renameBoard(registry.currentBoard()->id, "Spare");
        const QUuid spare = registry.currentBoard()->id;
        registry.newBoard();
        registry.renameBoard(registry.currentBoard()->id, "Lead");
        dust = registry.registerComponent(SpacePedals::component(SpacePedal::tape), "Oxbane: x", SpacePedals::name(SpacePedal::tape), true);
        plate = registry.registerComponent(SpacePedals::component(SpacePedal::plate), "Oxbane: x", SpacePedals::name(SpacePedal::plate), true);
        // The capture's folder name, muff-1, must match the directory made under Pedals further
        // down, or the report tool would find nothing to open.
        muff = registry.registerCapture("Muff", "fuzz-green", PedalCapture{"muff-1", "", {}, ""});
        registry.addToBoard(dust.id);
        // The registry edited so far is a local copy. The rack knows none of the boards or pedals
        // until it is handed back here, so this has to come before the scan.
        rack.setRegistry(registry);
        rack.scan();
        waitForUnits();
        fs::create_directories(dir / "Pedals" / "muff-1" / "analysis");
        std::ofstream(dir / "Pedals" / "muff-1" / "analysis" / "report.html") << "<html/>";
        // Guards the setup itself: had Spare stayed current, the board tests would run against a
        // board with no pedals.
        ASSERT_NE(spare, rack.registry().currentBoard()->id);

        rig = std::make_unique<StudioTest::VirtualRig>(box(::testing::UnitTest::GetInstance()->current_test_info()->name()), 25);
        folder = StudioTest::scratch("zorlo-tools-song") / "Song.talvek";
        SongDocument document = model.createSong(folder, "Tools");
        // The song must name the rig's interface before it is loaded, because load takes the
        // document over by move and the local one is not to be used afterwards.
        document.song.deviceUID = rig->config.uid;
        // Alerts are answered with true at once, so no test stops to wait for a person.
        model.window.alert = [](const AppModel::Alert&) { return true; };
        model.load(std::move(document), true);
        // The new song comes with one track and this makes it two, the count the list_tracks test
        // expects.
        model.addTrack();
        for (Track& track : model.doc->song.tracks)
            track.armed = false; // a new row comes armed
        rig->drive(model.engine);
        // A null device here means the song did not find the virtual interface; the model's
        // message is printed because it may say why.
        ASSERT_TRUE(model.device) << model.message;
    }
    void TearDown() override
    {
        // The song is closed while the rig still runs, so the engine is let go before the
        // interface behind it stops.
        model.closeSong();
        rig->halt();
    }

    // A unit that failed to load counts as settled too, so returning from here does not prove that
    // a pedal plays; callers that need the unit look it up in rack.units(). A fatal assertion in
    // this helper leaves the helper, not the test that called it.
    void waitForUnits()
    {
        ASSERT_TRUE(StudioTest::waitUntil([&] {
            for (const QUuid& id : rack.registry().board())
                if (!rack.units().count(id) && !rack.failed().count(id))
                    return false;
            return true;
        }));
    }
    // Runs one tool and waits for its answer. Both optionals are dereferenced unchecked, so name
    // must be a tool's raw value and json must parse to an object. A test that has to act while
    // the tool is still pending calls tools.execute itself.
    VornDeviceToolResult call(const char* name, const char* json = "{}")
    {
        return finish(tools.execute(*ZorloStudioTool::fromRawValue(QString::fromLatin1(name)), *JSONValue::parse(QByteArray(json)).objectValue()));
    }
    static JSONValue parsed(const VornDeviceToolResult& result) { return JSONValue::parse(result.output.toUtf8()); }
};

TEST_F(ToolsOnTheStudio, BoardAndPedalToolsChangeTheEffectsHost)
{
    const VornDeviceToolResult listed = call("list_board");
    ASSERT_TRUE(listed.ok) << listed.output.toStdString();
    EXPECT_EQ(listed.brief, QString::fromUtf8("Lead \u00b7 1 pedal"));
    const JSONValue board = parsed(listed);
    EXPECT_EQ(board["other_boards"], JSONValue(QStringList{"Spare"}));
    // The array is copied out of the parsed answer, so the knob's name and top read from it below
    // stay valid on their own.
    const JSONValue::Array knobs = *(*(*board["pedals"]->arrayValue())[0]["knobs"]).arrayValue();
    ASSERT_FALSE(knobs.empty());
    const QString knob = *knobs[0]["knob"]->stringValue();
    const double max = *knobs[0]["max"]->doubleValue();

    // A knob past its top goes to the top, on the unit and in the registry's last values.
    const QString turn = QStringLiteral(R"({"pedal":"%1","knob":"%2","value":%3})").arg(QString::fromStdString(dust.name), knob).arg(max + 50);
    const VornDeviceToolResult turned = call("set_knob", turn.toUtf8().constData());
    ASSERT_TRUE(turned.ok) << turned.output.toStdString();
    // The value set differs from the value asked for, so the answer has to carry a note.
    EXPECT_TRUE(parsed(turned)["note"]);
    // Values are keyed by the parameter's address written as text, not by the knob's name. Taking
    // index 0 here relies on list_board giving the knobs in the same order as rack.knobs.
    const std::string address = std::to_string(rack.knobs(*rack.registry().pedal(dust.id))[0].address);
    // The rack keeps floats while the JSON gave a double, so the top is narrowed before the exact
    // comparison.
    EXPECT_EQ(rack.values(dust.id).at(address), float(max));
    EXPECT_EQ(rack.registry().pedal(dust.id)->lastValues.at(address), float(max));

    // The footswitch bypasses the unit and is stored; a revision is counted.
    const std::int64_t revision = rack.revision();
    // The revision was read just before this call, so the comparison below is about the footswitch
    // and not the knob turned earlier. It asks for a higher number, not for exactly one more.
    const QString off = QStringLiteral(R"({"pedal":"%1","action":"off"})").arg(QString::fromStdString(dust.name));
    EXPECT_EQ(call("set_pedal", off.toUtf8().constData()).brief, "off");
    // Bypass lives in two places, the running unit and the board slot in the registry, and both
    // have to follow the switch.
    EXPECT_TRUE(rack.units().at(dust.id)->shouldBypassEffect());
    EXPECT_FALSE(rack.registry().slot(dust.id)->on);
    EXPECT_GT(rack.revision(), revision);

    // From the shelf onto the board and off again.
    const QString add = QStringLiteral(R"({"pedal":"%1","action":"add"})").arg(QString::fromStdString(plate.name));
    EXPECT_EQ(call("set_pedal", add.toUtf8().constData()).brief, "added");
    // The comparison covers order as well as content: an added pedal goes after those already on
    // the board.
    EXPECT_EQ(rack.registry().board(), (std::vector<QUuid>{dust.id, plate.id}));
    // The registry lists the new pedal at once but its unit arrives later, hence the wait. Removal
    // is checked without one, so the unit must be gone by the time the tool answers.
    waitForUnits();
    EXPECT_TRUE(rack.units().count(plate.id));
    const QString remove = QStringLiteral(R"({"pedal":"%1","action":"remove"})").arg(QString::fromStdString(plate.name));
    EXPECT_EQ(call("set_pedal", remove.toUtf8().constData()).brief, "removed");
    EXPECT_EQ(rack.registry().board(), std::vector<QUuid>{dust.id});
    EXPECT_FALSE(rack.units().count(plate.id));

    const VornDeviceToolResult pedals = call("list_pedals");
    // The total is taken from the registry rather than written out, so it holds whatever else the
    // rack has registered besides the fixture's three pedals.
    EXPECT_EQ(pedals.brief, QString::number(rack.registry().pedals.size()) + " pedals");
    // This is a text match on compact JSON, so it depends on the keys coming in alphabetical
    // order. The report field is true because SetUp wrote report.html.
    EXPECT_TRUE(pedals.output.contains(R"({"captured":true,"on_board":false,"pedal":"Muff","playable":false,"report":true})")) << pedals.output.toStdString();

    // Swapping brings the other board up on the FX screen.
    model.setSection(StudioSection::tracks);
    // The lower-case name finds the board called Spare, and the answer gives the stored spelling.
    // Starting from the tracks section is what makes the later section check prove that the tool
    // changed the screen.
    EXPECT_EQ(call("swap_board", R"({"board":"spare"})"), VornDeviceToolResult::success(R"({"board":"Spare","pedals":[]})", "Spare"));
    EXPECT_EQ(rack.registry().currentBoard()->name, "Spare");
    EXPECT_EQ(model.section, StudioSection::effects);
}

TEST_F(ToolsOnTheStudio, ReportsOpenAndFittingsStartOnce)
{
    const VornDeviceToolResult report = call("open_pedal_report", R"({"pedal":"muff"})");
    ASSERT_TRUE(report.ok) << report.output.toStdString();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], dir / "Pedals" / "muff-1" / "analysis" / "report.html");
    // The full path is part of the answer, so the text must agree with what the opener was
    // actually given.
    EXPECT_EQ(report.output, QString::fromStdString("Opened " + opened[0].string()));
    opens = false;
    // The failed attempt is recorded as well, as a second entry; opened[0] still holds the same
    // report's path and serves for the expected text.
    EXPECT_EQ(call("open_pedal_report", R"({"pedal":"muff"})"), VornDeviceToolResult::failure(QString::fromStdString("Could not open " + opened[0].string())));

    // The tool answers as soon as the fitting has started. The job stays listed in rack.fitting(),
    // and that is what the second request runs into.
    EXPECT_EQ(call("make_playable", R"({"pedal":"muff"})").brief, "fitting");
    EXPECT_EQ(rack.fitting().size(), 1u);
    EXPECT_EQ(call("make_playable", R"({"pedal":"muff"})"), VornDeviceToolResult::failure("Muff is already being fitted."));
    // The capture folder holds no night: the fitting ends on its own with the rack's sentence.
    ASSERT_TRUE(StudioTest::waitUntil([&] { return rack.fitting().empty(); }));
}

TEST_F(ToolsOnTheStudio, ArmPlayRecordFourBarsOnTrackTwoAndStop)
{
    const VornDeviceToolResult listed = call("list_tracks");
    ASSERT_TRUE(listed.ok);
    EXPECT_EQ(listed.brief, QString::fromUtf8("Tools \u00b7 2 tracks"));

    // Track numbers count from 1 and may come as text: "2" is tracks[1]. Both rows started
    // disarmed, so the check on tracks[0] shows that arming one leaves the other alone.
    EXPECT_EQ(call("arm_track", R"({"track":"2"})"), VornDeviceToolResult::success(R"({"armed":true,"track":"Track 2"})", "armed"));
    EXPECT_FALSE(model.doc->song.tracks[0].armed);
    EXPECT_TRUE(model.doc->song.tracks[1].armed);

    EXPECT_EQ(call("transport", R"({"action":"play"})"), VornDeviceToolResult::success("Playing.", "playing"));
    EXPECT_TRUE(model.isPlaying);
    // Asking to play while playing counts as success with its own wording, whereas a record
    // request in the same state is refused.
    EXPECT_EQ(call("transport", R"({"action":"play"})"), VornDeviceToolResult::success("Already playing.", "playing"));
    EXPECT_EQ(call("record"), VornDeviceToolResult::failure(QString::fromUtf8("The transport is running \u2014 stop first.")));
    EXPECT_EQ(call("transport", R"({"action":"stop"})"), VornDeviceToolResult::success("Stopped.", "stopped"));
    EXPECT_EQ(call("transport", R"({"action":"to_start"})"), VornDeviceToolResult::success("At bar 1.", "bar 1"));
    // Bars are spoken of from 1 and samples counted from 0, so "bar 1" is playhead 0.
    EXPECT_EQ(model.live->playhead, 0);

    // The answer comes once the take's file, made off the window's thread, is there and the engine records.
    EXPECT_EQ(call("record"), VornDeviceToolResult::success("Recording from the playhead's bar on the armed tracks.", "recording"));
    ASSERT_TRUE(model.isRecording) << model.message;
    EXPECT_TRUE(model.engine.isRecording());
    // Tracks cannot be armed during a take; the refusal is checked on track 1, which is not part
    // of the recording.
    EXPECT_EQ(call("arm_track", R"({"track":"1"})"), VornDeviceToolResult::failure(QString::fromUtf8("A take is being recorded \u2014 stop first.")));
    const TempoGrid grid = model.doc->song.grid();
    // The length comes from the song's own tempo grid, whose bars count from 0. At 120 beats a
    // minute in 4/4 and 48000 samples a second it would be 16 beats of 24000, or 384000 samples.
    const std::int64_t bars = grid.barStart(4) - grid.barStart(0);
    // The take's file is made off the window's thread; the engine records once it is there.
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.engine.isRecording(); }));
    // The target is counted from where the take began, not from zero, so it stays right if the
    // start of the recording moves.
    ASSERT_TRUE(rig->cycleTo(model.engine, *model.recordStart + bars));
    EXPECT_EQ(call("transport", R"({"action":"stop"})").brief, "stopped");
    // The take's file is finished off the window's thread; the take joins the song once it is.
    ASSERT_TRUE(StudioTest::until([&] { return !model.takesFinishing(); }));
    ASSERT_EQ(model.doc->song.takes.size(), 1u) << model.message;
    const Take& take = model.doc->song.takes[0];
    // The take must belong to the track armed by number above, which ties the tool's numbering to
    // the stored track id.
    EXPECT_EQ(take.track, model.doc->song.tracks[1].id);
    EXPECT_NEAR(double(take.lengthSamples), double(bars), 256.0) << "four bars, give or take one buffer";

    const JSONValue tracks = parsed(call("list_tracks"))["tracks"].value_or(JSONValue());
    EXPECT_EQ((*tracks.arrayValue())[1]["takes"], JSONValue(1));
}

TEST_F(ToolsOnTheStudio, ARecordWhoseFolderCannotBeMadeAnswersWhy)
{
    // A track is armed first so that the unusable audio folder is what stops the recording, not
    // the lack of an armed row.
    model.arm(model.doc->song.tracks[1].id, false);
    // The helper puts a file where the audio folder belongs and returns the reason to expect. The
    // tool's answer must be that reason behind its fixed opening words.
    const std::string why = StudioTest::fileWhereTheAudioFolderGoes(model);
    ASSERT_FALSE(why.empty());

    EXPECT_EQ(call("record"), VornDeviceToolResult::failure(QString::fromStdString("Could not start recording: " + why)));
    EXPECT_FALSE(model.isRecording);
    EXPECT_FALSE(model.engine.isRecording());
}

TEST_F(ToolsOnTheStudio, ARecordGivenUpBeforeItsFileIsThereAnswersThatItWasStopped)
{
    // Closing the song has to stay last: each turn of the loop begins by arming a track of the
    // open song, and no turn may follow the one that closes it.
    const struct {
        const char* what;
        std::function<void(AppModel&)> giveUp;
    } cases[] = {
        {"stop", [](AppModel& m) { m.stop(); }},
        {"the song closing", [](AppModel& m) { m.closeSong(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model.arm(model.doc->song.tracks.front().id, false);
        // The take's file is made on a later turn of the event loop: the stop comes first.
        auto recording = tools.execute(ZorloStudioTool::record, {});
        // The model already counts as recording while its file is still to come; the engine does
        // not. This gap between the two is the state under test.
        ASSERT_TRUE(model.isRecording) << model.message;
        c.giveUp(model);
        EXPECT_EQ(finish(std::move(recording)), VornDeviceToolResult::failure("Recording was stopped before it started."));
        EXPECT_FALSE(model.engine.isRecording());
    }
}

TEST_F(ToolsOnTheStudio, PlayThatCannotStartSaysWhy)
{
    rig->unplug();
    // The loss of the interface reaches the model some time after the unplug, so playing is tried
    // once the device is gone.
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !model.device; }));
    const VornDeviceToolResult played = call("transport", R"({"action":"play"})");
    EXPECT_FALSE(played.ok);
    // The wording of the reason is left open; it must exist and must not be the success text.
    EXPECT_FALSE(played.output.isEmpty());
    EXPECT_NE(played.output, "Playing.");
    EXPECT_FALSE(model.isPlaying);
    rig->plugBack();
}

TEST_F(ToolsOnTheStudio, BounceAndExportStartTheirJobsAndListExportsSeesThePackage)
{
    EXPECT_EQ(call("list_exports").brief, "0 packages");
    // Checked before anything is recorded, since after the first take this refusal no longer
    // applies.
    EXPECT_EQ(call("export_package"), VornDeviceToolResult::failure(QString::fromUtf8("Nothing is recorded yet \u2014 a package needs at least one take.")));

    // One short take on track 2, then the track through the board with the studio's own pedal.
    model.arm(model.doc->song.tracks[1].id, false);
    model.record();
    ASSERT_TRUE(model.isRecording) << model.message;
    // The bounce needs some audio to work on, so the recording runs at least 48000 samples past
    // its start.
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.engine.position() >= *model.recordStart + 48000; }));
    ASSERT_TRUE(StudioTest::stopAndTakeIn(model));
    ASSERT_EQ(model.doc->song.takes.size(), 1u);
    // The refusal comes first because the next line gives the track a board and takes the cause
    // away. That board is Lead, the name in the printing answer below.
    EXPECT_EQ(call("bounce_track", R"({"track":"2"})"), VornDeviceToolResult::failure(QString::fromUtf8("Track 2 plays no board \u2014 nothing to print.")));
    model.setBoard(model.doc->song.tracks[1].id, rack.registry().currentBoard());

    EXPECT_EQ(call("bounce_track", R"({"track":"2"})"), VornDeviceToolResult::success("Printing Track 2 through Lead as a new take.", "printing"));
    // The answer arrives while the job is still running, so the number of takes may be looked at
    // only after busy has cleared.
    EXPECT_TRUE(model.busy);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !model.busy; })) << model.message;
    // The print is added beside the recorded take, not put in its place: one take becomes two.
    EXPECT_EQ(model.doc->song.takes.size(), 2u) << model.message;

    EXPECT_EQ(call("export_package").brief, "package");
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !model.busy; }));
    const VornDeviceToolResult exports = call("list_exports");
    ASSERT_TRUE(exports.ok);
    EXPECT_EQ(parsed(exports)["folder"], JSONValue(QString::fromStdString((folder / "exports").string())));
    // The packages are plain names relative to the folder in the same answer, which is why they
    // are joined to it before the disk is checked.
    const JSONValue::Array packages = *parsed(exports)["packages"]->arrayValue();
    ASSERT_FALSE(packages.empty()) << model.message;
    for (const JSONValue& name : packages)
        EXPECT_TRUE(fs::exists(folder / "exports" / name.stringValue()->toStdString()));
}

TEST_F(ToolsOnTheStudio, SittingBringsTheFXScreenUpAndCardsAreNamedByHand)
{
    model.setSection(StudioSection::tracks);
    // Rat is none of the pedals SetUp registers, so a sitting can begin for a pedal that has yet
    // to be captured.
    const VornDeviceToolResult sitting = call("start_sitting", R"({"pedal":"Rat"})");
    EXPECT_TRUE(sitting.ok);
    // The last sentence alone is pinned; the leading space shows that other text comes before it.
    EXPECT_TRUE(sitting.output.endsWith(" Start with Rat."));
    EXPECT_EQ(model.section, StudioSection::effects);
    EXPECT_EQ(call("name_card", R"({"name":"Green Rat"})").brief, "Green Rat");
}

// ----- arguments in the shapes models send them, through the dispatcher on the real song

// The tracks of song.json as written after the calls so far, one JSON object each.
JSONValue::Array savedTracks(AppModel& model)
{
    // Both calls are needed: the save is written in the background, and reading before the writes
    // are done could return the previous file. Comparing the file rather than memory also proves
    // that an edit, or its undo, reaches the disk.
    model.saveNow();
    model.waitForWrites();
    return *JSONValue::parse(QByteArray::fromStdString(AtomicFile::read(model.doc->jsonURL())))["tracks"]->arrayValue();
}

// The numbers (1-based) of the tracks whose stored record differs.
QStringList changed(const JSONValue::Array& before, const JSONValue::Array& after)
{
    QStringList numbers;
    // Runs to the longer of the two lists, so an added or removed track counts as changed. With
    // two tracks before and three after, and the second one edited, the result is 2 and 3.
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            numbers << QString::number(i + 1);
    return numbers;
}

// One row of a table the tests keep beside their pictures, for reading after a run.
void keepTable(const std::string& name, const QStringList& rows)
{
    // These tables assert nothing; a test's verdict does not depend on whether they were written.
    std::ofstream(StudioTest::pictures("zorlo-arguments") / name) << rows.join(u'\n').toStdString() << "\n";
}

QString shown(const JSONValue& value)
{
    // JSON has no notation for these values, so they are spelled out by hand. NaN is tested first
    // because it compares false with zero and would otherwise be shown as -inf.
    if (const std::optional<double> number = value.doubleValue(); number && !std::isfinite(*number))
        return std::isnan(*number) ? "NaN" : *number > 0 ? "+inf" : "-inf";
    return ZorloFormat::compact(value);
}

TEST_F(ToolsOnTheStudio, ATrackArgumentNamesOneTrackAndNoOtherTrackChanges)
{
    // With the fixture's two rows this makes four, leaving bystanders on both sides of Track 2.
    // They are disarmed below because a row that is already armed would hide what arm_track does.
    model.addTrack();
    model.addTrack();
    for (Track& track : model.doc->song.tracks)
        track.armed = false;
    ASSERT_EQ(model.doc->song.tracks.size(), 4u);
    ASSERT_EQ(model.doc->song.tracks[1].name, "Track 2");

    struct Value {
        JSONValue value;
        bool names; // names Track 2
    };
    // Text, number and name must all reach the same track. The rest must not be bent to fit: 0
    // lies below the first number, 17 is past the four tracks, and 2.5 may not be rounded to a
    // neighbour.
    const std::vector<Value> values = {{"2", true}, {2, true},    {"Track 2", true}, {0, false},  {17, false},
                                       {-1, false}, {2.5, false}, {JSONValue::Object{}, false}, {nullptr, false}, {"", false}};
    QStringList rows{"tool | track | ok | tracks changed | answer"};
    for (const OxbaneStudio::Test::TrackTakingTool& tool : OxbaneStudio::Test::trackTakingTools())
        for (const Value& v : values) {
            SCOPED_TRACE(std::string(tool.tool) + " " + shown(v.value).toStdString());
            // The table supplies the tool's other arguments, so the track is the one thing that
            // varies between calls.
            JSONValue::Object arguments = *JSONValue::parse(QByteArray(tool.rest)).objectValue();
            arguments["track"] = v.value;
            const JSONValue::Array before = savedTracks(model);
            const VornDeviceToolResult result =
                finish(tools.execute(*ZorloStudioTool::fromRawValue(QString::fromLatin1(tool.tool)), arguments));
            const QStringList moved = changed(before, savedTracks(model));
            rows << QString::fromLatin1(tool.tool) + " | " + shown(v.value) + " | " + (result.ok ? "ok" : "error") + " | " +
                        (moved.isEmpty() ? "none" : moved.join(", ")) + " | " + result.output.left(90);
            // Never any track but the second; its edit is taken back so that the next value shows its own.
            EXPECT_TRUE(moved.isEmpty() || moved == QStringList{"2"}) << moved.join(", ").toStdString();
            // The change made by arm_track is kept, so later values may meet a track that is
            // already armed and move nothing, which the check above accepts too.
            if (moved == QStringList{"2"} && tool.tool != std::string("arm_track")) {
                model.undo();
                EXPECT_EQ(savedTracks(model), before) << "one undo takes the edit back";
            }
            // An optional track given as null is no track: the mix is compared, every track's rides cleared.
            const bool absent = v.value.isNull() || (tool.tool == std::string("compare_to_reference") && v.value == JSONValue(""));
            if (v.names) {
                for (const QString other : {"Track 1", "Track 3", "Track 4"})
                    EXPECT_FALSE(result.output.contains(other)) << result.output.toStdString();
                // Some tools answer in plain sentences, so the track field is compared only when
                // the answer is a JSON object that has one.
                if (result.ok && result.output.startsWith(u'{') && JSONValue::parse(result.output.toUtf8())["track"]) {
                    EXPECT_EQ(JSONValue::parse(result.output.toUtf8())["track"], JSONValue("Track 2"));
                }
            } else if (!absent) {
                EXPECT_FALSE(result.ok) << result.output.toStdString();
                EXPECT_TRUE(moved.isEmpty());
                EXPECT_TRUE(result.output.contains("track must be a track's name or its number") || result.output.endsWith(" needs track."))
                    << result.output.toStdString();
            }
        }
    keepTable("tracks.txt", rows);
}

TEST_F(ToolsOnTheStudio, BlankNamesAreTheToolsErrorAndChangeNothing)
{
    // The rest field holds the other arguments a call needs, so a refusal can be put down to the
    // blank one.
    struct Tool {
        const char* name;
        const char* rest;
        const char* argument;
    };
    const QString pedal = QString::fromStdString(dust.name);
    // A tool that takes two names appears once for each, as set_knob does for its pedal and its
    // knob.
    const std::vector<Tool> toolsTakingAName = {
        {"swap_board", "{}", "board"},
        {"set_board", R"({"track":"2"})", "board"},
        {"set_knob", R"({"knob":"Mix","value":1})", "pedal"},
        {"set_knob", R"({"pedal":"Tape","value":1})", "knob"},
        {"set_pedal", R"({"action":"off"})", "pedal"},
        {"open_pedal_report", "{}", "pedal"},
        {"make_playable", "{}", "pedal"},
        {"start_sitting", "{}", "pedal"},
        {"name_card", "{}", "name"},
        {"arm_track", "{}", "track"},
        {"set_level", R"({"db":-12})", "track"},
        {"hear_track", R"({"track":"2"})", "against"},
        {"clear_rides", "{}", "track"},
    };
    const std::string board = rack.registry().currentBoard()->name;
    // A copy taken before the loop, so the board is compared with its state before the first call
    // and a change made by any earlier row would show as well.
    const EffectsRegistry registry = rack.registry();
    QStringList rows{"tool | argument | value | ok | answer"};
    for (const Tool& tool : toolsTakingAName)
        for (const char* blank : {"", "   "}) {
            SCOPED_TRACE(std::string(tool.name) + " " + tool.argument + " '" + blank + "'");
            JSONValue::Object arguments = *JSONValue::parse(QByteArray(tool.rest)).objectValue();
            arguments[QString::fromLatin1(tool.argument)] = QString::fromLatin1(blank);
            const JSONValue::Array before = savedTracks(model);
            // Reset for each call, because a tool that brought up the FX screen before refusing
            // would otherwise go unnoticed.
            model.setSection(StudioSection::tracks);
            const VornDeviceToolResult result = finish(tools.execute(*ZorloStudioTool::fromRawValue(QString::fromLatin1(tool.name)), arguments));
            rows << QString::fromLatin1(tool.name) + " | " + tool.argument + " | '" + blank + "' | " + (result.ok ? "ok" : "error") + " | " + result.output;
            EXPECT_FALSE(result.ok);
            // The message has to name the argument at fault; three spaces are treated just like an
            // empty text.
            EXPECT_TRUE(result.output.contains(QString::fromLatin1(tool.argument) + " must be ")) << result.output.toStdString();
            EXPECT_EQ(savedTracks(model), before);
            EXPECT_EQ(rack.registry().currentBoard()->name, board);
            EXPECT_EQ(rack.registry().board(), registry.board());
            EXPECT_EQ(model.section, StudioSection::tracks) << "nothing was brought up";
        }
    keepTable("names.txt", rows);
}

TEST_F(ToolsOnTheStudio, NumbersAreFiniteAndMakingRoomMovesNoFaderPastTheAsk)
{
    model.addTrack();
    model.addTrack();
    // As gains these are about 1, 0.5, 0.032 and 1. Track 2 sits at -6 dB, and track 3 is quiet
    // enough that a cut without limit would bring it close to silence.
    const std::vector<double> levels = {0, -6, -30, 0}; // dB
    for (size_t i = 0; i < levels.size(); ++i)
        model.doc->song.tracks[i].level = std::pow(10.0, levels[i] / 20);
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The first three must be refused and the last two clamped. The large ones are finite, yet
    // turning 1e308 dB into a gain overflows to infinity, so the limit has to be applied before
    // the conversion.
    const std::vector<double> values = {std::nan(""), inf, -inf, 1e308, -1e308};

    const QString knob = QString::fromStdString(rack.knobs(*rack.registry().pedal(dust.id))[0].name);
    const std::string address = std::to_string(rack.knobs(*rack.registry().pedal(dust.id))[0].address);
    struct Tool {
        const char* name;
        QString rest;
        const char* argument;
    };
    const std::vector<Tool> numberTools = {
        {"set_level", R"({"track":"2"})", "db"},
        {"set_pan", R"({"track":"2"})", "pan"},
        {"set_send", R"({"track":"2","bus":"room"})", "percent"},
        {"set_master", "{}", "glue"},
        {"set_master", "{}", "gain"},
        {"set_eq", R"({"track":"2","band":"bell_1"})", "hz"},
        {"set_eq", R"({"track":"2","band":"bell_1"})", "db"},
        {"set_drum_bus", "{}", "glue"},
        {"set_knob", QStringLiteral(R"({"pedal":"%1","knob":"%2"})").arg(QString::fromStdString(dust.name), knob), "value"},
    };
    QStringList rows{"tool | argument | value | ok | tracks changed | answer"};
    for (const Tool& tool : numberTools)
        for (double value : values) {
            SCOPED_TRACE(std::string(tool.name) + " " + tool.argument + " " + shown(value).toStdString());
            // Track 2's level in dB before the call, read afresh on each turn because the clamped
            // low values are not undone and later rows start from what they left.
            const double ask = 20 * std::log10(model.doc->song.tracks[1].level);
            JSONValue::Object arguments = *JSONValue::parse(tool.rest.toUtf8()).objectValue();
            arguments[QString::fromLatin1(tool.argument)] = value;
            const JSONValue::Array before = savedTracks(model);
            const Master master = model.doc->song.masterBus();
            const Master bus = model.doc->song.drumBus();
            const float knobBefore = rack.values(dust.id).at(address);
            const VornDeviceToolResult result = finish(tools.execute(*ZorloStudioTool::fromRawValue(QString::fromLatin1(tool.name)), arguments));
            const JSONValue::Array after = savedTracks(model);
            const QStringList moved = changed(before, after);
            rows << QString::fromLatin1(tool.name) + " | " + tool.argument + " | " + shown(value) + " | " + (result.ok ? "ok" : "error") + " | " +
                        (moved.isEmpty() ? "none" : moved.join(", ")) + " | " + result.output.left(160);
            if (!std::isfinite(value)) {
                // The expected sentence spells the value as nan, inf or -inf, which differs from
                // the spelling used in the kept table.
                EXPECT_EQ(result, VornDeviceToolResult::failure(QLatin1Char('`') + tool.name + "` " + tool.argument +
                                                                QString::fromUtf8(" must be a finite number \u2014 not '") +
                                                                (std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf") + "'."));
                EXPECT_TRUE(moved.isEmpty());
                // A refused number must leave all that these tools can reach as it was: the
                // tracks, the master, the drum bus and the pedal's knob.
                EXPECT_EQ(model.doc->song.masterBus(), master);
                EXPECT_EQ(model.doc->song.drumBus(), bus);
                EXPECT_EQ(rack.values(dust.id).at(address), knobBefore);
                continue;
            }
            ASSERT_TRUE(result.ok) << result.output.toStdString();
            // Far outside its range, a value is clamped, and the answer says so and to what.
            const JSONValue answer = JSONValue::parse(result.output.toUtf8());
            // Tools report a clamp under either key; set_knob, for one, uses note.
            EXPECT_TRUE(answer["clamped"] || answer["note"]) << result.output.toStdString();
            if (tool.name == std::string("set_level") && value > 0) {
                rows.back() += " | others: " + ZorloFormat::compact(answer["others"].value_or(JSONValue()));
                // The others came down by no more than the ask raised the track, and at most 24 dB.
                const double raisedBy = 27.5 - ask;
                // Indices of the tracks other than Track 2, which is index 1 and the one being
                // raised.
                for (size_t i : {0u, 2u, 3u}) {
                    const double was = 20 * std::log10(*before[i]["level"]->doubleValue());
                    // A gain of zero has no logarithm, so it is read as -60 dB; the strict
                    // comparison below then fails for a silenced track.
                    const double now = *after[i]["level"]->doubleValue() > 0 ? 20 * std::log10(*after[i]["level"]->doubleValue()) : -60;
                    EXPECT_LE(was - now, std::min(raisedBy, 24.0) + 1e-9) << "track " << i + 1;
                    EXPECT_GT(now, -60) << "track " << i + 1 << " was not silenced";
                }
                // Raising one fader moved several, and they must form one edit: a single undo has
                // to bring back the whole saved list. It also returns track 2 to -6 dB for the
                // next value.
                model.undo();
                EXPECT_EQ(savedTracks(model), before) << "one undo restores every fader";
            } else if (!moved.isEmpty()) {
                // Tools that work on a bus or a pedal change no track record and skip this; the
                // others may have touched Track 2 and nothing else.
                EXPECT_EQ(moved, QStringList{"2"});
            }
        }
    keepTable("numbers.txt", rows);
}

// A fresh profile, no screen of pedals shown yet: the assistant's first list_pedals counts the
// studio's own pedals, waiting if need be for the registry the studio loads as it starts.
TEST(ZorloToolsAtStart, AFreshProfilesFirstListPedalsCountsTheBuiltInPedals)
{
    StudioTest::FreshSettings fresh;
    // Removed before the app exists, so a registry stored by an earlier run cannot supply the
    // count. A file that is not there is no error to fs::remove.
    fs::remove(EffectsRegistry::storeURL());
    OxbaneStudioApp app;
    app.start();
    // The surface keeps pointers into app, so tools must be declared after it and destroyed first.
    ZorloStudioTools tools{std::make_shared<StudioSurface>(&app.model(), &app.rack(), [](const fs::path&) { return true; })};
    // Called straight after start with no wait in between, which is the moment at which the
    // registry may still be loading.
    const VornDeviceToolResult result = finish(tools.execute(ZorloStudioTool::list_pedals, {}));
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    const std::optional<JSONValue> count = JSONValue::parse(result.output.toUtf8())[QStringLiteral("count")];
    ASSERT_TRUE(count);
    // A lower bound, since the registry may list more than the built-in pedals; the next check
    // ties the count to the registry exactly. If count were not a number, the fallback of 0 would
    // fail here.
    EXPECT_GE(count->intValue().value_or(0), int64_t(SpacePedals::allCases().size()));
    EXPECT_EQ(count->intValue().value_or(0), int64_t(app.rack().registry().pedals.size()));
    // Listing pedals is a question and must not switch the screen.
    EXPECT_NE(app.model().section, StudioSection::effects);
}

} // namespace
