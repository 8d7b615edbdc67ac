// Importing audio files into the open song: order, one undo step, messages, and a result that
// never lands in another song.

#include "StudioTestSupport.h"

#include "RuruvavOzed/Song/WAVFile.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>

#include <sndfile.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

struct Import : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    std::filesystem::path sources;

    void SetUp() override
    {
        const auto here = StudioTest::scratch("import");
        model.doc = StudioTest::makeSong(here / "Import.talvek", "Import");
        model.engine.prepareHeadless(48000);
        sources = here / "files";
        std::filesystem::create_directories(sources);
    }
    std::filesystem::path wav(const std::string& name, int channels)
    {
        std::vector<std::vector<float>> audio(std::size_t(channels), std::vector<float>(4800, 0.25f));
        WAVFile::write(sources / name, audio, 48000);
        return sources / name;
    }
    void waitForImport() { QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 60000); }
};

TEST(ImportOrder, ByFileNameCodePointByCodePoint)
{
    const std::vector<std::filesystem::path> given = {"/x/b.wav", "/y/a.wav", "/z/A.wav", "/x/T2.wav", "/x/T10.wav"};
    const std::vector<std::filesystem::path> want = {"/z/A.wav", "/x/T10.wav", "/x/T2.wav", "/y/a.wav", "/x/b.wav"};
    EXPECT_EQ(AppModel::importOrder(given), want);
}

TEST_F(Import, MonoAndStereoFilesFillTracksAsOneUndoStep)
{
    const Song before = model.doc->song;
    model.importFiles({wav("Stereo.wav", 2), wav("Mono.wav", 1)});
    EXPECT_EQ(model.busy, std::optional<std::string>("Importing\u2026"));
    waitForImport();
    EXPECT_EQ(model.message, "Imported 3 tracks at bar 1.");
    EXPECT_EQ(model.doc->song.takes.size(), 3u);
    model.waitForWrites();
    EXPECT_EQ(SongDocument::open(model.doc->url).song.takes.size(), 3u) << "saved at once";
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Import"));
    model.undo();
    EXPECT_EQ(model.doc->song.takes.size(), before.takes.size());
}

TEST_F(Import, AFailingFileIsTheOnlyLineAndTheOthersStillLand)
{
    std::ofstream(sources / "broken.wav") << "not audio";
    model.importFiles({sources / "broken.wav", wav("Mono.wav", 1)});
    waitForImport();
    EXPECT_EQ(model.doc->song.takes.size(), 1u);
    EXPECT_EQ(model.message, "Cannot read broken.wav") << "the file named once";
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Import"));
}

TEST_F(Import, AResultForASongThatClosedIsDropped)
{
    model.importFiles({wav("Mono.wav", 1)});
    const auto other = StudioTest::scratch("import-other") / "Other.talvek";
    model.doc = StudioTest::makeSong(other, "Other"); // another song opened while the import ran
    waitForImport();
    EXPECT_TRUE(model.doc->song.takes.empty());
    EXPECT_EQ(SongDocument::open(other).song.takes.size(), 0u);
}

namespace {

constexpr sf_count_t tenSeconds = 480000;

// Ten seconds of stereo music-like sound written by libsndfile at `rate`, so that a lossy or lossless
// coder has something to code all the way through.
std::filesystem::path tenSecondFile(const std::filesystem::path& file, int format, int rate = 48000)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    EXPECT_NE(sound, nullptr) << sf_strerror(nullptr);
    const sf_count_t frames = sf_count_t(rate) * 10;
    std::vector<float> samples(std::size_t(frames) * 2);
    for (sf_count_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        samples[std::size_t(i) * 2] = float(0.3 * std::sin(2 * M_PI * 220 * t) + 0.1 * std::sin(2 * M_PI * 1375 * t * t));
        samples[std::size_t(i) * 2 + 1] = float(0.3 * std::sin(2 * M_PI * 330 * t + std::sin(7 * t)));
    }
    EXPECT_EQ(sf_writef_float(sound, samples.data(), frames), frames);
    sf_close(sound);
    return file;
}

// Keeps the first `fraction` of the file's bytes.
void cut(const std::filesystem::path& file, double fraction)
{
    std::filesystem::resize_file(file, std::uintmax_t(double(std::filesystem::file_size(file)) * fraction));
}

// Writes `bytes` as the WAV file's data size (the four bytes after "data"), as a writer that died, or
// one that could not seek back, leaves it.
void sayDataSize(const std::filesystem::path& file, std::uint32_t bytes)
{
    std::fstream wav(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string head(4096, '\0');
    wav.read(head.data(), std::streamsize(head.size()));
    const std::size_t at = head.find("data");
    ASSERT_NE(at, std::string::npos);
    wav.clear();
    wav.seekp(std::streamoff(at + 4));
    const char little[4] = {char(bytes & 0xff), char((bytes >> 8) & 0xff), char((bytes >> 16) & 0xff), char(bytes >> 24)};
    wav.write(little, 4);
}

// The frames libsndfile reads from the file before a read brings nothing, at the file's rate.
sf_count_t framesHeld(const std::filesystem::path& file)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound)
        return -1;
    std::vector<float> block(std::size_t(info.channels) * 4096);
    sf_count_t held = 0;
    while (const sf_count_t n = sf_readf_float(sound, block.data(), 4096))
        held += n;
    sf_close(sound);
    return held;
}

} // namespace

