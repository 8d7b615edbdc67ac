/*
 * Measures generated tones and noise whose loudness is known or can be worked out another way,
 * first as plain channels, then as export folders, then through the cache. A folder is measured by
 * its reference mix if it has one, otherwise by the sum of its numbered tracks, and song.json
 * supplies the preset. The cache stores such a result under a key made from the folder and its
 * audio, in a JSON file that a later cache object can read back. Each test works in folders that
 * are emptied when it asks for them, so results of earlier runs can't leak in.
 */
#include "RuruvavOzed/Export/Loudness.h"
#include "RuruvavOzed/Export/LoudnessCache.h"
#include "RuruvavOzed/Export/LoudnessError.h"
#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include "RuruvavOzed/tests/NotNumberAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <thread>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// A 1 kHz sine whose peak, not its average, sits at levelDB below full scale. At this frequency a
// stereo tone reads about the same number in LUFS, which lets the tests state expected values
// directly.
std::vector<float> tone(double seconds, double levelDB, int rate = 48000) {
    std::vector<float> x(static_cast<std::size_t>(seconds * rate));
    const double amp = std::pow(10.0, levelDB / 20);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(amp * std::sin(2 * std::numbers::pi * 1000 * double(i) / rate));
    return x;
}

/// A fresh, empty folder under the test scratch space.
fs::path loudnessFolder(const std::string& name) {
    const fs::path dir = fs::path(OXB_TEST_TMP) / "loudness" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

void writeWAV(const fs::path& file, const std::vector<std::vector<float>>& channels, int rate = 48000) {
    WAVFile::write(file, channels, rate);
}

} // namespace

TEST(Loudness, MeasuresChannelsAsTheMeterDoes) {
    const auto x = tone(3, -20);
    const LoudnessReading stereo = Loudness::measure({x, x}, 48000);
    ASSERT_TRUE(stereo.integratedLUFS);
    EXPECT_NEAR(*stereo.integratedLUFS, -20, 0.02);
    EXPECT_NEAR(*stereo.truePeakDBTP, -20, 0.05);
    const LoudnessReading mono = Loudness::measure({x}, 48000);
    // Two equal channels carry twice the power of one, which is 10 * log10(2) = 3.01 dB.
    EXPECT_NEAR(*stereo.integratedLUFS - *mono.integratedLUFS, 3.01, 0.01);
    // Silence gives a reading with no values, not a very low number.
    EXPECT_EQ(Loudness::measure({std::vector<float>(48000, 0.0f)}, 48000), LoudnessReading{});
}

TEST(Loudness, TrackFilesAreNumberedNonClickWAVs) {
    const fs::path dir = loudnessFolder("tracks");
    // Only the first two names qualify: two digits, a space, and a .wav ending in either case. The
    // others fail on the click track, a missing or single digit, a missing space, the file type or
    // the leading dot. The contents are not audio, so the choice must rest on names alone.
    for (const char* name : {"01 Guitar.wav", "02 Bass.WAV", "00 Click.wav", "Notes.wav", "3 Solo.wav", "04Lead.wav",
                             "05 Keys.aif", ".07 Hidden.wav"})
        writeText(dir / name, "x");
    std::vector<std::string> names;
    for (const auto& f : Loudness::trackFiles(dir))
        names.push_back(f.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"01 Guitar.wav", "02 Bass.WAV"}));
    // A folder that does not exist counts as having no tracks and does not throw.
    EXPECT_TRUE(Loudness::trackFiles(dir / "missing").empty());
}

TEST(Loudness, PackagePrefersTheReferenceMix) {
    const fs::path dir = loudnessFolder("with-mix");
    const auto mix = tone(2, -14);
    writeWAV(dir / "Reference mix.wav", {mix, mix});
    // Much louder than the mix, so the reading would miss -14 clearly if this track were counted.
    writeWAV(dir / "01 Guitar.wav", {tone(2, -3)});
    writeText(dir / "song.json", R"({"preset": "pellor", "name": "x"})");
    const ExportLoudness r = Loudness::measure(dir);
    EXPECT_EQ(r.source, "Reference mix.wav");
    EXPECT_NEAR(*r.integratedLUFS, -14, 0.05);
    EXPECT_EQ(r.preset, "pellor");
    EXPECT_FALSE(r.isMix());
}

