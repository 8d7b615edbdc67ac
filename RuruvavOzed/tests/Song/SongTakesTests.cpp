/*
 * Checks how a song's list of takes decides what is heard, and how edits to that list behave. The
 * order of the list matters throughout: a later take covers an earlier one on the same track, so
 * splitting and removing must not disturb it. Ranges count samples from the start up to but not
 * including the end. Other tests cover the export length, which is counted in whole bars, and the
 * names made for files. withTakes builds the songs, and seg writes the expected segments.
 */
#include "RuruvavOzed/Song/Song.h"

#include <gtest/gtest.h>

using namespace RuruvavOzed;

namespace {

// A song whose takes on track 1 are given as (start, length) in list order.
Song withTakes(std::initializer_list<std::pair<std::int64_t, std::int64_t>> ranges)
{
    Song song("Takes", 2);
    // The size is read before the take is added, so the files are named take0.wav, take1.wav and
    // so on by list position.
    for (const auto& [start, length] : ranges)
        song.takes.emplace_back(1, "take" + std::to_string(song.takes.size()) + ".wav", start, length);
    return song;
}

// Takes get fresh ids, so an expected segment names its take by list index and looks the id up in
// the song.
Segment seg(const Song& song, std::size_t take, std::int64_t from, std::int64_t to)
{
    return {song.takes[take].id, from, to};
}

} // namespace

TEST(SongTakes, LaterTakesWin)
{
    {
        const Song s = withTakes({{0, 100}, {50, 100}});
        EXPECT_EQ(s.segments(1), (std::vector<Segment>{seg(s, 0, 0, 50), seg(s, 1, 50, 150)}));
    }
    {
        // The first take starts later but is older in the list, so it loses the overlap and keeps
        // just 100 to 150.
        const Song s = withTakes({{50, 100}, {0, 100}});
        EXPECT_EQ(s.segments(1), (std::vector<Segment>{seg(s, 1, 0, 100), seg(s, 0, 100, 150)}));
    }
    {
        // A short take in the middle cuts the older one into two segments that carry the same id.
        const Song s = withTakes({{0, 100}, {40, 20}});
        EXPECT_EQ(s.segments(1), (std::vector<Segment>{seg(s, 0, 0, 40), seg(s, 1, 40, 60), seg(s, 0, 60, 100)}));
    }
    {
        // Takes of zero or negative length yield no segment and do not cut the take beneath them.
        const Song s = withTakes({{0, 100}, {100, 100}, {30, 0}, {10, -5}});
        EXPECT_EQ(s.segments(1), (std::vector<Segment>{seg(s, 0, 0, 100), seg(s, 1, 100, 200)}));
    }
    {
        // A take wholly under later takes yields nothing.
        const Song s = withTakes({{10, 10}, {0, 100}});
        EXPECT_EQ(s.segments(1), (std::vector<Segment>{seg(s, 1, 0, 100)}));
    }
    EXPECT_TRUE(withTakes({{0, 100}}).segments(2).empty());
}

TEST(SongTakes, TakeHeardAtAPosition)
{
    const Song s = withTakes({{0, 100}, {100, 50}});
    // Sample 100 belongs to the take that starts there, not to the one that ends there.
    EXPECT_EQ(s.take(1, 100)->id, s.takes[1].id);
    EXPECT_EQ(s.take(1, 99)->id, s.takes[0].id);
    EXPECT_FALSE(s.take(1, 150));
    EXPECT_FALSE(s.take(1, -1));
    EXPECT_FALSE(s.take(2, 10));
}

TEST(SongTakes, SplitKeepsThePlaceInTheOrder)
{
    Song s = withTakes({{500, 1000}, {5000, 10}});
    s.takes[0].fileOffset = 1000;
    const Song before = s;
    // Splitting at the take's start (500) or end (1500) would leave an empty half, and 3000 lies
    // in the gap between takes. All three are refused and change nothing.
    EXPECT_FALSE(s.splitTake(1, 500));
    EXPECT_FALSE(s.splitTake(1, 1500));
    EXPECT_FALSE(s.splitTake(1, 3000));
    EXPECT_EQ(s, before);

    // The first half keeps 500 to 800, which is 300 samples. The second gets the other 700 and
    // reads the same file 300 samples further on, at 1000 + 300 = 1300.
    const auto second = s.splitTake(1, 800);
    ASSERT_TRUE(second);
    ASSERT_EQ(s.takes.size(), 3u);
    EXPECT_EQ(s.takes[0].lengthSamples, 300);
    EXPECT_EQ(s.takes[1], *second);
    EXPECT_NE(second->id, s.takes[0].id);
    EXPECT_EQ(second->startSample, 800);
    EXPECT_EQ(second->lengthSamples, 700);
    EXPECT_EQ(second->fileOffset, 1300);
    EXPECT_EQ(second->file, s.takes[0].file);
    EXPECT_EQ(second->createdAt, s.takes[0].createdAt);
    // The new half goes directly behind the first, so the unrelated take moves from index 1 to 2
    // and still wins over both.
    EXPECT_EQ(s.takes[2].startSample, 5000);
}

