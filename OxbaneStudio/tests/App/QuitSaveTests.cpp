// What the application's about-to-quit saves of the open song: a change not yet written is, a song
// that song.json holds as the studio last wrote it is not written again (the quit would wait for the
// disk), and a song.json another program put in its place meanwhile is written over with the song.

#include "StudioTestSupport.h"

#include "RuruvavOzed/Song/AtomicFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// The file's inode: every write of song.json renames a new file into place.
ino_t inodeOf(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(QuitSave, TheQuitWritesTheSongOnlyWhenSongJsonDoesNotHoldIt)
{
    struct Case {
        const char* what;
        std::function<void(AppModel&, const fs::path&)> meanwhile;
        bool written;
    };
    const Case cases[] = {
        {"nothing changed", [](AppModel&, const fs::path&) {}, false},
        {"a track renamed, its save still waiting",
         [](AppModel& model, const fs::path&) {
             model.songBinding().edit([](Song& song) { song.tracks[0].name = "Lead"; });
         },
         true},
        {"song.json replaced by another program",
         [](AppModel& model, const fs::path& json) {
             Song other = model.doc->song;
             other.name = "Someone else's";
             AtomicFile::write(json, other.encode());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StudioTest::Studio studio;
        AppModel& model = *studio.model;
        model.engine.prepareHeadless(48000);
        SongDocument doc = StudioTest::makeSong(StudioTest::scratch("quit-save") / "Night.talvek", "Night");
        const fs::path json = doc.jsonURL();
        model.load(std::move(doc), false);
        model.waitForWrites();
        c.meanwhile(model, json);
        const ino_t before = inodeOf(json);

        model.terminate();

        EXPECT_EQ(inodeOf(json) != before, c.written);
        EXPECT_EQ(SongDocument::open(json.parent_path()).song, model.doc->song) << "song.json does not hold the song";
    }
}

} // namespace