TEST(Loudness, PackageWithoutMixSumsFirstChannelsAtUnity) {
    const fs::path dir = loudnessFolder("sum");
    // The loud second channel must be ignored; adding it in would change the sum.
    writeWAV(dir / "01 Guitar.wav", {tone(2, -20), std::vector<float>(96000, 0.9f)});
    writeWAV(dir / "02 Bass.wav", {tone(4, -20)});
    writeText(dir / "song.json", R"({"preset": "mix"})");
    const ExportLoudness r = Loudness::measure(dir);
    EXPECT_EQ(r.source, "Sum of 2 tracks at unity");
    EXPECT_TRUE(r.isMix());
    // Two in-phase tones for two seconds (+6 dB), one for two more; measured as two channels.
    std::vector<float> sum = tone(4, -20);
    // 96000 frames are the first two seconds, where both tracks sound.
    for (std::size_t i = 0; i < 96000; ++i)
        sum[i] *= 2;
    EXPECT_NEAR(*r.integratedLUFS, *Loudness::measure({sum, sum}, 48000).integratedLUFS, 0.01);

    const fs::path one = loudnessFolder("one");
    writeWAV(one / "01 Vox.wav", {tone(1, -20)});
    // A song.json that can't be parsed only costs the preset; the measurement still succeeds.
    writeText(one / "song.json", "not json");
    const ExportLoudness single = Loudness::measure(one);
    EXPECT_EQ(single.source, "Sum of 1 track at unity");
    EXPECT_FALSE(single.preset);
}