TEST(SongTakes, RemovingTakes)
{
    Song s = withTakes({{0, 1000}, {2000, 10}});
    const auto half = s.splitTake(1, 500);
    EXPECT_FALSE(s.removeTake(half->id)); // the first half still uses the file
    // The file name is returned once no take uses it any more. An unknown id, as in the next line,
    // gives an empty result too.
    EXPECT_EQ(s.removeTake(s.takes[0].id), "take0.wav");
    EXPECT_FALSE(s.removeTake(QUuid::createUuid()));
    EXPECT_FALSE(s.references("take0.wav"));
    EXPECT_TRUE(s.references("take1.wav"));

    Song t = withTakes({{0, 10}, {0, 10}});
    t.takes.emplace_back(2, "other.wav", 0, 10);
    t.takes.emplace_back(1, "again.wav", 0, 10);
    const auto removed = t.removeTakes(1);
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed[2].file, "again.wav");
    ASSERT_EQ(t.takes.size(), 1u);
    EXPECT_EQ(t.deleteLastTake()->file, "other.wav");
    EXPECT_FALSE(t.deleteLastTake());
}

TEST(SongTakes, ContentEndAndExportLength)
{
    EXPECT_EQ(Song("Empty", 1).exportLength(), 0);
    EXPECT_EQ(withTakes({{-100, 100}}).exportLength(), 0);
    // At 120 bpm in 4/4 a bar is 4 * 24000 = 96000 samples. Content is rounded up to whole bars
    // and two bars are added: 100000 fills two bars, so 4 * 96000 = 384000.
    EXPECT_EQ(withTakes({{0, 100000}}).exportLength(), 384000);
    EXPECT_EQ(withTakes({{0, 96000}}).exportLength(), 288000);
    Song muted = withTakes({{0, 10}, {5000, 95000}});
    muted.tracks[0].muted = true;
    // Muting does not shorten the content.
    EXPECT_EQ(muted.contentEnd(), 100000);
    Song waltz = withTakes({{0, 1}});
    waltz.numerator = 3;
    EXPECT_EQ(waltz.exportLength(), 3 * 3 * 24000);
}

TEST(SongTakes, TakeFileNames)
{
    Song s("Names", 3);
    s.tracks[2].name = "Lead Vocal";
    EXPECT_EQ(s.nextTakeFile(3), "T03-lead-vocal-take01.wav");
    s.takes.emplace_back(3, "T03-lead-vocal-take01.wav", 0, 10);
    s.takes.emplace_back(3, "imported.wav", 0, 10, "import");
    // The imported take does not advance the number; the next free name does.
    EXPECT_EQ(s.nextTakeFile(3), "T03-lead-vocal-take02.wav");
    // A name used by any take of the song, of any kind or track, is skipped.
    s.takes.emplace_back(1, "T03-lead-vocal-take02.wav", 0, 10, "printed");
    EXPECT_EQ(s.nextTakeFile(3), "T03-lead-vocal-take03.wav");
    // The song has no track 9, so the name falls back to the word track.
    EXPECT_EQ(s.nextTakeFile(9), "T09-track-take01.wav");
}

TEST(SongTakes, SlugAndFileSafe)
{
    // Slugs are lower-cased beyond ASCII too. A run of other characters becomes one hyphen, and
    // hyphens at the ends are dropped.
    const std::pair<const char*, const char*> slugs[] = {
        {"Lead Vox (Take 2)!", "lead-vox-take-2"}, {"!!", "track"}, {"", "track"},
        {"\u00DCberdrive", "\u00FCberdrive"},      {"--a--b--", "a-b"}, {"Gitarre \u00E9t\u00E9 3", "gitarre-\u00E9t\u00E9-3"}};
    for (const auto& [name, slug] : slugs)
        EXPECT_EQ(Song::slug(name), slug) << name;
    // Here each forbidden character gets its own hyphen, so a//b becomes a--b, and letter case is
    // kept.
    const std::pair<const char*, const char*> safe[] = {
        {"AC/DC: Live?", "AC-DC- Live-"}, {"", "Untitled"}, {" \t ", "Untitled"}, {"a//b", "a--b"},
        {"<x>|\"y\"*%\\", "-x---y----"}, {"  Song  ", "Song"}};
    for (const auto& [name, result] : safe)
        EXPECT_EQ(Song::fileSafe(name), result) << name;
}
