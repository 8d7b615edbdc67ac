/*
 * Checks how a pedal description becomes a list of recordings to make, and how long those
 * recordings take. CapturePedal cleans or refuses its input, CapturePassage supplies the music's
 * length and sections, and CaptureGrid combines a pedal with a size into a CapturePlan of named
 * runs. Run names are built from knob codes and positions, so the expectations on codes, names and
 * plans depend on each other: a change to the codes shows up in the later tests as well. The time
 * and audio checks use those plans together with the passage's tempo grid.
 */
#include "RuruvavOzed/Capture/CapturePlan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numeric>

using namespace RuruvavOzed;

namespace {

// Fixture with three knobs resting at 7, 5 and 3. Those positions and the codes d, t and l give
// the name d07-t05-l03 that the plan tests expect, so changing a knob name or rest value here
// breaks them. By default all three knobs are gridded.
CapturePedal dtl(CaptureFamily family = CaptureFamily::fuzz, std::vector<int> gridded = {0, 1, 2})
{
    return CapturePedal::make(std::nullopt, "Red Box", family, {"Drive", "Tone", "Level"}, gridded, {7, 5, 3},
                              "red", CaptureMode::reampBox);
}

std::vector<std::string> plannedRunNames(const std::vector<CaptureRun>& runs)
{
    std::vector<std::string> out;
    for (const auto& r : runs)
        out.push_back(r.name);
    return out;
}

TEST(CapturePedal, SlugsAndNumbers)
{
    struct Case { const char* name; const char* slug; };
    // Letters are lowercased and each run of other characters becomes one hyphen, with none left
    // at the ends: the two spaces in the second name give a single hyphen. Non-ASCII letters are
    // dropped rather than transliterated, and a name with nothing left falls back to pedal.
    for (const Case c : {Case{"Red Fuzz \u03c0!", "red-fuzz"}, Case{"Night  Owl NO-9", "night-owl-no-9"},
                         Case{"\u00c9cho Park", "cho-park"}, Case{"!!!", "pedal"}, Case{"", "pedal"}})
        EXPECT_EQ(CapturePedal::slug(c.name), c.slug) << c.name;

    struct Number { const char* text; bool number; };
    // Surrounding spaces are ignored, and a sign or a fraction still counts as a number. A lone em
    // space trims to nothing, which is not a number.
    for (const Number c : {Number{" 808 ", true}, Number{"2.5", true}, Number{"-3", true}, Number{"", false},
                           Number{"Tone 2", false}, Number{"\u2003", false}})
        EXPECT_EQ(CapturePedal::isOnlyANumber(c.text), c.number) << c.text;
}

TEST(CapturePedal, MakeCleansUp)
{
    // A name made only of spaces gets the default name, and because no id is given the id is then
    // the slug of that default.
    const auto blank = CapturePedal::make(std::nullopt, " \t\u00a0 ", CaptureFamily::drive, {}, {}, {}, "", CaptureMode::direct);
    EXPECT_EQ(blank.name, "My pedal");
    EXPECT_EQ(blank.id, "my-pedal");

    // Line breaks are not trimmed, other spaces are.
    EXPECT_EQ(CapturePedal::trimmed("\u2003 a b\t"), "a b");
    EXPECT_EQ(CapturePedal::trimmed("\na\n"), "\na\n");

    // The blank knob is dropped before the indexes are judged, so two knobs remain and index 2 is
    // out of range along with 5. The repeated 1 is kept once and the order given survives, leaving
    // 1, 0. The rest value 12 is clamped to 10, and the missing second one is filled with 5.
    const auto p = CapturePedal::make("given", "  Box ", CaptureFamily::boost, {"Drive", " ", "Tone"},
                                      {1, 1, 5, 0, 2}, {12}, "blue", CaptureMode::reampBox);
    EXPECT_EQ(p.id, "given");
    EXPECT_EQ(p.name, "Box");
    EXPECT_EQ(p.knobNames, (std::vector<std::string>{"Drive", "Tone"}));
    EXPECT_EQ(p.gridded, (std::vector<int>{1, 0}));
    EXPECT_EQ(p.rest, (std::vector<int>{10, 5}));
    EXPECT_EQ(CapturePedal::make(std::nullopt, "x", CaptureFamily::boost, {"a", "b"}, {}, {-3, 4}, "", CaptureMode::direct).rest,
              (std::vector<int>{0, 4}));

    // Knobs are cut to six first, so index 6 no longer exists. Of the remaining 5, 4, 3, 2 the
    // first three are kept, since at most three knobs can be gridded.
    const auto many = CapturePedal::make(std::nullopt, "x", CaptureFamily::boost, {"a", "b", "c", "d", "e", "f", "g"},
                                         {6, 5, 4, 3, 2}, {}, "", CaptureMode::direct);
    EXPECT_EQ(many.knobNames.size(), 6u);
    EXPECT_EQ(many.gridded, (std::vector<int>{5, 4, 3}));
}

TEST(CapturePedal, KnobCodes)
{
    using Names = std::vector<std::string>;
    struct Case { Names knobs; Names codes; };
    // A code is the shortest lowercase prefix that no earlier knob has taken: after t and tr, Trim
    // needs tri. When a name has no free prefix or no letters, the code is k plus a letter for the
    // knob's position, so B after Bass becomes kb. A name of pure punctuation gets p, the first
    // letter of the slug fallback.
    const Case cases[] = {
        {{"Drive", "Tone", "Level"}, {"d", "t", "l"}},
        {{"Tone", "Treble", "Trim"}, {"t", "tr", "tri"}},
        {{"Gain", "Gain"}, {"g", "ga"}},
        {{"Bass", "B"}, {"b", "kb"}},
        {{"1", "2"}, {"ka", "kb"}},
        {{"!!!"}, {"p"}},
    };
    for (const auto& c : cases) {
        const auto p = CapturePedal::make(std::nullopt, "x", CaptureFamily::other, c.knobs, {}, {}, "", CaptureMode::direct);
        EXPECT_EQ(p.knobCodes(), c.codes) << c.knobs.front();
    }
    // Codes stay distinct for twin names, but settings are keyed by the name itself. The second
    // Gain therefore overwrites the first, and the third value has no knob and is ignored.
    const auto twins = CapturePedal::make(std::nullopt, "x", CaptureFamily::other, {"Gain", "Gain"}, {}, {}, "", CaptureMode::direct);
    EXPECT_EQ(twins.settings({1, 2, 3}), (std::map<std::string, int>{{"Gain", 2}}));
}

TEST(CapturePedal, JSONRefusesPathsAndBrokenKnobs)
{
    const auto pedal = dtl();
    // Reading JSON is stricter than make: a rest value of 11 would be clamped there, but here it
    // is refused. Ids that could act as a path are refused too, because the id names the pedal's
    // folder.
    const nlohmann::json j = pedal;
    EXPECT_EQ(j.get<CapturePedal>(), pedal);
    EXPECT_EQ(j["family"], "fuzz");
    EXPECT_EQ(j["mode"], "reamp-box");

    struct Case { const char* what; const char* key; nlohmann::json value; };
    const Case cases[] = {
        {"parent id", "id", "../x"},
        {"nested id", "id", "a/b"},
        {"dot-dot id", "id", ".."},
        {"dot id", "id", "."},
        {"empty id", "id", ""},
        {"gridded past the knobs", "gridded", {3}},
        {"gridded twice", "gridded", {0, 0}},
        {"rest short of the knobs", "rest", {5, 5}},
        {"rest off the dial", "rest", {5, 5, 11}},
        {"blank name", "name", " "},
        {"unknown family", "family", "wah"},
        {"unknown mode", "mode", "line"},
    };
    for (const auto& c : cases) {
        // Each case spoils one key of a valid document, so the throw can only come from that key.
        auto bad = j;
        bad[c.key] = c.value;
        EXPECT_ANY_THROW(bad.get<CapturePedal>()) << c.what;
    }
    // No key has a default: leaving out any one of them must surface as the JSON library's own
    // exception.
    for (const char* key : {"id", "name", "family", "knobNames", "gridded", "rest", "paint", "mode"}) {
        auto missing = j;
        missing.erase(key);
        EXPECT_THROW(missing.get<CapturePedal>(), nlohmann::json::exception) << key;
    }
}

TEST(CapturePassage, LengthsAndSections)
{
    struct Case { const CapturePassage* passage; int bars; double seconds; int64_t frames48k; };
    // Lengths follow from 92 beats a minute in four-four time. 23 bars are 92 beats, exactly 60 s;
    // 17 bars are 68 beats, 44.348 s, and at 48 kHz the 2128695.65 frames round to 2128696.
    const Case cases[] = {
        {&CapturePassage::shortPassage(), 23, 60, 2'880'000},
        {&CapturePassage::standard(), 64, 166.957, 8'013'913},
        {&CapturePassage::truth(), 17, 44.348, 2'128'696},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passage->id);
        EXPECT_EQ(c.passage->bars(), c.bars);
        EXPECT_NEAR(c.passage->seconds(), c.seconds, 1e-3);
        EXPECT_EQ(c.passage->frames(48000), c.frames48k);
        EXPECT_EQ(CapturePassage::named(c.passage->id), *c.passage);
    }
    EXPECT_EQ(CapturePassage::named("long"), std::nullopt);

