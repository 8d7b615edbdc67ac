/*
 * Checks the HTML that PedalReport makes from pedal analyses and profiles by searching it for
 * exact pieces of text. A helper builds one well-filled analysis, and the tests remove or replace
 * parts of it to reach what is shown for absent data. The expected strings follow from the
 * helper's numbers, so a change there moves expectations in several tests. The last test also runs
 * the tidy tool over a page written to a scratch file.
 */
#include "RuruvavOzed/Capture/PedalAnalysis.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Fitting/PedalReport.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace RuruvavOzed;

namespace {

bool reportHas(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The knob order names Level but the settings give only Drive, so a summary row has to show the
// absent knob as 0. Without sweeps the frequencies stay filled, which leaves a grid with nothing
// measured on it.
PedalAnalysis analysis(const std::string& name, bool withSweeps = true)
{
    PedalAnalysis a;
    a.name = name;
    a.mode = "reamp-box";
    a.size = "quick";
    a.knobOrder = {"Drive", "Level"};
    a.settings = {{"Drive", 7}};
    a.frequencies = PedalDSP::logGrid(40, 12000, 6);
    if (withSweeps)
        for (double level : {-30.0, -20.0}) {
            PedalAnalysis::Sweep s;
            s.levelDBFS = level;
            for (std::size_t i = 0; i < a.frequencies.size(); ++i) {
                // Each sweep is a tent with its top at index 20, 10 dB above the sweep's level,
                // falling 0.5 dB a step: the -20 dBFS sweep reads -10 there and -20 at index 0.
                // SummaryRows relies on this index.
                s.fundamentalDBFS.push_back(level + 10 - std::fabs(double(i) - 20) * 0.5);
                s.thdPercent.push_back(i % 7 == 0 ? -1 : 5 + double(i));
                s.secondDB.push_back(-30);
                s.thirdDB.push_back(-20);
            }
            a.sweeps.push_back(s);
        }
    a.levelCurve = PedalAnalysis::LevelCurve{{-40, -37, -34, -31}, {-20, -19, -18.5, -18}, 2};
    a.noise = PedalAnalysis::Noise{-80, {-100, -110, -120}, 0, 50};
    a.low = PedalAnalysis::LowEnd{0.95, std::nullopt};
    a.chain = PedalAnalysis::Chain{0.3, 0.9999, 0.2, std::nullopt};
    a.findings = {"Tone <loud> & clear"};
    a.caveats = {"A caveat"};
    return a;
}

} // namespace

TEST(PedalReport, EscapesDataAndCyclesCaptureColours)
{
    EXPECT_EQ(PedalReport::escape("<b>\"Fuzz\" & co</b>"), "&lt;b&gt;&quot;Fuzz&quot; &amp; co&lt;/b&gt;");
    // A seventh capture takes the first colour again, never a class the sheet does not colour.
    EXPECT_EQ(PedalReport::captureStyle(1), "p1");
    EXPECT_EQ(PedalReport::captureStyle(6), "p6");
    EXPECT_EQ(PedalReport::captureStyle(7), "p1");
    std::vector<PedalAnalysis> seven;
    for (int i = 1; i <= 7; ++i)
        seven.push_back(analysis("Pedal " + std::to_string(i)));
    const std::string page = PedalReport::page(seven, {});
    // The search covers the whole page, so no text in it may hold these two characters together;
    // the name Pedal 7 does not, because of its space.
    EXPECT_FALSE(reportHas(page, "p7"));
    EXPECT_TRUE(reportHas(page, "Pedal 1 \u00b7 Pedal 2"));
    EXPECT_TRUE(reportHas(page, " \u2014 side by side"));
    EXPECT_TRUE(reportHas(page, "Measured from the captures by"));
    EXPECT_TRUE(reportHas(page, "<h2>Against each other</h2>"));
}

TEST(PedalReport, SummaryRows)
{
    PedalAnalysis a = analysis("One");
    PedalAnalysis bare = analysis("Bare", false);
    bare.levelCurve.reset();
    bare.noise.reset();
    bare.low.reset();
    // -0.125 is exact in binary and lies halfway between two hundredths; the expected text rounds
    // it to the even one, -0.12. The other analysis has no fourth value and reads (no check).
    bare.chain = PedalAnalysis::Chain{0.3, 0.9, 0.2, -0.125};
    const std::string table = PedalReport::rows({a, bare});
    for (const char* cell : {"<td>Drive 7 \u00b7 Level 0</td>", "<td>quick \u00b7 reamp box</td>",
                             "<td>passes 10 Hz</td>", "<td>+0.3 dB (no check)</td>", "<td>+0.3 dB (check -0.12 dB)</td>",
                             "<td>no truth set</td>", "<td>\u2014</td>", "<td>-80 dBFS</td>", "<td>50 dB</td>"})
        EXPECT_TRUE(reportHas(table, cell)) << cell;
    // The voice of the -20 dBFS sweep peaks at grid index 20: 40 × 2^(20/6) ≈ 403 Hz.
    EXPECT_TRUE(reportHas(table, "<td>403 Hz</td>")) << table;
}

TEST(PedalReport, ChartsScaleAndSkipWhatCannotBeDrawn)
{
    using S = PedalReport::Series;
    // Both points share x = 1, so there is no width to scale and the chart is an empty string, as
    // it is for a series with no points.
    EXPECT_EQ(PedalReport::chart("Flat", {S{"x", "s1", {{1, 1}, {1, 2}}}}, false, {}, "", "", 6), "");
    EXPECT_EQ(PedalReport::chart("None", {S{"x", "s1", {}}}, false, {}, "", "", 6), "");
    // All values on one grid value: a range of exactly one step, lines at 6 and 12.
    const std::string one = PedalReport::chart("T", {S{"a", "s2", {{0, 6}, {10, 6}}}}, false, {5}, "in", "out", 6);
    // The plot spans x 46 to 508 and y 26 to 226, with y growing downward. Inputs 0 and 10 fall on
    // its two sides and the value 6, the lowest line, on its bottom edge.
    EXPECT_TRUE(reportHas(one, "<path class=\"l s2\" d=\"M46.0 226.0 L508.0 226.0\"/>")) << one;
    EXPECT_TRUE(reportHas(one, ">12</text>"));
    EXPECT_FALSE(reportHas(one, ">18</text>"));
    // The tick at 5 is halfway from 0 to 10: 46 + 462 / 2 = 277.
    EXPECT_TRUE(reportHas(one, "<line class=\"g\" x1=\"277.0\" x2=\"277.0\" y1=\"26.0\" y2=\"226.0\"/>"));
    // Tick labels on a logarithmic frequency axis.
    const std::string log = PedalReport::chart("F", {S{"a", "s1", {{50, 0}, {10000, 1}}}}, true,
                                               PedalReport::frequencyTicks, "Hz", "dB", 6);
    EXPECT_TRUE(reportHas(log, ">2k</text>"));
    EXPECT_TRUE(reportHas(log, ">500</text>"));
    // A level curve whose inputs are all equal has no chart.
    PedalAnalysis a = analysis("Same");
    a.levelCurve = PedalAnalysis::LevelCurve{{-20, -20, -20}, {-1, -2, -3}, 0};
    EXPECT_EQ(PedalReport::levelChart({a}), "");
    // Without sweeps: no response or distortion figure.
    EXPECT_EQ(PedalReport::responseChart(analysis("Bare", false)), "");
}

TEST(PedalReport, ProfilesTable)
{
    PedalProfile fitted;
    fitted.name = "Fitted";
    // Shares are printed as whole percentages, 0.05 as 5% and 0.12 as 12%, and 1.25, another exact
    // tie, as 1.2.
    fitted.fit = PedalProfile::Fit{0.9, 0.05, 0.12, 1.25, -0.5, "d", std::vector<double>{1, 2.5}};
    fitted.second = PedalProfile::SecondStage{80, 4000, 6, 0.5};
    PedalProfile plain;
    plain.name = "Plain";
    const std::string html = PedalReport::profiles({fitted, plain});
    for (const char* cell : {"<td>12%</td>", "<td>5%</td>", "<td>within 1.2 dB</td>", "<td>-0.5 dB</td>",
                             "<td>1.0 \u00b7 2.5 dB</td>", "<td>none needed</td>",
                             "<td>high-pass 80 Hz \u00b7 low-pass 4000 Hz \u00b7 drive 6 dB \u00b7 hard 0.50</td>"})
        EXPECT_TRUE(reportHas(html, cell)) << cell;
}

TEST(PedalReport, PageForOneCapturePassesTidy)
{
    if (!TestFiles::haveTool("tidy"))
        GTEST_SKIP() << "tidy is not installed";
    PedalAnalysis a = analysis("<b>\"Fuzz\" & co</b>");
    a.findings.push_back("<script>alert(1)</script>");
    const std::string page = PedalReport::page({a}, {{"Notes & <more>", "<p>kept</p>"}});
    EXPECT_TRUE(reportHas(page, "&lt;b&gt;&quot;Fuzz&quot; &amp; co&lt;/b&gt; \u2014 what the pedal does"));
    EXPECT_TRUE(reportHas(page, "<h2>The curves</h2>"));
    EXPECT_TRUE(reportHas(page, "Measured from the capture by"));
    EXPECT_FALSE(reportHas(page, "<script>"));
    EXPECT_FALSE(reportHas(page, "<b>"));
    // The section's heading is escaped but its body goes in as it stands, so whoever passes a body
    // must supply finished HTML.
    EXPECT_TRUE(reportHas(page, "<h2>Notes &amp; &lt;more&gt;</h2><p>kept</p>"));
    const auto file = TestFiles::scratch("report.html");
    AtomicFile::write(file, page);
    int status = 0;
    const std::string said = TestFiles::run("tidy -e -q " + TestFiles::quoted(file), &status);
    // tidy exits with 0 for no complaint, 1 for warnings and 2 for errors, so warnings pass here
    // and the loop below checks what they say.
    EXPECT_LT(WEXITSTATUS(status), 2) << said;
    // Its only warnings are about the empty legend swatches.
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            EXPECT_TRUE(reportHas(line, "trimming empty <span>")) << line;
        }
    }
}
