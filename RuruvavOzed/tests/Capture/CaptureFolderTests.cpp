/*
 * Covers how a capture folder names its files, how a library of such folders is listed, and which
 * paths count as inside. The path tests only compare names, while the listing tests write small
 * libraries holding good, broken and misplaced states and compare the ids that come back.
 * saveState and ids serve those listing tests: one writes a capture, the other reduces the result
 * to comparable text.
 */
#include "CaptureFixture.h"

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <QStandardPaths>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Saving the state is enough to make a folder count as a capture; no recordings are needed. The
// folder takes the pedal's id as its name, which the listing relies on.
void saveState(const fs::path& library, const std::string& id, const std::string& createdAt, bool registered = false)
{
    CaptureState s(CaptureFixture::pedal(id), CaptureGridSize::quick, createdAt);
    s.registered = registered;
    s.save(CaptureFolder::in(library, id));
}

std::vector<std::string> ids(const std::vector<CaptureState>& states)
{
    std::vector<std::string> out;
    for (const auto& s : states)
        out.push_back(s.pedal.id);
    return out;
}

} // namespace

// The paths are computed without touching the disk, so /lib need not exist. The last case shows
// that the extension is replaced whatever its case: X.WAV becomes X.json.
TEST(CaptureFolder, PathsFollowTheLayout)
{
    const CaptureFolder f = CaptureFolder::in("/lib", "my-fuzz");
    CaptureState s = CaptureFixture::state();
    struct Case { fs::path got; const char* want; };
    for (const Case& c : {
             Case{f.stateURL(), "/lib/my-fuzz/capture.json"},
             Case{f.diURL("my-guitar", "b", "short-c", 12), "/lib/my-fuzz/di/my-guitar/b/short-c-12.wav"},
             Case{f.reampURL("bypass", s), "/lib/my-fuzz/reamp/my-fuzz/bypass/my-guitar-b-short-c.wav"},
             Case{f.signalURL("d07", CaptureSignal::sweep30), "/lib/my-fuzz/reamp/my-fuzz/d07/test-sweep-minus30.wav"},
             Case{f.signalURL("d07", CaptureSignal::dc), "/lib/my-fuzz/reamp/my-fuzz/d07/test-dc-check.wav"},
             Case{f.truthURL(s), "/lib/my-fuzz/truth/my-fuzz/my-guitar-b-vsweep.wav"},
             Case{f.toneURL(), "/lib/my-fuzz/test/tone-1k-minus18-return.wav"},
             Case{f.loopbackURL(), "/lib/my-fuzz/test/latency-loopback-return.wav"},
             Case{f.runManifestURL("bypass"), "/lib/my-fuzz/reamp/my-fuzz/bypass/run.json"},
             Case{CaptureFolder::manifestURL("/a/b/X.WAV"), "/a/b/X.json"},
         })
        EXPECT_EQ(c.got, fs::path(c.want));
    // The passage in the file name follows the grid size: quick and standard both give short-c,
    // catalog gives standard-c.
    s.size = CaptureGridSize::standard;
    EXPECT_EQ(f.reampURL("r", s).filename(), "my-guitar-b-short-c.wav");
    s.size = CaptureGridSize::catalog;
    EXPECT_EQ(f.reampURL("r", s).filename(), "my-guitar-b-standard-c.wav");
}

TEST(CaptureFolder, LibraryIsUnderMusic)
{
    QStandardPaths::setTestModeEnabled(true);
    // Naming the folder makes nothing: the music folder is the person's own, and may hold a
    // library already when the studio has run on this machine.
    const fs::path expected = fs::path(QStandardPaths::writableLocation(QStandardPaths::MusicLocation).toStdString())
        / "Oxbane Studio" / "Pedals";
    // Taken before the call, so the test can show that nothing changed without requiring the
    // folder to be absent.
    const bool existed = fs::exists(expected);
    const fs::path lib = CaptureFolder::libraryURL();
    EXPECT_EQ(lib, expected);
    EXPECT_EQ(fs::exists(lib), existed);
}

// The plain id is free as long as nothing bears that exact name, even when my-fuzz-2 exists. Once
// my-fuzz is taken, here by a plain file, counting starts at 2, finds that taken and gives
// my-fuzz-3.
TEST(CaptureFolder, FreeIDCountsFromTwoAndSeesPlainFiles)
{
    const auto lib = CaptureFixture::library("free-id");
    EXPECT_EQ(CaptureFolder::freeID("my-fuzz", lib), "my-fuzz");
    fs::create_directories(lib / "my-fuzz-2");
    EXPECT_EQ(CaptureFolder::freeID("my-fuzz", lib), "my-fuzz");
    TestFiles::save(lib / "my-fuzz", {'x'});
    EXPECT_EQ(CaptureFolder::freeID("my-fuzz", lib), "my-fuzz-3");
}

