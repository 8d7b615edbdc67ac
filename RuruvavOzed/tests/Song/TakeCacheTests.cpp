#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/SampleFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TakeCache.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "TrackerEngine/engine/te_resident.h"
#include "../NotNumberAudio.h"
#include "../TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/mman.h>
#include <unistd.h>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Sample i of every test file is (i + 1) / 2^20, exact in 24 bits, so positions can be read back.
float sampleAt(std::int64_t i) { return static_cast<float>(i + 1) / 1048576.0f; }

class TakeCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path folder = fs::path(OXB_TEST_TMP) / "TakeCache"
                              / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        document = SongDocument::create(folder, "Cache");
        SampleFile::setScratchFolder(scratchFolder());
    }

    void writeTake(const std::string& file, std::int64_t frames)
    {
        std::vector<float> samples(static_cast<std::size_t>(frames));
        for (std::int64_t i = 0; i < frames; ++i)
            samples[static_cast<std::size_t>(i)] = sampleAt(i);
        WAVFile::write(document.audioURL() / file, {samples}, 48000);
    }

    Take& addTake(const std::string& file, std::int64_t start, std::int64_t length, std::int64_t offset = 0)
    {
        document.song.takes.emplace_back(1, file, start, length);
        document.song.takes.back().fileOffset = offset;
        return document.song.takes.back();
    }

    // The cached render, checked against the streamed ones: where every file reads the same, all
    // lay the same samples (the streamed one into a buffer holding stale samples of another length,
    // and into a scratch file a block at a time).
    std::vector<float> render(std::int64_t length, TakeCache& cache)
    {
        std::vector<float> cached = Render::track(1, document, length, cache);
        std::vector<float> streamed(7, 0.25f);
        Render::track(1, document, length, streamed);
        EXPECT_EQ(streamed, cached);
        const auto file = Render::trackFile(1, document, length, scratchFolder());
        EXPECT_EQ(std::vector<float>(file->samples().begin(), file->samples().end()), cached);
        return cached;
    }

    static fs::path scratchFolder()
    {
        const fs::path folder = fs::path(OXB_TEST_TMP) / "TakeCacheScratch";
        fs::create_directories(folder);
        return folder;
    }

    SongDocument document{fs::path(), Song("Cache", 1)};
};

} // namespace

TEST_F(TakeCacheTest, ATrackWithoutTakesIsSilence)
{
    TakeCache cache;
    EXPECT_EQ(render(100, cache), std::vector<float>(100, 0.0f));
    EXPECT_TRUE(render(0, cache).empty());
}

TEST_F(TakeCacheTest, SegmentsAreLaidAtTheirPositions)
{
    writeTake("a.wav", 1000);
    addTake("a.wav", 100, 1500); // the file ends 500 samples before the take
    TakeCache cache;
    const auto out = render(2000, cache);
    EXPECT_EQ(out[99], 0.0f);
    EXPECT_EQ(out[100], sampleAt(0));
    EXPECT_EQ(out[1099], sampleAt(999));
    EXPECT_EQ(out[1100], 0.0f);
    EXPECT_EQ(out[1599], 0.0f);
}

TEST_F(TakeCacheTest, ClippingAndOffsets)
{
    writeTake("a.wav", 1000);
    writeTake("b.wav", 1000);
    addTake("a.wav", -50, 200);        // starts before the song: cut at 0
    addTake("b.wav", 300, 100, 250);   // half of a split take: plays from its offset
    addTake("a.wav", 5000, 100);       // beyond the buffer
    TakeCache cache;
    const auto out = render(1000, cache);
    EXPECT_EQ(out[0], sampleAt(50));
    EXPECT_EQ(out[149], sampleAt(199));
    EXPECT_EQ(out[150], 0.0f);
    EXPECT_EQ(out[300], sampleAt(250));
    EXPECT_EQ(out[399], sampleAt(349));
    EXPECT_EQ(out[400], 0.0f);
    // A later take covers an earlier one.
    addTake("b.wav", 120, 10);
    const auto covered = render(1000, cache);
    EXPECT_EQ(covered[119], sampleAt(169));
    EXPECT_EQ(covered[120], sampleAt(0));
}

