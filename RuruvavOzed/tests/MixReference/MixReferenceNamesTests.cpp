/*
 * Checks what can be read from a file name alone: its normalized words, the song it belongs to,
 * the role of a stem, and the revision and kind of a print. The steps build on each other, since
 * song aliases are kept in normalized form and compared as whole words. Lookups here are given
 * their own table, apart from one that uses the table held by the program.
 */
#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/MixReference/ReferencePrintName.h"
#include "RuruvavOzed/MixReference/StemRole.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace RuruvavOzed;

namespace {

// A stand-in for the house's table: rows ordered by slug, aliases in normalized form.
const std::vector<ReferenceSongKey> kTable = {
    {"blue-hour", "Blue Hour", {"BLUE HOUR", "BLUEHOUR"}},
    {"blue-hour-reprise", "Blue Hour Reprise", {"BLUE HOUR REPRISE"}},
    {"night-drive", "Night Drive", {"NIGHT DRIVE", "NITE DRIVE"}},
    {"ten-ton", "Ten Ton", {"TEN TON", "NITE DRIVE"}},
};

} // namespace

// Apostrophes vanish and join their letters, while other punctuation turns into single spaces. A
// last part after a dot goes even when it is a digit, as in Take 1.0, but stays when it holds a
// space, as in Final.Mix Two. Upper-casing may lengthen a word: ß becomes SS.
TEST(MixReferenceNames, Normalize) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Can\u2019t stop.WAV", "CANT STOP"}, {"Take 1.0", "TAKE 1"},      {"Final.Mix Two", "FINAL MIX TWO"},
        {" - -  ", ""},                        {"a_b-c(d)", "A B C D"},      {"Café", "CAFÉ"},
        {"Don't.aiff", "DONT"},                {"song.final mix", "SONG FINAL MIX"},
        {"Straße.wav", "STRASSE"},             {"Bass DI 01.wav", "BASS DI 01"},
    };
    for (const Case& c : cases) EXPECT_EQ(MixReferenceNames::normalize(c.in), c.out) << c.in;
    EXPECT_TRUE(MixReferenceNames::tokens(" - -  ").empty());
    EXPECT_EQ(MixReferenceNames::tokens("Song Title - Bass DI 01.wav"),
              (std::vector<std::string>{"SONG", "TITLE", "BASS", "DI", "01"}));
}

TEST(MixReferenceNames, SongTakesTheLongestWholeWordAlias) {
    using MixReferenceNames::song;
    EXPECT_EQ(song("Old Mixes/Blue Hour M3.wav", kTable)->slug, "blue-hour");
    // BLUE HOUR matches this name as well; the longer alias has to win or the reprise would be
    // filed under the other song.
    EXPECT_EQ(song("blue_hour_reprise_m2.wav", kTable)->slug, "blue-hour-reprise");
    EXPECT_EQ(song("Nite Drive M1.wav", kTable)->slug, "night-drive");   // equal length: earlier row
    EXPECT_FALSE(song("BlueHourX.wav", kTable));                          // only part of a word
    EXPECT_FALSE(song("Unknown.wav", kTable));
    // Without a table argument the lookup uses the shared one, so this also relies on fixtures
    // that install songs clearing them afterwards.
    EXPECT_FALSE(MixReferenceNames::song("Blue Hour.wav"));              // this build knows no songs
}

// The cases fix which word wins when a name has several: a voice beats a bass, and a drum or a
// voice beats an effect such as VERB. SNARE is found inside TOPSNARE, but Bassline is not a bass.
TEST(StemRole, GuessesFromFileNames) {
    struct Case {
        const char* name;
        StemRole role;
    } cases[] = {
        {"Song - Snare Top 01.wav", StemRole::drums}, {"BV2.wav", StemRole::vocal},
        {"Lead Vox Reverb.wav", StemRole::vocal},     {"Bass.wav", StemRole::bass},
        {"Room.wav", StemRole::other},                {"TOPSNARE.wav", StemRole::drums},
        {"BASS VOX", StemRole::vocal},                {"SYNTH BASS", StemRole::bass},
        {"ACOUSTIC GTR", StemRole::acoustic},         {"KICK VERB", StemRole::drums},
        {"Bassline.wav", StemRole::other},            {"GTR2.wav", StemRole::guitar},
        {"Delay Return", StemRole::return_},          {"Rough Mix.wav", StemRole::whole},
        {"Blue Hour.wav", StemRole::whole},           {"Blue Hour 2.wav", StemRole::other},
        {"", StemRole::other},
    };
    // The table matters for the role too: Blue Hour.wav is a whole mix because nothing is left
    // beside a known title, while the extra 2 makes it other.
    for (const Case& c : cases) EXPECT_EQ(StemRole::of(c.name, kTable), c.role) << c.name;
}

TEST(StemRole, FamilyRawValuesAndJSON) {
    EXPECT_EQ(StemRole(StemRole::acoustic).family(), StemRole::guitar);
    for (StemRole role : StemRole::allCases()) {
        // Acoustic is the one role that belongs to another family; the others are their own.
        if (role != StemRole::acoustic) {
            EXPECT_EQ(role.family(), role);
        }
        EXPECT_EQ(StemRole::fromRawValue(role.rawValue()), role);
        EXPECT_EQ(nlohmann::json(role).get<StemRole>(), role);
    }
    EXPECT_EQ(StemRole(StemRole::return_).rawValue(), "return");
    EXPECT_FALSE(StemRole::fromRawValue("Vocal"));
    // An unknown word throws when read from JSON, whereas fromRawValue just returns nothing.
    EXPECT_THROW(nlohmann::json("lead").get<StemRole>(), std::exception);
}

// The first word that is a revision decides: M02 M5 gives 2, and M3X is passed over for M7. Words
// before it form the title, so Master counts as a flag only after it. An L sets both the limited
// and the master flag. With no title in front, or a number too large to hold, there is no print.
TEST(ReferencePrintName, Parse) {
    struct Case {
        const char* name;
        std::optional<ReferencePrintName> print;
    } cases[] = {
        {"Song M3.wav", ReferencePrintName{"SONG", 3, false, false, false}},
        {"Song M3 Master.wav", ReferencePrintName{"SONG", 3, false, true, false}},
        {"Song Master M3.wav", ReferencePrintName{"SONG MASTER", 3, false, false, false}},
        {"Song M3L.wav", ReferencePrintName{"SONG", 3, true, true, false}},
        {"Night Drive_DFT_m4l_INST.wav", ReferencePrintName{"NIGHT DRIVE", 4, true, true, true}},
        {"Song DFT M1.wav", ReferencePrintName{"SONG", 1, false, false, false}},
        {"Song M02 M5.wav", ReferencePrintName{"SONG", 2, false, false, false}},
        {"Song Mix M3X M7.wav", ReferencePrintName{"SONG MIX M3X", 7, false, false, false}},
        {"Song M99999999999999999999.wav", std::nullopt},
        {"Song M\u0663.wav", std::nullopt},   // Arabic-Indic three: an ordinary word
        {"Song.wav", std::nullopt},
        {"M3.wav", std::nullopt},
        {"M4 Night Drive.wav", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReferencePrintName::parse(c.name), c.print) << c.name;
}
