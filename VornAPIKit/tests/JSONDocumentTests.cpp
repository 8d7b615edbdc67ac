#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "PeakMemory.h"

#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace VornAPIKit;

namespace {

// A doc whose body is millions of empty objects in a member the record ignores, the costliest
// shape for a tree of separately allocated values: reading it holds at most 8 times the body,
// the body counted.
TEST(JSONDocument, ABodyOfManySmallValuesCostsAFewTimesItsSize)
{
    constexpr qsizetype size = 8 << 20;
    QByteArray body = R"({"id":"d1","title":"Setlist","content":"riffs","blocks":[{})";
    body.reserve(size + 8);
    while (body.size() < size)
        body += ",{}";
    body += "]}";
    PeakMemory::resetPeak();
    const qint64 base = PeakMemory::peakKiB();
    const DocDetail doc = JSONDecoder::decode<DocDetail>(body);
    const qint64 grown = PeakMemory::peakKiB() - base;
    EXPECT_EQ(doc.content, QStringLiteral("riffs"));
    if (PeakMemory::peaksAreTheProgramsOwn)
        EXPECT_LT(grown, qint64(body.size() / 1024) * 7) << grown << " KiB for a body of " << body.size() / 1024 << " KiB";
}

// Every value reads as nlohmann's own tree of the same text reads it: kinds, numbers at their
// edges, repeated keys (the last one holds), escapes, nesting and empty containers.
TEST(JSONDocument, ReadsEveryTextAsTheTreeOfTheSameTextDoes)
{
    const char *texts[] = {
        "null", "true", "false", "0", "-0", "-9223372036854775808", "18446744073709551615", "3.0", "1e300",
        R"("a\u00e9\ud83c\udfb8\n")", "[]", "{}", R"([[], {}, [[1, "x"]], {"a": {"b": [null]}}])",
        R"({"k": 1, "k": 2, "j": [true, false]})", R"({"": "", "z": -1.5, "a": 18446744073709551615})",
    };
    for (const char *text : texts) {
        const QByteArray bytes(text);
        const JSONDecoder decoder = JSONDecoder::parse(bytes);
        EXPECT_EQ(decoder.json(), nlohmann::json::parse(text)) << text;
        EXPECT_EQ(JSONDecoder(nlohmann::json::parse(text)).json(), nlohmann::json::parse(text)) << text;
        EXPECT_EQ(JSONValue::parse(bytes), JSONValue::fromNlohmann(nlohmann::json::parse(text))) << text;
    }
    const JSONDecoder repeated = JSONDecoder::parse(R"({"k": 1, "k": 2})");
    EXPECT_EQ(repeated.member(QStringLiteral("k")).int64(), 2);
    const JSONDecoder numbers = JSONDecoder::parse(R"([-5, 18446744073709551615, 3.0, 2.5, 1e300])");
    EXPECT_EQ(numbers.element(0).int64(), -5);
    EXPECT_THROW(numbers.element(1).int64(), DecodingError);
    EXPECT_EQ(numbers.element(1).number(), 18446744073709551615.0);
    EXPECT_EQ(numbers.element(2).int64(), 3);
    EXPECT_THROW(numbers.element(3).int64(), DecodingError);
    EXPECT_THROW(numbers.element(4).int64(), DecodingError);
}

// A text that is not JSON fails with the reader's own reason, as the tree's parser gives it.
TEST(JSONDocument, ATextThatIsNotJSONFailsWithTheReadersReason)
{
    const char *texts[] = {"", "[1,", R"({"a" 1})", "[1] x", "\"\xff\"", "nul", "{\"a\":1,}"};
    for (const char *text : texts) {
        std::string expected;
        try {
            const auto parsed = nlohmann::json::parse(text);
            (void)parsed;
        } catch (const nlohmann::json::exception &error) {
            expected = QStringLiteral("The given data was not valid JSON. (%1)").arg(QString::fromUtf8(error.what())).toStdString();
        }
        ASSERT_FALSE(expected.empty()) << text;
        try {
            JSONDecoder::parse(QByteArray(text));
            ADD_FAILURE() << text;
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
            EXPECT_EQ(std::string(error.what()), expected) << text;
        }
    }
}

} // namespace