TEST_F(TakeCacheTest, CachedAudioStaysUntilForgotten)
{
    writeTake("a.wav", 100);
    addTake("a.wav", 0, 100);
    TakeCache cache;
    EXPECT_EQ(Render::track(1, document, 100, cache)[5], sampleAt(5));
    fs::remove(document.audioURL() / "a.wav");
    EXPECT_EQ(Render::track(1, document, 100, cache)[5], sampleAt(5));
    cache.forget("a.wav");
    EXPECT_FALSE(cache.contains("a.wav"));
    EXPECT_EQ(Render::track(1, document, 100, cache)[5], 0.0f);
    EXPECT_FALSE(cache.contains("a.wav")) << "a file gone is remembered as silence";
    EXPECT_EQ(cache.failures().size(), 1u);
}

TEST_F(TakeCacheTest, UnreadableFilesAndForeignPathsAreSilent)
{
    std::ofstream(document.audioURL() / "broken.wav") << "RIFF nonsense";
    addTake("broken.wav", 0, 10);
    // A file beside the song folder, reachable only by a path.
    WAVFile::write(document.url / "outside.wav", {std::vector<float>(10, 0.5f)}, 48000);
    Take& outside = addTake("../outside.wav", 20, 10);
    TakeCache cache;
    EXPECT_TRUE(cache.samples(outside, document)->empty());
    EXPECT_EQ(render(40, cache), std::vector<float>(40, 0.0f));
}

// A take that cannot be read says why, once, and is not kept as silence: once the file reads
// again, the next render plays it.
TEST_F(TakeCacheTest, ATakeThatCannotBeReadIsSaidOnceAndNotCachedAsSilence)
{
    std::ofstream(document.audioURL() / "later.wav") << "RIFF nonsense";
    addTake("later.wav", 0, 10);
    TakeCache cache;
    EXPECT_EQ(render(10, cache), std::vector<float>(10, 0.0f));
    const std::vector<std::string> said = cache.failures();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("The take later.wav could not be read ("), std::string::npos) << said[0];
    EXPECT_FALSE(cache.contains("later.wav"));
    render(10, cache);
    EXPECT_TRUE(cache.failures().empty()) << "said twice";
    writeTake("later.wav", 10);
    EXPECT_NE(render(10, cache), std::vector<float>(10, 0.0f)) << "the take stayed silent once readable";
    EXPECT_TRUE(cache.contains("later.wav"));
}

// Takes reached through links play as silence, and a take that is a named pipe does not hold the
// render up waiting for a writer.
TEST_F(TakeCacheTest, LinksAndPipesAreSilentAndNeverWaitedOn)
{
    const fs::path elsewhere = document.url.parent_path() / (document.url.filename().string() + "-elsewhere");
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    WAVFile::write(elsewhere / "outside.wav", {std::vector<float>(10, 0.5f)}, 48000);
    fs::create_symlink(elsewhere / "outside.wav", document.audioURL() / "link.wav");
    TestFiles::makePipe(document.audioURL() / "pipe.wav");
    addTake("link.wav", 0, 10);
    addTake("pipe.wav", 10, 10);
    TakeCache cache;
    std::vector<float> rendered;
    EXPECT_TRUE(TestFiles::returnsBesidePipe(document.audioURL() / "pipe.wav",
                                             [&] { rendered = render(20, cache); }));
    EXPECT_EQ(rendered, std::vector<float>(20, 0.0f));

    // An audio folder that is itself a link.
    writeTake("real.wav", 10);
    fs::rename(document.audioURL(), elsewhere / "audio");
    fs::create_directory_symlink(elsewhere / "audio", document.audioURL());
    document.song.takes.clear();
    addTake("real.wav", 0, 10);
    TakeCache fresh;
    EXPECT_EQ(render(10, fresh), std::vector<float>(10, 0.0f));
}

