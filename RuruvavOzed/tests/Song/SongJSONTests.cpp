/*
 * Checks how a Song turns into JSON text and back, and which values it accepts on the way. Most
 * tests build a song, send it through encode and Song::decode, and compare either the exact text
 * or the resulting object. Damaged input must surface as SongFileError, while unknown keys and
 * takes with unusable file names are passed over. The last part covers normalize, which has to
 * bring a song's numbers into a form the writer can save. fullSong and fixedTake supply the shared
 * test data.
 */
#include "RuruvavOzed/Song/Song.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/FieldReader.h"
#include "RuruvavOzed/Song/JSONWriter.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/tests/Song/NotANumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace RuruvavOzed;
using nlohmann::json;

namespace {

// The id and date are parsed from fixed text so that tests can search the encoded song for exact
// strings. The id is given in lower case on purpose, since the round-trip test expects it to come
// out in upper case. Both results are dereferenced unchecked, so the literals must stay parseable.
Take fixedTake(std::int64_t track, const std::string& file, std::int64_t start, std::int64_t length)
{
    Take take(track, file, start, length);
    take.id = *FieldReader::parseUuid("0f8fad5b-d9cb-469f-a165-70867728950e");
    take.createdAt = *FieldReader::parseDate("2025-03-14T09:26:53Z");
    return take;
}

// A song with every optional part present.
Song fullSong()
{
    // Three tracks are needed, because the optional parts below are spread over indexes 0 to 2.
    Song song("Full", 3);
    song.bpm = 99.13;
    song.key = Song::minorKeys[4];
    song.notes = "AC/DC \"live\"\n";
    song.clickSound = ClickSound::tick;
    song.ridesOn = false;
    song.tracks[0].role = TrackRole::bass;
    song.tracks[0].icon = "sf:guitars";
    song.tracks[0].pan = -0.25;
    song.tracks[0].room = 0.3;
    song.tracks[1].setRide(RideParam::level, {{0, -3.5}, {96000, 1.25}});
    song.tracks[1].setRide(RideParam::plate, {{48000, 0.5}});
    // This id is new on each run, so a test has to format it with FieldReader::uuidText rather
    // than compare it with a literal.
    song.tracks[2].board = QUuid::createUuid();
    song.takes.push_back(fixedTake(1, "T01-track-1-take01.wav", 0, 48000));
    Take second(2, "T02-track-2-take01.wav", 100, 2000, "import", 3);
    second.fileOffset = 12;
    song.takes.push_back(second);
    song.returns = std::vector<ReturnBus>{ReturnBus(ReturnKind::plate, 0.7), ReturnBus(ReturnKind::room, 1.5, {1, 2, 3, 4})};
    song.master = Master(true, 4, 5, 5, 1, 0, -1, 0.5, -1, "spotify");
    song.drums = Master(true, 2, 3, 4, 0, 0, 0, 0, 0, std::nullopt);
    return song;
}

} // namespace

// Comparing the whole text fixes what a field-by-field check would miss: keys in alphabetical
// order, a space on both sides of the colon, two-space indents, an empty list as [] and whole
// doubles without a decimal point, such as 120 for bpm. The same text is then decoded, so writer
// and reader are held to one form.
TEST(SongJSON, ANewSongIsWrittenInItsExactByteForm)
{
    const std::string expected = R"({
  "bitDepth" : 24,
  "bpm" : 120,
  "bufferFrames" : 256,
  "clickLevel" : 0.5,
  "clickOn" : true,
  "clickOutput" : 0,
  "clickSound" : "drums",
  "compensationSamples" : 0,
  "countInBars" : 2,
  "denominator" : 4,
  "deviceUID" : "",
  "key" : "",
  "musicOutput" : 0,
  "name" : "Demo",
  "notes" : "",
  "numerator" : 4,
  "ridesOn" : true,
  "sampleRate" : 48000,
  "takes" : [],
  "tracks" : [
    {
      "armed" : false,
      "id" : 1,
      "input" : 0,
      "level" : 1,
      "muted" : false,
      "name" : "Track 1",
      "pan" : 0,
      "plate" : 0,
      "room" : 0,
      "solo" : false
    }
  ],
  "trimSamples" : 0,
  "version" : 1
})";
    const Song song("Demo", 1);
    EXPECT_EQ(song.encode(), expected);
    EXPECT_EQ(Song::decode(expected), song);
}

