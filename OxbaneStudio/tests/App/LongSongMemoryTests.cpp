// What a long song costs in memory, measured by hand rather than in CI (it writes a two-hour take,
// 1 GB on disk, and holds it): one step per process, read under /usr/bin/time -v ("Maximum resident
// set size"); the test prints the resident memory after each stage too.
//   OXB_LONG_SONG=/tmp/long OXB_LONG_SONG_STEP=open /usr/bin/time -v OxbaneStudio_studio_tests --gtest_also_run_disabled_tests --gtest_filter='LongSong.DISABLED_TwoHourTake'
// OXB_LONG_SONG_STEP: "open" opens the song; "hear" opens it and asks the assistant's hear_track four
// times and hear_mix once, as the assistant does; "match" opens it and matches the master to
// Spotify, as the Mix screen's Match does; "assistant" opens it and asks the assistant's set_master
// to match the master to Spotify, then print_and_grade; "export" exports the song's package from its files
// without a studio, as the export's own thread does; "studio-export" opens it in the studio's
// window content, exports it as the sheet's Export does and waits for the Exports screen to
// measure the new package (the peak of each printed apart); "import" opens an empty song and
// imports the take's file into it as Import Audio does (OXB_LONG_SONG_RATE, 48000, sets the
// empty song's rate: another converts the file). OXB_LONG_SONG_MINUTES (120) sets the take's
// length, OXB_LONG_SONG_TRACKS (1) how many tracks play it (one file, a take on each).

#include "LongTake.h"
#include "StudioTestSupport.h"
#include "ZorloTaskRun.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioSurface.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Exports/ExportsView.h"
#include "OxbaneStudio/Views/Shell/ContentView.h"
#include "RuruvavOzed/Export/LoudnessCache.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Export/SongExporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// A line of /proc/self/status in MiB ("VmRSS:", "VmHWM:").
long statusMiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size()) / 1024;
    return -1;
}

void report(const std::string& stage)
{
    std::cout << stage << ": resident " << statusMiB("VmRSS:") << " MiB, peak " << statusMiB("VmHWM:") << " MiB"
              << std::endl;
}

// Starts a new peak from what is resident now, so each stage's own peak is printed.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// One mono take of `minutes` on track 1, written a block at a time: a low note with some hiss.
fs::path longSong(const fs::path& at, int minutes, int tracks)
{
    const fs::path folder = at / ("Long-" + std::to_string(minutes) + "x" + std::to_string(tracks) + ".talvek");
    if (fs::exists(folder / "song.json"))
        return folder;
    SongDocument document = StudioTest::makeSong(folder, "Long");
    LongTake::write(document, std::int64_t(minutes) * 60 * 48000, 48000, tracks);
    return folder;
}

} // namespace

TEST(LongSong, DISABLED_TwoHourTake)
{
    const char* at = std::getenv("OXB_LONG_SONG");
    const char* step = std::getenv("OXB_LONG_SONG_STEP");
    const char* minutes = std::getenv("OXB_LONG_SONG_MINUTES");
    const char* tracks = std::getenv("OXB_LONG_SONG_TRACKS");
    ASSERT_TRUE(at) << "OXB_LONG_SONG names the folder the song is kept in";
    const fs::path folder = longSong(at, minutes ? std::atoi(minutes) : 120, tracks ? std::atoi(tracks) : 1);
    report("written");
    if (step && std::string(step) == "export") {
        const SongDocument document = SongDocument::open(folder);
        report("song read");
        const ExportResult result = Exporter::exportSong(document, ExportPreset::pellor, false, ExportOptions{}, {});
        report("exported " + std::to_string(result.audioFiles.size()) + " files of " + std::to_string(result.frames) + " frames");
        fs::remove_all(result.folder);
        return;
    }

    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    if (step && std::string(step) == "import") {
        const char* rate = std::getenv("OXB_LONG_SONG_RATE");
        const fs::path into = fs::path(at) / "Import.talvek";
        fs::remove_all(into);
        SongDocument empty = StudioTest::makeSong(into, "Import");
        empty.song.sampleRate = rate ? std::atoi(rate) : 48000;
        empty.save();
        model.openSong(into);
        ASSERT_TRUE(model.doc);
        report("empty song opened");
        resetPeak();
        model.importFiles({folder / "audio" / "T01-long.wav"});
        ASSERT_TRUE(model.busy);
        ASSERT_TRUE(StudioTest::until([&] { return !model.busy; }));
        report("imported: " + model.message);
        return;
    }
    model.openSong(folder);
    ASSERT_TRUE(model.doc);
    report("opened");
    if (step && std::string(step) == "match") {
        Master master = model.masterBinding().get();
        master.target = "spotify";
        model.setMaster(master);
        model.matchMaster();
        ASSERT_TRUE(model.busy);
        ASSERT_TRUE(StudioTest::until([&] { return !model.busy; }));
        report("matched: " + model.message);
        return;
    }
    if (step && std::string(step) == "studio-export") {
        EffectsRack rack{StudioTest::scratch("long-song-rack") / "effects.json"};
        ContentView content(model, rack);
        content.resize(1180, 760);
        content.show();
        StudioTest::settle();
        report("shown");
        resetPeak();
        model.exportPackage(ExportOptions{});
        ASSERT_TRUE(model.busy);
        ASSERT_TRUE(StudioTest::until([&] { return !model.busy; }));
        report(model.message);
        resetPeak();
        ASSERT_TRUE(model.freshExport);
        const fs::path package = *model.freshExport;
        // The Exports screen comes up and measures the new package on its own queue.
        ASSERT_TRUE(StudioTest::until([&] {
            const auto* view = content.findChild<ExportsView*>();
            return view && !view->measuring() && LoudnessCache::shared().cached(package);
        }));
        const ExportLoudness heard = *LoudnessCache::shared().cached(package);
        report("measured on the Exports screen (" + heard.source + ", " +
               LoudnessTarget::number(heard.integratedLUFS.value_or(-999), 2, true) + " LUFS)");
        if (model.freshExport) {
            fs::remove_all(*model.freshExport);
            fs::remove(model.freshExport->string() + ".zip");
        }
        return;
    }
    if (step && std::string(step) == "assistant") {
        ZorloStudioTools tools(std::make_shared<StudioSurface>(&model, nullptr));
        resetPeak();
        const VornDeviceToolResult matched =
            StudioTest::finish(tools.setMaster({{"target", "spotify"}, {"match", true}}));
        ASSERT_TRUE(matched.ok) << matched.output.toStdString();
        report("set_master with match: " + matched.brief.value_or(QString()).toStdString());
        resetPeak();
        const VornDeviceToolResult graded = StudioTest::finish(tools.printAndGrade());
        ASSERT_TRUE(graded.ok) << graded.output.toStdString();
        report("print_and_grade: " + graded.brief.value_or(QString()).toStdString());
        return;
    }
    if (!step || std::string(step) != "hear")
        return;

    ZorloStudioTools tools(std::make_shared<StudioSurface>(&model, nullptr));
    for (int round = 0; round < 4; ++round) {
        const VornDeviceToolResult heard = StudioTest::finish(tools.hearTrack(QStringLiteral("Track 1"), std::nullopt));
        ASSERT_TRUE(heard.ok) << heard.output.toStdString();
    }
    report("hear_track x4");
    const VornDeviceToolResult mix = StudioTest::finish(tools.hearMix());
    ASSERT_TRUE(mix.ok) << mix.output.toStdString();
    report("hear_mix");
}