TEST(CaptureFolder, ListingsSkipWhatDoesNotDecodeAndPutNewestFirst)
{
    // A library that does not exist lists as empty instead of throwing.
    EXPECT_TRUE(CaptureFolder::all("/nonexistent/oxbane/library").empty());
    const auto lib = CaptureFixture::library("listing");
    saveState(lib, "old", "2025-01-01T10:00:00Z");
    saveState(lib, "new", "2025-06-01T10:00:00Z", true);
    saveState(lib, "mid", "2025-03-01T10:00:00Z");
    fs::create_directories(lib / "broken");
    AtomicFile::write(lib / "broken" / "capture.json", "{ not json");
    fs::create_directories(lib / "sitting-night");
    // A state copied into a folder of another name does not belong there.
    saveState(lib, "elsewhere", "2025-02-01T10:00:00Z");
    fs::rename(lib / "elsewhere", lib / "renamed");
    // A copy of a good state without its registered field. Its id is set to the new folder's name,
    // so the missing field is the only reason to skip it.
    auto j = nlohmann::json::parse(AtomicFile::read(lib / "mid" / "capture.json"));
    j.erase("registered");
    fs::create_directories(lib / "lacking");
    j["pedal"]["id"] = "lacking";
    AtomicFile::write(lib / "lacking" / "capture.json", j.dump());

    EXPECT_EQ(ids(CaptureFolder::all(lib)), (std::vector<std::string>{"new", "mid", "old"}));
    // The same order, less the capture already registered.
    EXPECT_EQ(ids(CaptureFolder::unfinished(lib)), (std::vector<std::string>{"mid", "old"}));
}

TEST(CaptureFolder, EqualTimesKeepTheListingOrder)
{
    const auto lib = CaptureFixture::library("same-second");
    for (const char* id : {"a", "b", "c"})
        saveState(lib, id, "2025-01-01T10:00:00Z");
    // The order of directory_iterator is unspecified, so it is read here rather than assumed to be
    // a, b, c. Sorting by time must leave captures with equal times in that order.
    std::vector<std::string> listed;
    for (const auto& e : fs::directory_iterator(lib))
        listed.push_back(e.path().filename().string());
    EXPECT_EQ(ids(CaptureFolder::all(lib)), listed);
}

// Paths are resolved before they are compared, so one through the link comes out relative.
// my-fuzz-2 begins with the same letters as my-fuzz but is a neighbour, so its path stays
// absolute, and so does the capture folder itself.
TEST(CaptureFolder, RelativeResolvesLinksAndKeepsNeighboursOutside)
{
    const auto lib = CaptureFixture::library("relative");
    fs::create_directories(lib / "my-fuzz" / "di");
    fs::create_directories(lib / "my-fuzz-2");
    fs::create_directory_symlink(lib / "my-fuzz", lib / "link");
    const CaptureFolder f = CaptureFolder::in(lib, "my-fuzz");
    // The scratch folder may itself lie behind a link, so the expected paths start from its
    // resolved form.
    const std::string canon = fs::canonical(lib).string();
    EXPECT_EQ(f.relative(lib / "link" / "di" / "a.wav"), "di/a.wav");
    EXPECT_EQ(f.relative(lib / "my-fuzz-2" / "a.wav"), canon + "/my-fuzz-2/a.wav");
    EXPECT_EQ(f.relative(lib / "my-fuzz"), canon + "/my-fuzz");
}

// Pins the exact text: keys sorted although b is given first, two-space indent, a space on both
// sides of the colon, and "/" not written as "\/".
TEST(CaptureFolder, EncoderSortsKeysAndLeavesSlashes)
{
    const std::string text = CaptureFolder::encode({{"b", "reamp/my-fuzz/bypass/run.json"}, {"a", 1}});
    EXPECT_EQ(text, "{\n  \"a\" : 1,\n  \"b\" : \"reamp/my-fuzz/bypass/run.json\"\n}");
}

// Judged by form as well as by target: di//x.wav and ./x.wav would resolve to places inside the
// folder, yet are refused like the paths that climb out. An empty path and one ending in a slash
// name no file and are refused too.
TEST(CaptureFolder, PathsInDocumentsStayInside)
{
    struct Case { const char* path; bool inner; };
    for (const Case c : {Case{"di/my-guitar/b/short-c-1.wav", true}, Case{"x.wav", true}, Case{"../../x.wav", false},
                         Case{"di/../../x.wav", false}, Case{"/etc/passwd", false}, Case{"", false},
                         Case{"di//x.wav", false}, Case{"./x.wav", false}, Case{"di/", false}})
        EXPECT_EQ(isInnerPath(c.path), c.inner) << c.path;
}
