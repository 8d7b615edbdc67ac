/*
 * Checks how JSONValue parses, compares, hashes, indexes and writes JSON, and how JSONDecoder
 * words a decoding error and caps nesting. Each test builds its own values and shares no state
 * with the others. The path test decodes a small two-level record, so an error raised in the inner
 * type has to carry the steps the outer one took.
 */
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

using namespace VornAPIKit;

namespace {

TEST(JSONValue, ParsesEachCaseWithoutConvertingBetweenThem)
{
    EXPECT_EQ(JSONValue::parse("1").kind(), JSONValue::Kind::number);
    EXPECT_EQ(JSONValue::parse("true").kind(), JSONValue::Kind::boolean);
    EXPECT_EQ(JSONValue::parse("\"1\"").kind(), JSONValue::Kind::string);
    EXPECT_FALSE(JSONValue::parse("1").boolValue());
    // intValue gives an optional, so this asks for no value at all: a returned 0 would count as
    // present and fail the check.
    EXPECT_FALSE(JSONValue(QStringLiteral("7")).intValue());
    EXPECT_FALSE(JSONValue(7).stringValue());
    EXPECT_EQ(JSONValue::parse("\"x\""), JSONValue("x"));
    EXPECT_THROW(JSONValue::parse("{nope"), DecodingError);
    EXPECT_THROW(JSONValue::parse(""), DecodingError);
}

TEST(JSONValue, SubscriptTellsNullFromMissing)
{
    const JSONValue value = JSONValue::parse(R"({"a": null})");
    // An ASSERT, because the next line dereferences the result and must not run on an empty one.
    ASSERT_TRUE(value[QStringLiteral("a")]);
    EXPECT_TRUE(value[QStringLiteral("a")]->isNull());
    EXPECT_FALSE(value[QStringLiteral("b")]);
    // A number has no members, so the subscript gives an empty result instead of throwing.
    EXPECT_FALSE(JSONValue(3)[QStringLiteral("a")]);
}

TEST(JSONValue, WritesWholeNumbersWithoutFraction)
{
    EXPECT_EQ(JSONValue(2.5).data(), "2.5");
    EXPECT_EQ(JSONValue(2.0).data(), "2");
    EXPECT_EQ(JSONValue(-0.0).data(), "0");
    EXPECT_EQ(JSONValue(2097152.0).data(), "2097152");
    EXPECT_EQ(JSONValue(0.1).data(), "0.1");
    // 9007199254740992 is 2^53, past which a double no longer holds each whole number. The value
    // is written with a point or an exponent; which of them is left open, as long as the text
    // reads back equal.
    const QByteArray big = JSONValue(9007199254740992.0).data();
    EXPECT_TRUE(big.contains('.') || big.contains('e') || big.contains('E')) << big.constData();
    EXPECT_EQ(JSONValue::parse(big), JSONValue(9007199254740992.0));
    EXPECT_EQ(JSONValue::parse("2.0"), JSONValue::parse("2"));
    // JSON has no text for NaN, so writing it throws. The type is std::domain_error, not the
    // DecodingError that reading throws.
    EXPECT_THROW(JSONValue(std::nan("")).data(), std::domain_error);
    EXPECT_EQ(JSONValue::object({{QStringLiteral("a"), JSONValue::array({1, true, nullptr, "s"})}}).data(),
              R"({"a":[1,true,null,"s"]})");
}

TEST(JSONValue, IntValueTruncatesTowardZeroAndSaturates)
{
    EXPECT_EQ(JSONValue(2.9).intValue(), 2);
    // Truncation gives -7, where rounding down would give -8.
    EXPECT_EQ(JSONValue(-7.9).intValue(), -7);
    // In C++ casting a double outside the int64 range is undefined, so the limits have to be
    // applied instead of a plain cast.
    EXPECT_EQ(JSONValue(1e300).intValue(), INT64_MAX);
    EXPECT_EQ(JSONValue(-1e300).intValue(), INT64_MIN);
}

TEST(JSONValue, EqualityAndHashIgnoreMemberOrderAndCanonicalForm)
{
    const JSONValue a = JSONValue::parse(R"({"x": 1, "y": [1, 2]})");
    const JSONValue b = JSONValue::parse(R"({"y": [1.0, 2], "x": 1.0})");
    EXPECT_EQ(a, b);
    // Equal values must hash alike, or the unordered_set below would keep both a and b.
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(JSONValue(5), JSONValue(5.0));
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    EXPECT_EQ(JSONValue(0.0).hash(), JSONValue(-0.0).hash());
    EXPECT_FALSE(JSONValue(std::nan("")) == JSONValue(std::nan("")));
    // "é" precomposed and as e + combining acute are the same text.
    const JSONValue composed(QString::fromUtf8("\xc3\xa9"));
    const JSONValue decomposed(QString::fromUtf8("e\xcc\x81"));
    // QString's own == compares code units and would tell these two apart, so both equality and
    // hash have to work on a normalised form.
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(composed.hash(), decomposed.hash());
    EXPECT_EQ(JSONValue(QStringList{QStringLiteral("a"), QStringLiteral("b")}), JSONValue::array({"a", "b"}));
    EXPECT_FALSE(JSONValue(1) == JSONValue(true));
    // a and b collapse into one entry and the number 1 is the other, which makes 2.
    std::unordered_set<JSONValue> set{a, b, JSONValue(1)};
    EXPECT_EQ(set.size(), 2u);
}

struct DescribeCase {
    const char *json;
    const char *message;
};

struct Item {
    QString name;
    static Item decode(const JSONDecoder &decoder) { return Item{decoder.member(QStringLiteral("name")).string()}; }
};
struct Listing {
    std::vector<Item> items;
    static Listing decode(const JSONDecoder &decoder)
    {
        Listing listing;
        // Going through member and element is what builds the error path: "items", then "[2]",
        // then "name" gives items.[2].name.
        const JSONDecoder items = decoder.member(QStringLiteral("items"));
        // count() itself has to reject a value that is not an array. For {"items": {}} a count of
        // 0 would skip the loop and return an empty listing without an error.
        for (size_t i = 0; i < items.count(); ++i)
            listing.items.push_back(items.element(i).as<Item>());
        return listing;
    }
};

TEST(JSONDecoder, NamesThePathOfWhatWasWrong)
{
    const std::vector<DescribeCase> cases{
        {R"({"items": [{"name": "a"}, {"name": "b"}, {}]})", "missing items.[2].name"},
        {R"({"items": [{"name": 3}]})", "items.[0].name is not String"},
        {R"({"items": [{"name": null}]})", "items.[0].name is null, expected String"},
        {R"({"items": {}})", "items is not Array"},
        {R"({})", "missing items"},
    };
    for (const auto &c : cases) {
        try {
            JSONDecoder::decode<Listing>(QByteArray(c.json));
            ADD_FAILURE() << c.json;
        } catch (const DecodingError &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(JSONValue, NestingIsCappedWhereTextIsRead)
{
    const int limit = JSONDecoder::maximumNestingDepth;
    // nested(2, "x") gives [[x]]; without an inner text the innermost array is empty.
    auto nested = [](int depth, const QByteArray &inner = {}) { return QByteArray(depth, '[') + inner + QByteArray(depth, ']'); };
    EXPECT_NO_THROW(JSONValue::parse(nested(limit)));
    EXPECT_THROW(JSONValue::parse(nested(limit + 1)), DecodingError);
    EXPECT_THROW(JSONValue::parse(nested(16000)), DecodingError);
    // The text is invalid anyway; what matters is that so many open braces end in a DecodingError
    // and do not exhaust the stack.
    EXPECT_THROW(JSONValue::parse(QByteArray(100000, '{')), DecodingError);
    // Brackets inside strings, escaped quotes among them, are text and do not count.
    const QByteArray inString = "\"\\\"" + QByteArray(limit * 2, '[') + "\"";
    EXPECT_EQ(JSONValue::parse(nested(limit, inString)).kind(), JSONValue::Kind::array);
}

} // namespace
