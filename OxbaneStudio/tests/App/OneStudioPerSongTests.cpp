// Two studios started on one song: the second, a process of its own as a start from the menu or a
// file manager makes it, opens nothing while the first holds the song, and the first's edits stay.
// The first studio is this test program started again, holding the song until it is told to quit.
// The song's lock is one both find whatever their environments say of their runtime and temporary
// folders, and it goes as the song's studio quits.

#include "StudioTestSupport.h"

#include "OxbaneStudio/Model/Controller/SongLock.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/LockFile.h"
#include "tools/testing/FlockAnswers.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

constexpr const char* heldSongVariable = "OXB_HOLD_SONG";
constexpr const char* firstStudiosTrackName = "Rhythm, renamed by the first studio";
constexpr double firstStudiosLevel = 0.5;

// A studio in a process of its own, started on `song`: it renames the song's first track and
// holds the song until it is told to quit.
class FirstStudio {
public:
    // `environment` is changed so for the first studio: an empty value removes the variable.
    explicit FirstStudio(const fs::path& song, const std::map<QString, QString>& changed = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(heldSongVariable, QString::fromStdString(song.string()));
        for (const auto& [name, value] : changed) {
            if (value.isEmpty())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=OneStudioPerSong.DISABLED_FirstStudioHoldsItsSong",
                        "--gtest_also_run_disabled_tests"});
    }
    ~FirstStudio()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }

    // Waits until the studio says it holds the song; false when it ended first.
    bool holding()
    {
        while (!output_.contains("holding the song\n")) {
            if (!process_.waitForReadyRead(-1) && process_.state() == QProcess::NotRunning)
                break;
            output_ += process_.readAll();
        }
        output_ += process_.readAll();
        return output_.contains("holding the song\n");
    }

    // Quits the studio as its user does; its exit status.
    int quit()
    {
        process_.write("quit\n");
        process_.closeWriteChannel();
        process_.waitForFinished(-1);
        output_ += process_.readAll();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    void kill()
    {
        ::kill(pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(-1);
    }

    std::string output() const { return output_.toStdString(); }

private:
    QProcess process_;
    QByteArray output_;
};

std::string savedTrackName(const fs::path& song)
{
    return Song::decode(AtomicFile::read(song / "song.json")).tracks.at(0).name;
}

void moveFader(AppModel& model, double level)
{
    Song song = model.songBinding().get();
    song.tracks.at(0).level = level;
    model.songBinding().set(song);
}

} // namespace

// The first studio, run by the tests below in a process of its own.
TEST(OneStudioPerSong, DISABLED_FirstStudioHoldsItsSong)
{
    const char* song = std::getenv(heldSongVariable);
    if (!song)
        GTEST_SKIP() << "started by the tests of a second studio";
    StudioTest::Studio first({QString::fromUtf8(song)});
    AppModel& model = *first.model;
    ASSERT_TRUE(model.doc) << model.message;
    Song changed = model.songBinding().get();
    changed.tracks.at(0).name = firstStudiosTrackName;
    model.songBinding().set(changed);
    std::cout << "holding the song" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    // A fader moved just before the quit: the quit's own write keeps it.
    moveFader(model, firstStudiosLevel);
    // As the studio quits: its process ends without tearing anything down.
    model.terminate();
    std::cout.flush();
    ::_exit(0);
}

