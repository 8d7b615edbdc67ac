// The Import dialog as a person uses it on a desktop: the studio's own where no portal answers (a
// whole path typed over Ctrl+A and Return, Ctrl+L and a path, a take whose name is not UTF-8 picked
// from the list, a place at the side), and the desktop's own through a portal of the test's on the
// test's bus (tools/testing/PortalStandIn.h). Each pick reaches the song: a take in song.json.
#include "DesktopTest.h"
#include "LoopProbe.h"
#include "PortalProgram.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fnmatch.h>
#include <fstream>
#include <unistd.h>
#include <algorithm>
#include <functional>
#include <sstream>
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

// A song of no take, another (Other Night), and beside them Takes/ with Riff.wav, Lead.wav and a take named in bytes that
// are not UTF-8.
fs::path songBesideTakes(const fs::path& folder)
{
    fs::remove_all(folder);
    SongDocument doc = SongDocument::create(folder / "Short Night.talvek", "Short Night");
    doc.save();
    SongDocument other = SongDocument::create(folder / "Other Night.talvek", "Other Night");
    other.save();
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

std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string all;
    for (const std::string& name : names)
        all += (all.empty() ? "" : ", ") + name;
    return "[" + all + "]";
}

struct FileChooser : DesktopTest {
    std::unique_ptr<StudioProcess> running;
    xcb_window_t mainWindow = 0;
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();

    // Each case's time, passed or not: a wait that ran long shows in it.
    void TearDown() override
    {
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        std::printf("%s took %.1f s\n", ::testing::UnitTest::GetInstance()->current_test_info()->name(), took.count() / 1000.0);
        std::fflush(stdout);
    }

    // Starts the studio on `song` with a home of its own, made afresh (no dialog before it: the first
    // opens in the home), and waits for its main window to have the keyboard.
    void startOn(const fs::path& song, const std::string& home, const std::string& section = "tracks",
                 const std::vector<std::pair<fs::path, std::string>>& files = {})
    {
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back("OXBANE_STUDIO_SECTION=" + section);
        const fs::path folder = fs::path(OXB_TEST_TMP) / home;
        fs::remove_all(folder);
        running = std::make_unique<StudioProcess>(folder, std::vector<std::string>{song.string()}, environment,
                                                  std::string(), files);
        const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, running->pidfd());
        ASSERT_TRUE(window) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                            << running->standardError();
        mainWindow = *window;
        ASSERT_TRUE(watch.waitForFocus(mainWindow, windowLimit)) << "the main window never had the keyboard";
    }

    // Imports through the dialog `pick` works, and waits for the song to hold one take more.
    void importBy(StudioProcess& studio, const fs::path& song, const char* how, const std::function<void()>& pick)
    {
        SCOPED_TRACE(how);
        const std::vector<std::string> before = takesIn(song);
        const auto pressed = std::chrono::steady_clock::now();
        ASSERT_TRUE(pressKey("ctrl+i"));
        ASSERT_NO_FATAL_FAILURE(pick());
        const testing::AssertionResult imported =
            untilInFolder(song, [&] { return takesIn(song).size() > before.size(); }, windowLimit, "a new take in the song");
        EXPECT_TRUE(imported) << "nothing was imported; the studio said:\n" << studio.standardError()
                              << "the song's audio folder holds " << joined(filesIn(song / "audio"));
        if (!imported) // says whether the dialog still stands, and where the keyboard is and what it reads
            accessibleFocused(studio.pid(), "Files", std::nullopt, 2s);
        std::printf("%s: takes in song.json before %s, after %s (%lld ms)\n", how, joined(before).c_str(),
                    joined(takesIn(song)).c_str(),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - pressed).count()));
        std::fflush(stdout);
    }
};

