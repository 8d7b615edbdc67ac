// A night on disk: the pass, the pedals' capture folders and runs, cards and names, the listening
// page, the sitting fitter's decision, and a whole night replayed from files.
#include "RuruvavOzed/Sitting/SittingFitter.h"
#include "RuruvavOzed/Sitting/SittingNight.h"
#include "RuruvavOzed/Sitting/SittingReplay.h"

#include "RuruvavOzed/Capture/CaptureAnalyzer.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/tests/Capture/CaptureFixture.h"
#include "SimulatedPedal.h"
#include "SyntheticGuitar.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <cstdlib>
#include <fstream>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// The one rate for the chain, the guitar, the simulated pedal and the WAV files, so frame counts
// compare directly: one second is 48000 frames.
constexpr int rate = 48000;

CaptureChain chain()
{
    CaptureChain c;
    c.interface = "Virtual";
    c.sampleRate = rate;
    return c;
}

// The night's name is fixed and the library is chosen by the test's name, so each test should pass
// a name of its own.
SittingNight night(const std::string& test)
{
    return SittingNight("sitting-2025-03-14-2115", CaptureFixture::library(test), chain(), CapturePassage::shortPassage());
}

// Three seconds of the synthetic guitar's riff.
std::vector<float> riff(double seconds = 3)
{
    // The cut starts at the first bar of the passage's "riff" section, which must exist, since the
    // lookup is dereferenced unchecked. Three seconds are 144000 frames, and the guitar must be
    // long enough to hold them.
    const auto& passage = CapturePassage::shortPassage();
    const auto guitar = OxbaneTestSupport::syntheticGuitar(passage, rate);
    const auto start = size_t(passage.barStart(passage.barsOf("riff")->start, rate));
    return {guitar.begin() + std::ptrdiff_t(start), guitar.begin() + std::ptrdiff_t(start + size_t(seconds * rate))};
}

// Takes its samples by value and processes that copy in place, so the caller's dry signal stays as
// it was and can serve as the pass. Only the gain differs between tests.
std::vector<float> through(std::vector<float> x, double gainDB)
{
    OxbaneTestSupport::SimulatedPedal pedal({60, gainDB, 5000, -6}, rate);
    pedal.process(x.data(), uint32_t(x.size()));
    return x;
}

// Makes the parent folder first, so a test can write pedal-1/return.wav without preparing pedal-1.
void writeMonoWAV(const fs::path& file, const std::vector<float>& samples)
{
    fs::create_directories(file.parent_path());
    WAVFile::write(file, {samples}, rate);
}

std::string page(const SittingNight& n)
{
    return AtomicFile::read(n.listenURL());
}

// tidy's verdict on a page: empty when it finds no errors.
std::string tidyErrors(const fs::path& file)
{
    const fs::path out = file.parent_path() / "tidy.txt";
    // -e asks tidy for messages only and -q drops the chatter. The messages go to stderr, which is
    // caught in tidy.txt beside the page; the quotes keep a path with spaces in one piece.
    const std::string command = "tidy -e -q '" + file.string() + "' > /dev/null 2> '" + out.string() + "'";
    const int status = std::system(command.c_str());
    const std::string said = fs::exists(out) ? AtomicFile::read(out) : "";
    // tidy also exits non-zero for mere warnings, so the status alone does not decide: messages
    // are returned only if they hold "Error".
    return status == 0 || said.find("Error") == std::string::npos ? "" : said;
}

} // namespace

TEST(SittingNight, ThePassIsStoredBeforeTheRecordChanges)
{
    SittingNight n = night("night-pass");
    // An empty pass is still a pass: a WAV file of no frames is written. Silence has no finite
    // level in decibels, so the record holds −200 for its peak.
    n.storePass({}, std::nullopt);
    EXPECT_EQ(n.record.passFile, "pass.wav");
    EXPECT_EQ(n.record.passPeakDBFS, -200);
    EXPECT_EQ(WAVFile::read(n.passURL()).info.frames, 0);
    EXPECT_TRUE(n.readPass().empty());

    const std::vector<float> pass(100, 0.5f);
    n.storePass(pass, "the pass clipped");
    // Half of full scale is 20·log10(0.5) = −6.02 dBFS.
    EXPECT_NEAR(*n.record.passPeakDBFS, -6.02, 0.01);
    // Read back from disk rather than from n.record, to show that the changed record was saved as
    // well.
    EXPECT_EQ(SittingRecord::load(n.folder)->passFlag, "the pass clipped");
    // The second pass replaced the empty first one under the same file name.
    EXPECT_EQ(n.readPass().size(), 100u);
}

