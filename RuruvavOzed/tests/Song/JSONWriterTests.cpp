/*
 * Pins down the exact text of saved JSON and the strict reading of its fields. On the way out,
 * numbers take their shortest form, keys are sorted, and a value that JSON cannot hold stops the
 * write with its path. On the way in, identifiers, dates and types are accepted in one form only,
 * and a refused field raises an error that names it. Several tests go both ways, so that what is
 * written reads back equal.
 */
#include "RuruvavOzed/Song/FieldReader.h"
#include "RuruvavOzed/Song/JSONWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace RuruvavOzed;
using nlohmann::json;

TEST(JSONWriter, NumbersAreShortestAndWholeNumbersHaveNoFraction)
{
    // The last value is 2^52 + 1, which a double still holds exactly, so no digit may be lost or
    // turned into an exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {120.0, "120"},       {0.5, "0.5"},         {99.13, "99.13"},  {-1.0, "-1"},
        {0.1, "0.1"},         {100000.0, "100000"}, {48000.0, "48000"}, {1e-5, "1e-05"},
        {1e20, "1e+20"},      {0.0, "0"},           {-2.5, "-2.5"},    {1.0 / 3.0, "0.3333333333333333"},
        {4503599627370497.0, "4503599627370497"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONWriter::number(c.value), c.text) << c.value;
        // Short text is right only if it parses back to the very same double; one third needs 16
        // digits for that.
        EXPECT_EQ(std::stod(JSONWriter::number(c.value)), c.value);
    }
    // A float is shortened by its own precision; widened to a double first, it would need many
    // more digits.
    EXPECT_EQ(JSONWriter::number(0.1f), "0.1");
    EXPECT_EQ(JSONWriter::number(1234.6f), "1234.6");
}

TEST(JSONWriter, PrettyPrintsWithSortedKeysAndEscapes)
{
    const json value = {{"zeta", 1}, {"alpha", {{"b", true}, {"a", nullptr}}}, {"list", json::array({1.5, "a/b\n\"q\""})},
                        {"empty", json::array()}, {"none", json::object()}};
    // The layout is fixed to the character: two spaces per level, a space on both sides of the
    // colon, empty lists and objects on one line, and slashes escaped. The escaped slash is valid
    // JSON and parses back to a plain one.
    const std::string expected = "{\n"
                                 "  \"alpha\" : {\n"
                                 "    \"a\" : null,\n"
                                 "    \"b\" : true\n"
                                 "  },\n"
                                 "  \"empty\" : [],\n"
                                 "  \"list\" : [\n"
                                 "    1.5,\n"
                                 "    \"a\\/b\\n\\\"q\\\"\"\n"
                                 "  ],\n"
                                 "  \"none\" : {},\n"
                                 "  \"zeta\" : 1\n"
                                 "}";
    EXPECT_EQ(JSONWriter::pretty(value), expected);
    EXPECT_EQ(json::parse(JSONWriter::pretty(value)), value);
}

TEST(JSONWriter, SlotValuesAreWrittenAsFloats)
{
    // A board slot's parameter values are 32-bit floats: 0.1f widened to a double would otherwise
    // be written as 0.10000000149011612.
    const json value = {{"values", {{"3000", static_cast<double>(0.1f)}}}, {"other", static_cast<double>(0.1f)}};
    const std::string text = JSONWriter::pretty(value);
    EXPECT_NE(text.find("\"3000\" : 0.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"other\" : 0.10000000149011612"), std::string::npos) << text;
}

TEST(JSONWriter, RefusesNumbersThatAreNotFiniteAndSaysWhere)
{
    // The json library's own dump would write NaN as null and lose the value silently, so the
    // writer has to throw and give the path.
    const json value = {{"tracks", json::array({json{{"room", std::numeric_limits<double>::quiet_NaN()}}})}};
    try {
        JSONWriter::pretty(value);
        FAIL() << "a NaN was written";
    } catch (const JSONWriter::Error& error) {
        EXPECT_NE(std::string(error.what()).find("tracks[0].room"), std::string::npos) << error.what();
    }
    // A bare number at the top has no path, yet it is refused as well.
    EXPECT_THROW(JSONWriter::pretty(json(std::numeric_limits<double>::infinity())), JSONWriter::Error);
}

TEST(FieldReader, IdentifiersAreUpperCaseAndStrictlyParsed)
{
    const auto id = FieldReader::parseUuid("0f8fad5b-d9cb-469f-a165-70867728950e");
    ASSERT_TRUE(id);
    // Lower case is accepted on reading, but the text is written in upper case.
    EXPECT_EQ(FieldReader::uuidText(*id), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    // Braces, missing hyphens, a digit too few and a letter outside a to f are refused, not
    // repaired.
    for (const char* bad : {"", "{0f8fad5b-d9cb-469f-a165-70867728950e}", "0f8fad5bd9cb469fa16570867728950e",
                            "0f8fad5b-d9cb-469f-a165-70867728950", "0g8fad5b-d9cb-469f-a165-70867728950e"})
        EXPECT_FALSE(FieldReader::parseUuid(bad)) << bad;
}

TEST(FieldReader, DatesAreInternetDateTimes)
{
    using namespace std::chrono;
    const auto date = FieldReader::parseDate("2025-03-14T09:26:53Z");
    ASSERT_TRUE(date);
    EXPECT_EQ(FieldReader::dateText(*date), "2025-03-14T09:26:53Z");
    // 10:26:53 at one hour ahead of UTC is the same instant as 09:26:53Z, so the offset is applied
    // and not kept.
    EXPECT_EQ(FieldReader::parseDate("2025-03-14T10:26:53+01:00"), date);
    EXPECT_EQ(FieldReader::dateText(sys_seconds(std::chrono::seconds(0))), "1970-01-01T00:00:00Z");
    // Refused are fractions of a second, a space in place of the T, a day that February does not
    // have, a missing zone and hour 24.
    for (const char* bad : {"2025-03-14T09:26:53.5Z", "2025-03-14 09:26:53Z", "2025-02-30T09:26:53Z", "2025-03-14T09:26:53",
                            "2025-03-14T24:00:00Z", "yesterday"})
        EXPECT_FALSE(FieldReader::parseDate(bad)) << bad;
}

TEST(FieldReader, TypesAreCheckedAndNullReadsAsMissing)
{
    // 48000.0 has no fraction, so it reads as an integer, while 1.5 does not. The big value is
    // 2^64 - 1, beyond a signed 64-bit integer, and must throw, not wrap round. The number 1 is
    // not taken for true.
    const json object = {{"whole", 48000.0}, {"half", 1.5}, {"flag", 1}, {"gone", nullptr}, {"big", 18446744073709551615ull}};
    const FieldReader fields(object, "song");
    EXPECT_EQ(fields.integer("whole"), 48000);
    EXPECT_THROW(fields.integer("half"), SongFileError);
    EXPECT_THROW(fields.integer("big"), SongFileError);
    EXPECT_THROW(fields.boolean("flag"), SongFileError);
    EXPECT_FALSE(fields.optionalNumber("gone"));
    EXPECT_FALSE(fields.optionalNumber("absent"));
    try {
        fields.text("absent");
        FAIL();
    } catch (const SongFileError& error) {
        EXPECT_EQ(error.kind(), SongFileError::Kind::decode);
        // The message has to name the missing key, so that a damaged song file can be traced to
        // its field.
        EXPECT_NE(std::string(error.what()).find("\"absent\" is missing"), std::string::npos) << error.what();
    }
}
