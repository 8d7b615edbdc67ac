/*
 * Checks the list of problems the capture checker returns, in order, against real folders on disk.
 * Many tests build a complete capture with Finished, damage one thing in its files, manifests or
 * state, and check again, so whatever is reported comes from that damage. The checker is called in
 * two ways: with the folder alone it reads the state from capture.json, and with a state passed in
 * it judges the files against that one. A change made to f.state therefore has to be saved before
 * f.check() can see it.
 */
#include "CaptureFixture.h"

#include "RuruvavOzed/Capture/CaptureAligner.h"
#include "RuruvavOzed/Capture/CaptureChecker.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "tools/testing/PermissionsHold.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace RuruvavOzed;
namespace fs = std::filesystem;
using Kind = CaptureProblem::Kind;

namespace {

// Low to keep the generated files small: a 30-second signal is 240,000 frames here, against
// 1,440,000 at 48 kHz.
constexpr int checkRate = 8000;

// A finished Quick capture at a low checkRate: calibrated, a keeper take, both runs with their files,
// the loop-back return, every manifest written.
struct Finished {
    // Declared first because members are initialised in declaration order and folder is built from
    // it.
    fs::path library;
    CaptureFolder folder;
    CaptureState state;

    // The sample rate and the sitting are set before plan() is first asked, since the sitting
    // changes which runs are planned. A loopbackLag of 0 gives a capture without problems.
    explicit Finished(const std::string& test, int64_t loopbackLag = 0, bool sitting = false)
        : library(CaptureFixture::library(test)), folder(CaptureFolder::in(library, "my-fuzz")),
          state(CaptureFixture::state())
    {
        state.chain.sampleRate = checkRate;
        if (sitting)
            state.sitting = CaptureSittingRecord{"sitting-2025-03-14-2115", 1, "Pedal 1", std::nullopt, std::nullopt,
                                                 std::nullopt};
        // The tone sits exactly on the -18 target, nothing clipped and the latency is 0, so
        // calibration adds no problem of its own.
        state.calibration = CaptureCalibrationRecord{{-18, -12, false}, 0, false, std::nullopt, CaptureState::now()};
        const int64_t passage = state.plan().passage.frames(checkRate);
        const auto di = folder.diURL(state.guitarID, state.pos, "short-c", 1);
        folder.store(std::vector<float>(std::size_t(passage), 0.01f), di, CaptureFileKind::di, state, nullptr, 1, true);
        state.takes.push_back({1, folder.relative(di), true, -40});
        for (const CaptureRun& run : state.plan().runs) {
            // expected() pairs each path with its frame count, so each file gets the length the
            // checker will ask for. The run's own recording is told apart by its path; the
            // remaining files are test signals.
            for (const auto& [url, frames] : folder.expected(run, state))
                folder.store(std::vector<float>(std::size_t(frames), 0.01f), url,
                             url == folder.reampURL(run.name, state) ? CaptureFileKind::reamp : CaptureFileKind::signal,
                             state, &run);
            // Without a second argument the run counts as recorded; with one it is flagged for a
            // redo.
            state.mark(run.name);
        }
        const auto loop = CaptureSignals::loopback(checkRate);
        // The lag is negated so that the checker reports it with the sign passed in: a loopbackLag
        // of 2 reads as "2 samples from where they were played". The length stays that of the
        // played signal, whatever the lag.
        folder.store(CaptureAligner::shift(loop, -loopbackLag, int64_t(loop.size())), folder.loopbackURL(),
                     CaptureFileKind::loopback, state);
        state.save(folder);
        // Comes after the files are stored, because run.json lists what exists at the time it is
        // written.
        folder.writeAllManifests(state);
    }