TEST(SittingNight, PedalsGetTheirOwnCaptureFoldersWithThePassAsKeeper)
{
    SittingNight n = night("night-pedals");
    // The passage's full length in frames is the most a keeper holds: the second case passes 500
    // frames more and expects them cut off, while shorter passes keep their length.
    const int64_t whole = CapturePassage::shortPassage().frames(rate);
    // The cases share one library and depend on their order: the third repeats the second's name
    // and gets the id with "-2" because that folder is taken. A blank name becomes "My pedal".
    const struct {
        std::string name;
        size_t length;
        std::string id;
        std::string pedalName;
        int64_t frames;
    } cases[] = {
        {"  ", 1000, "pedal", "My pedal", 1000},
        {"Pedal 1 · 2025", size_t(whole) + 500, "pedal-1-2025", "Pedal 1 · 2025", whole},
        {"Pedal 1 · 2025", 10, "pedal-1-2025-2", "Pedal 1 · 2025", 10},
        {"\tx ", 10, "x", "x", 10},
    };
    for (const auto& c : cases) {
        const auto [folder, state] = n.beginPedal(3, c.name, std::vector<float>(c.length, 0.1f), "black");
        EXPECT_EQ(folder.pedalID, c.id);
        EXPECT_EQ(state.pedal.name, c.pedalName);
        ASSERT_TRUE(state.sitting);
        // The card keeps the name exactly as given, blanks included, while the pedal's own name is
        // trimmed.
        EXPECT_EQ(state.sitting->cardName, c.name);
        EXPECT_EQ(state.sitting->number, 3);
        ASSERT_TRUE(state.keeper());
        EXPECT_EQ(state.keeper()->file, "di/the-pass/b/short-c-1.wav");
        // The keeper's file is relative to the capture folder, so it has to go through folder.url
        // to be opened.
        EXPECT_EQ(WAVFile::read(folder.url(state.keeper()->file)).info.frames, c.frames);
        // The returned state must match the one on disk, or a later load would lose what the
        // caller sees now.
        EXPECT_EQ(CaptureState::load(folder), state);
        // No calibration returns tonight: no test files, and no error.
        EXPECT_FALSE(fs::exists(folder.root / "test"));
    }
    // Without a pass given or stored the folder is made, then the pass is missed.
    try {
        // With no pass given, beginPedal turns to the night's stored one, and this night never
        // stored any.
        n.beginPedal(4, "Late", std::nullopt, "black");
        FAIL();
    } catch (const SittingError& e) {
        EXPECT_STREQ(e.what(), "The sitting has no guitar pass.");
    }
    EXPECT_TRUE(fs::exists(n.library / "late"));
    EXPECT_FALSE(fs::exists(n.library / "late" / "capture.json"));
}

TEST(SittingNight, CalibrationReturnsAreCopiedIntoEachPedal)
{
    SittingNight n = night("night-calibration");
    // Stored before the pedal begins, since beginPedal does the copying. The lengths differ, 480
    // frames for the tone and 960 for the loop-back, so a swap of the two files would show.
    n.storeCalibrationFiles(std::vector<float>(480, 0.125f), std::vector<float>(960, 0.0f));
    n.storePass(std::vector<float>(100, 0.1f), std::nullopt);
    // Passing no audio makes the pedal take the pass stored just above.
    const auto [folder, state] = n.beginPedal(1, "Fuzz", std::nullopt, "black");
    EXPECT_EQ(WAVFile::read(folder.toneURL()).info.frames, 480);
    EXPECT_EQ(WAVFile::read(folder.loopbackURL()).info.frames, 960);
    // No calibration record: the loop-back's manifest carries no latency.
    EXPECT_EQ(folder.manifest(folder.loopbackURL())->latencySamples, 0);
    EXPECT_EQ(folder.manifest(folder.toneURL())->kind, CaptureFileKind::tone);
}