TEST_F(FileChooser, TheStudiosOwnDialogTakesATypedPathCtrlLANameNotUtf8AndAPlace)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "file-chooser-own";
    const fs::path song = songBesideTakes(folder);
    const fs::path takes = folder / "Takes";
    // The songs' folder is the desktop's music folder, as New Song makes them there.
    ASSERT_NO_FATAL_FAILURE(startOn(song, "file-chooser-own-home", "tracks",
                                    {{"../user-dirs.dirs", "XDG_MUSIC_DIR=\"" + folder.string() + "\"\n"}}));
    StudioProcess& studio = *running;
    const auto dialogStands = [&] {
        const auto dialog = watch.waitForMappedWindow("Import Audio at Bar 1 — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(dialog) << "the studio's own Import dialog never opened; the studio said:\n" << studio.standardError();
        // The list holds the keyboard as the studio sees it: keys before that go to the window behind.
        ASSERT_TRUE(accessibleFocused(studio.pid(), "Files", std::nullopt, controlLimit))
            << "the Import dialog's list never had the keyboard; the studio said:\n" << studio.standardError();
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
    {
        SCOPED_TRACE("Open Song after a take chosen in Takes");
        ASSERT_TRUE(pressKey("ctrl+o"));
        const auto dialog = watch.waitForMappedWindow("Open Song — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(dialog) << "the Open Song dialog never opened; the studio said:\n" << studio.standardError();
        ASSERT_TRUE(accessibleFocused(studio.pid(), "Folders", std::nullopt, controlLimit));
        ASSERT_TRUE(pressKey("ctrl+l"));
        // Where the songs are, not Takes, where the last file was chosen.
        EXPECT_TRUE(accessibleFocused(studio.pid(), "Folder", folder.string(), controlLimit))
            << "Open Song did not open in the songs' folder";
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_TRUE(watch.waitForUnmapped(*dialog, windowLimit)) << "Escape did not close the dialog";
    }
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
    {
        SCOPED_TRACE("New Song: a whole path typed as the name, then Return");
        ASSERT_TRUE(pressKey("ctrl+n"));
        const auto dialog = watch.waitForMappedWindow("New Song — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(dialog) << "the New Song dialog never opened; the studio said:\n" << studio.standardError();
        ASSERT_TRUE(watch.waitForFocus(*dialog, windowLimit));
        // Over the name suggested, selected: a whole path, as GTK's name field takes one.
        ASSERT_TRUE(typeText((folder / "Second Take").string()));
        ASSERT_TRUE(pressKey("Return"));
        // The song's folder comes first, then its document inside it: each is waited for where it lands.
        const fs::path made = folder / "Second Take.talvek";
        EXPECT_TRUE(untilInFolder(folder, [&] { return fs::exists(made); }, windowLimit, "the new song's folder") &&
                    untilInFolder(made, [&] { return fs::exists(made / "song.json"); }, windowLimit, "the new song's song.json"))
            << "no song was made; the studio said:\n" << studio.standardError();
    }
    {
        SCOPED_TRACE("Open Song: Ctrl+L, the song's folder and Return");
        ASSERT_TRUE(pressKey("ctrl+o"));
        const auto dialog = watch.waitForMappedWindow("Open Song — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(dialog) << "the Open Song dialog never opened; the studio said:\n" << studio.standardError();
        ASSERT_TRUE(accessibleFocused(studio.pid(), "Folders", std::nullopt, controlLimit));
        ASSERT_TRUE(pressKey("ctrl+l"));
        ASSERT_TRUE(typeText((folder / "Other Night.talvek").string()));
        ASSERT_TRUE(pressKey("Return"));
        const bool closed = watch.waitForUnmapped(*dialog, windowLimit);
        if (!closed) // where the keyboard is and what it reads
            accessibleFocused(studio.pid(), "Folder", std::nullopt, 2s);
        ASSERT_TRUE(closed) << "the Open Song dialog stayed";
    }
    // Other Night is the song open now, the newest of the recent songs once read: an import lands in it.
    const std::string other = (folder / "Other Night.talvek").string();
    ASSERT_TRUE(untilInFolder(studio.settingsFile().parent_path(), [&] {
        const std::string settings = studio.settings();
        const size_t at = settings.find("recentSongs=");
        return at != std::string::npos && settings.compare(at + 12, other.size(), other) == 0;
    }, windowLimit, "Other Night first among the recent songs")) << "Other Night did not open; the settings say:\n" << studio.settings();
    importBy(studio, folder / "Other Night.talvek", "an import into the song opened", [&] {
        ASSERT_NO_FATAL_FAILURE(dialogStands());
        ASSERT_TRUE(pressKey("ctrl+l"));
        ASSERT_TRUE(typeText((takes / "Lead.wav").string()));
        ASSERT_TRUE(pressKey("Return"));
    });
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
}

// The window's longest own wait while each dialog opens and lists a folder of 20,000 takes, typed
// after Ctrl+L: the listing is the dialog's thread's, never the window's.
TEST_F(FileChooser, EachDialogListsAFolderOf20000TakesWithoutHoldingTheWindow)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "file-chooser-many";
    const fs::path song = songBesideTakes(folder);
    const fs::path many = folder / "Many";
    fs::create_directories(many);
    for (int i = 0; i < 20000; ++i)
        ::close(::open((many / ("Take " + std::to_string(i) + ".wav")).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    ASSERT_NO_FATAL_FAILURE(startOn(song, "file-chooser-many-home"));
    StudioProcess& studio = *running;
    LoopProbe probe(mainWindow, studio.pid());
    ASSERT_TRUE(probe.connected());
    struct Dialog {
        const char* key;
        const char* title;
        const char* focus; // what holds the keyboard as it opens, where a screen reader finds it
    };
    for (const Dialog& dialog : {Dialog{"ctrl+i", "Import Audio at Bar 1", "Files"}, Dialog{"ctrl+o", "Open Song", "Folders"},
                                 Dialog{"ctrl+n", "New Song", nullptr}}) {
        SCOPED_TRACE(dialog.title);
        std::this_thread::sleep_for(500ms);
        probe.take();
        ASSERT_TRUE(pressKey(dialog.key));
        const auto shown = watch.waitForMappedWindow(std::string(dialog.title) + " — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(shown) << "the dialog never opened; the studio said:\n" << studio.standardError();
        if (dialog.focus)
            ASSERT_TRUE(accessibleFocused(studio.pid(), dialog.focus, std::nullopt, controlLimit));
        else
            ASSERT_TRUE(watch.waitForFocus(*shown, windowLimit));
        ASSERT_TRUE(pressKey("ctrl+l"));
        ASSERT_TRUE(typeText(many.string()));
        ASSERT_TRUE(pressKey("Return"));
        std::this_thread::sleep_for(3s); // the listing, 0.2 s here, and the rows drawn
        const LoopProbe::Waits waits = probe.take();
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_TRUE(watch.waitForUnmapped(*shown, windowLimit)) << "Escape did not close the dialog";
        std::printf("%s over 20,000 takes: the window's longest wait %lld ms of its own (%lld by the clock), %d pings\n",
                    dialog.title, static_cast<long long>(waits.longestOwn.count()),
                    static_cast<long long>(waits.longest.count()), waits.answered);
        std::fflush(stdout);
        EXPECT_GT(waits.answered, 0);
        EXPECT_LE(waits.longestOwn, 200ms) << "the window waited " << waits.longestOwn.count() << " ms of its own";
    }
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
}

// The desktop's chooser, as a portal on the session bus answers for it: the question carries the
// dialog's title, and the file it answers with is imported.
TEST_F(FileChooser, ThroughThePortalThePickReachesTheSong)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "file-chooser-portal";
    const fs::path song = songBesideTakes(folder);
    PortalProgram portal(folder, {QStringLiteral("file://") + QString::fromStdString((folder / "Takes" / "Lead.wav").string())});
    ASSERT_TRUE(portal.ready()) << "the portal stand-in never took its name";
    const auto recorded = [&] { return portal.recorded(); };
    ASSERT_NO_FATAL_FAILURE(startOn(song, "file-chooser-portal-home"));
    StudioProcess& studio = *running;
    LoopProbe probe(mainWindow, studio.pid());
    ASSERT_TRUE(probe.connected());
    std::this_thread::sleep_for(500ms);
    probe.take();
    importBy(studio, song, "through the portal", [] {});
    const LoopProbe::Waits waits = probe.take();
    std::printf("through the portal: the window's longest wait %lld ms of its own (%lld by the clock), %d pings\n",
                static_cast<long long>(waits.longestOwn.count()), static_cast<long long>(waits.longest.count()),
                waits.answered);
    EXPECT_GT(waits.answered, 0);
    EXPECT_LE(waits.longestOwn, 200ms);
    const std::string asked = recorded();
    EXPECT_NE(asked.find("\"method\":\"OpenFile\""), std::string::npos) << asked;
    EXPECT_NE(asked.find("\"title\":\"Import Audio at Bar 1\""), std::string::npos) << asked;
    EXPECT_NE(asked.find("\"multiple\":\"true\""), std::string::npos) << asked;
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
}

// Escape, or the title bar's close, in the desktop's chooser (its window stood on the screen, then the
// portal answers response 2) ends the operation as its Cancel does: no dialog of the studio's follows,
// and the next command's key reaches the studio, which asks the portal again. Import, Open Song and New
// Song in turn.
TEST_F(FileChooser, EscapeInTheDesktopsChooserOpensNoOtherDialog)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "file-chooser-portal-escape";
    const fs::path song = songBesideTakes(folder);
    PortalProgram portal(folder, {QStringLiteral("--ended")});
    ASSERT_TRUE(portal.ready()) << "the portal stand-in never took its name";
    ASSERT_NO_FATAL_FAILURE(startOn(song, "file-chooser-portal-escape-home"));
    StudioProcess& studio = *running;
    // The questions asked for the command of `title`.
    const auto questions = [&](const std::string& title) {
        const std::string recorded = portal.recorded(), asked = "\"title\":\"" + title + "\"";
        size_t count = 0;
        for (size_t at = recorded.find(asked); at != std::string::npos; at = recorded.find(asked, at + 1))
            ++count;
        return count;
    };
    struct Command {
        const char* key;
        const char* title;
    };
    size_t asked = 0;
    for (const Command& command : {Command{"ctrl+i", "Import Audio at Bar 1"}, Command{"ctrl+o", "Open Song"},
                                   Command{"ctrl+n", "New Song"}}) {
        SCOPED_TRACE(command.title);
        // A key pressed while the chooser before still stands is held back: pressed again until asked.
        // A press held back on a slow machine may still be asked after its repeat: the command then
        // asks twice, as a person's two presses would, and no dialog of the studio's follows either.
        const auto until = std::chrono::steady_clock::now() + windowLimit;
        while (questions(command.title) == 0 && std::chrono::steady_clock::now() < until) {
            ASSERT_TRUE(pressKey(command.key));
            (void)untilInFolder(folder, [&] { return questions(command.title) > 0; }, 300ms, "the portal's question");
        }
        ASSERT_GT(questions(command.title), 0u) << "the studio did not ask the portal; it said:\n" << studio.standardError()
                                                << portal.recorded();
        asked += questions(command.title);
    }
    // The last chooser's answer in: the next command asks again, which it could not with a dialog of
    // the studio's standing (it would hold the keyboard); and none stands.
    const size_t importsAsked = questions("Import Audio at Bar 1");
    const auto until = std::chrono::steady_clock::now() + windowLimit;
    while (questions("Import Audio at Bar 1") == importsAsked && std::chrono::steady_clock::now() < until) {
        ASSERT_TRUE(pressKey("ctrl+i"));
        (void)untilInFolder(folder, [&] { return questions("Import Audio at Bar 1") > importsAsked; }, 300ms,
                            "Import's question to the portal");
    }
    EXPECT_GT(questions("Import Audio at Bar 1"), importsAsked)
        << "Import was not asked again after New Song's chooser: a dialog of the studio's holds the keyboard?\n"
        << portal.recorded();
    for (const char* title : {"Import Audio at Bar 1", "Open Song", "New Song"})
        EXPECT_FALSE(watch.waitForMappedWindow(std::string(title) + " — Oxbane Studio", 0ms, studio.pidfd()))
            << "the studio's own " << title << " dialog opened after the desktop's chooser was ended";
    EXPECT_EQ(takesIn(song).size(), 0u);
    std::printf("Escape in the desktop's chooser: %zu questions asked, no dialog of the studio's after them\n", asked);
    std::fflush(stdout);
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
}

// A folder of one file of each kind, some of which the importer reads (every kind its reader opens,
// WAV and AIFF, FLAC, Ogg Vorbis, Opus, MP3), one not audio at all.
const std::vector<std::string> everyKind{"x.aiff", "x.flac", "x.mp3", "x.ogg", "x.opus", "x.txt", "x.wav"};

// The Import panel's first filter lists every kind of audio file the importer reads, in the studio's
// own dialog (its rows) and in the desktop's chooser (the patterns the portal is asked with).
TEST_F(FileChooser, TheImportPanelListsEveryKindOfAudioTheImporterReads)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "file-chooser-kinds";
    const fs::path song = songBesideTakes(folder);
    const fs::path kinds = folder / "Kinds";
    fs::create_directories(kinds);
    for (const std::string& name : everyKind)
        std::ofstream(kinds / name) << "x";
    const std::vector<std::string> audio{"x.aiff", "x.flac", "x.mp3", "x.ogg", "x.opus", "x.wav"};
    {
        SCOPED_TRACE("the studio's own dialog");
        ASSERT_NO_FATAL_FAILURE(startOn(song, "file-chooser-kinds-home"));
        StudioProcess& studio = *running;
        ASSERT_TRUE(pressKey("ctrl+i"));
        const auto dialog = watch.waitForMappedWindow("Import Audio at Bar 1 — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(dialog) << "the studio's own Import dialog never opened; the studio said:\n" << studio.standardError();
        ASSERT_TRUE(accessibleFocused(studio.pid(), "Files", std::nullopt, controlLimit));
        ASSERT_TRUE(pressKey("ctrl+l"));
        ASSERT_TRUE(typeText(kinds.string()));
        ASSERT_TRUE(pressKey("Return"));
        std::vector<std::string> listed;
        for (const std::string& name : audio)
            if (accessibleBox(studio.pid(), "Files::" + name, controlLimit))
                listed.push_back(name);
        // Once the others show, the listing is in: the text file is not among them.
        if (accessibleBox(studio.pid(), "Files::x.txt", 1s))
            listed.push_back("x.txt");
        std::sort(listed.begin(), listed.end());
        std::printf("the studio's own Import dialog in a folder of %s lists %s\n", joined(everyKind).c_str(),
                    joined(listed).c_str());
        std::fflush(stdout);
        EXPECT_EQ(joined(listed), joined(audio));
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_TRUE(watch.waitForUnmapped(*dialog, windowLimit));
        ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
    }
    {
        SCOPED_TRACE("the desktop's chooser");
        PortalProgram portal(folder, {});
        ASSERT_TRUE(portal.ready()) << "the portal stand-in never took its name";
        ASSERT_NO_FATAL_FAILURE(startOn(song, "file-chooser-kinds-portal-home"));
        StudioProcess& studio = *running;
        ASSERT_TRUE(pressKey("ctrl+i"));
        ASSERT_TRUE(untilInFolder(folder, [&] { return portal.recorded().find("\"filters\"") != std::string::npos; }, windowLimit,
                                  "the portal's question with its filters"))
            << "the studio never asked the portal:\n" << portal.recorded();
        // The first filter's patterns, as the chooser matches them against the folder's names.
        const std::string recorded = portal.recorded();
        const size_t from = recorded.find("\"filters\":\"Audio files: ");
        ASSERT_NE(from, std::string::npos) << recorded;
        const size_t start = recorded.find(": ", from + 11) + 2, end = recorded.find(';', start);
        std::vector<std::string> patterns;
        std::stringstream words(recorded.substr(start, end - start));
        for (std::string pattern; words >> pattern;)
            patterns.push_back(pattern);
        std::vector<std::string> listed;
        for (const std::string& name : everyKind)
            if (std::any_of(patterns.begin(), patterns.end(),
                            [&](const std::string& p) { return ::fnmatch(p.c_str(), name.c_str(), 0) == 0; }))
                listed.push_back(name);
        std::printf("the desktop's chooser, asked for Import with %s, lists %s of that folder\n",
                    recorded.substr(from + 11, end - from - 11).c_str(), joined(listed).c_str());
        std::fflush(stdout);
        EXPECT_EQ(joined(listed), joined(audio));
        ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
    }
}

// Where the desktop's chooser cannot be shown (the portal's front end on the bus, the backend that
// draws its chooser unable to start or gone: the portal answers every question with response 2 at
// once), Import, Open Song, New Song and Attach each open the studio's own dialog, which Escape closes.
TEST_F(FileChooser, WhereTheDesktopsChooserCannotShowEachCommandOpensTheStudiosOwnDialog)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "file-chooser-portal-failed";
    const fs::path song = songBesideTakes(folder);
    PortalProgram portal(folder, {QStringLiteral("--failed")});
    ASSERT_TRUE(portal.ready()) << "the portal stand-in never took its name";
    // On the assistant's screen, where Attach is; the other three are the menu's keys.
    ASSERT_NO_FATAL_FAILURE(startOn(song, "file-chooser-portal-failed-home", "zorlo"));
    StudioProcess& studio = *running;
    ScreenBox attach;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Attach files", attach));
    struct Command {
        const char* title;
        std::function<bool()> give;
    };
    const Command commands[] = {
        {"Import Audio at Bar 1", [] { return pressKey("ctrl+i"); }},
        {"Open Song", [] { return pressKey("ctrl+o"); }},
        {"New Song", [] { return pressKey("ctrl+n"); }},
        {"Attach to Zorlo", [&] { return clickAt(attach.centreX(), attach.centreY()); }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.title);
        ASSERT_TRUE(command.give());
        const auto dialog = watch.waitForMappedWindow(std::string(command.title) + " — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(dialog) << "the studio's own dialog never opened; the studio said:\n" << studio.standardError()
                            << "the portal was asked:\n" << portal.recorded();
        EXPECT_NE(portal.recorded().find("\"title\":\"" + std::string(command.title) + "\""), std::string::npos)
            << "the portal was not asked first:\n" << portal.recorded();
        std::printf("%s, the desktop's chooser unable to show: the studio's own \"%s\" dialog opened\n", command.title,
                    command.title);
        std::fflush(stdout);
        ASSERT_TRUE(watch.waitForFocus(*dialog, windowLimit));
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_TRUE(watch.waitForUnmapped(*dialog, windowLimit)) << "Escape did not close the dialog";
        ASSERT_TRUE(watch.waitForFocus(mainWindow, windowLimit)) << "the main window never had the keyboard back";
    }
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
}

// The window manager's close of the main window while the desktop's chooser stands over it (the
// person has not answered it): the studio quits at once and cleanly, and the chooser is closed.
TEST_F(FileChooser, TheWindowManagersCloseQuitsPastTheDesktopsChooser)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "file-chooser-portal-quit";
    const fs::path song = songBesideTakes(folder);
    PortalProgram portal(folder, {QStringLiteral("--silent")});
    ASSERT_TRUE(portal.ready()) << "the portal stand-in never took its name";
    const auto recorded = [&] { return portal.recorded(); };
    ASSERT_NO_FATAL_FAILURE(startOn(song, "file-chooser-portal-quit-home"));
    StudioProcess& studio = *running;
    ASSERT_TRUE(pressKey("ctrl+i"));
    ASSERT_TRUE(untilInFolder(folder, [&] { return recorded().find("\"OpenFile\"") != std::string::npos; }, 10s,
                                  "the portal's OpenFile"))
        << "the studio never asked the portal";
    const auto asked = std::chrono::steady_clock::now();
    watch.closeByWindowManager(mainWindow);
    const int status = studio.waitForEnd(windowLimit);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    std::printf("the window manager's close over the desktop's chooser: the studio ended in %lld ms\n",
                static_cast<long long>(took.count()));
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, status));
    EXPECT_LT(took, 5s);
    EXPECT_EQ(takesIn(song).size(), 0u) << "the quit imported something";
    EXPECT_TRUE(untilInFolder(folder, [&] { return recorded().find("\"closed\"") != std::string::npos; }, 5s,
                              "the chooser closed"))
        << "the chooser was left standing:\n" << recorded();
}

} // namespace fileChooserDesktop