    // Reads the state back from disk, so unsaved edits to the state member do not count.
    std::vector<CaptureProblem> check() const { return CaptureChecker::check(folder); }
    std::string rel(const fs::path& p) const { return folder.relative(p); }
    // The recording of the first planned run, which is also the first entry of expected() for that
    // run.
    fs::path mainFile() const { return folder.reampURL(state.plan().runs.front().name, state); }
};

// Keeps order and repeats, so comparing the result also checks in which order the problems come.
std::vector<Kind> kinds(const std::vector<CaptureProblem>& problems)
{
    std::vector<Kind> out;
    for (const auto& p : problems)
        out.push_back(p.kind);
    return out;
}

} // namespace

// The id joins kind, path and detail with bars, so an empty path leaves two bars side by side. The
// description leaves out the path and its colon when there is no path. The id depends on the
// values alone: two problems built alike share it.
TEST(CaptureChecker, ProblemIdentityAndWording)
{
    const CaptureProblem whole{Kind::noKeeper, "", "no dry take is marked as the keeper"};
    EXPECT_EQ(whole.description(), whole.detail);
    EXPECT_EQ(whole.id(), "noKeeper||no dry take is marked as the keeper");
    const CaptureProblem file{Kind::wrongLength, "a.wav", "3 frames"};
    EXPECT_EQ(file.description(), "a.wav: 3 frames");
    EXPECT_EQ(file.id(), (CaptureProblem{Kind::wrongLength, "a.wav", "3 frames"}.id()));
}

// Without a state there is no plan to check against, so the checker returns this one problem and
// no list of missing runs or files.
TEST(CaptureChecker, AMissingOrUnreadableStateIsTheOnlyProblem)
{
    const auto lib = CaptureFixture::library("checker-nostate");
    const auto folder = CaptureFolder::in(lib, "my-fuzz");
    EXPECT_EQ(CaptureChecker::check(folder),
              (std::vector<CaptureProblem>{{Kind::noState, "capture.json", "the capture's state file is missing"}}));
    // The first check ran before this folder existed at all; from here on the file is there but
    // does not decode.
    fs::create_directories(folder.root);
    // Valid JSON without the needed fields, JSON cut off midway and plain text all lead to the
    // same message.
    for (const char* bytes : {"{}", "{\"pedal\": ", "not json"}) {
        AtomicFile::write(folder.stateURL(), bytes);
        EXPECT_EQ(CaptureChecker::check(folder),
                  (std::vector<CaptureProblem>{{Kind::noState, "capture.json", "the capture's state file cannot be read"}}))
            << bytes;
    }
}

// Only capture.json exists. The expected order is calibration, keeper, the runs in plan order,
// then the loop-back file. A run never recorded gives one problem for the whole run, not one for
// each of its files.
TEST(CaptureChecker, NewCaptureListsEverythingStillToDo)
{
    const auto lib = CaptureFixture::library("checker-new");
    const auto folder = CaptureFolder::in(lib, "my-fuzz");
    const CaptureState s = CaptureFixture::state();
    s.save(folder);
    const auto problems = CaptureChecker::check(folder);
    const auto runs = s.plan().runs;
    std::vector<CaptureProblem> want{{Kind::calibration, "", "the chain was never calibrated"},
                                     {Kind::noKeeper, "", "no dry take is marked as the keeper"}};
    for (const auto& r : runs)
        want.push_back({Kind::missingRun, "reamp/my-fuzz/" + r.name, "this run has not been recorded"});
    want.push_back({Kind::missingFile, "test/latency-loopback-return.wav", "the loop-back file is not there"});
    EXPECT_EQ(problems, want);
}