TEST(SittingNight, RunsCardsAndNames)
{
    SittingNight n = night("night-cards");
    auto [folder, state] = n.beginPedal(1, "Pedal 1", std::vector<float>(1000, 0.1f), "black");
    // storeRun changes the state it is given and saves it, so the same object serves the checks
    // below. The run is 200 frames longer than the pass and is expected back whole.
    n.storeRun(folder, state, std::vector<float>(1200, 0.2f), {{CaptureSignal::dc, std::vector<float>(10, 0.0f)}},
               "1 dropout(s) in the pass");
    EXPECT_EQ(state.runs.at("as-set").flag, "1 dropout(s) in the pass");
    EXPECT_EQ(WAVFile::read(folder.reampURL("as-set", state)).info.frames, 1200);
    EXPECT_TRUE(fs::exists(folder.signalURL("as-set", CaptureSignal::dc)));
    EXPECT_TRUE(folder.runManifest("as-set"));
    EXPECT_EQ(CaptureState::load(folder), state);

    // Cards arrive as 2, 1, 2. They are kept in number order, and a card with a number already
    // present replaces the old one, so B2 takes the place of B and two remain.
    n.addCard({2, "B", "b", false, std::nullopt, std::nullopt});
    n.addCard({1, "Pedal 1", folder.pedalID, true, 0.05, std::nullopt});
    n.addCard({2, "B2", "b", true, std::nullopt, std::nullopt});
    ASSERT_EQ(n.record.cards.size(), 2u);
    EXPECT_EQ(n.record.cards[0].number, 1);
    EXPECT_EQ(n.record.cards[1].name, "B2");
    EXPECT_EQ(SittingRecord::load(n.folder), n.record);

    // A number without a card is refused by the return value, not by an exception.
    EXPECT_FALSE(n.name(9, "Nine", std::nullopt));
    // Naming reaches two files, the night's record and the pedal's capture, and trims the name and
    // the knob words.
    ASSERT_TRUE(n.name(1, "  Big Muff ", " all at noon "));
    EXPECT_EQ(n.record.cards[0].name, "Big Muff");
    // Loaded afresh because the local state was taken before the naming and still holds the old
    // name.
    EXPECT_EQ(CaptureState::load(folder)->pedal.name, "Big Muff");
    EXPECT_EQ(CaptureState::load(folder)->sitting->knobWords, "all at noon");
    // A blank name keeps every name; blank knob words clear them.
    ASSERT_TRUE(n.name(1, " ", " "));
    EXPECT_EQ(n.record.cards[0].name, "Big Muff");
    EXPECT_FALSE(CaptureState::load(folder)->sitting->knobWords);
    EXPECT_EQ(SittingRecord::load(n.folder), n.record);

    // A pedal with knobs has no "as-set" run to store into.
    CaptureState knobs = CaptureFixture::state("knobs");
    try {
        // The refusal comes before any folder is made, which the last check of this test relies
        // on.
        n.storeRun(CaptureFolder{n.library / "knobs", "knobs"}, knobs, {}, {}, std::nullopt);
        FAIL();
    } catch (const SittingError& e) {
        EXPECT_STREQ(e.what(), "Nothing came back for the run.");
    }
    EXPECT_FALSE(fs::exists(n.library / "knobs"));
}

