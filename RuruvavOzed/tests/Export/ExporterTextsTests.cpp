/*
 * Pins the exact texts an export shows for tempo, pan, send and knob values, and the defaults,
 * equality and raw names of the option, preset, error and result types around it. The number
 * tables run value by value through Exporter's formatters, and one test repeats two of them under
 * a decimal-comma locale. That test changes process-wide state, so it saves the numeric locale
 * first and puts it back at the end.
 */
#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Export/ExportError.h"
#include "RuruvavOzed/Export/ExportOptions.h"
#include "RuruvavOzed/Export/ExportPreset.h"
#include "RuruvavOzed/Export/ExportResult.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace RuruvavOzed;

TEST(ExporterTexts, TempoPanSendAndKnob) {
    const std::pair<double, const char*> bpm[] = {{120, "120"}, {92.5, "92.5"}, {100.25, "100.25"}, {120.1234, "120.12"}, {100, "100"}};
    for (const auto& [v, t] : bpm)
        EXPECT_EQ(Exporter::bpmString(v), t) << v;
    // Pan is rounded to whole percent before the side is chosen: 0.004 is 0.4 percent and reads
    // "centre", while -0.005 is half a percent, rounds away from zero and reads "L 1".
    const std::pair<double, const char*> pan[] = {{0, "centre"}, {-0.3, "L 30"}, {0.004, "centre"}, {-0.004, "centre"}, {-0.005, "L 1"}, {1, "R 100"}};
    for (const auto& [v, t] : pan)
        EXPECT_EQ(Exporter::panText(v), t) << v;
    const std::pair<double, const char*> send[] = {{0, "none"}, {0.25, "25%"}, {0.004, "none"}, {1, "100%"}};
    for (const auto& [v, t] : send)
        EXPECT_EQ(Exporter::sendText(v), t) << v;
    // One decimal, dropped when it is zero: 6.96 rounds to 7.0 and reads "7". The half in 3.25
    // goes up to "3.3".
    const std::pair<double, const char*> knob[] = {{7, "7"}, {6.54, "6.5"}, {6.96, "7"}, {6.94, "6.9"}, {3.25, "3.3"}, {0, "0"}, {-2.5, "-2.5"}};
    for (const auto& [v, t] : knob)
        EXPECT_EQ(Exporter::knobText(v), t) << v;
}

TEST(ExporterTexts, IgnoreTheProcessLocale) {
    // Qt adopts the environment's locale; a decimal comma must never reach a text.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string the returned pointer refers
    // to.
    const std::string saved = previous ? previous : "C";
    // tools/install-deps.sh --tests generates de_DE.UTF-8, so this runs everywhere the project's tests run.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "no de_DE.UTF-8 locale: run tools/install-deps.sh --tests";
    EXPECT_EQ(Exporter::bpmString(92.5), "92.5");
    EXPECT_EQ(Exporter::knobText(6.54), "6.5");
    // The checks above are EXPECTs, so a failing one still reaches this restore.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ExportOptions, DefaultsAndEquality) {
    const ExportOptions o;
    EXPECT_EQ(o.stems, ExportStems::both);
    EXPECT_TRUE(o.withoutVocals.empty());
    EXPECT_FALSE(o.distroKid);
    EXPECT_FALSE(o.ridesIntoStems);
    ExportOptions a, b;
    // The two sets are filled in opposite orders, so equality has to rest on their contents.
    a.withoutVocals.insert(3);
    a.withoutVocals.insert(1);
    b.withoutVocals.insert(1);
    b.withoutVocals.insert(3);
    EXPECT_EQ(a, b);
    b.distroKid = true;
    EXPECT_NE(a, b);
}

TEST(ExportPreset, RawValues) {
    EXPECT_EQ(exportPreset("pellor"), ExportPreset::pellor);
    EXPECT_EQ(exportPreset("mix"), ExportPreset::mix);
    // Raw names match by exact case; an unknown name yields no value instead of a default.
    EXPECT_FALSE(exportPreset("Mix"));
    EXPECT_EQ(rawValue(ExportPreset::mix), "mix");
    std::vector<std::string_view> stems;
    for (ExportStems s : allExportStems)
        stems.push_back(rawValue(s));
    EXPECT_EQ(stems, (std::vector<std::string_view>{"dry", "wet", "both"}));
    EXPECT_EQ(exportStems("wet"), ExportStems::wet);
    EXPECT_FALSE(exportStems("Wet"));
}

TEST(ExportError, Text) {
    EXPECT_STREQ(ExportError::nothingRecorded().what(), "Nothing is recorded yet \u2014 there is nothing to export.");
    EXPECT_EQ(ExportError::nothingRecorded(), ExportError::nothingRecorded());
    const ExportResult r;
    EXPECT_FALSE(r.liveSet || r.noVocalsMix || r.distroKid || r.masterGain || r.masterLoudness || r.zip);
}
