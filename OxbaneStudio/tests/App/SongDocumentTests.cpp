// Song documents: the debounced save seen on disk, new and open, the recent list, closing and the
// sweep of orphaned takes, which looks through the audio folder off the window's thread.

#include "FileReadWatch.h"
#include "StudioTestSupport.h"
#include "../support/WindowSyncs.h"

#include "OxbaneStudio/Model/Controller/OrphanAudio.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include "Platform/Settings/SettingsStore.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/inotify.h>
#include <unistd.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Counts how often song.json in a folder is replaced by a rename, the last step of an atomic write.
class Replacements {
public:
    explicit Replacements(const fs::path& folder)
    {
        // Non-blocking, so that the read loop in take() ends when the queue is empty instead of
        // waiting for the next event.
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The folder is watched rather than song.json, because a rename puts a new file in its
        // place and a watch on the old one would not follow the name.
        inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
    }
    ~Replacements() { close(fd_); }

    // Replacements since the previous call.
    int take()
    {
        int count = 0;
        // The buffer is read through inotify_event pointers, so it needs that type's alignment.
        alignas(inotify_event) char buffer[4096];
        // One read can return several events, and the loop goes on until nothing is queued. This
        // is what makes the next call start from zero.
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                // The name is padded with null bytes up to len, so it is compared as a C string.
                // An event with len 0 carries no name at all.
                if (event->len && std::string(event->name) == "song.json")
                    ++count;
                // Events vary in size: the fixed header is followed by len bytes of name.
                p += sizeof(inotify_event) + event->len;
            }
        return count;
    }

private:
    int fd_;
};

// Member order matters: the settings are fresh before the studio is built on them, and the two
// references point into that studio, so it must be declared before them.
struct SongTest : ::testing::Test {
    StudioTest::FreshSettings fresh;
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    ManualClock& clock = *studio.clock;

    // Edits a copy of the song and sets it back through the binding, the path that schedules a
    // save. Writing to model.doc->song directly would go round it.
    void change(double bpm)
    {
        Song song = model.songBinding().get();
        song.bpm = bpm;
        model.songBinding().set(song);
    }
};

// The manual clock makes the timeline exact: changes at 0, 0.3 and 0.6 s, a look at 1.39 s that
// must find nothing, and one at 1.41 s that must find the single write due at 1.4 s.
TEST_F(SongTest, ChangesLessThanTheDelayApartReplaceSongJsonOnce)
{
    model.doc = StudioTest::makeSong(StudioTest::scratch("debounce") / "Debounce.talvek");
    // Watching starts after makeSong, so that the files it creates are not counted.
    Replacements disk(model.doc->url);

    change(100);
    clock.advance(0.3);
    change(101);
    clock.advance(0.3);
    change(102);
    clock.advance(0.79);
    // Without this wait a write still under way off the thread would go unseen, and the zero below
    // would prove nothing.
    model.waitForWrites();
    EXPECT_EQ(disk.take(), 0) << "nothing is written until 0.8 s after the last change";
    clock.advance(0.02);
    model.waitForWrites();
    EXPECT_EQ(disk.take(), 1);
    EXPECT_EQ(Song::decode(AtomicFile::read(model.doc->jsonURL())).bpm, 102);
    clock.advance(5);
    model.waitForWrites();
    EXPECT_EQ(disk.take(), 0);

    // A save is pending 0.3 s into its delay when saveNow comes. The 5 s that follow would bring a
    // second replacement if that pending save were still scheduled.
    change(103);
    clock.advance(0.3);
    model.saveNow();
    model.waitForWrites();
    EXPECT_EQ(disk.take(), 1) << "saveNow writes at once";
    clock.advance(5);
    model.waitForWrites();
    EXPECT_EQ(disk.take(), 0) << "and the pending write is gone";

    // The tempo is already 103 from the step before, so the song set here equals the one held.
    change(103);
    clock.advance(5);
    model.waitForWrites();
    EXPECT_EQ(disk.take(), 0) << "writing the song it already has schedules nothing";
}