// A crash in the middle of naming a card leaves the files written together as they were, their
// temporaries and kept links beside them: the next open of the night sweeps those, and only those.
TEST(SittingNight, AnOpenSweepsWhatACrashedNamingLeftBeside)
{
    SittingNight n = night("night-leftovers");
    auto [folder, state] = n.beginPedal(1, "Pedal 1", std::vector<float>(1000, 0.1f), "black");
    n.addCard({1, "Pedal 1", folder.pedalID, true, 0.05, std::nullopt});
    ASSERT_TRUE(n.name(1, "Big Muff", std::nullopt));
    // The leftovers and the file that must stay are all dated an hour back, so age cannot explain
    // why one survives the sweep and the others do not.
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const std::vector<fs::path> leftovers{n.folder / ".sitting.json.Ab12Cd", folder.root / ".capture.json.Xy34Zw",
                                          folder.root / ".profile.json.Qr56St"};
    for (const fs::path& leftover : leftovers) {
        std::ofstream(leftover) << "half";
        fs::last_write_time(leftover, earlier);
    }
    // A kept link: a second name of the capture as it was before the naming.
    fs::create_hard_link(folder.stateURL(), folder.root / ".capture.json.Kp78Lm");
    // A hard link shares its file with the first name, so setting the time through capture.json
    // ages the kept link as well.
    fs::last_write_time(folder.stateURL(), earlier);
    // Shaped like a leftover, with a leading dot and six characters at the end, but built on a
    // name that is not one of the night's own files.
    const fs::path someonesFile = folder.root / ".notes.txt.Ab12Cd";
    std::ofstream(someonesFile) << "mine";
    fs::last_write_time(someonesFile, earlier);

    // Opening the night does the sweep, in its own folder and in the folders of its cards' pedals.
    const auto opened = SittingNight::open(n.folder);
    ASSERT_TRUE(opened);
    for (const fs::path& leftover : leftovers)
        EXPECT_FALSE(fs::exists(leftover)) << leftover;
    EXPECT_FALSE(fs::exists(folder.root / ".capture.json.Kp78Lm"));
    EXPECT_TRUE(fs::exists(someonesFile));
    // Removing a kept link takes away one name only; the record and the capture must still load
    // with the new name.
    EXPECT_EQ(opened->record.cards.at(0).name, "Big Muff");
    EXPECT_EQ(CaptureState::load(folder)->pedal.name, "Big Muff");
}