// The limit includes its end: -18.5 is exactly 0.5 dB off and passes, -18.51 does not. Messages
// round to two decimals, so -16.734 appears as -16.73. The last row has its tone on target, so
// both of its messages come from the two flags.
TEST(CaptureChecker, CalibrationBounds)
{
    const auto lib = CaptureFixture::library("checker-calibration");
    const auto folder = CaptureFolder::in(lib, "my-fuzz");
    struct Case { double tone; bool clipped; bool headroom; std::vector<std::string> details; };
    for (const Case& c : std::vector<Case>{
             {-18.5, false, false, {}},
             {-18.51, false, false, {"the calibration tone came back at -18.51 dBFS, more than 0.5 dB from -18"}},
             {-16.734, false, false, {"the calibration tone came back at -16.73 dBFS, more than 0.5 dB from -18"}},
             {-18, true, true, {"the calibration tone came back at -18.00 dBFS, more than 0.5 dB from -18",
                                "the loudest signal clipped on the way back"}}}) {
        CaptureState s = CaptureFixture::state();
        s.calibration = CaptureCalibrationRecord{{c.tone, -10, c.clipped}, 0, c.headroom, std::nullopt, "d"};
        std::vector<std::string> got;
        // Nothing was recorded in this folder, so missing runs and files are reported as well;
        // only the calibration details are kept for the comparison.
        for (const auto& p : CaptureChecker::check(folder, s))
            if (p.kind == Kind::calibration)
                got.push_back(p.detail);
        EXPECT_EQ(got, c.details) << c.tone;
    }
}

// The baseline for the damage tests: a problem already present in Finished would turn up in their
// exact lists too.
TEST(CaptureChecker, FinishedCaptureIsClean)
{
    const Finished f("checker-clean");
    EXPECT_EQ(f.check(), std::vector<CaptureProblem>{});
}

TEST(CaptureChecker, ASittingPedalIsCheckedAsASittingRecordsIt)
{
    // A sitting never records a bypass run, and the fitted model's render is not capture data.
    const Finished f("checker-sitting", 0, true);
    // Stops here if the sitting did not cut the plan to one run, since the rest of the test relies
    // on it.
    ASSERT_EQ(f.state.plan().runs.size(), 1u);
    CaptureFolder::writeWhole(f.folder.root / "analysis" / "model.wav", std::vector<float>(100, 0.1f), checkRate, "");
    EXPECT_EQ(f.check(), std::vector<CaptureProblem>{});

    auto plain = f.state;
    // The files stay as they are, but without the sitting the plan holds a further run that was
    // never recorded, so one missingRun appears.
    plain.sitting.reset();
    EXPECT_EQ(kinds(CaptureChecker::check(f.folder, plain)), std::vector<Kind>{Kind::missingRun});
}

// One sample either way is tolerated, two is not, and the message keeps the sign of the lag.
TEST(CaptureChecker, LoopbackLagWithinOneSamplePasses)
{
    struct Case { int64_t lag; std::vector<CaptureProblem> want; };
    for (const Case& c : std::vector<Case>{
             {1, {}},
             {-1, {}},
             {2, {{Kind::alignment, "test/latency-loopback-return.wav", "the impulses are 2 samples from where they were played"}}},
             {-3, {{Kind::alignment, "test/latency-loopback-return.wav", "the impulses are -3 samples from where they were played"}}}}) {
        // The name can be the same each time because the fixture empties the folder first, so
        // nothing from the previous lag remains.
        const Finished f("checker-lag", c.lag);
        EXPECT_EQ(f.check(), c.want) << c.lag;
    }
}

TEST(CaptureChecker, DamagedFilesAreReported)
{
    Finished f("checker-damage");
    const fs::path main = f.mainFile();
    const std::string mainPath = f.rel(main);

    // Changed after its manifest: same length, other bytes.
    auto bytes = TestFiles::bytes(main);
    // XOR with a nonzero value changes the byte whatever it held, so the hash is sure to differ.
    bytes.back() ^= 0x55;
    TestFiles::save(main, bytes);
    EXPECT_EQ(f.check(), (std::vector<CaptureProblem>{
                             {Kind::hashMismatch, mainPath, "the file has changed since its manifest was written"}}));

    // Truncated: no longer a readable WAV, so it is also missing where the run needs it.
    bytes.resize(30);
    // A RIFF header takes 12 bytes and a basic fmt chunk 24, so 30 bytes cannot hold both.
    TestFiles::save(main, bytes);
    // The bytes no longer match the manifest's hash either, yet no hashMismatch is listed for a
    // file whose format cannot be read.
    EXPECT_EQ(kinds(f.check()), (std::vector<Kind>{Kind::wrongFormat, Kind::missingFile}));

}