// Runs the debounce on real time, with the model built by hand so that it gets the system clock in
// place of the manual one.
TEST(SongSaveTimer, TheSystemClockWaitsTheWholeDelay)
{
    StudioTest::clearSettings();
    AppModel::Launch launch;
    launch.clock = StudioClock::system();
    launch.tickTimer = false;
    launch.monitors = false;
    AppModel model(launch);
    model.doc = StudioTest::makeSong(StudioTest::scratch("timer") / "Timer.talvek");
    Replacements disk(model.doc->url);
    Song song = model.doc->song;
    song.bpm = 99;
    QElapsedTimer since;
    model.songBinding().set(song);
    // Started after the change is set, so the time measured can fall slightly short of the real
    // delay; the check below therefore asks for 790 ms rather than 800.
    since.start();
    int written = 0;
    // take() forgets what it has reported, so the count is added up across polls. The 20 s are
    // only a ceiling for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (written += disk.take()) > 0; }, 20000));
    EXPECT_GE(since.elapsed(), 790);
    EXPECT_EQ(written, 1);
}

// Covers a name with no extension, one with a foreign extension, which is replaced rather than
// added to, and one that already has the right extension and must not get it twice.
TEST_F(SongTest, NewSongFolderTakesTheSongExtension)
{
    const fs::path where = StudioTest::scratch("new");
    // The new song's song.json is written off the window's thread.
    const WindowSyncs syncs;
    struct Case {
        const char* typed;
        const char* folder;
    };
    for (const Case c : {Case{"Demo", "Demo.talvek"}, Case{"Tape.txt", "Tape.talvek"}, Case{"Live.talvek", "Live.talvek"}}) {
        SCOPED_TRACE(c.typed);
        // The stub stands in for the save dialog: it checks what the model asks for and answers
        // with the typed path.
        model.window.savePanel = [&](const AppModel::SavePanel& panel) -> std::optional<fs::path> {
            EXPECT_EQ(panel.title, "New Song");
            EXPECT_EQ(panel.prompt, "Create");
            EXPECT_EQ(panel.suggestedName, "Untitled");
            return where / c.typed;
        };
        model.newSong();
        ASSERT_TRUE(model.doc);
        EXPECT_EQ(model.doc->url, where / c.folder);
        // The song is named after the folder without its extension, so "Tape.txt" gives a song
        // called "Tape".
        EXPECT_EQ(model.doc->song.name, fs::path(c.folder).stem().string());
        // The document is in the model before its file need be on disk, so the file is read only
        // after the writes are done.
        model.waitForWrites();
        EXPECT_EQ(Song::decode(AtomicFile::read(where / c.folder / "song.json")).name, model.doc->song.name);
        EXPECT_TRUE(fs::is_directory(where / c.folder / "audio"));
        EXPECT_EQ(model.section, StudioSection::tracks);
        EXPECT_EQ(model.autoRowsAtTick, model.tick + 40);
    }
    EXPECT_EQ(model.recents.front(), (where / "Live.talvek").string());
    EXPECT_EQ(WindowSyncs::made, 0) << "the window's thread waited for the disk";
}

// The user types "Demo" without the extension, so the clash with Demo.talvek appears only once the
// extension has been added. The take makes the song there differ from a new, empty one, and
// comparing the whole text of song.json would show any rewrite.
TEST_F(SongTest, NewSongNeverOverwritesASongThatIsThere)
{
    const fs::path folder = StudioTest::scratch("over") / "Demo.talvek";
    SongDocument there = StudioTest::makeSong(folder, "Demo");
    there.song.takes.push_back(Take(1, "T01-track-take01.wav", 0, 48000));
    there.save();
    const std::string before = AtomicFile::read(folder / "song.json");

    model.window.savePanel = [&](const AppModel::SavePanel&) -> std::optional<fs::path> { return folder.parent_path() / "Demo"; };
    model.newSong();
    EXPECT_FALSE(model.doc);
    EXPECT_EQ(model.message, "Could not create the song: Demo.talvek already holds a song; open it instead.");
    EXPECT_EQ(AtomicFile::read(folder / "song.json"), before);
}