TEST(Loudness, PackageReadAsItStreamsGivesTheWholeFilesFigures) {
    // Files longer than the measurement's read, of lengths that are no whole number of blocks,
    // 24-bit and float, with a NaN the reader makes silent: the package reads to the last digit
    // what the whole files' channels read through the meter.
    const auto noisy = [](std::size_t frames, float amplitude, std::uint32_t seed) {
        // A sine plus noise of up to a quarter of its height, repeatable for a given seed. The
        // seed is passed by value, so each call starts afresh, and its unsigned arithmetic wraps
        // round by definition.
        std::vector<float> x(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            x[i] = amplitude * (float(std::sin(0.031 * double(i))) + float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 25));
        }
        return x;
    };
    std::vector<float> odd = noisy(150001, 0.4f, 7);
    odd[70000] = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<std::vector<float>>>> files;
        bool floats;
    };
    const Case cases[] = {
        {"a reference mix", {{"Reference mix.wav", {noisy(200003, 0.5f, 1), noisy(200003, 0.3f, 2)}}}, false},
        {"a float reference mix", {{"Reference mix.wav", {odd, noisy(150001, 0.2f, 3)}}}, true},
        {"tracks of three lengths, one stereo",
         {{"01 Guitar.wav", {noisy(140000, 0.3f, 4), noisy(140000, 0.9f, 5)}},
          {"02 Bass.wav", {noisy(70001, 0.5f, 6)}},
          {"03 Keys.wav", {noisy(210017, 0.2f, 8)}}},
         false},
        {"float tracks", {{"01 Vox.wav", {odd}}, {"02 Pad.wav", {noisy(65536, 0.6f, 9)}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the same folder name, and asking for it empties the folder. A reference
        // mix left from an earlier case would otherwise be measured in place of the tracks.
        const fs::path dir = loudnessFolder("streamed");
        for (const auto& [name, channels] : c.files) {
            if (c.floats)
                NotNumberAudio::writeFloatWAV(dir / name, channels, 44100);
            else
                writeWAV(dir / name, channels, 44100);
        }
        // The expected figures come from the files read back, not from the generated samples, so
        // 24-bit rounding and the silenced NaN affect both sides alike.
        LoudnessReading want;
        if (fs::exists(dir / "Reference mix.wav")) {
            const WAVFile::Contents mix = WAVFile::read(dir / "Reference mix.wav");
            want = Loudness::measure(mix.channels, mix.info.sampleRate);
        } else {
            std::vector<float> sum;
            for (const fs::path& file : Loudness::trackFiles(dir)) {
                const std::vector<float> first = WAVFile::read(file).channels.front();
                // The sum grows to the longest track seen so far, and shorter tracks count as
                // silent after their end.
                sum.resize(std::max(sum.size(), first.size()), 0.0f);
                for (std::size_t i = 0; i < first.size(); ++i)
                    sum[i] += first[i];
            }
            // The mono sum is measured as two equal channels, as the folder measurement does.
            want = Loudness::measure({sum, sum}, 44100);
        }
        ASSERT_TRUE(want.integratedLUFS);
        const ExportLoudness got = Loudness::measure(dir);
        // Compared exactly, without a tolerance: reading in pieces must not change even the last
        // digit, so the order in which samples are added matters too.
        EXPECT_EQ(got.integratedLUFS, want.integratedLUFS);
        EXPECT_EQ(got.truePeakDBTP, want.truePeakDBTP);
    }
}

TEST(Loudness, PackageFailures) {
    try {
        Loudness::measure(loudnessFolder("empty"));
        ADD_FAILURE() << "no error";
    } catch (const LoudnessError& e) {
        EXPECT_STREQ(e.what(), "No audio file to measure.");
    }
    const fs::path broken = loudnessFolder("broken");
    // Four bytes are too few for a WAV header. A track that can't be read fails the whole
    // measurement instead of being left out of the sum.
    writeText(broken / "01 Guitar.wav", "RIFF");
    EXPECT_THROW(Loudness::measure(broken), WAVError);
}

TEST(ExportLoudness, JSONKeysInOrder) {
    const ExportLoudness r{-14.5, std::nullopt, "Reference mix.wav", "mix"};
    // An absent value leaves its key out and is not written as null.
    EXPECT_EQ(r.toJSON().dump(), R"({"integratedLUFS":-14.5,"source":"Reference mix.wav","preset":"mix"})");
    EXPECT_EQ(ExportLoudness::fromJSON(nlohmann::json::parse(r.toJSON().dump())), r);
    // The source is required when reading, unlike the optional figures.
    EXPECT_THROW(ExportLoudness::fromJSON(nlohmann::json::parse(R"({"integratedLUFS":-1})")), nlohmann::json::exception);
}

TEST(LoudnessCache, KeyNamesTheFolderAndItsAudio) {
    const fs::path dir = loudnessFolder("key");
    writeWAV(dir / "01 Guitar.wav", {tone(0.5, -20)});
    // The detour through "." and ".." leads back to the same folder, so the key must use the
    // tidied path; otherwise one folder could have several entries.
    const std::string k = LoudnessCache::key(dir / "." / ".." / "key");
    EXPECT_EQ(k.rfind(dir.string() + "|", 0), 0u) << k;
    // A missing folder still gets a key, with a fixed number in place of a real time.
    const std::string missing = LoudnessCache::key(dir / "nowhere");
    EXPECT_NE(missing.find("|-62135769600|"), std::string::npos) << missing;

    // Rewriting a track in place within the same second changes the key.
    writeWAV(dir / "01 Guitar.wav", {tone(0.5, -10)});
    // The new take has the same name and length as the old one, so neither of these could tell the
    // two apart.
    EXPECT_NE(LoudnessCache::key(dir), k);
}

TEST(LoudnessCache, MeasuresOncePerVersionAndSurvivesRelaunch) {
    const fs::path dir = loudnessFolder("cached");
    // The "sub" folder does not exist yet, so the cache has to create it when it first saves.
    const fs::path store = loudnessFolder("store") / "sub" / "loudness.json";
    writeWAV(dir / "01 Guitar.wav", {tone(1, -20)});
    LoudnessCache cache(store);
    // cached() only looks up and never measures; loudness() measures if needed and stores the
    // result.
    EXPECT_FALSE(cache.cached(dir));
    const ExportLoudness first = cache.loudness(dir);
    ASSERT_TRUE(cache.cached(dir));
    EXPECT_EQ(*cache.cached(dir), first);
    ASSERT_TRUE(fs::exists(store));

    std::ifstream in(store);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Slashes in the stored text are escaped as "\/".
    EXPECT_NE(text.find("\\/"), std::string::npos) << text;
    // A second cache object on the same file stands for a relaunch: it can only know the result
    // from disk.
    EXPECT_EQ(LoudnessCache(store).cached(dir), first);

    // A new take in the folder is a new version; the old entry stays.
    writeWAV(dir / "02 Bass.wav", {tone(1, -20)});
    EXPECT_FALSE(cache.cached(dir));
    const ExportLoudness second = cache.loudness(dir);
    EXPECT_EQ(second.source, "Sum of 2 tracks at unity");
    const auto reread = nlohmann::json::parse(std::ifstream(store));
    EXPECT_EQ(reread.size(), 2u);
}

TEST(LoudnessCache, FailuresStoreNothingAndBadFilesStartEmpty) {
    const fs::path store = loudnessFolder("bad-store") / "loudness.json";
    // Broken JSON must not stop the cache from being built; it starts with no entries.
    writeText(store, "[1, 2");
    LoudnessCache cache(store);
    const fs::path empty = loudnessFolder("nothing");
    // The error reaches the caller and nothing is stored, so a folder that gets audio later is
    // measured then.
    EXPECT_THROW(cache.loudness(empty), LoudnessError);
    EXPECT_FALSE(cache.cached(empty));

    // An unwritable cache file only loses the cache.
    LoudnessCache nowhere(fs::path("/proc/no-such-dir/loudness.json"));
    const fs::path dir = loudnessFolder("unwritable");
    writeWAV(dir / "01 Guitar.wav", {tone(1, -20)});
    // Nothing can be created under /proc, so saving fails, yet the measured result is still
    // returned.
    EXPECT_EQ(nowhere.loudness(dir).source, "Sum of 1 track at unity");
}

TEST(LoudnessCache, SharedUsesTheSupportFolder) {
    const fs::path support = loudnessFolder("support");
    ::setenv("OXBANE_STUDIO_SUPPORT", support.c_str(), 1);
    // The variable is set before shared() is called, since the location of the file depends on it.
    EXPECT_EQ(LoudnessCache::shared().url(), support / "loudness.json");
    ::unsetenv("OXBANE_STUDIO_SUPPORT");
}