// A recording changed after it was stored, whose manifest then lost its hash, was spoilt or was
// deleted, is reported as such by the checker, and still after Finish has rewritten the
// manifests: Finish never vouches for it with a fresh hash.
TEST(CaptureChecker, AChangedRecordingWithASpoiltManifestStaysReportedAfterFinish)
{
    // An empty string from spoil means that the manifest is to be deleted rather than rewritten.
    struct Case {
        const char* name;
        std::function<std::string(nlohmann::json)> spoil; // the manifest's new bytes
        std::string detail;
    };
    // The first two stay valid JSON but lack one required field, the third no longer parses, and
    // the last has no manifest. Each has its own wording.
    const Case cases[] = {
        {"no-sha256", [](nlohmann::json j) { j.erase("sha256"); return j.dump(); }, "its manifest has no \"sha256\""},
        {"no-frames", [](nlohmann::json j) { j.erase("frames"); return j.dump(); }, "its manifest has no \"frames\""},
        {"cut-short", [](nlohmann::json j) { return j.dump().substr(0, 40); }, "its manifest cannot be read"},
        {"gone", [](nlohmann::json) { return std::string(); }, "no manifest beside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finished f(std::string("checker-spoilt-") + c.name);
        const fs::path main = f.mainFile();
        auto bytes = TestFiles::bytes(main);
        bytes.back() ^= 0x55;
        TestFiles::save(main, bytes);
        const fs::path manifest = CaptureFolder::manifestURL(main);
        const std::string spoilt = c.spoil(nlohmann::json::parse(AtomicFile::read(manifest)));
        if (spoilt.empty())
            fs::remove(manifest);
        else
            AtomicFile::write(manifest, spoilt);
        const std::vector<CaptureProblem> before = f.check();
        // An ASSERT, because front() on an empty vector would be undefined.
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before.front(), (CaptureProblem{Kind::missingManifest, f.rel(main), c.detail}));

        f.folder.writeAllManifests(f.state); // what Finish does before it checks
        // A deleted manifest has to stay absent and a spoilt one has to keep its exact bytes. A
        // fresh one would carry the hash of the changed recording, and the change would no longer
        // show.
        if (spoilt.empty())
            EXPECT_FALSE(fs::exists(manifest));
        else
            EXPECT_EQ(AtomicFile::read(manifest), spoilt);
        // The whole list is compared, so the rewrite may neither hide a problem nor add one.
        EXPECT_EQ(f.check(), before);
    }
}

