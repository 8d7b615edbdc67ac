// The model catalogue, a model server's models, typed server addresses and the conversation history.
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/VornModelCatalog.h"
#include "OxbaneStudio/Model/Zorlo/VornRemoteConversation.h"

#include "VornAPIKit/Core/JSONDecoder.h"

using namespace OxbaneStudio;
using VornAPIKit::DecodingError;
using VornAPIKit::JSONDecoder;

namespace {

// Decodes through the real JSON decoder and lets its exception out, so the loop over broken rows
// can expect a DecodingError from this same helper.
VornModelRow row(const char *json) { return JSONDecoder::decode<VornModelRow>(QByteArray(json)); }

TEST(ModelCatalog, RowsTakeTheirFallbacksAndOnlyTheThreeNamesAreRequired)
{
    // Label and family differ here on purpose: familyLabel must fall back to the family, "other",
    // and not to the label, "R".
    const VornModelRow bare = row(R"({"id":"r","family":"other","label":"R"})");
    EXPECT_EQ(bare.familyLabel, "other");
    EXPECT_TRUE(bare.unlocked);
    EXPECT_EQ(bare.minPlan, "free");
    EXPECT_EQ(bare.credits, 0);
    EXPECT_FALSE(bare.isDefault);
    EXPECT_FALSE(bare.lane || bare.provider || bare.model || bare.section || bare.vendor || bare.reason);
    // The row is unlocked and in the "other" family, so the absent model is what keeps it from
    // being pinned.
    EXPECT_FALSE(bare.isPinnable());

    struct Case {
        const char *json;
        std::function<bool(const VornModelRow &)> holds;
    };
    // A value of the wrong type in an optional field counts as absent and does not throw. Credits
    // "3" and 2.5 both give 0, so strings are not parsed and fractions not rounded, while 7 is
    // taken as it stands. In the last case the section "featured" outranks the family "other",
    // which makes the row unpinnable although it has a model and is unlocked.
    const std::vector<Case> cases{
        {R"({"id":"r","family":"f","label":"L","credits":"3"})", [](const auto &r) { return r.credits == 0; }},
        {R"({"id":"r","family":"f","label":"L","credits":2.5})", [](const auto &r) { return r.credits == 0; }},
        {R"({"id":"r","family":"f","label":"L","credits":7})", [](const auto &r) { return r.credits == 7; }},
        {R"({"id":"r","family":"f","label":"L","unlocked":null,"default":null})", [](const auto &r) { return r.unlocked && !r.isDefault; }},
        {R"({"id":"r","family":"f","label":"L","lane":5})", [](const auto &r) { return !r.lane; }},
        {R"({"id":"r","family":"other","label":"L","model":"m"})", [](const auto &r) { return r.isPinnable(); }},
        {R"({"id":"r","family":"other","label":"L","model":"m","unlocked":false})", [](const auto &r) { return !r.isPinnable(); }},
        {R"({"id":"r","family":"other","section":"featured","label":"L","model":"m"})", [](const auto &r) { return !r.isPinnable(); }},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(c.holds(row(c.json))) << c.json;
    // The three names get no such leniency: a missing id, a family that is a number and a missing
    // label each throw.
    for (const char *broken : {R"({"family":"f","label":"L"})", R"({"id":"r","family":3,"label":"L"})", R"({"id":"r","family":"f"})"})
        EXPECT_THROW(row(broken), DecodingError) << broken;
}

TEST(ModelCatalog, ConfigurationFallsBackExceptForAMalformedRow)
{
    const auto empty = JSONDecoder::decode<VornUIConfig>("{}");
    EXPECT_EQ(empty, VornUIConfig{});
    EXPECT_TRUE(empty.otherRows().empty());
    // Four fields, each with an unusable shape, must leave a value equal to a default one.
    const auto odd = JSONDecoder::decode<VornUIConfig>(R"({"tools":[1],"plan":4,"default_tier":null,"models":null})");
    EXPECT_EQ(odd, VornUIConfig{});
    const auto none = JSONDecoder::decode<VornUIConfig>(R"({"models":[]})");
    // An empty list of models is kept apart from no list at all, so the two must not compare
    // equal.
    EXPECT_NE(none, empty);
    // The second row lacks family and label. Its error must reach the caller: the good first row
    // and the plan are not returned without it.
    EXPECT_THROW(JSONDecoder::decode<VornUIConfig>(R"({"plan":"pro","models":[{"id":"a","family":"f","label":"A"},{"id":"b"}]})"),
                 DecodingError);

    // The first two rows share the id "x" and differ in being locked, so a lookup by id alone
    // would stop at the wrong one. The third differs from "other" only by a capital letter.
    const auto config = JSONDecoder::decode<VornUIConfig>(
        R"({"tools":{"t":"Doing t"},"plan":"pro","models":[)"
        R"({"id":"x","family":"other","label":"Locked","model":"m","unlocked":false},)"
        R"({"id":"x","family":"z","section":"other","label":"Open","model":"m"},)"
        R"({"id":"y","family":"Other","label":"Case","model":"m"}]})");
    EXPECT_EQ(config.tools, (std::map<QString, QString>{{"t", "Doing t"}}));
    // The locked row counts, and so does the one whose section is "other" although its family is
    // "z". "Other" does not, as case matters.
    EXPECT_EQ(config.otherRows().size(), 2u);
    ASSERT_TRUE(config.pinnableRow("x"));
    // The search passes over the locked "x" and goes on to the later row with the same id.
    EXPECT_EQ(config.pinnableRow("x")->label, "Open");
    EXPECT_FALSE(config.pinnableRow("y"));
    // Encoding and decoding again must lose nothing, including the locked row and the odd family.
    EXPECT_EQ(JSONDecoder::decode<VornUIConfig>(config.data()), config);
}

TEST(ModelCatalog, DeviceModelNamesAndServerAddresses)
{
    // A word of the user's own wins once trimmed, but a blank one is ignored. Otherwise the last
    // non-empty part of the id is shown: "a/b/" gives "b". An id of slashes has no such part and
    // is shown whole, so the name is never empty here.
    const std::vector<std::pair<VornDeviceModel, QString>> names{
        {{"org/tiny-7b", QString("  "), {}}, "tiny-7b"},
        {{"a/b/", {}, {}}, "b"},
        {{"///", {}, {}}, "///"},
        {{"x", QString(" word "), {}}, "word"},
    };
    for (const auto &[model, name] : names)
        EXPECT_EQ(model.displayName(), name) << model.id.toStdString();

    using VornModelChoiceCopy::normalizedBase;
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> addresses{
        {std::nullopt, std::nullopt},
        {QString(" \t "), std::nullopt},
        {QString("laguna.local"), std::nullopt},
        {QString(" http://10.0.0.5:8080/v1/ "), QString("http://10.0.0.5:8080")},
        {QString("http://box:1234//"), QString("http://box:1234")},
        {QString("http://box/api/v1/v1"), QString("http://box/api/v1")},
    };
    for (const auto &[typed, base] : addresses) {
        const auto url = normalizedBase(typed);
        EXPECT_EQ(url ? std::optional(url->toString()) : std::nullopt, base) << typed.value_or("(none)").toStdString();
    }
}

TEST(RemoteConversations, ListsDecodeWholeOrNotAtAll)
{
    EXPECT_TRUE(JSONDecoder::decode<VornRemoteConversationsBody>(R"({"conversations":[]})").conversations.empty());
    const auto list = JSONDecoder::decode<VornRemoteConversationsBody>(
        R"({"conversations":[{"id":"c1","updated_at":"t1"},{"id":"c2","title":null,"updated_at":"x","extra":1}]})");
    ASSERT_EQ(list.conversations.size(), 2u);
    EXPECT_EQ(list.conversations[0], (VornRemoteConversation{"c1", std::nullopt, "t1"}));
    // An absent title is left out of the encoded form and not written as null.
    EXPECT_EQ(list.conversations[0].data(), QByteArray(R"({"id":"c1","updated_at":"t1"})"));
    EXPECT_EQ(list.conversations[1].title, std::nullopt);
    EXPECT_NE((VornRemoteConversation{"c", QString("A"), "t"}), (VornRemoteConversation{"c", std::nullopt, "t"}));

    const auto messages = JSONDecoder::decode<VornRemoteMessagesBody>(R"({"messages":[{"role":"user","content":"hi"}]})");
    EXPECT_EQ(messages.messages, (std::vector<VornRemoteMessage>{{"user", "hi"}}));
    // Each document is given to both decoders and must fail in both. The last one, for instance,
    // has no "conversations" for the first and a message without "content" for the second.
    for (const char *broken : {R"({"conversations":[{"id":"c1"}]})", R"({"conversations":null})", R"({})",
                               R"({"messages":[{"role":"user"}]})"}) {
        EXPECT_THROW(JSONDecoder::decode<VornRemoteConversationsBody>(broken), DecodingError) << broken;
        EXPECT_THROW(JSONDecoder::decode<VornRemoteMessagesBody>(broken), DecodingError) << broken;
    }
}

} // namespace
