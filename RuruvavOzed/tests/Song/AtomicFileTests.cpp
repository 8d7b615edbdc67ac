/*
 * Checks that files are replaced whole or not at all, by making writes fail at awkward moments and
 * then looking at what is on disk. Child processes stand in for a full disk and for a writer
 * killed halfway, since both would otherwise take the test run down or leave its limits changed.
 * The rest covers moving a file aside, clearing temporary files left by dead writers, and changing
 * several files as one. Most checks pair the content with a listing of the folder, so that a
 * forgotten temporary file shows up as well.
 */
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/tests/ReadOnlyFolder.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Hidden files are counted too, which matters because the temporary files of write start with a
// dot.
std::size_t fileCount(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(AtomicFile, WritesReplacesAndReads)
{
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-basic");
    const fs::path file = folder / "a.json";
    AtomicFile::write(file, "first");
    AtomicFile::write(file, "second, longer");
    EXPECT_EQ(AtomicFile::read(file), "second, longer");
    EXPECT_EQ(fileCount(folder), 1u);
    // A written file must be readable by other users, even if the temporary file behind it was
    // private.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::others_read);
    EXPECT_THROW(AtomicFile::read(folder / "missing"), fs::filesystem_error);
    // On Linux a folder can be opened for reading and fails only when read, so that later error
    // has to be reported too.
    EXPECT_THROW(AtomicFile::read(folder), fs::filesystem_error);
    // Missing parent folders are an error here; callers have to create them first.
    EXPECT_THROW(AtomicFile::write(folder / "no" / "such" / "folder.json", "x"), fs::filesystem_error);
}

TEST(AtomicFile, MoveAsideNeverReplaces)
{
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-aside");
    const fs::path file = folder / "song.json";
    AtomicFile::write(file, "one");
    const fs::path first = AtomicFile::moveAside(file);
    AtomicFile::write(file, "two");
    // The second move follows at once and must find another name, or it would overwrite the first
    // file moved aside.
    const fs::path second = AtomicFile::moveAside(file);
    EXPECT_NE(first, second);
    EXPECT_EQ(AtomicFile::read(first), "one");
    EXPECT_EQ(AtomicFile::read(second), "two");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_THROW(AtomicFile::moveAside(file), fs::filesystem_error);
}

TEST(AtomicFile, AFullDiskLeavesTheOldFileAndNoTemporary)
{
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-full");
    const fs::path file = folder / "a.json";
    AtomicFile::write(file, "old");
    // The size limit set below holds for a whole process and its hard part cannot normally be
    // raised again, so it is set in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Crossing the limit sends SIGXFSZ, which by default kills the process. Ignored, it turns
        // into an ordinary write error that write can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            // 5000 bytes against a limit of 1000: the write fails partway, as on a full disk.
            AtomicFile::write(file, std::string(5000, 'n'));
        } catch (const fs::filesystem_error&) {
            // _exit skips the exit handlers and output buffers copied from the parent, which would
            // otherwise run or print twice. Status 0 means the error was thrown, 1 that the write
            // claimed success.
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as success";
    EXPECT_EQ(AtomicFile::read(file), "old");
    EXPECT_EQ(fileCount(folder), 1u);
}

TEST(AtomicFile, AWriterKilledMidWriteLeavesTheOldOrTheNewContent)
{
    // Large contents, so that most kills land while the bytes are being written.
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-killed");
    const fs::path file = folder / "a.json";
    // Each text is 8 MiB of a single letter, so a mixture of the two, or a short file, cannot be
    // equal to either.
    const std::string a(8 << 20, 'a'), b(8 << 20, 'b');
    const auto started = std::chrono::steady_clock::now();
    AtomicFile::write(file, a);
    const auto writeTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    std::mt19937 random(99);
    // Kills are timed from one measured write, from a quarter of it to twice its length. If that
    // write took 8 ms, they land between 2 and 16 ms after the fork.
    std::uniform_int_distribution<long> delay(writeTime.count() / 4, writeTime.count() * 2);
    int sawB = 0;
    for (int round = 0; round < 6; ++round) {
        // On a loaded machine every kill may land before the child's first write is done. So once the
        // last rounds come with no write seen, the child writes only b, tells the parent through a pipe
        // when its first write is done, and is killed only then: the file must hold b.
        const bool waitForAWrite = round >= 4 && sawB == 0;
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each side closes the pipe end it does not use.
            close(written[0]);
            try {
                for (int i = 0;; ++i) {
                    // Even turns write b and odd turns a, so the first finished write of each
                    // round is a b and the content keeps changing.
                    AtomicFile::write(file, i % 2 && !waitForAWrite ? a : b);
                    if (i == 0)
                        (void)!::write(written[1], "w", 1);
                }
            } catch (...) {
            }
            // Reached only when a write throws. The parent then sees an exit in place of a signal
            // and reports it.
            _exit(3);
        }
        // With the parent's copy of this end closed, the read below returns 0 if the child dies
        // early; left open, it would block forever.
        close(written[1]);
        if (waitForAWrite) {
            char done;
            ASSERT_EQ(read(written[0], &done, 1), 1) << "the writing child ended before its first write";
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        }
        // SIGKILL cannot be caught, so the child gets no chance to tidy up, just as in a crash or
        // a forced quit.
        kill(child, SIGKILL);
        close(written[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writing child stopped on its own";
        const std::string now = AtomicFile::read(file);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes of mixed content";
        ASSERT_TRUE(!waitForAWrite || now == b) << "round " << round << ": a finished write was lost";
        // Adds 1 when the file holds b. Because the file starts as a, one b proves that a child
        // replaced it.
        sawB += now == b;
    }
    EXPECT_GT(sawB, 0) << "the child never completed a write; the test proves nothing";
    // Killed writers may leave temporary files of up to 8 MiB, so the folder is emptied here and
    // its files are not counted.
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove(entry.path());
}

// What writers killed halfway left, and only that, goes at the next start: files named as `write`
// (or, for settings, Qt) names its temporary files, regular, and older than this process.
TEST(AtomicFile, LeftoversOfKilledWritesGoAndNothingElse)
{
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-leftovers");
    // The link below points to this file outside the folder. It must survive, which shows that the
    // cleaning does not follow links.
    const fs::path elsewhere = TestFiles::emptyFolder("AtomicFile-leftovers-elsewhere") / "target";
    std::ofstream(elsewhere) << "someone's";
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
    using Form = AtomicFile::Temporaries;
    struct Case {
        const char* name;
        enum { oldFile, newFile, aMomentAgo, link, folder } kind;
        std::optional<Form> goesWith; // the form that names it a temporary file
    };
    // Our form is a dot, the file's name, another dot and six letters or digits; the Qt form has
    // no leading dot. The rows that must stay each miss one condition: five characters, something
    // after the six, an underscore, a name not in the list, too young, or not a regular file.
    const Case cases[] = {
        {".a.json.Ab12Cd", Case::oldFile, Form::ours},
        {".b.json.x9Y8z7", Case::oldFile, Form::ours},
        {".a.json.Nw12Cd", Case::newFile, std::nullopt}, // a writer running now
        {".a.json.Mo12Cd", Case::aMomentAgo, std::nullopt}, // begun about when this process was
        {".a.json.Ab12C", Case::oldFile, std::nullopt},
        {".a.json.Ab12Cd.x", Case::oldFile, std::nullopt},
        {".a.json.Ab_2Cd", Case::oldFile, std::nullopt},
        {".c.json.Ab12Cd", Case::oldFile, std::nullopt}, // not a file of ours
        {".a.json.Lk12Cd", Case::link, std::nullopt},
        {".a.json.Dr12Cd", Case::folder, std::nullopt},
        {"a.json", Case::oldFile, std::nullopt},
        {"a.json.Qt12Cd", Case::oldFile, Form::qt},
        {"a.jsonXQt12Cd", Case::oldFile, std::nullopt},
    };
    // Both forms run over the same files, so each must also leave the other's temporaries alone.
    for (const Form form : {Form::ours, Form::qt}) {
        for (const Case& c : cases) {
            const fs::path path = folder / c.name;
            if (c.kind == Case::link) {
                fs::create_symlink(elsewhere, path);
            } else if (c.kind == Case::folder) {
                fs::create_directory(path);
            } else {
                std::ofstream(path) << "half";
                // Files of the newFile kind keep the time of their creation just now.
                if (c.kind == Case::oldFile)
                    fs::last_write_time(path, earlier);
                else if (c.kind == Case::aMomentAgo)
                    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(1));
            }
        }
        AtomicFile::removeLeftovers(folder, {"a.json", "b.json"}, form);
        for (const Case& c : cases) {
            // symlink_status looks at the link itself and not at its target.
            const bool exists = fs::symlink_status(folder / c.name).type() != fs::file_type::not_found;
            // An empty goesWith differs from both forms, so those files must exist after either
            // run.
            EXPECT_EQ(exists, c.goesWith != form) << c.name;
            fs::remove_all(folder / c.name);
        }
    }
    EXPECT_EQ(AtomicFile::read(elsewhere), "someone's");
}

TEST(AtomicFile, AFileMovedAsideForItsOwnerIsTheirsAlone)
{
    const fs::path folder = TestFiles::emptyFolder("AtomicFile-aside-owner");
    const fs::path file = folder / "chats.json";
    AtomicFile::write(file, "{not json");
    // The file starts out readable by others, so the narrow permissions below can only come from
    // moveAside.
    ASSERT_NE(fs::status(file).permissions() & fs::perms::others_read, fs::perms::none);
    const fs::path aside = AtomicFile::moveAside(file, AtomicFile::Readers::owner);
    // Exactly read and write for the owner, with no bits left for group or others.
    EXPECT_EQ(fs::status(aside).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(AtomicFile::read(aside), "{not json");
}

// Files written together change together: a write that fails at any file, before its renames (a
// folder that takes no new file) or at one of them (the disk refuses the last rename), leaves every
// file as it was, a file that was not there not there, and no hidden file behind.
TEST(AtomicFile, FilesWrittenTogetherLandTogetherOrNotAtAll)
{
    const fs::path root = TestFiles::emptyFolder("AtomicFile-together");
    const fs::path pedal = root / "pedal-1", night = root / "night";
    struct Row {
        const char* what;
        bool readOnlyNight;
        bool refuseTheRecord;
        const char* says; // in the error, empty when it lands
    };
    const Row rows[] = {
        {"every file lands", false, false, ""},
        {"the night's folder takes no new file", true, false, "night/sitting.json"},
        {"the last rename is refused", false, true, "night/sitting.json"},
    };
    static const auto refuseTheRecord = [](const char* from, const char* to) {
        // Only the rename onto sitting.json is refused, and it is the last piece, so the files
        // before it may already be in place and have to be put back. errno is set because a failed
        // rename reports its reason there.
        if (fs::path(to).filename() == "sitting.json") {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(root);
        fs::create_directories(pedal);
        fs::create_directories(night);
        AtomicFile::write(pedal / "capture.json", "Big Muff");
        AtomicFile::write(night / "sitting.json", "Big Muff");
        const std::vector<AtomicFile::Piece> pieces = {
            {pedal / "capture.json", "Tone Bender"}, {pedal / "profile.json", "Tone Bender"}, {night / "sitting.json", "Tone Bender"}};
        std::string error;
        {
            // Ends with this block, so the protection covers the write alone and not the checks or
            // the next row's clearing of the root.
            std::optional<TestFiles::ReadOnlyFolder> readOnly;
            if (row.readOnlyNight)
                readOnly.emplace(night);
            if (row.refuseTheRecord)
                AtomicFile::setRenameForTests(refuseTheRecord);
            try {
                AtomicFile::writeTogether(pieces);
            } catch (const fs::filesystem_error& e) {
                error = e.what();
            }
            // Null takes the replacement out again; it would otherwise stay for later writes in
            // this process.
            AtomicFile::setRenameForTests(nullptr);
        }
        const bool lands = std::string_view(row.says).empty();
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
        const std::string name = lands ? "Tone Bender" : "Big Muff";
        EXPECT_EQ(AtomicFile::read(pedal / "capture.json"), name);
        EXPECT_EQ(AtomicFile::read(night / "sitting.json"), name);
        // profile.json did not exist before, so undoing a failed write means removing it, not
        // restoring old content. The exact lists also rule out leftover temporary files.
        EXPECT_EQ(TestFiles::entries(pedal), lands ? (std::vector<std::string>{"capture.json", "profile.json"})
                                                   : std::vector<std::string>{"capture.json"});
        EXPECT_EQ(TestFiles::entries(night), std::vector<std::string>{"sitting.json"});
    }
}
