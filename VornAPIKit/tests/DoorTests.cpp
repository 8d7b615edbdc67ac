/*
 * Checks how a refused request's status and body become a VornDoor, and how the answer to an
 * access request is read. VornDoor::from gives no door when anything does not fit, whereas
 * AccessAsk replaces a bad member with its default and throws only when the body is not an object.
 */
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/AccessAsk.h"
#include "VornAPIKit/Models/VornDoor.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;

namespace {

TEST(VornDoor, ReadsOnlyTheTwoDoorsOfTheirStatus)
{
    const auto signIn = VornDoor::from(401, R"({"error":"sign_in","next":"/docs/1","kind":"doc","id":"d1"})");
    ASSERT_TRUE(signIn);
    // The kind and id in the body are dropped: a sign-in door carries just the next path.
    EXPECT_EQ(*signIn, (VornDoor{VornDoor::Kind::signIn, QStringLiteral("/docs/1"), {}, {}, {}, {}}));

    const auto ask = VornDoor::from(
        403, R"({"error":"ask_for_access","kind":"doc","id":"d1","title":"Plan","workspace":"w","next":"/x"})");
    ASSERT_TRUE(ask);
    // Here it is the other way round, and next is dropped.
    EXPECT_EQ(*ask, (VornDoor{VornDoor::Kind::askForAccess, std::nullopt, QStringLiteral("doc"), QStringLiteral("d1"),
                              QStringLiteral("Plan"), QStringLiteral("w")}));

    // The error word must match its own status, letter case included. A wrongly typed id rejects
    // the whole door, and a body that is not a JSON object gives no door instead of an exception.
    const std::vector<std::pair<int, QByteArray>> noDoors{
        {401, R"({"error":"ask_for_access"})"}, {403, R"({"error":"sign_in"})"}, {401, R"({"error":"SIGN_IN"})"},
        {401, R"({"next":"/x"})"},             {400, R"({"error":"sign_in"})"}, {403, R"({"error":"ask_for_access","id":7})"},
        {401, "not json"},                      {401, R"(["sign_in"])"},
    };
    for (const auto &[status, body] : noDoors)
        EXPECT_FALSE(VornDoor::from(status, body)) << status << " " << body.constData();
}

TEST(VornDoor, TranslatesTheThingKind)
{
    auto kindOf = [](const char *thing) {
        VornDoor door{VornDoor::Kind::askForAccess, {}, QString::fromLatin1(thing), {}, {}, {}};
        return door.permissionsKind();
    };
    // Singular and plural words are both understood, but "Docs" fails on its capital.
    EXPECT_EQ(kindOf("doc"), PermissionsKind::docs);
    EXPECT_EQ(kindOf("presentations"), PermissionsKind::presentations);
    EXPECT_EQ(kindOf("image"), PermissionsKind::images);
    EXPECT_FALSE(kindOf("Docs"));
    EXPECT_FALSE(kindOf("spreadsheet"));
    EXPECT_FALSE(VornDoor{}.permissionsKind());
    EXPECT_EQ(VornDoor::kindFromRawValue(QStringLiteral("ask_for_access")), VornDoor::Kind::askForAccess);
    EXPECT_FALSE(VornDoor::kindFromRawValue(QStringLiteral("Sign_in")));
}

TEST(AccessAsk, EachMemberFallsBackOnItsOwn)
{
    EXPECT_EQ(JSONDecoder::decode<AccessAsk>("{}"), (AccessAsk{false, false, std::nullopt, false}));
    // "yes" and 1 are not booleans, so those two members become false while their neighbours keep
    // their values.
    EXPECT_EQ(JSONDecoder::decode<AccessAsk>(R"({"asked":"yes","already":true,"task_id":"t-1","open":1})"),
              (AccessAsk{false, true, QStringLiteral("t-1"), false}));
    EXPECT_THROW(JSONDecoder::decode<AccessAsk>("[]"), DecodingError);
}

} // namespace