TEST(SongJSON, EveryPartRoundTripsAndIdentifiersAreUpperCase)
{
    const Song song = fullSong();
    const std::string text = song.encode();
    EXPECT_EQ(Song::decode(text), song);
    // Encoding the decoded song again catches differences in the text that Song's own equality
    // might not see.
    EXPECT_EQ(Song::decode(text).encode(), text);
    EXPECT_NE(text.find("\"id\" : \"0F8FAD5B-D9CB-469F-A165-70867728950E\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"board\" : \"" + FieldReader::uuidText(*song.tracks[2].board) + "\""), std::string::npos);
    // The board id is random, so its case is checked by comparing the text with its own upper-case
    // form.
    EXPECT_EQ(FieldReader::uuidText(*song.tracks[2].board), QString::fromStdString(FieldReader::uuidText(*song.tracks[2].board)).toUpper().toStdString());
    EXPECT_NE(text.find("\"createdAt\" : \"2025-03-14T09:26:53Z\""), std::string::npos);
    // The comma is part of the search so that the number must end there; 99.13000000000001 would
    // not match.
    EXPECT_NE(text.find("\"bpm\" : 99.13,"), std::string::npos);
    EXPECT_NE(text.find("\"role\" : \"bass\""), std::string::npos);
    EXPECT_NE(text.find("\"clickSound\" : \"tick\""), std::string::npos);
    EXPECT_NE(text.find("\"ridesOn\" : false"), std::string::npos);
    EXPECT_NE(text.find("\"db\" : -3.5"), std::string::npos);
    EXPECT_NE(text.find("\"target\" : \"spotify\""), std::string::npos);
}

TEST(SongJSON, ANewSongLeavesOutItsAbsentParts)
{
    // An unset part must have no key at all. A null value would still count as contained and fail
    // here.
    const json object = Song("Demo", 2).toJSON();
    for (const char* key : {"boards", "returns", "master", "drums"})
        EXPECT_FALSE(object.contains(key)) << key;
    for (const char* key : {"icon", "role", "board", "rides"})
        EXPECT_FALSE(object["tracks"][0].contains(key)) << key;
}

TEST(SongJSON, AnOlderFileReadsWithDefaults)
{
    // The fixture is located from the source root, so the build has to define OXB_SOURCE_DIR as a
    // string.
    const std::string bytes = AtomicFile::read(std::string(OXB_SOURCE_DIR) + "/RuruvavOzed/tests/Song/fixtures/older-song.json");
    const Song song = Song::decode(bytes);
    EXPECT_EQ(song.name, "Old Demo");
    EXPECT_EQ(song.signature(), "6/8");
    // The key is stored as text naming both spellings, with the real sharp and flat signs rather
    // than # and b.
    EXPECT_EQ(song.key, "F\u266Fm/G\u266Dm");
    EXPECT_EQ(song.clickSound, ClickSound::drums);
    EXPECT_TRUE(song.ridesOn);
    // ASSERT ends the test here if the count is wrong, before the lines below index into the list.
    ASSERT_EQ(song.tracks.size(), 2u);
    EXPECT_EQ(song.tracks[0].pan, 0);
    EXPECT_EQ(song.tracks[0].room, 0);
    EXPECT_EQ(song.tracks[0].plate, 0);
    EXPECT_FALSE(song.tracks[0].role);
    EXPECT_EQ(song.tracks[1].role, TrackRole::leadVocal);
    EXPECT_FALSE(song.tracks[1].rides);
    ASSERT_EQ(song.takes.size(), 1u);
    EXPECT_EQ(song.takes[0].fileOffset, 0);
    EXPECT_EQ(FieldReader::uuidText(song.takes[0].id), "6B1E1C0A-4A5E-4C1E-9A3D-2F1E0D9C8B7A");
    EXPECT_EQ(song.master, Master(true, 0, 5, 5, 0, 0, 0, 0, -1, std::nullopt));
    EXPECT_FALSE(song.drums);
    EXPECT_FALSE(song.boards);
    // Written back, it gains the keys it lacked, and reads back equal.
    EXPECT_EQ(Song::decode(song.encode()), song);
}

