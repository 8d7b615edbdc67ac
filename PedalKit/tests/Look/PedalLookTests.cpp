/*
 * Pins down how a look is named, stored, compared and chosen. A name is split into face lines, a
 * look goes to JSON and back, and small tables turn enum values into words and box sizes.
 * PedalLooks then builds a plain look from a name and a family, and PedalTypes turns names into
 * ids. The words and keys tested here are the ones written to JSON, so changing one affects looks
 * already saved.
 */
#include "PedalKit/Look/PedalLook.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Look/PedalTypes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace PedalKit;

// The name is upper-cased, a run of spaces counts as one, and the cut with the smallest difference
// in length wins. "The Warm Overdrive" gives 3 against 14 or 8 against 9, so the second cut is
// taken. A single word stays on one line, and an empty name still gives one empty line.
TEST(PedalLook, LinesSplitWhereTheTwoLinesDifferLeast) {
    struct Case {
        const char* name;
        QStringList lines;
    } cases[] = {
        {"fuzz", {"FUZZ"}},
        {"", {""}},
        {"Tape Echo", {"TAPE", "ECHO"}},
        {"Big  Muff Pi", {"BIG", "MUFF PI"}},                 // 3 vs 7, 8 vs 2: the first cut
        {"The Warm Overdrive", {"THE WARM", "OVERDRIVE"}},
        {"ab cd ef gh", {"AB CD", "EF GH"}},
        {"a bb c", {"A", "BB C"}},                            // tie (1 vs 4, 4 vs 1): earliest cut
        {"Überdrive deluxe", {"ÜBERDRIVE", "DELUXE"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PedalLook::lines(c.name), c.lines) << c.name;
}

TEST(PedalLook, KeptWholeThroughJSON) {
    // Every field written, so the object read is the object written; unknown fields ride along.
    const QByteArray text = R"({"accent":"#C8A24A","accent2":"#0A0B0C","artwork":"kessyl","body":"#112233",
        "box":"wedge","cap":"#FFFFFF","family":"delay","feet":2,"finish":"sparkle","ink":"#F4F1E8",
        "knob":"dial","knobs":["MIX","TIME"],"led":"#FF2A1A","level":"lit","motif":"waves",
        "name":["TAPE","ECHO"],"paint":"cream","shape":{"style":"chicken"},"tag":"DELAY",
        "template":"twin","toggle":"MOD","v":2})";
    const auto look = PedalLook::fromJSON(QJsonDocument::fromJson(text).object());
    ASSERT_TRUE(look);
    EXPECT_EQ(look->name, (QStringList{"TAPE", "ECHO"}));
    EXPECT_EQ(look->family, PedalFamily::delay);
    EXPECT_EQ(look->box, PedalBox::wedge);
    EXPECT_EQ(look->finish, PedalFinish::sparkle);
    EXPECT_EQ(look->body, 0x112233u);
    EXPECT_EQ(look->cap, 0xFFFFFFu);
    EXPECT_EQ(look->knob, KnobStyle::dial);
    EXPECT_EQ(look->knobs, (QStringList{"MIX", "TIME"}));
    EXPECT_EQ(look->template_, "twin");
    EXPECT_EQ(look->motif, "waves");
    EXPECT_EQ(look->tag, "DELAY");
    EXPECT_EQ(look->toggle, QString("MOD"));
    EXPECT_EQ(look->feet, 2);
    EXPECT_EQ(look->accent2, 0x0A0B0Cu);
    EXPECT_EQ(look->artwork, Artwork::kessyl);
    EXPECT_EQ(look->level, PrintLevel::lit);
    // Keys without a member of their own land in fields with their JSON types kept, nested objects
    // included, and toJSON() writes them back at the top level.
    EXPECT_EQ(look->fields, (QJsonObject{{"paint", "cream"}, {"shape", QJsonObject{{"style", "chicken"}}}, {"v", 2}}));
    EXPECT_EQ(look->toJSON(), QJsonDocument::fromJson(text).object());
    EXPECT_EQ(PedalLook::fromJSON(look->toJSON()), look);
    // The defaults of made() must match those fromJSON() uses for missing keys, or these two looks
    // would differ.
    EXPECT_EQ(PedalLook::made("tape echo"), *PedalLook::fromJSON(QJsonObject{{"name", QJsonArray{"TAPE", "ECHO"}}}));
    EXPECT_FALSE(PedalLook::fromJSON(QJsonObject{{"name", "TAPE ECHO"}}));
    EXPECT_FALSE(PedalLook::fromJSON(QJsonObject{{"name", QJsonArray{1}}}));
}

TEST(PedalLook, OlderLooksTakeDefaultsAndBadFieldsAreRefused) {
    // A look of the face lines alone (what earlier builds wrote) reads with every other field at its
    // default, and the optional fields stay absent.
    const auto older = PedalLook::fromJSON(QJsonObject{{"name", QJsonArray{"FUZZ"}}, {"paint", "red"}});
    ASSERT_TRUE(older);
    EXPECT_EQ(older->box, PedalBox::small);
    EXPECT_FALSE(older->toggle);
    EXPECT_FALSE(older->accent2);
    // An absent colour is left out, not written as null: a null accent2 is among the values
    // refused below.
    EXPECT_FALSE(older->toJSON().contains("accent2"));
    EXPECT_EQ(older->toJSON().value("paint"), "red");

    // Each object holds one bad value: an unknown word, a word in the wrong case, a colour with
    // five digits, no hash or non-hex letters, a wrong JSON type, a fractional or negative count,
    // or a null.
    const QJsonObject bad[] = {
        {{"box", "huge"}},           {{"family", "Fuzz"}},     {{"body", "#12345"}},
        {{"body", "112233"}},        {{"led", "#GG0000"}},     {{"knobs", QJsonObject{}}},
        {{"feet", 1.5}},             {{"feet", -1}},           {{"toggle", 3}},
        {{"accent2", QJsonValue()}}, {{"level", "glowing"}},   {{"artwork", "other"}},
    };
    for (const QJsonObject& object : bad) EXPECT_FALSE(PedalLook::fromJSON(object)) << QJsonDocument(object).toJson().toStdString();
}

