/*
 * Checks the tempo-map MIDI writer and reader against fixed bytes and against each other. song()
 * builds a small file from a tempo, a meter, a marker bar and a length in bars. The tests search
 * its bytes for whole events, parse it back, damage it to see it refused, and hand it to the
 * external midicsv tool. Expected positions all follow from 480 ticks per quarter note.
 */
#include "RuruvavOzed/Export/MIDIFile.h"

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace RuruvavOzed;
using Bytes = std::vector<std::uint8_t>;

namespace {

bool contains(const Bytes& hay, const Bytes& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

Bytes song(double bpm, int num, int den, int markerBar = 1, int totalBars = 8) {
    return MIDIFile::tempoFile("Night Drive", bpm, num, den, markerBar, "First played bar (bar 2)", totalBars);
}

} // namespace

TEST(MIDIFile, WritesTempoMeterAndMarkerBytes) {
    const struct {
        double bpm;
        Bytes tempo;
    } tempos[] = {{120, {0x07, 0xA1, 0x20}}, {92.5, {0x09, 0xE5, 0xC9}}};
    // The tempo event holds microseconds per quarter note in three big-endian bytes: 60000000 /
    // 92.5 = 648648.65, rounded to 648649 = 0x09E5C9.
    for (const auto& t : tempos) {
        Bytes tempoEvent{0xFF, 0x51, 0x03};
        tempoEvent.insert(tempoEvent.end(), t.tempo.begin(), t.tempo.end());
        EXPECT_TRUE(contains(song(t.bpm, 4, 4), tempoEvent)) << t.bpm;
    }
    // The meter's denominator is stored as a power of two, so 4 becomes 0x02 and 8 becomes 0x03.
    EXPECT_TRUE(contains(song(120, 4, 4), {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}));
    EXPECT_TRUE(contains(song(120, 6, 8), {0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08}));
    // One 4/4 bar is 1920 = 15 * 128 + 0 ticks, so the variable-length delta before the marker is
    // 0x8F 0x00.
    EXPECT_TRUE(contains(song(120, 4, 4, 1), {0x8F, 0x00, 0xFF, 0x06}));

    const Bytes file = song(120, 4, 4);
    // Format 0, one track, 480 = 0x01E0 ticks per quarter.
    EXPECT_EQ(Bytes(file.begin() + 8, file.begin() + 14), (Bytes{0x00, 0x00, 0x00, 0x01, 0x01, 0xE0}));
    // A marker beyond the last bar ends the track right at the marker.
    const Bytes beyond = song(120, 4, 4, 10, 8);
    EXPECT_EQ(Bytes(beyond.end() - 4, beyond.end()), (Bytes{0x00, 0xFF, 0x2F, 0x00}));

    EXPECT_EQ(MIDIFile::ticksPerBar(4, 4), 1920);
    EXPECT_EQ(MIDIFile::ticksPerBar(3, 4), 1440);
    EXPECT_EQ(MIDIFile::ticksPerBar(6, 8), 1440);
    EXPECT_EQ(MIDIFile::ticksPerBar(7, 8), 1680);
}

TEST(MIDIFile, ReadsBackWhatItWrites) {
    const auto parsed = MIDIFile::parse(song(92.5, 7, 8, 2, 12));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ppq, 480);
    // The rounded 648649 reads back as about 92.49995, hence the tolerance.
    EXPECT_NEAR(parsed->bpm, 92.5, 1e-4);
    EXPECT_EQ(parsed->numerator, 7);
    EXPECT_EQ(parsed->denominator, 8);
    EXPECT_EQ(parsed->markers, (std::vector<MIDIFile::Marker>{{2 * 1680, "First played bar (bar 2)"}}));
    EXPECT_EQ(parsed->lengthTicks, 12 * 1680);
}

TEST(MIDIFile, RefusesOtherFiles) {
    const Bytes good = song(120, 4, 4);
    Bytes moved = good;
    // The header takes 14 bytes, so this pushes the track chunk off the place where it should
    // start.
    moved.insert(moved.begin() + 14, {0, 0});
    Bytes note = good;
    note.insert(note.end() - 4, {0x00, 0x90, 0x3C, 0x40});
    // Byte 21 is the low byte of the track length. Raising it by the four note bytes keeps the
    // sizes consistent, so the note event itself is what gets refused.
    note[21] = std::uint8_t(note[21] + 4);
    EXPECT_FALSE(MIDIFile::parse(Bytes(good.begin(), good.begin() + 21)));
    EXPECT_FALSE(MIDIFile::parse(moved));
    EXPECT_FALSE(MIDIFile::parse(note));

    Bytes empty(good.begin(), good.begin() + 22);
    // A track of zero length is still accepted, with 120 bpm and 4/4 as the fallbacks.
    empty[18] = empty[19] = empty[20] = empty[21] = 0;
    const auto parsed = MIDIFile::parse(empty);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->bpm, 120);
    EXPECT_EQ(parsed->numerator, 4);
    EXPECT_EQ(parsed->denominator, 4);
    EXPECT_EQ(parsed->lengthTicks, 0);
}

TEST(MIDIFile, MidicsvReadsTheTempoMap) {
    const auto file = std::filesystem::path(OXB_TEST_TMP) / "tempo.mid";
    const Bytes bytes = song(92.5, 6, 8, 1, 4);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the tool opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const auto run = tooltest::runTool("midicsv", {QString::fromStdString(file.string())});
    ASSERT_EQ(run.exitCode, 0);
    const std::string& csv = run.output;
    EXPECT_NE(csv.find("0, 0, Header, 0, 1, 480"), std::string::npos) << csv;
    EXPECT_NE(csv.find("1, 0, Title_t, \"Night Drive\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("1, 0, Time_signature, 6, 3, 24, 8"), std::string::npos) << csv;
    EXPECT_NE(csv.find("1, 0, Tempo, 648649"), std::string::npos) << csv;
    EXPECT_NE(csv.find("1, 1440, Marker_t, \"First played bar (bar 2)\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("1, 5760, End_track"), std::string::npos) << csv;
}