// The first case is taken as it stands. In the second, 12 bars come out as 8, a level of 1.7 as 1,
// and "Tick", whose capital matches no sound, as drums. The third sets nothing and gets 2 bars,
// 0.5 and drums.
TEST_F(SongTest, NewSongsTakeTheUsersDefaults)
{
    struct Case {
        QVariant countIn, clickLevel, clickSound;
        std::int64_t wantCountIn;
        double wantLevel;
        ClickSound wantSound;
    };
    const Case cases[] = {
        {4, 0.3, "tick", 4, 0.3, ClickSound::tick},
        {12, 1.7, "Tick", 8, 1, ClickSound::drums},
        {{}, {}, {}, 2, 0.5, ClickSound::drums},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Cleared for each case, as the last one depends on finding none of the values stored
        // before it.
        StudioTest::clearSettings();
        Platform::Settings::SettingsStore& settings = Platform::Settings::SettingsStore::shared();
        // An invalid QVariant means the key is left unset, which is not the same as storing an
        // empty value.
        if (c.countIn.isValid())
            settings.setValue("defaultCountInBars", c.countIn);
        if (c.clickLevel.isValid())
            settings.setValue("defaultClickLevel", c.clickLevel);
        if (c.clickSound.isValid())
            settings.setValue("defaultClickSound", c.clickSound);
        // Each case gets a folder of its own, since a new song is refused where one already
        // exists.
        const fs::path folder = StudioTest::scratch("defaults" + std::to_string(n++)) / "D.talvek";
        model.load(model.createSong(folder, "D"), true);
        model.waitForWrites();
        const Song saved = Song::decode(AtomicFile::read(folder / "song.json"));
        EXPECT_EQ(saved.countInBars, c.wantCountIn);
        EXPECT_EQ(saved.clickLevel, c.wantLevel);
        EXPECT_EQ(saved.clickSound, c.wantSound);
    }
}

// The folder exists but holds no song.json. It is listed twice, around another entry, so the test
// also shows that both mentions go, from the model and from the stored settings, while the other
// entry stays.
TEST_F(SongTest, OpeningAFolderWithoutSongLeavesTheRecentList)
{
    const fs::path empty = StudioTest::scratch("notasong") / "Empty.talvek";
    fs::create_directories(empty);
    Platform::Settings::SettingsStore::shared().setValue("recentSongs", QStringList{QString::fromStdString(empty.string()), "/elsewhere",
                                                    QString::fromStdString(empty.string())});
    // This second studio is built after the list is stored, so that it starts with it; the
    // fixture's own was built earlier.
    StudioTest::Studio fresh;
    fresh.model->openSong(empty);
    EXPECT_EQ(fresh.model->message, "Empty.talvek is not a song folder (no readable song.json).");
    EXPECT_EQ(fresh.model->recents, std::vector<std::string>{"/elsewhere"});
    EXPECT_EQ(Platform::Settings::SettingsStore::shared().value("recentSongs").toStringList(), QStringList{"/elsewhere"});
}

// Nine songs are opened in turn, S0 to S8, so S0 drops off and S1 is the oldest left. Opening S4
// again must move it to the front: the size stays 8 and it appears once.
TEST_F(SongTest, RecentSongsKeepEightNewestFirst)
{
    const fs::path where = StudioTest::scratch("recents");
    std::vector<fs::path> songs;
    for (int i = 0; i < 9; ++i) {
        songs.push_back(where / ("S" + std::to_string(i) + ".talvek"));
        StudioTest::makeSong(songs.back());
        model.openSong(songs.back());
    }
    ASSERT_EQ(model.recents.size(), 8u);
    EXPECT_EQ(model.recents.front(), songs[8].string());
    EXPECT_EQ(model.recents.back(), songs[1].string());
    model.openSong(songs[4]);
    EXPECT_EQ(model.recents.size(), 8u);
    EXPECT_EQ(model.recents.front(), songs[4].string());
    EXPECT_EQ(std::count(model.recents.begin(), model.recents.end(), songs[4].string()), 1);
}

// Closes the same song twice, once from Mix and once from the Tuner, after a first close with no
// song open.
TEST_F(SongTest, ClosingReturnsToSongsUnlessTheTunerIsShown)
{
    model.closeSong();
    EXPECT_EQ(model.section, StudioSection::songs) << "closing with nothing open does nothing";

    const fs::path folder = StudioTest::scratch("close") / "Close.talvek";
    StudioTest::makeSong(folder);
    for (const auto& [chosen, after] : {std::pair{StudioSection::mix, StudioSection::songs},
                                       std::pair{StudioSection::tuner, StudioSection::tuner}}) {
        model.openSong(folder);
        model.section = chosen;
        // Gives the history an entry, so that finding it empty after the close means something.
        model.history.remember(model.doc->song, "Split");
        model.closeSong();
        EXPECT_FALSE(model.doc);
        EXPECT_EQ(model.section, after);
        EXPECT_TRUE(model.history.undos.empty());
        // The tuner shown keeps listening, on a device opened for it alone.
        EXPECT_EQ(model.engine.isOpen(), chosen == StudioSection::tuner);
        EXPECT_EQ(model.listening, chosen == StudioSection::tuner);
    }
    // With no song open only the tuner was using the device, so hiding it closes the engine and
    // lets the device go.
    model.hideTuner();
    EXPECT_FALSE(model.engine.isOpen());
    EXPECT_FALSE(model.device);
}

// ----- the orphan sweep