TEST(PedalLook, LooksCompareFieldByField) {
    PedalLook a = PedalLook::made("Tape Echo"), b = a;
    EXPECT_EQ(a, b);
    // Zero is a real colour, black, so an optional holding it differs from an empty one.
    b.accent2 = 0;
    EXPECT_NE(a, b);
    b = a;
    b.toggle = QString();
    EXPECT_NE(a, b); // an empty legend is not an absent toggle
}

TEST(PedalLook, StableHashIsFNV1aOfTheLowerCasedText) {
    // With no bytes to mix in, the result is the 64-bit FNV offset basis itself.
    EXPECT_EQ(PedalLook::stable(""), 0xCBF29CE484222325ull);
    EXPECT_EQ(PedalLook::stable("a"), 0xAF63DC4C8601EC8Cull);
    EXPECT_EQ(PedalLook::stable("A"), PedalLook::stable("a"));
    EXPECT_EQ(PedalLook::stable("foobar"), 0x85944171F73967E8ull);
    EXPECT_EQ(PedalLook::stable("Ü"), PedalLook::stable("ü")); // two UTF-8 bytes, lower-cased first
}

TEST(PedalLook, BoxTableAndWords) {
    // A spec starts with half width, half length, height, corner radius, fillet, draft in degrees
    // and rise; lengths are in centimetres. The small box is therefore 6.6 by 12.2 cm. Boxes with
    // a rise have no draft.
    struct Case { PedalBox box; const char* word; BoxSpec spec; };
    const Case cases[] = {
        {PedalBox::mini, "mini", {2.0, 4.6, 3.1, 0.45, 0.2, 2, 0, false, 1.0}},
        {PedalBox::small, "small", {3.3, 6.1, 3.4, 0.55, 0.22, 2, 0, false, 1.0}},
        {PedalBox::wide, "wide", {6.0, 4.75, 3.4, 0.55, 0.22, 2, 0, true, 1.12}},
        {PedalBox::wedge, "wedge", {4.4, 5.3, 3.3, 0.34, 0.14, 0, 0.95, true, 1.08}},
        {PedalBox::large, "large", {8.75, 7.0, 4.4, 0.28, 0.12, 0, 0.75, true, 1.34}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spec(c.box), c.spec) << c.word;
        EXPECT_EQ(word(c.box), c.word);
        EXPECT_EQ(fromWord<PedalBox>(c.word), c.box);
    }
    EXPECT_TRUE(bare(PedalFinish::steel));
    EXPECT_TRUE(bare(PedalFinish::aluminium));
    EXPECT_FALSE(bare(PedalFinish::hammered));
    EXPECT_EQ(fromWord<PedalFamily>("modulation"), PedalFamily::modulation);
    EXPECT_FALSE(fromWord<PedalFamily>("synth"));
}

TEST(PedalLooks, PlainLookPerFamily) {
    const PedalLook fuzz = PedalLooks::look("Big Muff Pi", PedalFamily::fuzz);
    EXPECT_EQ(fuzz.name, (QStringList{"BIG", "MUFF PI"}));
    EXPECT_EQ(fuzz.family, PedalFamily::fuzz);
    EXPECT_EQ(fuzz.knobs.size(), 3);
    EXPECT_EQ(fuzz.box, PedalBox::small);
    // Five legends given by the caller replace the family's own and need the wide box; with its
    // usual three knobs a delay fits the small one.
    const PedalLook delay = PedalLooks::look("Echo", PedalFamily::delay, QStringList{"A", "B", "C", "D", "E"});
    EXPECT_EQ(delay.knobs.size(), 5);
    EXPECT_EQ(delay.box, PedalBox::wide);
    EXPECT_NE(delay.body, fuzz.body);
    EXPECT_FALSE(PedalLooks::look("echo"));
}

TEST(PedalLooks, UnknownNamesAreCurrent) {
    EXPECT_EQ(PedalLooks::currentName("Tape Echo"), "Tape Echo");
    for (const auto& [former, current] : PedalLooks::renamed()) {
        // Former names are found whatever their case, hence the upper-cased lookup.
        EXPECT_EQ(PedalLooks::currentName(former.toUpper()), current);
    }
}

TEST(PedalTypes, LookIDsAndUnknownPedals) {
    // Each run of spaces and punctuation becomes one hyphen, none is left at either end, and
    // letters are lower-cased, including those outside ASCII.
    EXPECT_EQ(PedalTypes::lookID("Tape -- Echo!"), "tape-echo");
    EXPECT_EQ(PedalTypes::lookID("  Überdrive 2 "), "überdrive-2");
    EXPECT_FALSE(PedalTypes::of("No Such Pedal"));
}