TEST(SongJSON, DamagedFilesFailAsAWhole)
{
    // Each case damages its own copy of this valid song, so a failure to read comes from that one
    // change and not from an earlier case.
    const json good = Song("Demo", 1).toJSON();
    const struct {
        const char* name;
        std::function<void(json&)> damage;
    } cases[] = {
        {"missing version", [](json& j) { j.erase("version"); }},
        {"missing takes", [](json& j) { j.erase("takes"); }},
        {"missing clickOn", [](json& j) { j.erase("clickOn"); }},
        {"bpm as text", [](json& j) { j["bpm"] = "120"; }},
        {"fractional numerator", [](json& j) { j["numerator"] = 4.5; }},
        {"null name", [](json& j) { j["name"] = nullptr; }},
        {"unknown click sound", [](json& j) { j["clickSound"] = "bell"; }},
        {"track without level", [](json& j) { j["tracks"][0].erase("level"); }},
        {"unknown role", [](json& j) { j["tracks"][0]["role"] = "Lead vocal"; }},
        {"malformed board id", [](json& j) { j["tracks"][0]["board"] = "not-an-id"; }},
        {"ride point without value", [](json& j) { j["tracks"][0]["rides"] = json::parse(R"({"pan":[{"sample":1}]})"); }},
        {"unknown return", [](json& j) { j["returns"] = json::parse(R"([{"kind":"hall","level":1,"knobs":[]}])"); }},
        {"take with a bad date",
         [](json& j) {
             // The date has a day but no time, unlike the full form 2025-03-14T09:26:53Z that
             // fixedTake parses.
             j["takes"] = json::parse(R"([{"id":"6B1E1C0A-4A5E-4C1E-9A3D-2F1E0D9C8B7A","track":1,"file":"a.wav",
               "startSample":0,"lengthSamples":1,"createdAt":"2024-05-01","kind":"recorded","dropouts":0}])");
         }},
        {"tracks not a list", [](json& j) { j["tracks"] = json::object(); }},
        {"not an object", [](json& j) { j = json::array(); }},
    };
    for (const auto& c : cases) {
        json damaged = good;
        c.damage(damaged);
        // The damaged object is dumped and decoded from text, so the error has to come out of the
        // same entry point that reads a saved song.
        EXPECT_THROW(Song::decode(damaged.dump()), SongFileError) << c.name;
    }
    // These are not complete JSON, yet the caller must see the same error type as for well-formed
    // JSON with a bad field.
    EXPECT_THROW(Song::decode("{\"version\": 1,"), SongFileError);
    EXPECT_THROW(Song::decode(""), SongFileError);
    // An unknown key is no damage: the song reads as if the key were not there.
    json extra = good;
    extra["tracks"][0]["colour"] = "red";
    EXPECT_EQ(Song::decode(extra.dump()), Song("Demo", 1));
}

TEST(SongJSON, TakesThatNameAPathAreRefusedAndTheRestKept)
{
    Song song("Demo", 1);
    song.takes.push_back(fixedTake(1, "good.wav", 0, 10));
    json object = song.toJSON();
    // The takes added here copy the good one and change just the file name, so the name alone
    // decides. Of the seven takes in the list, one is kept and six are refused with one notice
    // each.
    for (const char* bad : {"../../../etc/passwd", "/etc/passwd", "sub/take.wav", "..", ".", ""}) {
        json take = object["takes"][0];
        take["file"] = bad;
        object["takes"].push_back(take);
    }
    std::vector<std::string> notices;
    const Song read = Song::fromJSON(object, &notices);
    ASSERT_EQ(read.takes.size(), 1u);
    EXPECT_EQ(read.takes[0].file, "good.wav");
    ASSERT_EQ(notices.size(), 6u);
    // Notices follow the order of the takes, and the text quotes the refused name so that a user
    // can tell which take is gone.
    EXPECT_NE(notices[0].find("../../../etc/passwd"), std::string::npos) << notices[0];
    EXPECT_EQ(read.tracks, song.tracks);
}

