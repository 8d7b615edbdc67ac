/*
 * Runs SongDocument against real folders: creating, opening and saving a song, and what is left on
 * disk when one of these fails. Saving passes the song through encoding to song.json, keeps the
 * replaced file as a backup, or moves it aside if it no longer reads; its result is the path moved
 * aside, if there is one. Opening decodes and normalises in memory, reports dropped or changed
 * content through notices, and leaves the file as it was. Two tests fork a child that is stopped
 * in the middle of its work, so that the parent can inspect the folder afterwards.
 */
#include "RuruvavOzed/Song/SongDocument.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "../TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <optional>
#include <cstdio>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Clears what an earlier run left and returns the path without creating the folder, so a test can
// tell what the code under test made by itself.
fs::path vacantFolder(const std::string& name)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "SongDocument" / name;
    fs::remove_all(folder);
    return folder;
}

std::string contents(const fs::path& path) { return AtomicFile::read(path); }

// The stream is a temporary, closed at the end of the statement, so a read straight afterwards
// sees the whole text. It writes in place, unlike save().
void overwrite(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sixteen tracks, each with all four rides, a role, sends and a take.
Song bigSong(const std::string& name, int pointsPerRide)
{
    Song song(name, 16);
    for (Track& track : song.tracks) {
        track.role = track.id % 2 ? TrackRole::electric : TrackRole::snare;
        track.room = 0.01 * static_cast<double>(track.id);
        // Pans run from -1 on track 1 to 0.875 on track 16 in steps of an eighth, which a double
        // holds exactly.
        track.pan = -1 + 0.125 * static_cast<double>(track.id - 1);
        for (const RideParam param : allRideParams) {
            // Values stay between -0.5 and 0.5 and differ by track: on track 1, point 2 gives (14
            // + 1) % 11 = 4, so 0.4 - 0.5 = -0.1 at position 9600.
            RidePoints points;
            for (int i = 0; i < pointsPerRide; ++i)
                points.push_back({i * 4800, static_cast<double>((i * 7 + track.id) % 11) / 10.0 - 0.5});
            track.setRide(param, points);
        }
        song.takes.emplace_back(track.id, song.nextTakeFile(track.id), 0, 480000);
    }
    song.setReturn(ReturnBus(ReturnKind::room, 0.8));
    song.setMaster(Master(true, 3, 5, 5, 0, 0, 1.5, 0, -1, "spotify"));
    song.setDrumBus(Master(true, 4, 4, 4, 0, 0, 0, 0, 0, std::nullopt));
    return song;
}

} // namespace

TEST(SongDocument, CreateMakesTheFolderAndOpensEqual)
{
    // None of the parent folders exist yet, so create() has to make the whole chain.
    const fs::path folder = vacantFolder("create") / "deep" / "down" / ("My Song." + std::string(SongDocument::folderExtension));
    const SongDocument created = SongDocument::create(folder, "My Song");
    EXPECT_EQ(TestFiles::entries(folder), (std::vector<std::string>{"audio", "exports", "song.json"}));
    EXPECT_TRUE(fs::is_empty(created.audioURL()));
    EXPECT_TRUE(fs::is_empty(created.exportsURL()));
    EXPECT_EQ(created.song, Song("My Song", 1));
    EXPECT_EQ(SongDocument::open(folder), created);
    EXPECT_EQ(created.jsonURL(), folder / "song.json");
}

TEST(SongDocument, ASongOfSixteenTracksWithRidesRoundTripsThroughItsFolder)
{
    const fs::path folder = vacantFolder("sixteen");
    SongDocument document = SongDocument::create(folder, "Sixteen");
    document.song = bigSong("Sixteen", 40);
    // open() normalises what it reads. Without doing the same here first, the opened song could
    // differ from this one even after a faultless save.
    document.song.normalize();
    // An empty result means that the file being replaced was readable and nothing had to be moved
    // aside.
    EXPECT_FALSE(document.save());
    const SongDocument opened = SongDocument::open(folder);
    EXPECT_EQ(opened, document);
    EXPECT_EQ(opened.song.tracks.size(), 16u);
    EXPECT_EQ(opened.song.tracks[15].ride(RideParam::plate).size(), 40u);
    // Saving what was opened writes the same bytes again.
    const std::string before = contents(document.jsonURL());
    opened.save();
    EXPECT_EQ(contents(document.jsonURL()), before);
}