TEST(CaptureChecker, UnreadableFilesAreNeverPassedOver)
{
    const OxbTesting::PermissionsHold hold;
    // Permission bits do not bind every account (root reads the files regardless), so the test is
    // skipped when hold names a problem.
    if (!hold.problem().empty())
        GTEST_SKIP() << hold.problem();
    Finished f("checker-unreadable");
    const fs::path main = f.mainFile();
    fs::permissions(f.folder.loopbackURL(), fs::perms::none);
    fs::permissions(main, fs::perms::none);
    // The result is kept and the permissions are put back before the comparison, so both files are
    // readable again when the test ends.
    const auto problems = f.check();
    fs::permissions(f.folder.loopbackURL(), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(main, fs::perms::owner_read | fs::perms::owner_write);
    // Unreadable headers count as unreadable WAVs; nothing is claimed as checked.
    EXPECT_EQ(kinds(problems), (std::vector<Kind>{Kind::wrongFormat, Kind::wrongFormat, Kind::missingFile,
                                                  Kind::missingFile}));
}

// Three stages on one capture, each starting from what the one before left behind.
TEST(CaptureChecker, RunFilesAgainstRunJSON)
{
    Finished f("checker-runjson");
    const auto run = f.state.plan().runs.front();
    const fs::path main = f.mainFile();
    // The file's own manifest rewritten after run.json: the file itself still matches it.
    const auto extra = std::vector<float>(std::size_t(f.folder.expected(run, f.state)[0].second), 0.02f);
    // store() rewrites the file and its own manifest but not run.json, which keeps the old hash.
    // The length is the expected one, so the hashes are the only difference.
    f.folder.store(extra, main, CaptureFileKind::reamp, f.state, &run);
    EXPECT_EQ(f.check(), (std::vector<CaptureProblem>{{Kind::hashMismatch, f.rel(main),
                                                       "run.json and the file's own manifest carry different hashes"}}));

    // With run.json gone there is no second hash to compare, so the mismatch from above gives way
    // to this single problem.
    fs::remove(f.folder.runManifestURL(run.name));
    EXPECT_EQ(f.check(), (std::vector<CaptureProblem>{{Kind::missingManifest, "reamp/my-fuzz/" + run.name + "/run.json",
                                                       "the run has no run.json"}}));

    // A flagged run still has its files examined; a file of the wrong format and length is named.
    f.state.mark(run.name, "too quiet");
    f.state.save(f.folder);
    // Brings run.json back while the earlier recording is still in place, so it holds that
    // recording's hash when the file is replaced next.
    f.folder.writeRunManifest(run, f.state);
    // The outer list is the channels: two channels of one frame each, at another rate.
    WAVFile::write(main, {{0.1f}, {0.1f}}, 44100);
    // Gives the file a manifest that fits its new bytes, so the hashMismatch below is again
    // between that manifest and run.json.
    f.folder.write(f.folder.describe(main, CaptureFileKind::reamp, f.state, &run));
    const auto problems = f.check();
    // The problem with the file's format comes first, then those of its run. ASSERT guards the
    // indexing that follows.
    ASSERT_EQ(kinds(problems), (std::vector<Kind>{Kind::wrongFormat, Kind::flaggedRun, Kind::wrongLength,
                                                  Kind::hashMismatch}));
    EXPECT_EQ(problems[0].detail, "44100 Hz, 24-bit, 2 channel(s) \u2014 the capture is 8000 Hz, 24-bit, mono");
    EXPECT_EQ(problems[1].detail, "flagged for a redo: too quiet");
    EXPECT_EQ(problems[2].detail, "1 frames; what was played is " + std::to_string(f.state.plan().passage.frames(checkRate)));
}

// The state is changed in memory only and passed in, so capture.json still describes the finished
// capture.
TEST(CaptureChecker, KeeperAndTruth)
{
    Finished f("checker-keeper");
    f.state.truthFile = "truth/my-fuzz/my-guitar-b-vsweep.wav";
    f.state.takes.push_back({2, "di/my-guitar/b/short-c-2.wav", false, 0});
    // Take 2 was added unmarked; this makes it the keeper although its file was never written.
    f.state.setKeeper(2);
    EXPECT_EQ(CaptureChecker::check(f.folder, f.state),
              (std::vector<CaptureProblem>{
                  {Kind::missingFile, "di/my-guitar/b/short-c-2.wav", "the dry take marked as the keeper is not there"},
                  {Kind::missingFile, "truth/my-fuzz/my-guitar-b-vsweep.wav", "the truth-set file is not there"}}));
}

TEST(CaptureChecker, TakePathOutsideTheFolderMakesTheStateUnreadable)
{
    Finished f("checker-escape");
    auto j = nlohmann::json::parse(AtomicFile::read(f.folder.stateURL()));
    // The JSON stays well formed and complete; this one path is enough for the whole state to be
    // refused, leaving noState as the only problem.
    j["takes"][0]["file"] = "../../x.wav";
    AtomicFile::write(f.folder.stateURL(), j.dump());
    EXPECT_EQ(kinds(f.check()), std::vector<Kind>{Kind::noState});
}