TEST(SongJSON, NewSongs)
{
    // The track count is held between 1 and 16: 0 gives one track, 20 gives sixteen with ids
    // running up to 16.
    EXPECT_EQ(Song("A", 0).tracks.size(), 1u);
    EXPECT_EQ(Song("A", 0).tracks[0].name, "Track 1");
    EXPECT_EQ(Song("A", 20).tracks.size(), 16u);
    EXPECT_EQ(Song("A", 20).tracks[15].id, 16);
    const Song song("A", 1);
    EXPECT_EQ(song.bpm, 120);
    EXPECT_EQ(song.countInBars, 2);
    EXPECT_EQ(song.clickLevel, 0.5);
    EXPECT_TRUE(song.ridesOn);
    EXPECT_FALSE(song.boards || song.returns || song.master || song.drums);
    // A song stores its key as one of these strings, so changing a spelling would leave saved
    // songs with a key that is no longer in the list.
    EXPECT_EQ(Song::majorKeys[1], "C\u266F/D\u266D");
    EXPECT_EQ(Song::minorKeys[11], "G\u266Fm/A\u266Dm");
    Song seven = song;
    seven.numerator = 7;
    seven.denominator = 8;
    EXPECT_EQ(seven.signature(), "7/8");
    // The grid takes its tempo, signature and sample rate from the song's current fields, so it
    // follows the edits to the copy.
    EXPECT_EQ(seven.grid(), (TempoGrid{120, 7, 8, 48000}));
}

TEST(SongJSON, Normalize)
{
    Song song("A", 2);
    song.bpm = 20;
    song.numerator = 0;
    song.denominator = 2;
    song.countInBars = -3;
    song.clickLevel = 1.5;
    song.sampleRate = 44100;
    song.tracks[0].level = 2.5;
    song.tracks[0].pan = -3;
    // NaN compares false with any bound, so a clamp has to handle it explicitly. The expected
    // result is the lower limit: level 0, pan -1 and, in the table further down, bpm 40.
    song.tracks[1].level = NaN;
    song.tracks[1].pan = NaN;
    song.tracks[0].room = 1.5;
    song.tracks[1].plate = -0.25;
    song.drums = Master(true, 50, 5, 5, 0, 0, 0, 0, 0, std::nullopt);
    song.master = Master(true, 50, 5, 5, 0, 0, 0, 0, 2, "nowhere");
    const std::vector<ReturnBus> returns{ReturnBus(ReturnKind::room, 1.5, {12, -1, 5, 5}),
                                         ReturnBus(ReturnKind::plate, -2, {0, 0, 0, 0})};
    song.returns = returns;
    song.normalize();
    // Sends and the returns' settings are the record's own: the rule leaves them as they stand.
    EXPECT_EQ(song.tracks[0].room, 1.5);
    EXPECT_EQ(song.tracks[1].plate, -0.25);
    EXPECT_EQ(*song.returns, returns);
    EXPECT_EQ(song.bpm, 40);
    EXPECT_EQ(song.numerator, 1);
    // Just 4 and 8 are seen to survive as denominators; 2 here and 16 below both turn into 4.
    EXPECT_EQ(song.denominator, 4);
    EXPECT_EQ(song.countInBars, 0);
    EXPECT_EQ(song.clickLevel, 1);
    EXPECT_EQ(song.sampleRate, 44100);
    EXPECT_EQ(song.tracks[0].level, 2);
    EXPECT_EQ(song.tracks[0].pan, -1);
    EXPECT_EQ(song.tracks[1].level, 0);
    EXPECT_EQ(song.tracks[1].pan, -1);
    // The drum bus and the master share a type but not a rule: a glue of 50 stays on the drums,
    // while on the master it is cut to 10.
    EXPECT_EQ(song.drums->glue, 50);
    // Three values changed on the master: glue 50 became 10, the ceiling 2 became 0, and the
    // unknown target was dropped.
    EXPECT_EQ(*song.master, Master(true, 10, 5, 5, 0, 0, 0, 0, 0, std::nullopt));

    // The tempo is rounded to two decimals and kept within 40 to 300. 99.125 is exact in binary,
    // so it is a true tie (9912.5 hundredths) and must round up to 99.13.
    const struct {
        double bpm;
        double expected;
    } tempi[] = {{99.125, 99.13}, {300.004, 300}, {39.99, 40}, {301, 300}, {NaN, 40}, {120, 120}};
    for (const auto& t : tempi) {
        Song s("A", 1);
        s.bpm = t.bpm;
        s.normalize();
        EXPECT_EQ(s.bpm, t.expected) << t.bpm;
    }
    for (const auto& [denominator, expected] : {std::pair{8, 8}, {16, 4}, {4, 4}}) {
        Song s("A", 1);
        s.denominator = denominator;
        s.normalize();
        EXPECT_EQ(s.denominator, expected);
    }
}

