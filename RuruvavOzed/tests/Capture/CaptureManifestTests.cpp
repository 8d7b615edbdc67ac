/*
 * Checks the hashes and manifests that accompany recordings, from describing a single file to
 * rewriting the manifests of a whole capture. A manifest goes from describe() to write() and back
 * through manifest(), while store() writes the recording and its manifest in one call. Run
 * manifests gather the files of one run, and writeAllManifests() brings existing manifests in line
 * with the state. The tests write real WAV files at 8000 Hz and read the results back from disk.
 */
#include "CaptureFixture.h"

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Only the state is saved here; each test writes the recordings it needs.
struct Capture {
    fs::path library;
    CaptureFolder folder;
    CaptureState state;

    explicit Capture(const std::string& test)
        : library(CaptureFixture::library(test)), folder(CaptureFolder::in(library, "my-fuzz")),
          state(CaptureFixture::state())
    {
        state.chain.sampleRate = 8000;
        state.chain.interface = "Box";
        state.chain.inputName = "In 2";
        state.chain.outputName = "Out 3";
        state.save(folder);
    }

    // Returns a copy, so a test can alter the run without changing the state.
    CaptureRun run() const { return state.plan().runs.front(); }
};

} // namespace

TEST(CaptureHash, DigestsOfBytesAndFiles)
{
    // string_view selects the overload that hashes the bytes given; a path selects the one that
    // hashes the file's contents. The expected values are the well-known SHA-256 digests of the
    // empty input and of "abc".
    EXPECT_EQ(CaptureHash::sha256(std::string_view()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(CaptureHash::sha256(std::string_view("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Around the 1 MiB piece size: the file digest equals the digest of the same bytes in memory.
    for (std::size_t size : {std::size_t(0), std::size_t(1) << 20, (std::size_t(1) << 20) + 1}) {
        std::string bytes(size, '\0');
        // i * 7 alone repeats every 256 bytes; adding i / 251 breaks that pattern, so a piece read
        // at the wrong offset would change the digest.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 251);
        const auto path = TestFiles::scratch("hash-" + std::to_string(size));
        AtomicFile::write(path, bytes);
        EXPECT_EQ(CaptureHash::sha256(path), CaptureHash::sha256(std::string_view(bytes))) << size;
    }
    // A file that cannot be opened must throw, not yield the digest of empty input.
    EXPECT_THROW(CaptureHash::sha256(fs::path("/nonexistent/oxbane.wav")), std::system_error);
}

TEST(CaptureManifest, DescribeFillsEachKind)
{
    Capture c("describe");
    c.state.who = "Ana";
    c.state.calibration = CaptureCalibrationRecord{{-18.004, -12, false}, 41, false, std::nullopt, "d"};
    const auto wav = c.folder.diURL("my-guitar", "b", "short-c", 1);
    fs::create_directories(wav.parent_path());
    // Two channels of two frames. The first peaks at 0.5, which is 20 * log10(0.5) = -6.02 dB; the
    // second peaks at 1.0 and would give 0 if it were counted.
    WAVFile::write(wav, {{0.5f, -0.25f}, {1.0f, 1.0f}}, 8000);
    const CaptureRun run = c.run();

    using K = CaptureFileKind;
    struct Case { K kind; bool guitar; const char* passage; bool player; bool output; int64_t latency; };
    // Dry and truth takes name a player and carry no latency. The kinds that come back through the
    // chain name an output and carry the calibrated 41 samples. Loop-back and tone have no guitar,
    // and a null passage means that none is recorded.
    for (const Case& k : {Case{K::di, true, "short-c", true, false, 0}, Case{K::truth, true, "vsweep", true, false, 0},
                          Case{K::signal, true, nullptr, false, true, 41}, Case{K::sweep, true, "short-c", false, true, 41},
                          Case{K::loopback, false, nullptr, false, true, 41}, Case{K::tone, false, nullptr, false, true, 41}}) {
        // The same file is described under each kind, so differences between the results come from
        // the kind alone.
        const auto m = c.folder.describe(wav, k.kind, c.state, &run, 3, true);
        SCOPED_TRACE(std::string(id(k.kind)));
        EXPECT_EQ(m.file, "di/my-guitar/b/short-c-1.wav");
        EXPECT_EQ(m.guitarID.has_value(), k.guitar);
        EXPECT_EQ(m.passage, k.passage ? std::optional<std::string>(k.passage) : std::nullopt);
        EXPECT_EQ(m.player.has_value(), k.player);
        EXPECT_EQ(m.output.has_value(), k.output);
        EXPECT_EQ(m.latencySamples, k.latency);
        EXPECT_EQ(m.guitarDirect, k.kind == K::truth ? std::optional(true) : std::nullopt);
        EXPECT_EQ(m.grid, run.name);
        EXPECT_EQ(m.settings, (std::map<std::string, int>{{"Drive", 7}, {"Level", 10}}));
        EXPECT_EQ(m.mode, "reamp-box");
        EXPECT_EQ(m.take, 3);
        EXPECT_EQ(m.rate, 8000);
        EXPECT_EQ(m.bits, 24);
        EXPECT_EQ(m.frames, 2);
        EXPECT_DOUBLE_EQ(m.peakDBFS, -6.02);   // the first channel only
        EXPECT_EQ(m.sha256, CaptureHash::sha256(wav));
    }
    // A latency passed in wins over the calibration's 41.
    EXPECT_EQ(c.folder.describe(wav, K::reamp, c.state, nullptr, std::nullopt, std::nullopt, 5).latencySamples, 5);
    c.state.who.clear();
    EXPECT_FALSE(c.folder.describe(wav, K::di, c.state).player);

    // Silence has no finite level in decibels, so it is given as -200; a sample at 1.0 gives 0.
    WAVFile::write(wav, {{0.0f, 0.0f}}, 8000);
    EXPECT_EQ(c.folder.describe(wav, K::di, c.state).peakDBFS, -200);
    WAVFile::write(wav, {{1.0f}}, 8000);
    EXPECT_EQ(c.folder.describe(wav, K::di, c.state).peakDBFS, 0);
}

TEST(CaptureManifest, WrittenSortedAndReadBackStrictly)
{
    Capture c("manifest-json");
    // The upper-case extension is deliberate: the file must still be found as a WAV, and its
    // manifest must be Tone.json.
    const auto wav = c.folder.url("test/Tone.WAV");
    fs::create_directories(wav.parent_path());
    WAVFile::write(wav, {{0.1f}}, 8000);
    const auto m = c.folder.describe(wav, CaptureFileKind::tone, c.state);
    c.folder.write(m);
    EXPECT_TRUE(fs::exists(c.folder.url("test/Tone.json")));
    EXPECT_EQ(c.folder.wavFiles(), std::vector<fs::path>{wav});
    EXPECT_EQ(c.folder.manifest(wav), m);
    const std::string text = AtomicFile::read(c.folder.url("test/Tone.json"));
    EXPECT_LT(text.find("\"bits\""), text.find("\"file\""));
    EXPECT_EQ(text.find("\\/"), std::string::npos);

    auto j = nlohmann::json::parse(text);
    // An unknown key is ignored on reading, but without a required one, as with sha256 below, the
    // reader returns no manifest at all.
    j["unknown"] = true;
    AtomicFile::write(c.folder.url("test/Tone.json"), j.dump());
    EXPECT_EQ(c.folder.manifest(wav), m);
    j.erase("sha256");
    AtomicFile::write(c.folder.url("test/Tone.json"), j.dump());
    EXPECT_FALSE(c.folder.manifest(wav));

    // A manifest naming a file outside the folder is never written there.
    auto outside = m;
    outside.file = "../../escaped.wav";
    EXPECT_THROW(c.folder.write(outside), CaptureFormatError);
    // Two steps up from the capture folder lead to the library's parent, where the manifest would
    // have landed.
    EXPECT_FALSE(fs::exists(c.library.parent_path() / "escaped.json"));
}

TEST(CaptureManifest, RunManifestListsWhatExists)
{
    Capture c("run-manifest");
    CaptureRun run = c.run();
    // A run without recordings still gets a run.json, with an empty file list and neither flag nor
    // tone level.
    const auto none = c.folder.writeRunManifest(run, c.state);
    EXPECT_TRUE(none.files.empty());
    EXPECT_FALSE(none.flag);
    EXPECT_FALSE(none.toneDBFS);
    EXPECT_EQ(c.folder.runManifest(run.name), none);

    const auto expected = c.folder.expected(run, c.state);
    // The run's own recording comes first, followed by seven test signals. Their lengths are
    // seconds times rate: 30 * 8000 = 240,000 frames for the first sweep.
    ASSERT_EQ(expected.size(), 8u);
    EXPECT_EQ(expected[0].second, c.state.plan().passage.frames(8000));
    EXPECT_EQ(expected[1].first.filename(), "test-sweep-minus30.wav");
    EXPECT_EQ(expected[1].second, 30 * 8000);
    EXPECT_EQ(expected[5].second, 60 * 8000);
    EXPECT_EQ(expected[7].second, 20 * 8000);

    c.state.calibration = CaptureCalibrationRecord{{-18.126, -12, false}, 41, false, std::nullopt, "d"};
    c.state.mark(run.name, "noisy");
    c.state.pedal.mode = CaptureMode::direct;
    // The pedal has two knobs; with 7 here the run manifest is expected to name no sweep.
    run.sweepKnob = 7;
    fs::create_directories(expected[0].first.parent_path());
    // Written without manifests and far shorter than expected. writeRunManifest() lists what it
    // finds with its real length, here 2 frames, and gives both files manifests of their own.
    WAVFile::write(expected[0].first, {{0.1f, 0.2f}}, 8000);
    WAVFile::write(expected[3].first, {{0.3f}}, 8000);
    const auto r = c.folder.writeRunManifest(run, c.state);
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].file, c.folder.relative(expected[0].first));
    EXPECT_EQ(r.files[0].frames, 2);
    EXPECT_EQ(c.folder.manifest(expected[0].first)->kind, CaptureFileKind::reamp);
    EXPECT_EQ(c.folder.manifest(expected[3].first)->kind, CaptureFileKind::signal);
    EXPECT_EQ(r.flag, "noisy");
    // Rounded to two decimals from -18.126.
    EXPECT_EQ(r.toneDBFS, -18.13);
    EXPECT_EQ(r.latencySamples, 41);
    EXPECT_EQ(r.mode, "direct");
    EXPECT_EQ(r.reampBox, "none (direct)");
    EXPECT_FALSE(r.sweep);
    EXPECT_EQ(r.bits, 24);
    EXPECT_EQ(c.folder.runManifest(run.name), r);
}

TEST(CaptureManifest, AllManifestsMoveTheKeeperAndKeepTheRest)
{
    Capture c("all-manifests");
    for (int take : {1, 2, 5}) {
        const auto wav = c.folder.diURL("my-guitar", "b", "short-c", take);
        // Take 1 is stored as the keeper, in its manifest and in the state alike.
        c.folder.store(std::vector<float>{0.1f * float(take)}, wav, CaptureFileKind::di, c.state, nullptr, take, take == 1);
        c.state.takes.push_back({take, c.folder.relative(wav), take == 1, 0});
    }
    c.state.takes.push_back({3, "di/my-guitar/b/short-c-3.wav", false, 0});   // never recorded
    // A take whose manifest went missing after it was stored is not vouched for afresh.
    fs::remove(CaptureFolder::manifestURL(c.folder.diURL("my-guitar", "b", "short-c", 5)));
    c.folder.writeAllManifests(c.state);
    EXPECT_FALSE(fs::exists(c.folder.url("di/my-guitar/b/short-c-5.json")));
    const auto first = c.folder.manifest(c.folder.diURL("my-guitar", "b", "short-c", 1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->keeper, true);

    auto moved = *first;
    // A date that no fresh description would produce: if it survives the next rewrite, the
    // manifest was updated and not made anew.
    moved.recordedAt = "2000-01-01T00:00:00Z";
    c.folder.write(moved);
    // Only the state changes here; the rewrite below has to clear the mark in take 1's manifest
    // and set it in take 2's.
    c.state.setKeeper(2);
    c.folder.writeAllManifests(c.state);
    const auto again = c.folder.manifest(c.folder.diURL("my-guitar", "b", "short-c", 1));
    EXPECT_EQ(again->keeper, false);
    EXPECT_EQ(again->recordedAt, "2000-01-01T00:00:00Z");
    EXPECT_EQ(c.folder.manifest(c.folder.diURL("my-guitar", "b", "short-c", 2))->keeper, true);
    EXPECT_FALSE(fs::exists(c.folder.url("di/my-guitar/b/short-c-3.json")));

    // A take whose path climbs out of the folder is refused before anything is written there.
    const auto outside = c.library.parent_path() / "x.wav";
    WAVFile::write(outside, {{0.1f}}, 8000);
    c.state.takes.push_back({4, "../../" + outside.filename().string(), false, 0});
    // Replaces the path just pushed with the real way to the file written above, so the refusal
    // comes from the path and not from a missing file.
    c.state.takes.back().file = fs::relative(outside, c.folder.root).generic_string();
    EXPECT_THROW(c.folder.writeAllManifests(c.state), CaptureFormatError);
    EXPECT_FALSE(fs::exists(CaptureFolder::manifestURL(outside)));
    // It lies outside the library folder, so the fixture's clean-up would not remove it.
    fs::remove(outside);
}

TEST(CaptureStore, WritesMonoWithManifestAndKeepsTheOldFileOnFailure)
{
    Capture c("store");
    // Nothing has made this run's folder yet; store() has to create it.
    const auto target = c.folder.signalURL("d07-l10", CaptureSignal::sweep30);
    const std::vector<float> samples(100, 0.25f);
    const auto m = c.folder.store(samples, target, CaptureFileKind::signal, c.state);
    const auto wav = WAVFile::read(target);
    EXPECT_EQ(wav.info.channels, 1);
    EXPECT_EQ(wav.info.sampleRate, 8000);
    EXPECT_EQ(wav.info.bitsPerSample, 24);
    EXPECT_EQ(m, c.folder.manifest(target));
    const auto bytes = TestFiles::bytes(target);
    const std::string text(bytes.begin(), bytes.end());
    // The pedal's name and the kind of file are written as text into the WAV itself.
    EXPECT_NE(text.find("My Fuzz \u2014 signal"), std::string::npos);

    // A re-recording that fails leaves the earlier good file and its manifest as they were.
    c.state.chain.sampleRate = -1;
    // The negative sample rate makes the write fail, and both the recording and its manifest must
    // come through unchanged.
    EXPECT_ANY_THROW(c.folder.store(samples, target, CaptureFileKind::signal, c.state));
    EXPECT_EQ(TestFiles::bytes(target), bytes);
    EXPECT_EQ(c.folder.manifest(target), m);
    // The folder is listed to show that the failed attempt left no partial file behind. The names
    // are sorted first, as directory order is unspecified.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(target.parent_path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"test-sweep-minus30.json", "test-sweep-minus30.wav"}));
}