TEST_F(TakeCacheTest, StaysWithinItsBudget)
{
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        writeTake(name, 10000); // 40 kB each in its scratch file
    const Take a(1, "a.wav", 0, 1), b(1, "b.wav", 0, 1), c(1, "c.wav", 0, 1);
    TakeCache cache(100000);
    cache.samples(a, document);
    cache.samples(b, document);
    cache.samples(a, document); // a is now the most recent
    const auto held = cache.samples(c, document);
    EXPECT_LE(cache.bytes(), cache.budgetBytes());
    EXPECT_TRUE(cache.contains("a.wav"));
    EXPECT_FALSE(cache.contains("b.wav"));
    EXPECT_TRUE(cache.contains("c.wav"));
    EXPECT_EQ(held->samples()[9999], sampleAt(9999));

    // A file larger than the whole budget is still handed out whole.
    TakeCache tiny(1000);
    EXPECT_EQ(tiny.samples(a, document)->size(), 10000);
    EXPECT_EQ(tiny.samples(b, document)->size(), 10000);
    EXPECT_FALSE(tiny.contains("a.wav"));
}

TEST(RenderOverview, PeaksPerBucket)
{
    std::vector<float> samples(1000, 0.0f);
    samples[999] = -0.75f;
    samples[10] = 0.5f;
    const auto peaks = Render::overview(samples, 256);
    ASSERT_EQ(peaks.peaks.size(), 4u);
    EXPECT_EQ(peaks.bucket, 256);
    EXPECT_EQ(peaks.peaks[0], 0.5f);
    EXPECT_EQ(peaks.peaks[3], 0.75f);
    EXPECT_EQ(Render::overview({-0.5f, 0.25f}, 256).peaks, std::vector<float>{0.5f});
    EXPECT_TRUE(Render::overview({}, 256).empty());
}

// However long a track, its lane's peaks stay within a bound: a longer track gets wider buckets,
// each still the largest sample under it, the same whether read from memory or from its file.
TEST(RenderOverview, ALongTrackGetsWiderBucketsAndNoMorePeaks)
{
    constexpr std::int64_t most = Render::Overview::mostPeaks;
    struct { const char* name; std::int64_t length, bucket, peaks; } cases[] = {
        {"as many buckets as allowed", most * 256, 256, most},
        {"one sample more", most * 256 + 1, 512, most / 2 + 1},
        {"twice as long and one sample more", most * 512 + 1, 1024, most / 2 + 1},
    };
    for (const auto& c : cases) {
        std::vector<float> samples(std::size_t(c.length), 0.0f);
        samples[std::size_t(c.bucket) - 1] = 0.5f;              // the first bucket's last sample
        samples[std::size_t(c.bucket)] = -0.25f;                // the second's first
        samples[std::size_t(c.length) - 1] = 0.75f;             // the last sample
        const auto inMemory = Render::overview(samples, 256);
        EXPECT_EQ(inMemory.bucket, c.bucket) << c.name;
        ASSERT_EQ(std::int64_t(inMemory.peaks.size()), c.peaks) << c.name;
        EXPECT_EQ(inMemory.peaks[0], 0.5f) << c.name;
        EXPECT_EQ(inMemory.peaks[1], 0.25f) << c.name;
        EXPECT_EQ(inMemory.peaks.back(), 0.75f) << c.name;
        const auto file = SampleFile::of(TestFiles::emptyFolder("overview"), samples);
        EXPECT_EQ(Render::fileOverview(*file, 256), inMemory) << c.name;
    }
}