    const auto& s = CapturePassage::shortPassage();
    // The pair holds the section and the bar it starts at, not the offset into it: bar 5 lies in
    // the riff that starts at bar 2, so the second value is 2.
    const auto riff = s.section(5);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->first.id, "riff");
    EXPECT_EQ(riff->second, 2);
    // Bars count from zero, so 23 is one past the end and has no section, while a negative bar is
    // taken as part of the first section.
    EXPECT_EQ(s.section(23), std::nullopt);
    EXPECT_EQ(s.section(-1)->first.id, "silence");
    EXPECT_EQ(s.section(-1)->second, 0);
    EXPECT_EQ(CapturePassage::standard().barsOf("riff"), (CapturePassage::BarRange{4, 12}));
    EXPECT_EQ(s.barsOf("riff-low"), std::nullopt);
    EXPECT_EQ(s.grid(44100), (TempoGrid{92, 4, 4, 44100}));
}

TEST(CaptureGrid, RunNames)
{
    const auto p = dtl();
    EXPECT_EQ(CaptureGrid::name(p, {7, 5, 3}, {0, 1, 2}), "d07-t05-l03");
    // The last argument picks the knobs and their order. Indexes outside the knobs, here -1 and 9,
    // are skipped without an error.
    EXPECT_EQ(CaptureGrid::name(p, {7, 5, 3}, {2, -1, 9, 0}), "l03-d07");
    // Knob 1 is asked for but has no setting, so it leaves no part in the name.
    EXPECT_EQ(CaptureGrid::name(p, {7}, {0, 1}), "d07");
    const auto bare = CapturePedal::make(std::nullopt, "x", CaptureFamily::other, {}, {}, {}, "", CaptureMode::direct);
    // With no parts to join, a fixed name stands in, so a run's name is not empty.
    EXPECT_EQ(CaptureGrid::name(bare, {}, {}), "as-set");
}