TEST(OneStudioPerSong, ASecondStudioOpensNoSongTheFirstHoldsAndLosesNoEditOfIt)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::songWithATake("one-studio-held");
    // The first studio started without a runtime folder (over ssh, under sudo) and with a temporary
    // folder of its own; this one has both. Its disk is slow to look at, the song's folder and the
    // lock's: the quit's write lands on a writer's thread after the quit began, and the lock file's
    // removal there takes its time while the quit goes on to the process's end.
    const fs::path ownTemporary = song.parent_path() / "one-studio-held-tmp";
    fs::create_directories(ownTemporary);
    FirstStudio first(song, {{"XDG_RUNTIME_DIR", ""},
                             {"TMPDIR", QString::fromStdString(ownTemporary.string())},
                             {"LD_PRELOAD", OXB_TEST_SLOW_SYNC},
                             {"OXB_SLOW_FOLDERS", QString::fromStdString(SongLock::lockFolder().string() + ":" + song.string())},
                             {"OXB_SLOW_LOOK_MS", "20"},
                             {"OXB_SLOW_SYNC_MS", "0"}});
    ASSERT_TRUE(first.holding()) << first.output();
    const fs::path lock = SongLock::lockFile(song);
    ASSERT_FALSE(lock.empty());
    EXPECT_TRUE(fs::exists(lock));

    StudioTest::Studio second({QString::fromStdString(song.string())});
    AppModel& model = *second.model;
    EXPECT_FALSE(model.doc);
    EXPECT_EQ(model.message, "Dusk.talvek is already open in another Oxbane Studio (a song opens in one studio at a time).");
    EXPECT_EQ(model.shownSection(), StudioSection::songs);
    // Nothing the second studio does reaches the song it could not open.
    moveFader(model, 0.25);
    model.saveNow();
    model.waitForWrites();
    EXPECT_EQ(savedTrackName(song), "Track 1");

    // Opening it again from the recent list or the open panel says the same.
    model.setMessage({});
    model.openSong(song);
    EXPECT_FALSE(model.doc);
    EXPECT_EQ(model.message, "Dusk.talvek is already open in another Oxbane Studio (a song opens in one studio at a time).");

    // Its exit status read, the first studio has ended: its song is whole on the disk and free.
    ASSERT_EQ(first.quit(), 0) << first.output();
    const Song quitWith = Song::decode(AtomicFile::read(song / "song.json"));
    EXPECT_EQ(quitWith.tracks.at(0).name, firstStudiosTrackName);
    EXPECT_EQ(quitWith.tracks.at(0).level, firstStudiosLevel);
    EXPECT_FALSE(fs::exists(lock)) << "the quit left the song's lock file";

    // The second opens it at once, and its change joins the first's.
    model.openSong(song);
    ASSERT_TRUE(model.doc) << model.message;
    EXPECT_EQ(model.message, "");
    moveFader(model, 0.25);
    model.saveNow();
    model.waitForWrites();
    const Song saved = Song::decode(AtomicFile::read(song / "song.json"));
    EXPECT_EQ(saved.tracks.at(0).name, firstStudiosTrackName);
    EXPECT_EQ(saved.tracks.at(0).level, 0.25);
}

TEST(OneStudioPerSong, AKilledStudiosLockKeepsNoSongShut)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::songWithATake("one-studio-killed");
    FirstStudio first(song);
    ASSERT_TRUE(first.holding()) << first.output();
    first.kill();

    StudioTest::Studio second({QString::fromStdString(song.string())});
    ASSERT_TRUE(second.model->doc) << second.model->message;
    EXPECT_EQ(second.model->message, "");
}

TEST(OneStudioPerSong, AStudioOpensTheSongItHoldsAgainAndLetsItGoWhenItClosesIt)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::songWithATake("one-studio-again");
    // The same folder by another path: a link to it, as a recent entry or a file manager may give it.
    const fs::path link = song.parent_path() / "Link.talvek";
    fs::create_directory_symlink(song, link);
    StudioTest::Studio first;
    first.model->openSong(song);
    ASSERT_TRUE(first.model->doc);
    first.model->openSong(link);
    ASSERT_TRUE(first.model->doc) << first.model->message;
    EXPECT_EQ(first.model->message, "");

    StudioTest::Studio second;
    second.model->openSong(song);
    EXPECT_FALSE(second.model->doc);
    EXPECT_EQ(second.model->message, "Dusk.talvek is already open in another Oxbane Studio (a song opens in one studio at a time).");

    const fs::path lock = SongLock::lockFile(song);
    first.model->closeSong();
    // The lock goes once the close's write has landed.
    first.model->waitForWrites();
    EXPECT_FALSE(fs::exists(lock)) << "the close left the song's lock file";
    second.model->openSong(song);
    EXPECT_TRUE(second.model->doc) << second.model->message;
}

TEST(OneStudioPerSong, ASongThatCannotBeLockedOpensAndOneHeldElsewhereDoesNot)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::songWithATake("one-studio-unlockable");
    struct Row {
        const char* what;
        int answer;
        bool opens;
    };
    const Row rows[] = {
        {"no lock manager (NFS)", ENOLCK, true},
        {"no flock on this file system", EINVAL, true},
        {"the lock file replaced at every try", 0, true},
        {"another holder", EWOULDBLOCK, false},
    };
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    for (const Row& row : rows) {
        model.closeSong();
        model.waitForWrites();
        model.setMessage({});
        OxbTesting::flockAnswer = row.answer;
        const LockFile::Flock previous = LockFile::useFlock(&OxbTesting::answeringFlock);
        model.openSong(song);
        LockFile::useFlock(previous);
        EXPECT_EQ(bool(model.doc), row.opens) << row.what;
        EXPECT_EQ(model.message, row.opens ? "" : "Dusk.talvek is already open in another Oxbane Studio (a song opens in one studio at a time).")
            << row.what;
    }
    // What stood in for the file system left its last lock file.
    fs::remove(SongLock::lockFile(song));
}