// save() restores a missing audio folder, while a missing exports folder stays missing until
// something else makes it.
TEST(SongDocument, SaveRemakesTheAudioFolderButNotExports)
{
    const fs::path folder = vacantFolder("remake");
    const SongDocument document = SongDocument::create(folder, "Remake");
    fs::remove_all(document.audioURL());
    fs::remove_all(document.exportsURL());
    document.save();
    EXPECT_TRUE(fs::is_directory(document.audioURL()));
    EXPECT_FALSE(fs::exists(document.exportsURL()));
}

TEST(SongDocument, OpenNormalisesWithoutRewritingTheFile)
{
    const fs::path folder = vacantFolder("normalise");
    const SongDocument document = SongDocument::create(folder, "Fast");
    std::string text = contents(document.jsonURL());
    // 11 is the length of the text being replaced, quotes and spaces included. The new text is
    // equally long, and the rest of the file stays the same.
    text.replace(text.find("\"bpm\" : 120"), 11, "\"bpm\" : 500");
    overwrite(document.jsonURL(), text);
    std::vector<std::string> notices;
    // The tempo is clamped from 500 to 300 without a notice, and the 500 stays in the file until
    // the song is saved.
    EXPECT_EQ(SongDocument::open(folder, &notices).song.bpm, 300);
    EXPECT_TRUE(notices.empty());
    EXPECT_NE(contents(document.jsonURL()).find("\"bpm\" : 500"), std::string::npos);
}

// A folder without song.json is a read error; a file that is there but lacks its version is a
// decode error, with the missing key named in the message.
TEST(SongDocument, OpenFailures)
{
    const fs::path folder = vacantFolder("failures");
    fs::create_directories(folder);
    try {
        SongDocument::open(folder);
        FAIL();
    } catch (const SongFileError& error) {
        EXPECT_EQ(error.kind(), SongFileError::Kind::read);
    }
    overwrite(folder / "song.json", "{\"name\": \"no version\"}");
    try {
        SongDocument::open(folder);
        FAIL();
    } catch (const SongFileError& error) {
        EXPECT_EQ(error.kind(), SongFileError::Kind::decode);
        EXPECT_NE(std::string(error.what()).find("version"), std::string::npos) << error.what();
    }
    // A failed open changes nothing on disk.
    EXPECT_EQ(TestFiles::entries(folder), std::vector<std::string>{"song.json"});
}