TEST(SittingListenPage, RowsAreEscapedAndNumberedAcrossCards)
{
    // The title holds each character that needs escaping, plus an apostrophe, which is expected to
    // stay as it is.
    const auto text = SittingNight::listenPage("a \"night\" & <more> 'here'", {{"x", "../p/a.wav"}, {"y", "../p/b.wav"}});
    EXPECT_NE(text.find("<title>a &quot;night&quot; &amp; &lt;more&gt; 'here' \u2014 listening</title>"), std::string::npos);
    EXPECT_NE(text.find("<h1>a &quot;night&quot; &amp; &lt;more&gt; 'here'</h1>"), std::string::npos);
    // Checked as one string, so the rows must follow each other directly and the list must close
    // right after the last. The numbers count on from 1, whatever the labels say.
    EXPECT_NE(text.find("<button><b>1</b>x</button><audio preload=\"none\" src=\"../p/a.wav\"></audio>\n"
                        "<button><b>2</b>y</button><audio preload=\"none\" src=\"../p/b.wav\"></audio></div>"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("</script></body></html>"));

    // A page without rows still has its list and its bar.
    const auto empty = SittingNight::listenPage("t", {});
    EXPECT_NE(empty.find("<div class=\"list\"></div><div id=\"bar\">"), std::string::npos);
}

TEST(SittingFitter, MissingTakesAreRefusedBeforeAnythingIsWritten)
{
    SittingNight n = night("fitter-missing");
    // The pass is stored as the dry take but no run follows, so the first thing the fitter misses
    // is the as-set recording.
    auto [folder, state] = n.beginPedal(1, "Pedal", std::vector<float>(1000, 0.1f), "black");
    try {
        SittingFitter::fit(folder, state, 0);
        FAIL();
    } catch (const PedalFitError& e) {
        EXPECT_STREQ(e.what(), "The capture has no recording of as-set.");
    }
    // Now both the dry take and the run are missing, and the error names the dry take, so that one
    // is checked first. Only the local state is changed, not the file.
    state.takes.clear();
    try {
        SittingFitter::fit(folder, state, 0);
        FAIL();
    } catch (const PedalFitError& e) {
        EXPECT_EQ(e.missing, "dry take");
    }
    EXPECT_FALSE(fs::exists(folder.root / "profile.json"));
}

TEST(SittingFitter, KeepsAModelOnlyWhenItIsCloseToTheHardware)
{
    const auto dry = riff();
    // Both returns pass through the same simulated pedal at the same gain, so only the match with
    // the dry take separates a kept model from a refused one.
    const struct {
        const char* name;
        std::vector<float> wet;
        bool model;
    } cases[] = {
        {"a drive pedal", through(dry, 12), true},
        {"a return that has nothing to do with the pass", through(riff(5), 12), false},
    };
    for (const auto& c : cases) {
        SittingNight n = night("fitter-decision");
        auto [folder, state] = n.beginPedal(1, "Pedal", dry, "black");
        // A copy, because the cases are const. The second return starts as five seconds and loses
        // its first two, 240000 − 96000 = 144000 frames, so it is as long as the pass and its
        // length cannot give it away.
        auto wet = c.wet;
        if (!c.model)   // the riff from two seconds on: same kind of sound, another moment
            wet.erase(wet.begin(), wet.begin() + 2 * rate);
        n.storeRun(folder, state, wet, {}, std::nullopt);
        std::vector<std::string> said;
        // The callback collects the fitter's progress messages, which show below that the step for
        // test signals was skipped.
        const auto outcome = SittingFitter::fit(folder, state, 4, [&said](const std::string& t) { said.push_back(t); });
        EXPECT_EQ(outcome.isModel(), c.model) << c.name;
        EXPECT_EQ(outcome.reason.has_value(), !c.model) << c.name;
        // The error is given whether or not the model is kept; the reason comes only with a
        // refusal. Fatal, since the error is dereferenced below.
        ASSERT_TRUE(outcome.error) << c.name;
        // A refused model leaves neither a profile nor a rendering behind.
        EXPECT_EQ(fs::exists(folder.root / "profile.json"), c.model) << c.name;
        EXPECT_EQ(fs::exists(folder.root / "analysis" / "model.wav"), c.model) << c.name;
        // No test returns, no analysis.
        EXPECT_EQ(std::count(said.begin(), said.end(), "reading the test signals"), 0);
        if (!c.model) {
            // The reason is rebuilt from the error with the same rounding to whole percent: an
            // error of 0.42 would read 42%.
            char expected[64];
            std::snprintf(expected, sizeof expected, "the model is %.0f%% away from the hardware", *outcome.error * 100);
            EXPECT_EQ(outcome.reason, expected);
            // An error equal to the limit is already too far away.
            EXPECT_GE(*outcome.error, SittingFitter::noModelError);
        } else {
            // The model's rendering covers the pass frame for frame.
            EXPECT_EQ(WAVFile::read(folder.root / "analysis" / "model.wav").info.frames, int64_t(dry.size()));
        }
    }
}

TEST(SittingReplay, PedalFoldersAreTakenInNumberOrder)
{
    const auto folder = CaptureFixture::library("replay-order");
    for (const char* name : {"pedal-10", "pedal-2", "pedal-1", "pedal-x", "other"})
        fs::create_directories(folder / name);
    std::vector<std::string> names;
    for (const auto& p : SittingReplay::pedalFolders(folder))
        names.push_back(p.filename().string());
    // Sorted by number, not as text, which would put pedal-10 before pedal-2. A pedal folder
    // without a number comes first, and "other" is left out for lack of the prefix.
    EXPECT_EQ(names, (std::vector<std::string>{"pedal-x", "pedal-1", "pedal-2", "pedal-10"}));
    EXPECT_TRUE(SittingReplay::pedalFolders(folder / "missing").empty());
}

TEST(SittingReplay, RefusesFoldersAndLevelsItCannotReplay)
{
    const auto folder = CaptureFixture::library("replay-refused");
    writeMonoWAV(folder / "pass.wav", std::vector<float>(100, 0.1f));
    // There is a pass but no pedal folder yet, so the run is refused, and it must not have created
    // the cards folder by then.
    SittingReplay replay(folder, std::nullopt, 0);
    const QDateTime date(QDate(2025, 3, 14), QTime(21, 15), QTimeZone::utc());
    try {
        replay.run(date);
        FAIL();
    } catch (const SittingError& e) {
        EXPECT_EQ(e.kind, SittingError::Kind::notAFolder);
    }
    EXPECT_FALSE(fs::exists(folder / "cards"));
    fs::create_directories(folder / "pedal-1");
    for (double level : {-18.5, -50.0, -90.0}) {
        // The level is read at each run, so one replay can be tried with several.
        replay.pedalLevelDBFS = level;
        EXPECT_THROW(replay.run(date), std::invalid_argument) << level;
    }
}

TEST(SittingReplay, ATwoPedalNightGivesTheSameCardsEveryTime)
{
    const auto folder = CaptureFixture::library("replay-night");
    const auto pass = riff();
    // The layout a replay reads: pass.wav at the top and a return.wav in each pedal folder. Both
    // returns come from the same pass, with gains of 6 and 24 dB, so the two pedals differ.
    writeMonoWAV(folder / "pass.wav", pass);
    writeMonoWAV(folder / "pedal-1" / "return.wav", through(pass, 6));
    writeMonoWAV(folder / "pedal-2" / "return.wav", through(pass, 24));
    const QTimeZone zone("UTC");
    const QDateTime date(QDate(2025, 3, 14), QTime(21, 15), zone);
    std::vector<std::string> said;
    SittingReplay replay(folder, std::nullopt, 4, [&said](const std::string& t) { said.push_back(t); });
    // The date and the zone are given rather than taken from the clock, because card and folder
    // names are built from them.
    const auto [first, steps] = replay.run(date, zone);
    ASSERT_FALSE(steps.empty());
    // The first step is the calibration, with the line a fresh Sitting shows.
    EXPECT_EQ(steps.front(), (SittingReplay::Step{Sitting::Command::calibrate(), Sitting::Phase::calibrating(),
                                                  Sitting(). line()}));
    EXPECT_EQ(steps.back().command, Sitting::Command::showList());
    EXPECT_EQ(std::count(said.begin(), said.end(), "pedal 2: pedal-2"), 1);
    ASSERT_EQ(first.record.cards.size(), 2u);
    // Heard at 4 s and at 12 s into the night.
    EXPECT_EQ(first.record.cards[0].name, "Pedal 1 \u00b7 2025-03-14 \u00b7 21:15");
    EXPECT_EQ(first.record.cards[1].name, "Pedal 2 \u00b7 2025-03-14 \u00b7 21:15");
    // With no library given, the night goes into "cards" inside the replayed folder.
    EXPECT_EQ(first.folder, folder / "cards" / "sitting-2025-03-14-2115");
    for (const auto& card : first.record.cards) {
        const auto capture = first.cardFolder(card);
        ASSERT_TRUE(capture);
        EXPECT_TRUE(CaptureState::load(*capture)->registered);
    }
    const auto text = page(first);
    // Only two cards were made, so a row numbered 4 shows that the count runs on from one card to
    // the next.
    EXPECT_NE(text.find("<b>4</b>"), std::string::npos);
    EXPECT_EQ(tidyErrors(first.listenURL()), "");

    // The same audio again, into a library of its own: the same cards.
    SittingReplay again(folder, CaptureFixture::library("replay-night-again"), 4);
    const auto [second, steps2] = again.run(date, zone);
    EXPECT_EQ(steps2, steps);
    ASSERT_EQ(second.record.cards.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(second.record.cards[i].name, first.record.cards[i].name);
        EXPECT_EQ(second.record.cards[i].pedalID, first.record.cards[i].pedalID);
        EXPECT_EQ(second.record.cards[i].fitted, first.record.cards[i].fitted);
        // Compared without tolerance: the fit must give the very same error for the same audio.
        EXPECT_EQ(second.record.cards[i].fitError, first.record.cards[i].fitError);
    }
}