// A file that ends before its header says is imported in part and the message line says what it
// gave, or is refused when the decoder reports its read failing; an intact file says nothing more.
TEST_F(Import, AFileThatEndsEarlySaysWhatItGaveOrIsRefused)
{
    struct Case {
        const char* name;
        int format;
        int rate;
        std::function<void(const std::filesystem::path&)> damage;
        // What the message line says after "Imported 2 tracks at bar 1.", in frames of the file's rate
        // (-1: not said; 0: the file lost the part that gives its length), or the refusal's text.
        sf_count_t declared;
        const char* refusal;
    };
    const int flac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ogg = SF_FORMAT_OGG | SF_FORMAT_VORBIS,
              wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const auto half = [](const std::filesystem::path& file) { cut(file, 0.5); };
    const Case cases[] = {
        {"Whole.flac", flac, 48000, {}, -1, nullptr},
        {"Cut.flac", flac, 48000, half, 0, "Cut.flac: Error : flac decoder lost sync."},
        {"Cut.ogg", ogg, 48000, half, 0, nullptr},
        {"Cut.wav", wav, 48000, half, tenSeconds, nullptr},
        {"Cut 44k.wav", wav, 44100, half, 441000, nullptr},
        {"Overstated.wav", wav, 48000,
         [](const std::filesystem::path& file) { sayDataSize(file, std::uint32_t(tenSeconds * 4 + 48000 * 4 * 2)); },
         tenSeconds + 96000, nullptr},
        // A writer that cannot seek back leaves "unknown" there: the file holds what it holds.
        {"Streamed.wav", wav, 48000, [](const std::filesystem::path& file) { sayDataSize(file, 0xFFFFFFFFu); }, -1,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = tenSecondFile(sources / c.name, c.format, c.rate);
        if (c.damage)
            c.damage(file);
        const sf_count_t held = framesHeld(file);
        const std::size_t before = model.doc->song.takes.size();
        model.importFiles({file});
        waitForImport();
        const std::vector<Take>& takes = model.doc->song.takes;
        if (c.refusal) {
            EXPECT_EQ(model.message, c.refusal);
            EXPECT_EQ(takes.size(), before);
            std::cout << c.name << ": held " << held << " frames, refused; the message line: " << model.message << "\n";
            continue;
        }
        ASSERT_EQ(takes.size(), before + 2) << model.message;
        // What the file held, at the song's rate.
        const std::int64_t length = std::int64_t(std::ceil(double(held) * 48000 / c.rate));
        for (std::size_t t = before; t < takes.size(); ++t)
            EXPECT_NEAR(double(takes[t].lengthSamples), double(length), 2.0);
        const auto seconds = [&](sf_count_t frames) {
            return QString::number(double(frames) / c.rate, 'f', 1).toStdString() + " s";
        };
        std::string said = "Imported 2 tracks at bar 1.";
        if (c.declared >= 0)
            said += std::string("  \u00b7  ") + c.name + " ends early: imported " + seconds(held) +
                    (c.declared > 0 ? " of " + seconds(c.declared) : std::string()) + ".";
        EXPECT_EQ(model.message, said);
        std::cout << c.name << ": held " << held << " frames at " << c.rate << " Hz, takes of "
                  << takes.back().lengthSamples << " samples; the message line: " << model.message << "\n";
    }
}

// A file that would make its takes end past the longest a song lasts is cut to end there: the song
// saved with it opens again. The limit is brought down to 4000 samples so that a short file passes it.
TEST(ImportAtTheLimit, IsCutToEndThereAndTheSavedSongOpensAgain)
{
    StudioTest::Studio studio({}, {}, std::int64_t{4000});
    AppModel& model = *studio.model;
    const auto here = StudioTest::scratch("import-limit");
    model.doc = StudioTest::makeSong(here / "Limit.talvek", "Limit");
    model.engine.prepareHeadless(48000);
    std::filesystem::create_directories(here / "files");
    const std::filesystem::path file = here / "files" / "Long.wav";
    WAVFile::write(file, {std::vector<float>(4800, 0.25f), std::vector<float>(4800, -0.25f)}, 48000);

    model.importFiles({file});
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 60000);
    EXPECT_EQ(model.message, "Imported 2 tracks at bar 1.  \u00b7  Long.wav lasts past 12 hours, the longest a song "
                             "can last: imported its first 12 hours.");
    ASSERT_EQ(model.doc->song.takes.size(), 2u);
    for (const Take& take : model.doc->song.takes) {
        EXPECT_EQ(take.lengthSamples, 4000);
        EXPECT_EQ(framesHeld(model.doc->audioURL() / take.file), 4000) << take.file;
    }

    std::vector<std::string> notices;
    model.waitForWrites(); // the import's save goes to the disk off the window's thread
    const SongDocument reopened = SongDocument::open(model.doc->url, &notices);
    ASSERT_EQ(reopened.song.takes.size(), 2u);
    for (const Take& take : reopened.song.takes)
        EXPECT_EQ(take.lengthSamples, 4000);
    EXPECT_TRUE(notices.empty()) << notices.front();
}

TEST_F(Import, NothingToImportChangesNothing)
{
    model.importFiles({});
    EXPECT_FALSE(model.history.undoLabel());
    EXPECT_FALSE(model.busy);
}

} // namespace