void touch(const fs::path& path, const std::string& text = "RIFF")
{
    // The content is no valid WAV. The sweep's tests need only names and a file that exists.
    std::ofstream(path) << text;
}

// What the desktop's trash holds of the songs' disk: the home's trash where the songs are on the
// home's disk, else the trash at the top of theirs (a test run's folder is a disk of its own to the
// trash when it stands in for the program's, tools/testing/TestRun.cpp).
std::vector<std::string> trashed()
{
    std::vector<std::string> names;
    for (const fs::path& files : {StudioTest::dataHome() / "Trash" / "files",
                                  fs::path(OXB_TEST_TMP) / (".Trash-" + std::to_string(::getuid())) / "files"})
        if (fs::exists(files))
            for (const auto& entry : fs::directory_iterator(files))
                names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted for the callers to compare
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Puts one file of each kind in the audio folder: referenced by a take, orphaned, orphaned with an
// upper-case extension, not a WAV, and a symlink to a WAV elsewhere. Only the two orphans may go,
// and they must turn up in the trash rather than be deleted outright.
TEST_F(SongTest, ClosingSweepsOnlyUnreferencedWAVFiles)
{
    // Both possible trash folders are emptied first, as names left by an earlier run would break
    // the exact comparison at the end.
    fs::remove_all(StudioTest::dataHome() / "Trash");
    fs::remove_all(fs::path(OXB_TEST_TMP) / (".Trash-" + std::to_string(::getuid())));
    const fs::path folder = StudioTest::scratch("sweep") / "Sweep.talvek";
    SongDocument document = StudioTest::makeSong(folder);
    document.song.takes.push_back(Take(1, "kept.wav", 0, 10));
    document.save();
    const fs::path audio = document.audioURL();
    for (const char* name : {"kept.wav", "orphan-sweep.wav", "LOUD-sweep.WAV", "notes.txt"})
        touch(audio / name);
    const fs::path outside = StudioTest::scratch("sweep-outside");
    touch(outside / "elsewhere.wav");
    fs::create_symlink(outside / "elsewhere.wav", audio / "link-sweep.wav");

    // The lookup is checked by itself while the song is open; it only reports names, and the files
    // are moved by the close.
    model.openSong(folder);
    EXPECT_EQ(OrphanAudio::find(audio, model.doc->song),
              (std::vector<std::string>{"LOUD-sweep.WAV", "orphan-sweep.wav"}));
    // The folder is looked through by the close's write, off the window's thread.
    FileReadWatch::arm(audio.string(), true);
    model.closeSong();
    // Disarmed before the wait below, so the count covers the close call itself.
    FileReadWatch::disarm();
    EXPECT_EQ(FileReadWatch::onGUIThread, 0) << "the window's thread read " << FileReadWatch::lastRead();
    // The sweep runs with the close's write, so the folder can be judged only after this wait.
    model.waitForWrites();
    EXPECT_TRUE(fs::exists(audio / "kept.wav"));
    EXPECT_TRUE(fs::exists(audio / "notes.txt"));
    EXPECT_TRUE(fs::is_symlink(audio / "link-sweep.wav"));
    EXPECT_TRUE(fs::exists(outside / "elsewhere.wav"));
    EXPECT_FALSE(fs::exists(audio / "orphan-sweep.wav"));
    EXPECT_FALSE(fs::exists(audio / "LOUD-sweep.WAV"));
    EXPECT_EQ(trashed(), (std::vector<std::string>{"LOUD-sweep.WAV", "orphan-sweep.wav"}));
}

// Here the audio folder itself is the link. The WAV behind it is referenced by no take and would
// count as an orphan in an ordinary folder, yet both the lookup and a full open and close must
// leave it alone.
TEST_F(SongTest, ASymlinkedAudioFolderIsNeverSwept)
{
    const fs::path folder = StudioTest::scratch("linked") / "Linked.talvek";
    SongDocument document = StudioTest::makeSong(folder);
    const fs::path elsewhere = StudioTest::scratch("linked-target");
    touch(elsewhere / "someone-elses.wav");
    // The real folder has to go first, as a symlink cannot be created over an existing path.
    fs::remove_all(document.audioURL());
    fs::create_directory_symlink(elsewhere, document.audioURL());
    EXPECT_TRUE(OrphanAudio::find(document.audioURL(), document.song).empty());
    model.openSong(folder);
    model.closeSong();
    model.waitForWrites();
    EXPECT_TRUE(fs::exists(elsewhere / "someone-elses.wav"));
}

} // namespace
