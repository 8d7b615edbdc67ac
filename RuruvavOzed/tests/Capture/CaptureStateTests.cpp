/*
 * Pins how a capture's state is stored as JSON, which files loading refuses, and how takes, runs
 * and calibration are judged. The round trip and the damage test start from the same filled-in
 * state, so a document known to load is the baseline for each refusal. Damaged JSON goes straight
 * to the state file, past save(), and load() answers an empty optional for what it refuses. The
 * takes test runs as one sequence on one state, so its steps depend on their order.
 */
#include "CaptureFixture.h"

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <regex>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> runNames(const std::vector<CaptureRun>& runs)
{
    std::vector<std::string> out;
    for (const auto& r : runs)
        out.push_back(r.name);
    return out;
}

// Sets the four optional parts as well, because an unset one leaves no key in the JSON and would
// go unchecked in the round trip. The damage test also edits takes[0] and truthFile, so at least
// one take and a truth path must stay here.
CaptureState fullState()
{
    CaptureState s = CaptureFixture::state("my-fuzz", CaptureGridSize::standard);
    s.who = "Ana";
    s.calibration = CaptureCalibrationRecord{{-18.2, -12.5, false}, 37, false, -3.25, "2025-03-14T21:10:00Z"};
    s.takes = {{1, "di/my-guitar/b/short-c-1.wav", true, -6.5}, {2, "di/my-guitar/b/short-c-2.wav", false, -7}};
    s.runs["bypass"] = {"2025-03-14T21:20:00Z", "too loud"};
    s.truthFile = "truth/my-fuzz/my-guitar-b-vsweep.wav";
    s.loopDriftDB = 0.25;
    s.sitting = CaptureSittingRecord{"night-1", 3, "Card", "warm", true, 0.125};
    return s;
}

} // namespace

TEST(CaptureState, NewStateEncodesItsDefaults)
{
    const nlohmann::json j = CaptureFixture::state();
    EXPECT_EQ(j["version"], 1);
    EXPECT_EQ(j["kind"], "captures-only");
    EXPECT_EQ(j["who"], "");
    EXPECT_EQ(j["guitarID"], "my-guitar");
    EXPECT_EQ(j["pos"], "b");
    EXPECT_EQ(j["takes"], nlohmann::json::array());
    EXPECT_EQ(j["runs"], nlohmann::json::object());
    EXPECT_EQ(j["registered"], false);
    EXPECT_EQ(j["chain"]["sampleRate"], 48000);
    EXPECT_EQ(j["chain"]["bufferFrames"], 0);
    // An unset optional is left out of the JSON, not written as null, although load() accepts null
    // too.
    for (const char* key : {"calibration", "truthFile", "loopDriftDB", "sitting"})
        EXPECT_FALSE(j.contains(key)) << key;
}

TEST(CaptureState, SaveAndLoadRoundTrip)
{
    const auto lib = CaptureFixture::library("state-roundtrip");
    const CaptureFolder folder = CaptureFolder::in(lib, "my-fuzz");
    const CaptureState s = fullState();
    s.save(folder);
    // load() returns an optional, and an empty one never equals a state, so a refused file fails
    // here too.
    EXPECT_EQ(CaptureState::load(folder), s);
    const std::string text = AtomicFile::read(folder.stateURL());
    // The literal is a backslash and a slash: the slashes in take paths must be written plain, not
    // escaped.
    EXPECT_EQ(text.find("\\/"), std::string::npos);
    // Keys stand in alphabetical order. A missing "calibration" would give npos, the largest
    // size_t, and fail as well.
    EXPECT_LT(text.find("\"calibration\""), text.find("\"chain\""));
}

