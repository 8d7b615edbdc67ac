/*
 * Checks how sharing permissions are read from JSON, written back, judged and hashed. Reading is
 * lenient and settles each field by itself, while separate strict parsers accept canonical words
 * only. The refusal rule is tested apart from decoding, on a kind, a visibility and an access that
 * may be missing.
 */
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/Permissions.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace VornAPIKit;

namespace {

// Short names keep the tables below readable. "public" is a C++ keyword, so that value is called
// publicly here.
constexpr auto restricted = PermissionsVisibility::restricted;
constexpr auto workspace = PermissionsVisibility::workspace;
constexpr auto publicly = PermissionsVisibility::public_;
constexpr auto view = PermissionsAccess::view;
constexpr auto edit = PermissionsAccess::edit;

Permissions permissionsOf(const char *json)
{
    return JSONDecoder::decode<Permissions>(QByteArray(json));
}

} // namespace

TEST(Permissions, DecodingFallsBackFieldByField)
{
    struct Case {
        const char *json;
        Permissions expected;
    };
    // Each field falls back alone, visibility to workspace and access to edit, so a visibility of
    // 7 does not disturb a valid "view". Spaces and tabs around a word are trimmed but a newline
    // is not: "public\n" reads as workspace. Case matters too, and "private" and "personal" both
    // mean restricted.
    const Case cases[] = {
        {R"({})", {workspace, edit}},
        {R"("public")", {workspace, edit}},
        {R"([1,2])", {workspace, edit}},
        {R"({"visibility":null,"workspace_access":null})", {workspace, edit}},
        {R"({"visibility":"private"})", {restricted, edit}},
        {R"({"visibility":" \tpersonal\t "})", {restricted, edit}},
        {R"({"visibility":"restricted","workspace_access":"view"})", {restricted, view}},
        {R"({"visibility":"Public"})", {workspace, edit}},
        {R"({"visibility":"public\n"})", {workspace, edit}},
        {R"({"visibility":"public","workspace_access":"edit"})", {publicly, edit}},
        {R"({"visibility":7,"workspace_access":"view"})", {workspace, view}},
        {R"({"visibility":"public","workspace_access":true})", {publicly, edit}},
        {R"({"workspace_access":"  view\t"})", {workspace, view}},
        {R"({"workspace_access":"View"})", {workspace, edit}},
        {R"({"workspace_access":"read"})", {workspace, edit}},
        {R"({"visibility":"","workspace_access":"view"})", {workspace, view}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(permissionsOf(c.json), c.expected);
        // The same text also goes in as a parsed JSONValue, so both ways of reading must follow
        // the same fallbacks.
        EXPECT_EQ(Permissions::fromJSON(JSONValue::parse(c.json)), c.expected);
    }
}

TEST(Permissions, EncodesBothKeysWithCanonicalWords)
{
    EXPECT_EQ(Permissions::defaultValue().toJSON().data(), R"({"visibility":"workspace","workspace_access":"edit"})");
    // An accepted alias is not written back: " private" becomes "restricted", and the access that
    // was missing from the input is written out as its default.
    EXPECT_EQ(permissionsOf(R"({"visibility":" private"})").toJSON().data(),
              R"({"visibility":"restricted","workspace_access":"edit"})");
}

TEST(Permissions, BareValuesReadLikeTheirFields)
{
    EXPECT_EQ(decodePermissionsVisibility(JSONDecoder(nlohmann::json("personal"))), restricted);
    EXPECT_EQ(decodePermissionsVisibility(JSONDecoder(nlohmann::json(3))), workspace);
    EXPECT_EQ(decodePermissionsAccess(JSONDecoder(nlohmann::json(" view "))), view);
    EXPECT_EQ(decodePermissionsAccess(JSONDecoder(nlohmann::json(false))), edit);
}

TEST(Permissions, StrictAndLenientWords)
{
    // permissionsVisibility takes canonical words only, while permissionsVisibilityWord also knows
    // the aliases. Neither falls back to a default; an unknown word gives no value.
    EXPECT_EQ(permissionsVisibility("private"), std::nullopt);
    EXPECT_EQ(permissionsVisibilityWord("private"), restricted);
    EXPECT_EQ(permissionsVisibilityWord(""), std::nullopt);
    EXPECT_EQ(permissionsVisibility("public"), publicly);
    EXPECT_EQ(permissionsAccess("edit"), edit);
    EXPECT_EQ(permissionsAccess(" edit"), std::nullopt);
    EXPECT_EQ(permissionsKind("domains"), PermissionsKind::domains);
    EXPECT_EQ(permissionsKind("domain"), std::nullopt);
    for (PermissionsKind kind : allPermissionsKinds)
        EXPECT_EQ(allowsPublic(kind), kind != PermissionsKind::domains);
}

TEST(Permissions, RefusalRule)
{
    struct Case {
        PermissionsKind kind;
        PermissionsVisibility visibility;
        std::optional<PermissionsAccess> access;
        const char *code; // nullptr: allowed
    };
    using K = PermissionsKind;
    // The order of the rules shows where both apply: a public, editable domain is refused with
    // "public_never_edits", not "domains_never_public". A missing access does not count as edit,
    // so public apps without one are allowed.
    const Case cases[] = {
        {K::domains, publicly, edit, "public_never_edits"},
        {K::docs, publicly, edit, "public_never_edits"},
        {K::domains, publicly, std::nullopt, "domains_never_public"},
        {K::domains, publicly, view, "domains_never_public"},
        {K::domains, workspace, std::nullopt, nullptr},
        {K::domains, restricted, edit, nullptr},
        {K::docs, publicly, view, nullptr},
        {K::apps, publicly, std::nullopt, nullptr},
        {K::docs, restricted, edit, nullptr},
        {K::images, workspace, edit, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(rawValue(c.kind).toStdString() + " " + rawValue(c.visibility).toStdString());
        const auto refusal = Permissions::refusal(c.kind, c.visibility, c.access);
        if (!c.code) {
            EXPECT_FALSE(refusal);
            continue;
        }
        // Stops the test when there is no refusal, because the next line dereferences it.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(*refusal, VornError::rejected(400, c.code));
    }
}

TEST(Permissions, MembersMayEditOnlyWhenOpenAndEditable)
{
    EXPECT_FALSE((Permissions{restricted, edit}).membersMayEdit());
    EXPECT_FALSE((Permissions{workspace, view}).membersMayEdit());
    EXPECT_TRUE((Permissions{workspace, edit}).membersMayEdit());
    // The refusal rule rejects this pair for docs, yet the answer here is true: membersMayEdit
    // looks only at the two stored fields.
    EXPECT_TRUE((Permissions{publicly, edit}).membersMayEdit());
}

TEST(Permissions, EqualValuesHashAlike)
{
    // The first two entries are equal, one built in place and one decoded from defaults. They
    // merge into one only if equality and hash agree, which leaves two.
    std::unordered_set<Permissions> set{{workspace, edit}, permissionsOf("{}"), {publicly, view}};
    EXPECT_EQ(set.size(), 2u);
}
