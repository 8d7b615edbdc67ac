// The controller's start-up: the command line, the environment, the microphone states; and the
// derived section and timeline.

#include "StudioTestSupport.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

QString pathText(const fs::path& path) { return QString::fromStdString(path.string()); }

TEST(StartUp, PlainLaunch)
{
    // Settings outlive a test, so they are cleared before the studio starts; a song opened by an
    // earlier test could otherwise show up in the recents checked below.
    StudioTest::clearSettings();
    StudioTest::Studio studio;
    const AppModel& model = *studio.model;
    EXPECT_FALSE(model.doc);
    EXPECT_EQ(model.section, StudioSection::songs);
    EXPECT_EQ(model.shownSection(), StudioSection::songs);
    EXPECT_FALSE(model.engine.isOpen());
    EXPECT_FALSE(model.devices.empty()) << "the built-in virtual device plays on any machine";
    for (const AudioDeviceInfo& device : model.devices)
        EXPECT_GT(device.outputChannels(), 0);
    // The timeline has a length even with no song open.
    EXPECT_EQ(model.timelineEnd(), 3072000);
    EXPECT_TRUE(model.recents.empty());
}

// Writes killed halfway in an earlier run left their temporary files beside the support folder's
// files, the settings and the song; the next start removes them and nothing else.
TEST(StartUp, TemporaryFilesOfKilledWritesAreRemoved)
{
    StudioTest::clearSettings();
    const fs::path song = StudioTest::scratch("leftovers") / "Left.talvek";
    StudioTest::makeSong(song, "Left").save();
    const fs::path settings = Platform::Settings::SettingsStore::shared().fileName().toStdString();
    const fs::path support = StudioTest::supportFolder();
    fs::create_directories(support);
    fs::create_directories(settings.parent_path());
    // Both lists are dated an hour back, so age cannot explain why one goes and the other stays:
    // only the name differs.
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Three of these names are a dot, the target's file name, a dot and six characters; the one
    // beside the settings has no leading dot. The clean-up has to know both forms.
    const std::vector<fs::path> leftovers = {support / ".effects.json.Ab12Cd", support / ".inputs.json.x9Y8z7",
                                             settings.parent_path() / (settings.filename().string() + ".Qw12Er"),
                                             song / ".song.json.Zx98Cv"};
    // Near misses that must survive: a plain file, a three-character ending where a leftover has
    // six, and one with five, Zx98C beside the leftover Zx98Cv.
    const std::vector<fs::path> kept = {support / "notes.txt", support / ".effects.json.bak", song / ".song.json.Zx98C"};
    for (const fs::path& path : leftovers)
        AtomicFile::write(path, "half");
    for (const fs::path& path : kept)
        AtomicFile::write(path, "mine");
    // The date is set after the write, since writing the file would stamp it with the present
    // time.
    for (const fs::path& path : leftovers)
        fs::last_write_time(path, earlier);
    for (const fs::path& path : kept)
        fs::last_write_time(path, earlier);

    // The song is passed as an argument because one leftover lies in its folder, which the launch
    // has to reach as well as the support folder and the settings' folder.
    StudioTest::Studio studio({pathText(song)});
    EXPECT_TRUE(studio.model->doc.has_value());
    for (const fs::path& path : leftovers)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : kept) {
        EXPECT_TRUE(fs::exists(path)) << path;
        // The support folder is not this test's scratch folder, so what was kept is taken away by
        // hand.
        fs::remove(path);
    }
}

TEST(StartUp, ShownSectionNeedsASongForTracksMixAndExports)
{
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    for (const StudioSection section : allStudioSections) {
        model.section = section;
        EXPECT_EQ(model.shownSection(), needsSong(section) ? StudioSection::songs : section) << rawValue(section);
        // The fallback to songs is worked out on reading; the user's own choice stays in section.
        EXPECT_EQ(model.section, section);
    }
}

