/*
 * Pins the text the exporter writes for a song sheet, and the two ride conversions beside it. A
 * shared two-track song goes through songSheet, once compared whole and otherwise searched for
 * fragments whose line feeds fix where a section starts and what follows it. The ride tests put
 * points on a track in samples and read them back as bar positions in text, or as beat and linear
 * gain pairs. Changing a word, a rounding or a blank line in the sheet breaks these tests.
 */
#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Export/SongSheet.h"
#include "RuruvavOzed/Song/Song.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RuruvavOzed;

namespace {

// Only the first track gets a take, so the two tracks differ in whether they count as recorded,
// although both have a pan.
Song twoTrackSong() {
    Song song("Night Drive", 2);
    song.bpm = 92.5;
    song.countInBars = 1;
    song.sampleRate = 48000;
    song.bitDepth = 24;
    song.tracks[0].name = "Guitar";
    song.tracks[0].pan = -0.3;
    song.tracks[0].room = 0.25;
    song.tracks[1].name = "Bass";
    song.tracks[1].pan = 0.5;  // never recorded: not listed under pans
    song.takes.push_back(Take(song.tracks[0].id, "guitar-1.wav", 0, 48000));
    return song;
}

// Holds the remaining arguments fixed so that the song alone varies. Samples and seconds are
// passed separately: the sheet prints 185.25 as 3:05.250 (180 + 5.25 seconds) next to the sample
// count, and does not derive one from the other.
std::string mixSheet(const Song& song) {
    return Exporter::songSheet(song, ExportPreset::mix, 3, 12, 8890880, 185.25, {"01 Guitar.wav"}, {}, ExportStems::both,
                               std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt, {}, false);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(SongSheet, MixSheetReadsLineForLine) {
    const std::string expected =
        "TALVEK \u2014 Night Drive\n"
        "Tracks for mix, revision 3\n"
        "\n"
        "Tempo           92.5 BPM (constant for the whole song)\n"
        "Time signature  4/4\n"
        "Sample rate     48000 Hz\n"
        "Bit depth       24-bit, mono WAV per track\n"
        "Bars            12\n"
        "Length          3:05.250  (8890880 samples)\n"
        "Count-in        1 bar \u2014 the playing starts at bar 2\n"
        "\n"
        "Every audio file starts at bar 1 beat 1 and they are all the same length.\n"
        "\n"
        "TO IMPORT\n"
        "Drop every WAV at the session start (bar 1 beat 1). Session tempo 92.5 BPM, 4/4.\n"
        "\n"
        "FILES\n"
        "  01 Guitar.wav\n";
    EXPECT_EQ(mixSheet(twoTrackSong()), expected);
}

TEST(SongSheet, PackageSections) {
    Song song = twoTrackSong();
    song.countInBars = 0;
    song.key = "E minor";
    song.notes = "Play it loose.\nNo fills in bar 9.";
    Master master = Master::defaultMaster();
    master.on = true;
    master.target = "spotify";
    const std::string text = Exporter::songSheet(
        song, ExportPreset::pellor, 1, 12, 100, 5, {"01 Click.wav", "02 Guitar.wav"}, {}, ExportStems::both,
        std::vector<std::string>{}, std::string("Night Drive - DistroKid.wav"), {"Room: Canyon at 100%"}, master,
        LoudnessReading{-14.04, -1.0}, {"Guitar: level +3 dB at bar 1"}, false);
    // With no count-in the playing starts at bar 0 + 1 = 1. Both lines sit in one fragment, so the
    // key must follow directly.
    EXPECT_TRUE(has(text, "Count-in        0 bars \u2014 the playing starts at bar 1\nKey             E minor\n"));
    EXPECT_TRUE(has(text, "Double-click \"Night Drive.als\". The set opens at 92.5 BPM in 4/4 with every\n"));
    EXPECT_TRUE(has(text, "\nreference mix sits muted. Keep"));
    // A pan of -0.3 reads L 30. The fragment runs from the heading into the closing sentence, so a
    // second track in the list would break it.
    EXPECT_TRUE(has(text, "\nPANS\n  Guitar: L 30\nThe reference mix is panned"));
    EXPECT_FALSE(has(text, "Bass: R 50"));
    EXPECT_TRUE(has(text, "\nSENDS\n  Guitar: Room 25%\nPost-fader"));
    EXPECT_TRUE(has(text, "\nRETURNS\n  Room: Canyon at 100%\n"));
    EXPECT_TRUE(has(text, "in the Live Set each level ride is drawn as an envelope on the track's volume.\n"));
    EXPECT_TRUE(has(text, "  Matched to Spotify  \u221214 LUFS \u00B7 \u22121 dBTP: the gain above is what brought the mix there.\n"));
    // Levels are rounded to one decimal, -14.04 to 14.0, and carry the typographic minus U+2212,
    // not an ASCII hyphen.
    EXPECT_TRUE(has(text, "  The reference mix measures \u221214.0 LUFS, true peak \u22121.0 dBTP.\n"));
    EXPECT_TRUE(has(text, "Reference mix (no vocals).wav is the reference mix without any track left out:\n"));
    EXPECT_TRUE(has(text, "It is mastered: through the master above, matched to Spotify.\n"));
    EXPECT_TRUE(has(text, "\nNOTES\nPlay it loose.\nNo fills in bar 9.\n"));
    EXPECT_EQ(text.substr(text.size() - 11), " in bar 9.\n");  // one line feed after the last section
    EXPECT_FALSE(has(text, "BOARDS"));

    // One loudness number missing: no measurement line.
    const std::string partial = Exporter::songSheet(song, ExportPreset::pellor, 1, 12, 100, 5, {}, {"Guitar through Fuzz"},
                                                    ExportStems::dry, std::nullopt, std::nullopt, {}, master,
                                                    LoudnessReading{-14.0, std::nullopt}, {}, false);
    EXPECT_FALSE(has(partial, "The reference mix measures"));
    EXPECT_TRUE(has(partial, "These tracks are exported as recorded; only the reference mix carries the boards.\n"));
}

// The guitar has a take, a pan and a room send, so the sections are absent because of the preset,
// not for lack of values.
TEST(SongSheet, MixSheetHasNoPansOrSends) {
    const std::string text = mixSheet(twoTrackSong());
    EXPECT_FALSE(has(text, "PANS"));
    EXPECT_FALSE(has(text, "SENDS"));
}

TEST(ExporterRides, RideLines) {
    Song song("S", 1);
    Track& t = song.tracks[0];
    t.name = "Vox";
    const TempoGrid grid{120, 4, 4, 48000};
    // A track without rides still gives its name and the colon.
    EXPECT_EQ(Exporter::rideLines(t, grid), "Vox: ");
    const std::int64_t beat = 24000;  // samples per beat at 120 BPM, 48 kHz
    // Positions are samples from the start, and bars and beats count from 1: beat 34 is 8 bars and
    // 2 beats in, hence bar 9.3, while a downbeat such as beat 40 is plain bar 11. Values round to
    // one decimal and lose a trailing zero: 2.96 becomes +3, and -0.04 becomes 0 without a sign.
    t.setRide(RideParam::level, {{0, 3}, {beat * 34, -1.25}, {beat * 40, -0.04}, {beat * 44, 2.96}});
    t.setRide(RideParam::pan, {{beat * 16, -0.2}});
    t.setRide(RideParam::room, {{beat * 4, 0.25}});
    EXPECT_EQ(Exporter::rideLines(t, grid),
              "Vox: level +3 dB at bar 1, \u22121.3 dB at bar 9.3, 0 dB at bar 11, +3 dB at bar 12 \u00B7 pan L 20 at "
              "bar 5 \u00B7 room 25% at bar 2");
}

TEST(ExporterRides, LiveVolumeRideFillsLongSteps) {
    Song song("S", 1);
    song.bpm = 120;
    song.sampleRate = 48000;
    Track& t = song.tracks[0];
    t.level = 1;
    // At 120 BPM and 48 kHz this falls 6 dB over four beats. A line that is straight in dB is
    // curved in linear gain, so points are added at each beat: 0, -1.5, -3, -4.5 and -6 dB, the
    // last a gain of about 0.501.
    t.setRide(RideParam::level, {{0, 0}, {4 * 24000, -6}});
    const auto points = Exporter::liveVolumeRide(t, song);
    // Must stop the test on a wrong count, since the loop indexes five points.
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(points[i].beat, i);
        EXPECT_NEAR(points[i].gain, std::pow(10.0, -1.5 * i / 20), 1e-12);
    }
    // A small step of 0.5 dB keeps just its two end points, even across four beats.
    t.setRide(RideParam::level, {{0, 0}, {4 * 24000, -0.5}});
    EXPECT_EQ(Exporter::liveVolumeRide(t, song).size(), 2u);
    // A large step within one beat is not filled either.
    t.setRide(RideParam::level, {{0, 0}, {24000, -6}});
    EXPECT_EQ(Exporter::liveVolumeRide(t, song).size(), 2u);
}