TEST_F(TakeCacheTest, SamplesThatAreNotNumbersPlayAsSilenceAndAreCounted)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    NotNumberAudio::writeFloatWAV(document.audioURL() / "odd.wav", {{0.5f, nan, 0.25f, -inf, inf, -0.5f}}, 48000);
    writeTake("plain.wav", 4);
    addTake("odd.wav", 0, 6);
    addTake("plain.wav", 6, 4);
    TakeCache cache;
    EXPECT_EQ(render(10, cache), (std::vector<float>{0.5f, 0, 0.25f, 0, 0, -0.5f, sampleAt(0), sampleAt(1), sampleAt(2),
                                                     sampleAt(3)}));
    EXPECT_EQ(cache.notNumbers(document.song.takes[0], document), 3);
    EXPECT_EQ(cache.notNumbers(document.song.takes[1], document), 0);
    EXPECT_EQ(Render::notNumbers(1, document, cache), 3);
    EXPECT_EQ(Render::notNumbers(2, document, cache), 0);
}

namespace {

// Bytes of the process's memory from /proc/self/smaps_rollup ("Rss", "Anonymous").
std::int64_t smapsBytes(const std::string& field)
{
    std::ifstream in("/proc/self/smaps_rollup");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    return -1;
}

} // namespace

TEST_F(TakeCacheTest, ATrackRenderedToAFileCostsOnlyWhatItsTakesHold)
{
    // Twelve hours at 48 kHz: a take whose file is missing declares the whole of it, an 8 GB
    // track if it were memory; the file holds only the second take's 100,000 samples.
    constexpr std::int64_t twelveHours = std::int64_t(12) * 3600 * 48000;
    writeTake("short.wav", 100000);
    addTake("gone.wav", 0, twelveHours);
    addTake("short.wav", twelveHours - 200000, 100000);
    const std::int64_t rssBefore = smapsBytes("Rss");
    const auto file = Render::trackFile(1, document, twelveHours, scratchFolder());
    ASSERT_EQ(file->size(), twelveHours);
    EXPECT_LE(file->allocatedBytes(), 1 << 20) << "silence is a hole of the file";
    EXPECT_LT(smapsBytes("Rss") - rssBefore, 64 << 20) << "the render held no track-length buffer";
    float block[4];
    file->read(twelveHours - 200002, 4, block);
    EXPECT_EQ(block[0], 0.0f);
    EXPECT_EQ(block[1], 0.0f);
    EXPECT_EQ(block[2], sampleAt(0));
    EXPECT_EQ(block[3], sampleAt(1));
    file->read(twelveHours - 100001, 4, block);
    EXPECT_EQ(block[0], sampleAt(99999));
    EXPECT_EQ(block[1], 0.0f);
}

TEST_F(TakeCacheTest, ALongTakeIsCachedOutOfTheProcesssMemory)
{
    constexpr std::int64_t frames = 8'000'000; // 32 MB of samples
    writeTake("long.wav", frames);
    addTake("long.wav", 0, frames);
    TakeCache cache;
    const std::int64_t anonymousBefore = smapsBytes("Anonymous");
    const TakeCache::Samples samples = cache.samples(document.song.takes[0], document);
    EXPECT_LT(smapsBytes("Anonymous") - anonymousBefore, 8 << 20) << "the take was decoded whole into memory";
    ASSERT_EQ(samples->size(), frames);
    EXPECT_GE(samples->allocatedBytes(), frames * std::int64_t(sizeof(float)));
    float some[2];
    samples->read(1'000'000, 2, some);
    EXPECT_EQ(some[0], sampleAt(1'000'000));
    samples->read(frames - 1, 2, some);
    EXPECT_GT(some[0], 0.99f) << "the file's full scale";
    EXPECT_EQ(some[1], 0.0f) << "past the end";
}