TEST(StartUp, EnvironmentChoosesSectionAndPlayhead)
{
    const fs::path folder = StudioTest::scratch("env") / "Waltz.talvek";
    SongDocument waltz = StudioTest::makeSong(folder, "Waltz");
    // Three beats to the bar make bar 3 start six beats in, where bars of four would put it at
    // eight, so a playhead placed without the song's own metre fails.
    waltz.song.bpm = 90;
    waltz.song.numerator = 3;
    waltz.save();
    // barStart counts from zero while the variable counts from one, so "3" is expected at
    // barStart(2).
    const TempoGrid grid = waltz.song.grid();

    struct Case {
        const char* name;
        bool song;
        std::map<QString, QString> environment;
        StudioSection section;
        std::int64_t playhead;
    };
    // An ignored value leaves what the launch gives without it: songs with no song, tracks with
    // one, and the playhead at 0. "3.5" is refused whole, not cut down to bar 3, while a leading
    // plus is accepted.
    const Case cases[] = {
        {"assistant without song", false, {{"OXBANE_STUDIO_SECTION", "zorlo"}}, StudioSection::zorlo, 0},
        {"capitalised word ignored", false, {{"OXBANE_STUDIO_SECTION", "Mix"}}, StudioSection::songs, 0},
        {"mix over the song's tracks", true, {{"OXBANE_STUDIO_SECTION", "mix"}}, StudioSection::mix, 0},
        {"bar 3 of a waltz", true, {{"OXBANE_STUDIO_PLAYHEAD", "3"}}, StudioSection::tracks, grid.barStart(2)},
        {"signed bar", true, {{"OXBANE_STUDIO_PLAYHEAD", "+3"}}, StudioSection::tracks, grid.barStart(2)},
        {"bar 0 ignored", true, {{"OXBANE_STUDIO_PLAYHEAD", "0"}}, StudioSection::tracks, 0},
        {"negative ignored", true, {{"OXBANE_STUDIO_PLAYHEAD", "-2"}}, StudioSection::tracks, 0},
        {"fraction ignored", true, {{"OXBANE_STUDIO_PLAYHEAD", "3.5"}}, StudioSection::tracks, 0},
        {"word ignored", true, {{"OXBANE_STUDIO_PLAYHEAD", "three"}}, StudioSection::tracks, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioTest::Studio studio(c.song ? QStringList{pathText(folder)} : QStringList{}, c.environment);
        EXPECT_EQ(studio.model->doc.has_value(), c.song);
        EXPECT_EQ(studio.model->section, c.section);
        EXPECT_EQ(studio.model->live->playhead, c.playhead);
    }
}

TEST(StartUp, SongArgumentOpensOrCreates)
{
    const fs::path where = StudioTest::scratch("argument");
    const fs::path made = where / "Fresh.talvek";
    // The folder exists but holds no song.json, so the launch has to make a new song in it, named
    // after the folder without its extension.
    fs::create_directories(made);
    const fs::path second = where / "Second.talvek";
    StudioTest::makeSong(second, "Second");
    {
        // The option is passed over and the first song path wins; the second is left unopened.
        StudioTest::Studio studio({"--verbose", pathText(made), pathText(second)});
        ASSERT_TRUE(studio.model->doc);
        EXPECT_EQ(studio.model->doc->url, made);
        EXPECT_EQ(studio.model->doc->song.name, "Fresh");
        EXPECT_TRUE(studio.model->autoRowsAtTick.has_value()) << "loaded as a new song";
        // The new song's first write may still be under way, so song.json is looked for only after
        // the wait.
        studio.model->waitForWrites();
        EXPECT_TRUE(fs::exists(made / "song.json"));
    }
    {
        StudioTest::Studio studio({pathText(second)});
        ASSERT_TRUE(studio.model->doc);
        EXPECT_EQ(studio.model->doc->song.name, "Second");
        // An existing song must not be taken for a new one, which would leave this set as in the
        // block above.
        EXPECT_FALSE(studio.model->autoRowsAtTick.has_value());
    }
    {
        StudioTest::Studio studio({pathText(where / "Upper.TALVEK")});
        EXPECT_FALSE(studio.model->doc) << "the extension is compared with its case";
        EXPECT_FALSE(fs::exists(where / "Upper.TALVEK"));
    }
}

TEST(StartUp, MicrophoneStatesStayScriptable)
{
    const fs::path folder = StudioTest::scratch("microphone") / "Mic.talvek";
    StudioTest::makeSong(folder);
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        // Keeps the studio's reply function so the test decides when the user answers. It is
        // declared before the model, which it therefore outlives.
        std::function<void(bool)> answer;
        AppModel::Launch launch;
        launch.clock = std::make_shared<ManualClock>();
        // With a manual clock and neither ticks nor monitors, nothing but the answer below should
        // reopen the device.
        launch.tickTimer = launch.monitors = false;
        launch.arguments = {pathText(folder)};
        launch.microphone = AppModel::MicrophoneAccess::notDetermined;
        launch.requestMicrophone = [&](std::function<void(bool)> reply) { answer = std::move(reply); };
        AppModel model(launch);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(model.engine.isOpen()) << "the song's load already opened the device";
        // Closed by hand so that an open engine after the answer can only come from the grant;
        // otherwise the song's load would already satisfy the check.
        model.engine.close();
        answer(granted);
        // Runs the event loop once, so that a reply handed on through it reaches the model before
        // the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(model.micDenied, !granted);
        EXPECT_EQ(model.engine.isOpen(), granted) << "a grant with a song open opens the device again";
    }
    // A refusal already known at launch sets micDenied during construction, with no request and no
    // answer.
    for (const auto refused : {AppModel::MicrophoneAccess::denied, AppModel::MicrophoneAccess::restricted}) {
        AppModel::Launch launch;
        launch.clock = std::make_shared<ManualClock>();
        launch.tickTimer = launch.monitors = false;
        launch.microphone = refused;
        EXPECT_TRUE(AppModel(launch).micDenied);
    }
}

TEST(Timeline, BarsFollowContentAndPlayhead)
{
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    // The document is put in place directly, without a load, so each case has to call
    // updateTimeline itself.
    model.doc = StudioTest::makeSong(StudioTest::scratch("timeline") / "T.talvek");
    const TempoGrid grid = model.doc->song.grid();
    struct Case {
        const char* name;
        std::int64_t contentEnd;
        // Counted from zero: 40 is bar 41.
        std::int64_t playheadBar;
        int bars;
    };
    // The expected counts are multiples of eight, none below 32. Content ten frames into bar 30
    // gives 40 although 32 bars would hold it; a playhead in bar 41 gives 48 with no content at
    // all. barStart(23) is where bar 24 begins, so that content fills 23 bars and stays at 32.
    const Case cases[] = {
        {"empty song at bar 1", 0, 0, 32},
        {"content ending in bar 30", grid.barStart(29) + 10, 0, 40},
        {"playhead in bar 41", 0, 40, 48},
        {"content ending exactly at bar 24", grid.barStart(23), 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document, so the previous case's take must go first.
        model.doc->song.takes.clear();
        if (c.contentEnd > 0)
            model.doc->song.takes.push_back(Take(1, "t.wav", 0, c.contentEnd));
        // The playhead is set before the update, which takes it into account along with the takes.
        model.live->playhead = grid.barStart(c.playheadBar);
        model.updateTimeline();
        EXPECT_EQ(model.timelineBars, c.bars);
    }
}

} // namespace