// Song folders as a crash, a hand edit or a download may leave them: each open ends with the
// song-file error and a sentence, never another exception and never a wait.
TEST(SongDocument, OpenRefusesUnreadableSongFilesWithItsError)
{
    const fs::path folder = vacantFolder("unreadable");
    const SongDocument document = SongDocument::create(folder, "Huge");
    const std::string good = contents(document.jsonURL());
    std::string huge = good;
    // This is well-formed JSON, but the number overflows a double. The JSON library reports that
    // with a different exception type than a syntax error, so catching parse errors alone would
    // let it escape.
    huge.replace(huge.find("\"bpm\" : 120"), 11, "\"bpm\" : 1e999");

    struct Case {
        const char* name;
        std::function<void()> prepare;
        SongFileError::Kind kind;
        const char* says;
    } cases[] = {
        {"number beyond a double", [&] { overwrite(document.jsonURL(), huge); }, SongFileError::Kind::decode,
         "too large"},
        {"named pipe", [&] { TestFiles::makePipe(document.jsonURL()); }, SongFileError::Kind::read,
         "not a regular file"},
        {"folder", [&] { fs::remove(document.jsonURL()); fs::create_directory(document.jsonURL()); },
         SongFileError::Kind::read, "song.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves another kind of object at this path, a file, a pipe or a folder, so it
        // is cleared before the next one is set up.
        fs::remove_all(document.jsonURL());
        c.prepare();
        std::string message = "no error";
        std::optional<SongFileError::Kind> kind;
        // Opening a pipe for reading normally blocks until a writer appears, which would hang the
        // test run. The helper reports whether the call came back.
        const bool returned = TestFiles::returnsBesidePipe(document.jsonURL(), [&] {
            try {
                SongDocument::open(folder);
            } catch (const SongFileError& error) {
                kind = error.kind();
                message = error.what();
            } catch (const std::exception& error) {
                // A foreign exception leaves kind empty, so the comparison below fails and prints
                // this message.
                message = std::string("foreign error: ") + error.what();
            }
        });
        EXPECT_TRUE(returned) << "open waited on the pipe";
        EXPECT_EQ(kind, c.kind) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

TEST(SongDocument, OpenNormalisesValuesThatCannotPlay)
{
    const fs::path folder = vacantFolder("cannot-play");
    SongDocument document = SongDocument::create(folder, "Wide");
    while (document.song.tracks.size() < 16)
        document.song.addTrack();
    // Tracks 17 and 18 are added to the JSON, not to the song, which puts more tracks in the file
    // than open() keeps.
    nlohmann::json extra = document.song.toJSON();
    extra["tracks"].push_back(Track(17, "Seventeen").toJSON());
    extra["tracks"].push_back(Track(18, "Eighteen").toJSON());

    struct Case {
        std::int64_t rate;
        bool tooManyTracks;
        std::int64_t rateRead;
        // A rate of zero or below is read as 48000 and gives one notice; surplus tracks give one
        // notice together, not one each. The last case has both, hence two.
        std::size_t notices;
    } cases[] = {{0, false, 48000, 1}, {-44100, false, 48000, 1}, {44100, true, 44100, 1}, {-1, true, 48000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + (c.tooManyTracks ? " with 18 tracks" : ""));
        nlohmann::json written = c.tooManyTracks ? extra : document.song.toJSON();
        written["sampleRate"] = c.rate;
        overwrite(document.jsonURL(), written.dump());
        std::vector<std::string> notices;
        const Song opened = SongDocument::open(folder, &notices).song;
        EXPECT_EQ(opened.sampleRate, c.rateRead);
        EXPECT_EQ(opened.tracks.size(), 16u);
        // The surplus is cut from the end, so the sixteenth track is still the last one.
        EXPECT_EQ(opened.tracks.back().name, document.song.tracks.back().name);
        EXPECT_EQ(notices.size(), c.notices);
    }
}

// A take that is a link, or an audio folder that is one, would be read from wherever it points.
TEST(SongDocument, OpenRefusesTakesReachedThroughLinks)
{
    const fs::path folder = vacantFolder("links");
    const fs::path elsewhere = vacantFolder("links-elsewhere");
    fs::create_directories(elsewhere);
    overwrite(elsewhere / "secret.wav", "not for the song");
    SongDocument document = SongDocument::create(folder, "Links");
    overwrite(document.audioURL() / "real.wav", "a take");
    fs::create_symlink(elsewhere / "secret.wav", document.audioURL() / "linked.wav");
    fs::create_symlink("/etc/passwd", document.audioURL() / "passwd.wav");
    for (const char* file : {"real.wav", "linked.wav", "passwd.wav", "missing.wav"})
        document.song.takes.emplace_back(1, file, 0, 100);
    // Saving writes the takes as they stand, links included; the refusal comes when the song is
    // opened.
    document.save();

    std::vector<std::string> notices;
    std::vector<std::string> kept;
    for (const Take& take : SongDocument::open(folder, &notices).song.takes)
        kept.push_back(take.file);
    // Takes that are links are dropped, while a take whose file is missing stays in the song. All
    // three give a notice, in the order of the takes.
    EXPECT_EQ(kept, (std::vector<std::string>{"real.wav", "missing.wav"}));
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_NE(notices[0].find("linked.wav"), std::string::npos) << notices[0];
    EXPECT_NE(notices[2].find("missing.wav"), std::string::npos) << notices[2];

    // The whole audio folder as a link.
    fs::remove_all(document.audioURL());
    // With the folder itself a link, all four takes are refused, even missing.wav, which was kept
    // above.
    fs::create_directory_symlink(elsewhere, document.audioURL());
    notices.clear();
    EXPECT_TRUE(SongDocument::open(folder, &notices).song.takes.empty());
    EXPECT_EQ(notices.size(), 4u);
}

// A take that cannot be read plays as silence; opening the song says so, whether the file is
// missing or is something other than a regular file (a pipe, a folder, a device).
TEST(SongDocument, OpenNoticesTakesThatAreNotRegularFiles)
{
    const fs::path folder = vacantFolder("unplayable");
    SongDocument document = SongDocument::create(folder, "Unplayable");
    overwrite(document.audioURL() / "real.wav", "a take");
    ASSERT_EQ(::mkfifo((document.audioURL() / "pipe.wav").c_str(), 0644), 0);
    fs::create_directory(document.audioURL() / "folder.wav");
    for (const char* file : {"real.wav", "pipe.wav", "folder.wav", "missing.wav"})
        document.song.takes.emplace_back(2, file, 0, 100);
    document.save();

    std::vector<std::string> notices;
    // Unlike a link, a missing or irregular file does not cost the song its take: all four remain,
    // and three are reported.
    EXPECT_EQ(SongDocument::open(folder, &notices).song.takes.size(), 4u);
    const std::vector<std::string> want{
        "A take on track 2 names \"pipe.wav\", which is missing from the song's audio folder or not a regular file; it plays as silence.",
        "A take on track 2 names \"folder.wav\", which is missing from the song's audio folder or not a regular file; it plays as silence.",
        "A take on track 2 names \"missing.wav\", which is missing from the song's audio folder or not a regular file; it plays as silence."};
    EXPECT_EQ(notices, want);
}

TEST(SongDocument, OpenReportsRefusedTakes)
{
    const fs::path folder = vacantFolder("refused");
    SongDocument document = SongDocument::create(folder, "Refused");
    overwrite(document.audioURL() / "T01-track-1-take01.wav", "a take");
    document.song.takes.emplace_back(1, "T01-track-1-take01.wav", 0, 100);
    document.song.takes.emplace_back(1, "../../outside.wav", 0, 100);
    // audioFile() gives no path for a name that climbs out of the audio folder, and open() drops
    // such a take. The other take has its file, so exactly one notice is expected.
    EXPECT_FALSE(document.audioFile(document.song.takes[1]));
    EXPECT_EQ(document.audioFile(document.song.takes[0]), folder / "audio" / "T01-track-1-take01.wav");
    document.save();
    std::vector<std::string> notices;
    const SongDocument opened = SongDocument::open(folder, &notices);
    ASSERT_EQ(opened.song.takes.size(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("outside.wav"), std::string::npos);
}

TEST(SongDocument, ADamagedSongFileIsMovedAsideNeverOverwritten)
{
    const fs::path folder = vacantFolder("damaged");
    SongDocument document = SongDocument::create(folder, "Damaged");
    const std::string damaged = contents(document.jsonURL()).substr(0, 200); // cut off halfway
    overwrite(document.jsonURL(), damaged);
    // The failed open leaves the damaged file where it is; the next save is what moves it.
    EXPECT_THROW(SongDocument::open(folder), SongFileError);

    document.song.name = "Saved after";
    const auto aside = document.save();
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->parent_path(), folder);
    // rfind with position 0 can match at the start alone, which makes this a prefix test.
    EXPECT_EQ(aside->filename().string().rfind("song.json.bad-", 0), 0u) << *aside;
    EXPECT_EQ(contents(*aside), damaged);
    EXPECT_EQ(SongDocument::open(folder).song.name, "Saved after");
    // The next save finds a good file and moves nothing.
    EXPECT_FALSE(document.save());

    // Two damaged files in the same second are both kept.
    overwrite(document.jsonURL(), "damaged again");
    const auto second = document.save();
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *aside);
    EXPECT_EQ(contents(*second), "damaged again");
    EXPECT_EQ(contents(*aside), damaged);
}

TEST(SongDocument, ASongThatCannotBeEncodedLeavesTheFileAlone)
{
    const fs::path folder = vacantFolder("encode");
    SongDocument document = SongDocument::create(folder, "Encode");
    const std::string before = contents(document.jsonURL());
    document.song.tracks[0].rides = Rides();
    // JSON has no NaN, and the library would write null in its place. Encoding therefore has to
    // fail, naming the exact field, before anything on disk is touched.
    document.song.tracks[0].rides->pan = {{0, std::numeric_limits<double>::quiet_NaN()}};
    try {
        document.save();
        FAIL();
    } catch (const SongFileError& error) {
        EXPECT_EQ(error.kind(), SongFileError::Kind::encode);
        EXPECT_NE(std::string(error.what()).find("tracks[0].rides.pan[0].value"), std::string::npos) << error.what();
    }
    EXPECT_EQ(contents(document.jsonURL()), before);
}

TEST(SongDocument, AWriteThatFailsHalfwayLeavesTheOldFile)
{
    const fs::path folder = vacantFolder("fails");
    SongDocument document = SongDocument::create(folder, "Small");
    const std::string before = contents(document.jsonURL());
    // 16 tracks with 4 rides of 100 points make 6400 points, far more than the 4096 bytes allowed
    // below.
    document.song = bigSong("Too big to fit", 100);

    // The child may write only 4 KiB per file, as on a disk that fills up during the save.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the limit raises this signal, which by default kills the process. Once
        // ignored, the write call fails with an error instead, and save() gets to handle it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            document.save();
        } catch (const SongFileError& error) {
            // _exit leaves without running the parent's exit handlers or flushing its copied
            // output buffers a second time. Code 0 means a write error was reported, 2 another
            // kind of error, and 1 that save() succeeded.
            _exit(error.kind() == SongFileError::Kind::write ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failing save did not report a write error";
    EXPECT_EQ(contents(document.jsonURL()), before);
    // The backup the save began with is the file still in place.
    EXPECT_EQ(contents(document.backupURL()), before);
    EXPECT_EQ(TestFiles::entries(folder), (std::vector<std::string>{"audio", "exports", "song.json", "song.json.bak"}))
        << "a temporary file was left";
}

TEST(SongDocument, AProcessKilledWhileSavingLeavesTheOldOrTheNewFile)
{
    const fs::path folder = vacantFolder("killed");
    SongDocument document = SongDocument::create(folder, "Killed");
    const Song first = [] { Song s = bigSong("First", 40); s.normalize(); return s; }();
    // One more point per ride gives this song a different length as well as a different name, so a
    // file mixed from the two would not match either.
    const Song second = [] { Song s = bigSong("Second", 41); s.normalize(); return s; }();
    document.song = first;
    // The kills land anywhere from a third of one save to three saves in, whatever this machine's
    // speed: some mid-write, some between saves.
    const auto started = std::chrono::steady_clock::now();
    // This save puts a whole first song on disk before any kill, so every round has a readable
    // file to start from, and its duration sets the scale for the delays.
    document.save();
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    std::mt19937 random(1234);
    // If a save takes 9 ms, the delays fall between 3 and 27 ms.
    std::uniform_int_distribution<long> delayMicros(saveTime.count() / 3, saveTime.count() * 3);
    int sawSecond = 0;
    for (int round = 0; round < 10; ++round) {
        // On a loaded machine every kill may land before the child's first save is done. So once the
        // last rounds come with no second song seen, the child saves only the second song, tells its
        // first finished save through a pipe, and is killed only then: the file must hold that song.
        const bool waitForASave = round >= 7 && sawSecond == 0;
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saved[0]);
            SongDocument writer = document;
            try {
                for (int i = 0;; ++i) {
                    // Even passes write the second song and odd ones the first, so a child's first
                    // save is the second song in every round.
                    writer.song = i % 2 && !waitForASave ? first : second;
                    writer.save();
                    // The byte goes out after save() has returned, so a parent that has read it
                    // knows the second song is complete on disk.
                    if (i == 0)
                        (void)!write(saved[1], "s", 1);
                }
            } catch (const std::exception& error) {
                std::fprintf(stderr, "save failed in the child: %s\n", error.what());
            }
            _exit(3);
        }
        // The parent must give up its own write end: if the child died early, the read below would
        // otherwise wait forever instead of returning 0.
        close(saved[1]);
        if (waitForASave) {
            char done;
            ASSERT_EQ(read(saved[0], &done, 1), 1) << "the saving child ended before its first save";
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        }
        kill(child, SIGKILL);
        // Closed after the kill, because a child writing to a pipe without a reader would be ended
        // by SIGPIPE, and the test would mistake that for its own kill.
        close(saved[0]);
        int status = 0;
        // Waiting here makes sure the child is gone before the folder is read, so no save is still
        // running during the checks.
        waitpid(child, &status, 0);
        // A child whose save threw exits with code 3 and was not ended by a signal, so it fails
        // here and does not pass for a killed one.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped on its own";
        const Song onDisk = SongDocument::open(folder).song;
        ASSERT_TRUE(onDisk == first || onDisk == second) << "round " << round << ": a broken song.json";
        ASSERT_TRUE(!waitForASave || onDisk == second) << "round " << round << ": a finished save was lost";
        // Adds 1 when the second song was found. While this stays 0, rounds 7 to 9 wait for a
        // finished save.
        sawSecond += onDisk == second;
    }
    // Only hidden temporary files may be left by a kill beside the song file and its backup, both whole
    // (a kill between the older backup's removal and the new one's link leaves none).
    if (fs::exists(document.backupURL())) {
        EXPECT_NO_THROW(Song::decode(contents(document.backupURL())));
    }
    for (const auto& name : TestFiles::entries(folder))
        EXPECT_TRUE(name == "audio" || name == "exports" || name == "song.json" || name == "song.json.bak" ||
                    name.rfind(".song.json.", 0) == 0)
            << name;
    EXPECT_GT(sawSecond, 0) << "the child never completed a save; the test proves nothing";
}

// Each save keeps the file it replaces beside the song as song.json.bak, the very file (a second
// link, no copy); a song.json that no longer reads is moved aside and never becomes the backup.
TEST(SongDocument, ASaveKeepsTheFileItReplacesAsTheBackup)
{
    const fs::path folder = vacantFolder("backup");
    SongDocument document = SongDocument::create(folder, "Backup");
    EXPECT_FALSE(fs::exists(document.backupURL())) << "a first save has nothing to keep";
    const std::string first = contents(document.jsonURL());
    struct stat before {};
    ASSERT_EQ(::stat(document.jsonURL().c_str(), &before), 0);
    document.song.bpm = 90;
    document.save();
    struct stat kept {};
    ASSERT_EQ(::stat(document.backupURL().c_str(), &kept), 0);
    // Equal inode numbers show that both names lead to the same file, which a copy with equal
    // contents would not.
    EXPECT_EQ(kept.st_ino, before.st_ino) << "the backup is a copy, not the replaced file";
    EXPECT_EQ(contents(document.backupURL()), first);

    const std::string second = contents(document.jsonURL());
    document.song.bpm = 100;
    document.save();
    // The backup moves on with each save: it now holds the song at 90, not the one first created.
    EXPECT_EQ(contents(document.backupURL()), second);

    // An empty file does not decode, so this save moves it aside and must not link it as the
    // backup.
    overwrite(document.jsonURL(), "");
    document.song.bpm = 110;
    const auto aside = document.save();
    ASSERT_TRUE(aside);
    EXPECT_EQ(contents(*aside), "");
    EXPECT_NE(contents(document.backupURL()), "") << "the damaged file became the backup";
}