TEST(SampleFile, WritesLandSampleExactAndHolesReadAsSilence)
{
    const fs::path folder = fs::path(OXB_TEST_TMP) / "SampleFile";
    fs::create_directories(folder);
    struct { const char* name; std::int64_t at; std::size_t n; } writes[] = {
        {"inside", 1000, 300},
        {"across the end, cut", 9990, 40},
        {"before the start, cut", -5, 10},
    };
    SampleFile::Writer writer(folder, 10000);
    std::vector<float> expected(10000, 0.0f);
    for (const auto& w : writes) {
        std::vector<float> samples(w.n);
        for (std::size_t i = 0; i < w.n; ++i) {
            samples[i] = float(w.at) + float(i) * 0.5f;
            if (w.at + std::int64_t(i) >= 0 && w.at + std::int64_t(i) < 10000)
                expected[std::size_t(w.at) + i] = samples[i];
        }
        writer.write(w.at, samples.data(), samples.size());
    }
    const auto file = writer.finish();
    ASSERT_EQ(file->size(), 10000);
    EXPECT_EQ(std::vector<float>(file->samples().begin(), file->samples().end()), expected);
    std::vector<float> around(20, 1.0f);
    file->read(9990, around.size(), around.data());
    EXPECT_EQ(std::vector<float>(around.begin(), around.begin() + 10), std::vector<float>(expected.end() - 10, expected.end()));
    EXPECT_EQ(std::vector<float>(around.begin() + 10, around.end()), std::vector<float>(10, 0.0f)) << "past the end";
    EXPECT_TRUE(SampleFile::of(folder, {})->empty());
    EXPECT_THROW(SampleFile::Writer(folder / "missing" / "deeper", 10), std::system_error);
}

// A long render is on the disk when it is done, none of its file left in memory (nor waiting for
// the disk), and reads back whole.
TEST(SampleFile, ALongRenderLeavesNoneOfItsFileInTheCache)
{
    const fs::path folder = TestFiles::emptyFolder("write-behind");
    constexpr std::int64_t stretch = SampleFile::Writer::stretchBytes / std::int64_t(sizeof(float));
    constexpr std::int64_t length = 6 * stretch + 12345; // a part-stretch last
    SampleFile::Writer writer(folder, length);
    std::vector<float> block(1 << 16);
    for (std::int64_t at = 0; at < length; at += std::int64_t(block.size())) {
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = float((at + std::int64_t(i)) % 4093);
        writer.write(at, block.data(), block.size());
    }
    const auto file = writer.finish();
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t bytes = std::size_t(length) * sizeof(float);
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    ASSERT_EQ(::mincore(const_cast<float*>(file->data()), bytes, resident.data()), 0);
    const auto cached = std::int64_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }));
    EXPECT_EQ(cached, 0) << cached * std::int64_t(page) / 1024 << " kB of " << bytes / 1024 << " kB in the cache";
    for (std::int64_t at = 0; at < length; at += stretch - 7) {
        float sample = -1;
        file->read(at, 1, &sample);
        ASSERT_EQ(sample, float(at % 4093)) << at;
    }
}

// Where the engine keeps its cycle's code by locking all the studio maps, it lets go again of the
// song's audio, and only of what the studio named its audio: every mapping of a scratch file is one
// of them, a file of its own (a take's cache, a track's render) and a layered one's stretches (a
// track with a punch-in, mapped from the files it reads) alike. Else their every page read would
// stay locked in memory.
TEST(SampleFile, EveryMappingOfAScratchFileIsOneTheEngineLetsGoOfAsTheSongsAudio)
{
    const fs::path folder = TestFiles::emptyFolder("named-audio");
    const std::int64_t length = 4 * SampleFile::pageSamples();
    const std::vector<float> samples(std::size_t(length), 0.5f);
    const auto base = SampleFile::of(folder, samples);
    const auto over = SampleFile::of(folder, samples);
    const struct {
        const char* what;
        std::shared_ptr<const SampleFile> file;
    } cases[] = {
        {"a file of its own", base},
        {"a layered file, over two", SampleFile::layered(base, over, SampleFile::pageSamples(), 2 * SampleFile::pageSamples(), length)},
    };
    const std::vector<te_resident::Span> audio = te_resident::audioFileMappings();
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.file->data(), nullptr);
        const auto from = reinterpret_cast<std::uintptr_t>(c.file->data());
        for (std::uintptr_t at = from; at < from + std::uintptr_t(length) * sizeof(float); at += page)
            EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [at](const te_resident::Span& s) { return at >= s.from && at < s.to; }))
                << "page " << (at - from) / page << " is not among the song's audio";
    }
}
