// The Import dialog as a person uses it on a desktop: the studio's own where no portal answers (a
// whole path typed over Ctrl+A and Return, Ctrl+L and a path, a take whose name is not UTF-8 picked
// from the list, a place at the side), and the desktop's own through a portal of the test's on the
// test's bus (tools/testing/PortalStandIn.h). Each pick reaches the song: a take in song.json.
#include "DesktopTest.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <algorithm>
#include <functional>
#include <thread>

using namespace OxbaneStudioDesktop;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Named, not file-local: the desktop tests are built as one translation unit.
namespace fileChooserDesktop {

constexpr int takeRate = 48000;

void writeTake(const fs::path& file)
{
    WAVWriter made(file, takeRate, 1, 0, std::nullopt, "");
    made.append(std::vector<float>(takeRate / 2, 0.1f));
    made.finish();
}

// A song of no take, and beside it Takes/ with Riff.wav, Lead.wav and a take named in bytes that
// are not UTF-8.
fs::path songBesideTakes(const fs::path& folder)
{
    fs::remove_all(folder);
    SongDocument doc = SongDocument::create(folder / "Short Night.talvek", "Short Night");
    doc.save();
    fs::create_directories(folder / "Takes");
    for (const char* name : {"Riff.wav", "Lead.wav", "bad\xff\xfe.wav"})
        writeTake(folder / "Takes" / name);
    return doc.url;
}

std::vector<std::string> takesIn(const fs::path& song)
{
    std::vector<std::string> files;
    for (const Take& take : Song::decode(AtomicFile::read(song / "song.json")).takes)
        files.push_back(take.file);
    return files;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string all;
    for (const std::string& name : names)
        all += (all.empty() ? "" : ", ") + name;
    return "[" + all + "]";
}

struct FileChooser : DesktopTest {
    // Imports through the dialog `pick` works, and waits for the song to hold one take more.
    void importBy(StudioProcess& studio, const fs::path& song, const char* how, const std::function<void()>& pick)
    {
        SCOPED_TRACE(how);
        const std::vector<std::string> before = takesIn(song);
        ASSERT_TRUE(pressKey("ctrl+i"));
        ASSERT_NO_FATAL_FAILURE(pick());
        EXPECT_TRUE(untilInFolder(song, [&] { return takesIn(song).size() > before.size(); }, 20s))
            << "nothing was imported; the studio said:\n" << studio.standardError();
        std::printf("%s: takes in song.json before %s, after %s\n", how, joined(before).c_str(),
                    joined(takesIn(song)).c_str());
        std::fflush(stdout);
    }
};

TEST_F(FileChooser, TheStudiosOwnDialogTakesATypedPathCtrlLANameNotUtf8AndAPlace)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "file-chooser-own";
    const fs::path song = songBesideTakes(folder);
    const fs::path takes = folder / "Takes";
    std::vector<std::string> environment = sessionEnvironment();
    environment.push_back("OXBANE_STUDIO_SECTION=tracks");
    // A home of no dialog before: the first opens in it, and Takes is no last folder yet.
    fs::remove_all(fs::path(OXB_TEST_TMP) / "file-chooser-own-home");
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "file-chooser-own-home", {song.string()}, environment);
    const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(window) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
    ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard";
    const auto dialogStands = [&] {
        const auto dialog = watch.waitForMappedWindow("Import Audio at Bar 1 — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(dialog) << "the studio's own Import dialog never opened; the studio said:\n" << studio.standardError();
        ASSERT_TRUE(watch.waitForFocus(*dialog, windowLimit)) << "the Import dialog never had the keyboard";
        ScreenBox list;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Files", list));
    };
    // The outside checks' habit: Ctrl+A over the list, the whole path, Return, typed at once, the
    // folder's listing perhaps still to come.
    importBy(studio, song, "a whole path typed over the list and Return", [&] {
        ASSERT_NO_FATAL_FAILURE(dialogStands());
        ASSERT_TRUE(pressKey("ctrl+a"));
        ASSERT_TRUE(typeText((takes / "Riff.wav").string()));
        ASSERT_TRUE(pressKey("Return"));
    });
    importBy(studio, song, "Ctrl+L, a path and Return", [&] {
        ASSERT_NO_FATAL_FAILURE(dialogStands());
        ASSERT_TRUE(pressKey("ctrl+l"));
        ASSERT_TRUE(typeText((takes / "Lead.wav").string()));
        ASSERT_TRUE(pressKey("Return"));
    });
    // The dialog now opens in Takes, the last folder used.
    importBy(studio, song, "the take named not in UTF-8, clicked and Return", [&] {
        ASSERT_NO_FATAL_FAILURE(dialogStands());
        ScreenBox row;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "bad\uFFFD\uFFFD.wav", row));
        ASSERT_TRUE(clickAt(row.centreX(), row.centreY()));
        ASSERT_TRUE(pressKey("Return"));
    });
    // Its track is named as the dialog showed it, and song.json, read above, stays UTF-8.
    const Song saved = Song::decode(AtomicFile::read(song / "song.json"));
    EXPECT_TRUE(std::any_of(saved.tracks.begin(), saved.tracks.end(),
                            [](const Track& track) { return track.name == "bad\uFFFD\uFFFD"; }));
    importBy(studio, song, "Home among the places, then a path from it", [&] {
        ASSERT_NO_FATAL_FAILURE(dialogStands());
        ScreenBox home;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Home", home));
        ASSERT_TRUE(clickAt(home.centreX(), home.centreY()));
        ScreenBox list;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Files", list));
        ASSERT_TRUE(clickAt(list.centreX(), list.centreY()));
        ASSERT_TRUE(pressKey("ctrl+l"));
        ASSERT_TRUE(typeText((takes / "Riff.wav").string()));
        ASSERT_TRUE(pressKey("Return"));
    });
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
}

// The desktop's chooser, as a portal on the session bus answers for it: the question carries the
// dialog's title, and the file it answers with is imported.
TEST_F(FileChooser, ThroughThePortalThePickReachesTheSong)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "file-chooser-portal";
    const fs::path song = songBesideTakes(folder);
    const fs::path record = folder / "portal-record";
    QProcess portal;
    portal.setProcessChannelMode(QProcess::ForwardedChannels);
    portal.start(QStringLiteral(OXB_TEST_PORTAL),
                 {QString::fromStdString(record.string()),
                  QStringLiteral("file://") + QString::fromStdString((folder / "Takes" / "Lead.wav").string())});
    const auto recorded = [&] {
        std::ifstream in(record);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(untilInFolder(folder, [&] { return recorded().find("\"ready\"") != std::string::npos; }, 10s))
        << "the portal stand-in never took its name";
    std::vector<std::string> environment = sessionEnvironment();
    environment.push_back("OXBANE_STUDIO_SECTION=tracks");
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "file-chooser-portal-home", {song.string()}, environment);
    const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(window) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
    ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard";
    importBy(studio, song, "through the portal", [] {});
    const std::string asked = recorded();
    EXPECT_NE(asked.find("\"method\":\"OpenFile\""), std::string::npos) << asked;
    EXPECT_NE(asked.find("\"title\":\"Import Audio at Bar 1\""), std::string::npos) << asked;
    EXPECT_NE(asked.find("\"multiple\":\"true\""), std::string::npos) << asked;
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
    portal.terminate();
    portal.waitForFinished(5000);
}

} // namespace fileChooserDesktop