TEST(CaptureGrid, Plans)
{
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        CapturePedal pedal;
        CaptureGridSize size;
        Names runs;            // all runs' names when short, else the first and last few
        Names withSignals;
    };
    // Quick ignores the gridded knobs and records one point at the rest positions. Standard steps
    // each gridded knob through 0, 5 and 10 and names only those knobs; the middle point and the
    // bypass carry the test signals. With nothing to grid, the larger sizes fall back to the
    // single rest point.
    const Case cases[] = {
        {"quick", dtl(), CaptureGridSize::quick, {"d07-t05-l03", "bypass"}, {"d07-t05-l03"}},
        {"standard on tone", dtl(CaptureFamily::drive, {1}), CaptureGridSize::standard,
         {"t00", "t05", "t10", "bypass"}, {"t05", "bypass"}},
        {"standard without gridded knobs", dtl(CaptureFamily::drive, {}), CaptureGridSize::standard,
         {"d07-t05-l03", "bypass"}, {"d07-t05-l03", "bypass"}},
        {"catalog without gridded knobs", dtl(CaptureFamily::drive, {}), CaptureGridSize::catalog,
         {"d07-t05-l03", "bypass"}, {"d07-t05-l03", "bypass"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plan = CaptureGrid::plan(c.pedal, c.size);
        EXPECT_EQ(plannedRunNames(plan.runs), c.runs);
        Names signalled;
        for (const auto& r : plan.runs)
            if (r.playsSignals)
                signalled.push_back(r.name);
        EXPECT_EQ(signalled, c.withSignals);
        // Planning the same pedal twice must give equal plans, so a plan can be rebuilt from the
        // pedal and the size.
        EXPECT_EQ(plan, CaptureGrid::plan(c.pedal, c.size));
    }

    const auto tone = CaptureGrid::plan(dtl(CaptureFamily::drive, {1}), CaptureGridSize::standard);
    // Knobs outside the grid stay at their rest positions, 7 and 3, in each point even though the
    // names leave them out.
    for (const auto& r : tone.points()) {
        EXPECT_EQ(r.settings[0], 7);
        EXPECT_EQ(r.settings[2], 3);
    }
    EXPECT_EQ(tone.run("t10")->settings, (std::vector<int>{7, 10, 3}));
    EXPECT_EQ(tone.run("t11"), std::nullopt);
    // Three knobs at three positions make 27 points, and the bypass is the 28th run.
    EXPECT_EQ(CaptureGrid::plan(dtl(), CaptureGridSize::standard).runs.size(), 28u);
}

TEST(CaptureGrid, CatalogPlans)
{
    const auto fuzz = CaptureGrid::plan(dtl(), CaptureGridSize::catalog);
    const auto points = fuzz.points();
    // Drive and Tone take 0, 5 and 10 while Level takes only 5 and 10, so 3 x 3 x 2 gives 18. The
    // last knob changes fastest, as the first three names show.
    ASSERT_EQ(points.size(), 18u);
    EXPECT_EQ(points[0].name, "d00-t00-l05");
    EXPECT_EQ(points[1].name, "d00-t00-l10");
    EXPECT_EQ(points[2].name, "d00-t05-l05");
    EXPECT_EQ(points[17].name, "d10-t10-l10");
    EXPECT_TRUE(std::all_of(points.begin(), points.end(), [](const CaptureRun& r) { return r.playsSignals; }));
    const auto sweeps = fuzz.sweeps();
    // Drive and Tone are swept but Level is not. The settings hold all knobs at the middle, and
    // sweepKnob tells which one moves.
    ASSERT_EQ(plannedRunNames(sweeps), (std::vector<std::string>{"sweep-d", "sweep-t"}));
    EXPECT_EQ(sweeps[0].settings, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(sweeps[1].sweepKnob, 1);
    EXPECT_FALSE(sweeps[0].playsSignals);
    EXPECT_EQ(fuzz.runs.back().name, "bypass");
    EXPECT_TRUE(fuzz.runs.back().playsSignals);

    const auto octave = CaptureGrid::plan(dtl(CaptureFamily::octave), CaptureGridSize::catalog);
    EXPECT_EQ(octave.points().size(), 18u);
    // This family sweeps only Drive, with Tone held at 10 instead of 5.
    ASSERT_EQ(octave.sweeps().size(), 1u);
    EXPECT_EQ(octave.sweeps()[0].settings, (std::vector<int>{5, 10, 5}));
    EXPECT_EQ(octave.sweeps()[0].sweepKnob, 0);

    const auto other = CaptureGrid::plan(dtl(CaptureFamily::other), CaptureGridSize::catalog);
    std::vector<std::string> signalled;
    for (const auto& r : other.points())
        if (r.playsSignals)
            signalled.push_back(r.name);
    // For this family only the centre point plays the test signals, unlike the fuzz catalog above
    // where all 18 do.
    EXPECT_EQ(signalled, (std::vector<std::string>{"d05-t05-l05"}));
}

TEST(CapturePlan, TimesAndSweepAudio)
{
    const auto quick = CaptureGrid::plan(dtl(), CaptureGridSize::quick);
    // The 60 s passage plus the 260 s of test signals; the bypass of a quick plan plays the
    // passage alone.
    EXPECT_DOUBLE_EQ(quick.seconds(quick.runs[0]), 320);
    EXPECT_DOUBLE_EQ(quick.seconds(quick.runs[1]), 60);
    // A list of names adds 20 s for each run, counts a repeated name once and skips an unknown
    // one: 320 + 60 + 2 x 20 = 420.
    EXPECT_DOUBLE_EQ(quick.seconds(std::vector<std::string>{"bypass", "d07-t05-l03", "bypass", "nope"}), 420);
    EXPECT_EQ(quick.seconds(std::vector<std::string>{}), 0);

    const auto standard = CaptureGrid::plan(dtl(), CaptureGridSize::standard);
    // 28 passages of 60 s, two sets of signals at 260 s and 28 x 20 s between them come to 1680 +
    // 520 + 560.
    EXPECT_DOUBLE_EQ(standard.seconds(plannedRunNames(standard.runs)), 2760);
    EXPECT_EQ(standard.sweepRepeats(), 2);

    const auto catalog = CaptureGrid::plan(dtl(), CaptureGridSize::catalog);
    EXPECT_NEAR(catalog.seconds(catalog.points()[0]), 426.957, 1e-3);
    // The standard passage's riff has 8 bars, 32 beats or 20.870 s, played once. The short
    // passage's riff has 4 bars, so it is played twice to reach the same length.
    EXPECT_NEAR(catalog.seconds(catalog.sweeps()[0]), 20.870, 1e-3);
    EXPECT_EQ(catalog.sweepRepeats(), 1);
    EXPECT_EQ(catalog.sweepFrames(48000), 1'001'739);

    // A short-c dry take: the riff (bars 2 to 6) twice over, and nothing for a take that stops early.
    std::vector<float> take(std::size_t(CapturePassage::shortPassage().frames(48000)));
    // Each sample holds its own index, so a value in the result tells where it was copied from.
    // The take has 2,880,000 frames, below 2^24, so a float still holds each index exactly.
    std::iota(take.begin(), take.end(), 0.0f);
    const auto audio = standard.sweepAudio(take, 48000);
    const int64_t start = CapturePassage::shortPassage().barStart(2, 48000);
    const int64_t end = CapturePassage::shortPassage().barStart(6, 48000);
    ASSERT_EQ(int64_t(audio.size()), 2 * (end - start));
    EXPECT_EQ(int64_t(audio.size()), standard.sweepFrames(48000));
    EXPECT_EQ(audio[0], float(start));
    EXPECT_EQ(audio[std::size_t(end - start)], float(start));
    EXPECT_TRUE(standard.sweepAudio(std::vector<float>(100, 1.0f), 48000).empty());

    // A passage without a riff falls back to its whole length, played once, and the take is then
    // handed back unchanged whatever its length.
    CapturePlan noRiff{CaptureGridSize::quick, CapturePassage::truth(), {}};
    EXPECT_EQ(noRiff.sweepFrames(48000), 2'128'696);
    EXPECT_EQ(noRiff.sweepAudio({1, 2, 3}, 48000), (std::vector<float>{1, 2, 3}));
}

TEST(CaptureRun, JSON)
{
    const CaptureRun sweep{"sweep-d", CaptureRun::Kind::sweep, {5, 5}, 0, false};
    const nlohmann::json j = sweep;
    // The keys come out in alphabetical order because nlohmann::json keeps objects sorted. The
    // playsSignals member is stored under the shorter key signals.
    EXPECT_EQ(j.dump(), R"({"kind":"sweep","name":"sweep-d","settings":[5,5],"signals":false,"sweepKnob":0})");
    EXPECT_EQ(j.get<CaptureRun>(), sweep);
    auto point = j;
    // Only sweeps have a knob to name, so this key may be absent and reads as no value.
    point.erase("sweepKnob");
    EXPECT_EQ(point.get<CaptureRun>().sweepKnob, std::nullopt);
    // Run names become part of file paths, so separators and empty names are refused on reading.
    for (const char* name : {"../x", "a/b", ""}) {
        auto bad = j;
        bad["name"] = name;
        EXPECT_ANY_THROW(bad.get<CaptureRun>()) << name;
    }
    auto badKind = j;
    badKind["kind"] = "loop";
    EXPECT_ANY_THROW(badKind.get<CaptureRun>());
    EXPECT_EQ(nlohmann::json("catalog").get<CaptureGridSize>(), CaptureGridSize::catalog);
    EXPECT_ANY_THROW(nlohmann::json("huge").get<CaptureGridSize>());
}

} // namespace