TEST(CaptureState, RequiredKeysAndUnsafeValuesMakeItUnreadable)
{
    const auto lib = CaptureFixture::library("state-keys");
    const CaptureFolder folder = CaptureFolder::in(lib, "my-fuzz");
    const nlohmann::json good = fullState();
    // Writes the given JSON to the same state file on each call, then reports whether load()
    // accepts it.
    auto loads = [&](const nlohmann::json& j) {
        fs::create_directories(folder.root);
        AtomicFile::write(folder.stateURL(), j.dump());
        return CaptureState::load(folder).has_value();
    };
    // Without this check, the refusals below could come from a fault in the baseline instead of
    // the change under test.
    ASSERT_TRUE(loads(good));
    for (const char* key : {"version", "kind", "pedal", "size", "createdAt", "who", "chain", "guitarID", "pos",
                            "takes", "runs", "registered"}) {
        auto j = good;
        j.erase(key);
        EXPECT_FALSE(loads(j)) << key;
    }
    for (const char* key : {"calibration", "truthFile", "loopDriftDB", "sitting"}) {
        auto j = good;
        j.erase(key);
        EXPECT_TRUE(loads(j)) << key;
        // The key was erased above, so operator[] inserts it anew, now as an explicit null.
        j[key] = nullptr;
        EXPECT_TRUE(loads(j)) << key;
    }
    struct Bad { const char* what; std::function<void(nlohmann::json&)> change; };
    // Each entry spoils one value in a fresh copy, so a refusal points to that value alone. The id
    // "other" is well formed but does not match the folder, which was made for "my-fuzz".
    for (const Bad& b : std::vector<Bad>{
             {"take path climbing out", [](auto& j) { j["takes"][0]["file"] = "../../x.wav"; }},
             {"absolute take path", [](auto& j) { j["takes"][0]["file"] = "/tmp/x.wav"; }},
             {"truth path climbing out", [](auto& j) { j["truthFile"] = "truth/../../x.wav"; }},
             {"pedal id with a slash", [](auto& j) { j["pedal"]["id"] = "a/b"; }},
             {"pedal id of another folder", [](auto& j) { j["pedal"]["id"] = "other"; }},
             {"guitar id climbing out", [](auto& j) { j["guitarID"] = ".."; }},
             {"gridded knob past rest", [](auto& j) { j["pedal"]["gridded"] = {5}; }},
             {"registered as text", [](auto& j) { j["registered"] = "yes"; }},
             {"take number as text", [](auto& j) { j["takes"][0]["take"] = "1"; }},
             {"zero sample rate", [](auto& j) { j["chain"]["sampleRate"] = 0; }},
             {"unknown size", [](auto& j) { j["size"] = "huge"; }},
         }) {
        auto j = good;
        b.change(j);
        EXPECT_FALSE(loads(j)) << b.what;
    }
    auto extra = good;
    // A key that load() does not know must not make the file unreadable.
    extra["newer"] = {1, 2};
    EXPECT_TRUE(loads(extra));
}

TEST(CaptureState, TakesKeeperAndRuns)
{
    CaptureState s = CaptureFixture::state("my-fuzz", CaptureGridSize::standard);
    EXPECT_EQ(s.nextTake(), 1);
    EXPECT_FALSE(s.keeper());
    EXPECT_EQ(s.latency(), 0);
    // Two flagged takes and a gap in the numbers: the next take is the highest number plus one, 6,
    // not the count plus one, 4, and keeper() answers the first flagged take.
    s.takes = {{1, "a.wav", true, 0}, {2, "b.wav", true, 0}, {5, "c.wav", false, 0}};
    EXPECT_EQ(s.nextTake(), 6);
    EXPECT_EQ(s.keeper()->take, 1);
    s.setKeeper(5);
    EXPECT_EQ(s.keeper()->take, 5);
    EXPECT_FALSE(s.takes[0].keeper);
    // No take has the number 9, so the old flag is cleared and none is set.
    s.setKeeper(9);
    EXPECT_FALSE(s.keeper());

    const auto plan = runNames(s.plan().runs);
    // plan[0] and plan[1] are indexed below, and a third run keeps the grid incomplete.
    ASSERT_GE(plan.size(), 3u);
    EXPECT_EQ(runNames(s.pending()), plan);
    // A recorded run whose name is not in the plan must not count as progress.
    s.runs["not-in-plan"] = {"2025-01-01T00:00:00Z", std::nullopt};
    EXPECT_EQ(s.recorded(), 0);
    s.mark(plan[1], "clipped");
    s.mark(plan[0]);
    EXPECT_EQ(s.recorded(), 2);
    EXPECT_EQ(runNames(s.flagged()), std::vector<std::string>{plan[1]});
    // Marking again without a reason replaces the earlier entry and so lifts its flag.
    s.mark(plan[1]);
    EXPECT_TRUE(s.flagged().empty());
    EXPECT_TRUE(std::regex_match(s.runs[plan[1]].date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    s.mark(plan[1], "again");
    // redo() drops the mark, which makes the run pending again; for a name never marked it changes
    // nothing.
    s.redo(plan[1]);
    s.redo("never-marked");
    EXPECT_TRUE(s.flagged().empty());
    // plan[0] is still marked, so the pending list is the plan without its first run, with plan[1]
    // back in its planned place.
    auto expectedPending = plan;
    expectedPending.erase(expectedPending.begin());
    EXPECT_EQ(runNames(s.pending()), expectedPending);
    EXPECT_DOUBLE_EQ(s.secondsLeft(), s.plan().seconds(expectedPending));
    EXPECT_FALSE(s.isGridComplete());
}

TEST(CaptureState, CalibrationIsGoodWithinHalfADecibel)
{
    struct Case { double tone; bool clipped; bool headroom; bool good; };
    // The tone may lie from -18.5 to -17.5, edges included; both are exact in binary, so the edge
    // cases do not hang on rounding. NaN compares false with everything, so a test for "too far
    // off" would let it through where one for "near enough" refuses it.
    for (const Case c : {Case{-18.5, false, false, true}, Case{-17.5, false, false, true},
                         Case{-18.51, false, false, false}, Case{-17.49, false, false, false},
                         Case{-18, true, false, false}, Case{-18, false, true, false},
                         Case{std::nan(""), false, false, false}}) {
        CaptureCalibrationRecord r{{c.tone, -10, c.clipped}, 0, c.headroom, std::nullopt, ""};
        EXPECT_EQ(r.isGood(), c.good) << c.tone;
    }
}