TEST(SongJSON, NormalizeMakesEverySavedNumberFinite)
{
    // A NaN in a send, a return or the drum bus used to survive normalisation and make every later
    // save of the song fail.
    Song song("A", 1);
    song.tracks[0].room = NaN;
    song.tracks[0].plate = 1.5;
    song.returns = std::vector<ReturnBus>{ReturnBus(ReturnKind::room, NaN, {NaN, 5, 5, 10})};
    song.drums = Master(true, NaN, 5, 5, 0, 0, 0, 0, std::numeric_limits<double>::infinity(), std::nullopt);
    song.tracks[0].rides = Rides();
    song.tracks[0].rides->level = {{0, NaN}, {10, 1}}; // assigned directly, past the tidying setters
    // JSON has no form for NaN or infinity, so the writer throws. This also proves that the values
    // set above really reach it.
    EXPECT_THROW(song.encode(), JSONWriter::Error);
    song.normalize();
    // Encoding comes right after normalize, so a number that is still not finite would throw here
    // and fail the test.
    const std::string text = song.encode();
    EXPECT_EQ(song.tracks[0].room, 0);
    // A finite value is left alone even when it is above 1; the non-finite ones become 0.
    EXPECT_EQ(song.tracks[0].plate, 1.5);
    EXPECT_EQ(song.returns->front(), ReturnBus(ReturnKind::room, 0, {0, 5, 5, 10}));
    EXPECT_EQ(song.drums->glue, 0);
    EXPECT_EQ(song.drums->ceiling, 0);
    // A ride point whose value is NaN is removed, not set to 0, so one point of the two remains.
    EXPECT_EQ(song.tracks[0].rides->level, (RidePoints{{10, 1}}));
    // NaN is unequal to itself, so this comparison could not hold if one were left in a compared
    // field.
    EXPECT_EQ(Song::decode(text), song);
}

TEST(SongJSON, DamagedBytesNeverCrashTheReader)
{
    // Every mutation of a real song file either reads or fails with the song file's own error.
    Song song = fullSong();
    // fullSong sets a board id on a track but no boards list, so one is attached to put a board's
    // own data under the mutations too.
    song.attach(Board("Drive", {}), 1);
    const std::string text = song.encode();
    // The seed is fixed and the choices use plain remainders, because the standard library's
    // distributions may differ between platforms. The song's random ids still vary from run to
    // run.
    std::mt19937 random(7);
    // Edits draw on JSON's own punctuation, digits and hex letters, which keeps many damaged texts
    // close to valid so that they get past the parser and reach the field checks.
    const std::string alphabet = "{}[]\",:0123456789.eE-+tfnul \\/abcdef";
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0: damaged[at] = alphabet[random() % alphabet.size()]; break;
            // Removes one to eight characters; erase stops at the end of the text by itself.
            case 1: damaged.erase(at, 1 + random() % 8); break;
            case 2: damaged.insert(at, 1, alphabet[random() % alphabet.size()]); break;
            }
            // The next edit takes a remainder by the size, which must not be zero.
            if (damaged.empty())
                damaged.assign(1, '{');
        }
        try {
            // Any other exception type escapes the catch below and fails the test.
            Song::decode(damaged);
            ++read;
        } catch (const SongFileError& error) {
            EXPECT_TRUE(error.kind() == SongFileError::Kind::decode || error.kind() == SongFileError::Kind::damaged)
                << error.what();
        }
    }
    // If no mutation could be read, the loop would have exercised nothing but the error path.
    EXPECT_GT(read, 0);

    // The brackets balance, so depth is the only unusual thing about the syntax. A reader that
    // recursed once per level could run out of stack here.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_THROW(Song::decode(deep), SongFileError);
    // Deep nesting under a key the song ignores, or where a text belongs.
    const std::string plain = Song("A", 1).encode();
    const std::string nesting = std::string(100000, '[') + std::string(100000, ']');
    std::string ignored = plain;
    // Position 1 is just after the opening brace, so the nested list becomes the song's first
    // member and the rest of the text stays valid.
    ignored.insert(1, std::string("\"future\" : ").append(nesting).append(","));
    EXPECT_EQ(Song::decode(ignored), Song("A", 1));
    std::string misplaced = plain;
    // 12 is the length of the text being replaced: 7 for the quoted key, 3 for the spaced colon
    // and 2 for the empty quotes.
    misplaced.replace(misplaced.find("\"notes\" : \"\""), 12, std::string("\"notes\" : ").append(nesting));
    EXPECT_THROW(Song::decode(misplaced), SongFileError);
}
