/*
 * Pins how workspace details, invites, profiles and edits are read from JSON, written back, and
 * turned into request bodies. The reading checks decode small literal texts, to show which keys
 * are required and what the absent ones become. The writing checks go through expectWrittenAs,
 * which compares the key order and then decodes the text again. Request bodies are compared
 * through bodyJSON, and refused input through editRefusalOf, which turns the thrown VornError into
 * a value that can be compared. The tests share no state and can run in any order.
 */
#include "VornAPIKit/Models/AccountRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Runs the call and hands back a copy of the VornError it throws, so that a test can compare
// status and code together. An exception of another type passes through to the test framework.
// When nothing is thrown the test is marked as failed here, and the error returned is there only
// because the function must return something.
VornError editRefusalOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const VornError &error) {
        return error;
    }
    ADD_FAILURE() << "nothing was refused";
    return VornError::http(0);
}

// Parsing the dumped text into plain json, which sorts its keys, makes the comparison blind to the
// order of the body's keys. A check on that order has to look at the ordered body itself.
nlohmann::json bodyJSON(const nlohmann::ordered_json &body) { return nlohmann::json::parse(body.dump()); }

} // namespace

TEST(WorkspaceRecords, DetailsInvitesAndTheirRoleWords)
{
    // Only the id is required: absent fields become empty strings, false or empty optionals. A
    // null id is refused like a missing one, and a count must be a whole JSON number, so neither
    // "3" nor 2.5 is converted.
    const WorkspaceDetail bare = decodeText<WorkspaceDetail>(R"({"id": "ws-1"})");
    EXPECT_EQ(bare, (WorkspaceDetail{"ws-1", "", {}, {}, {}, {}, false, {}, false, {}, {}, {}, {}, {}}));
    EXPECT_TRUE(failsToDecode<WorkspaceDetail>(R"({"name": "Harbex"})"));
    EXPECT_TRUE(failsToDecode<WorkspaceDetail>(R"({"id": null})"));
    EXPECT_TRUE(failsToDecode<WorkspaceDetail>(R"({"id": "w", "member_count": "3"})"));
    EXPECT_TRUE(failsToDecode<WorkspaceDetail>(R"({"id": "w", "max_members": 2.5})"));

    // Ownership outranks the role: is_owner with MEMBER still reads as Owner and counts as admin.
    // Role words match in either case, and an absent or unknown role falls back to Member without
    // admin rights.
    const std::tuple<const char *, bool, const char *> roles[] = {
        {R"({"id": "w", "is_owner": true, "role": "MEMBER"})", true, "Owner"},
        {R"({"id": "w", "role": "admin"})", true, "Admin"},
        {R"({"id": "w", "role": "READ_ONLY"})", false, "Viewer"},
        {R"({"id": "w", "role": "read_only"})", false, "Viewer"},
        {R"({"id": "w"})", false, "Member"},
        {R"({"id": "w", "role": "chief"})", false, "Member"},
    };
    for (const auto &[text, admin, word] : roles) {
        const WorkspaceDetail detail = decodeText<WorkspaceDetail>(text);
        EXPECT_EQ(detail.isAdmin(), admin) << text;
        EXPECT_EQ(detail.roleWord(), word) << text;
    }
    EXPECT_EQ(WorkspaceRole::word(QString("ADMIN"), true), "Owner");
    EXPECT_EQ(WorkspaceRole::menu(), (QStringList{"ADMIN", "MEMBER", "READ_ONLY"}));

    const WorkspaceInvite invite = decodeText<WorkspaceInvite>(R"({"id": "inv-1"})");
    EXPECT_EQ(invite, (WorkspaceInvite{"inv-1", "", "MEMBER", {}, {}, "pending", {}, {}}));
    EXPECT_EQ(decodeText<WorkspaceInvite>(R"({"id": "i", "role": "Admin"})").roleWord(), "Admin");
    // An invite has no ownership flag, and OWNER as a role word is not recognised, so it falls
    // back to Member just as "chief" does above.
    EXPECT_EQ(decodeText<WorkspaceInvite>(R"({"id": "i", "role": "OWNER"})").roleWord(), "Member");

    EXPECT_TRUE(failsToDecode<InvitePreview>(R"({"email": "a@b.co"})"));
    const InvitePreview preview = decodeText<InvitePreview>(R"({"workspace": {"id": "w", "name": "Harbex"}, "role": "read_only"})");
    EXPECT_FALSE(preview.needsAccount);
    EXPECT_EQ(preview.roleWord(), "Viewer");

    // An empty answer counts as success for leaving and deleting; only an explicit false changes
    // that. The envelopes are stricter: an empty list of invites is accepted, but a missing key is
    // an error.
    EXPECT_TRUE(decodeText<WorkspaceLeft>("{}").left);
    EXPECT_EQ(decodeText<WorkspaceDeleted>("{}"), (WorkspaceDeleted{true, "", {}, {}}));
    EXPECT_FALSE(decodeText<WorkspaceDeleted>(R"({"deleted": false})").deleted);
    EXPECT_TRUE(failsToDecode<WorkspaceTransfer>(R"({"id": "w"})"));
    EXPECT_TRUE(decodeText<InvitesEnvelope>(R"({"invites": []})").invites.isEmpty());
    EXPECT_TRUE(failsToDecode<InvitesEnvelope>("{}"));
    EXPECT_TRUE(failsToDecode<InviteEnvelope>("{}"));
    EXPECT_TRUE(failsToDecode<MemberEnvelope>("{}"));
    EXPECT_EQ(decodeText<AcceptedInviteEnvelope>(R"({"workspace": {"id": "w", "name": "H", "role": "MEMBER"}})").workspace.id, "w");

    // The written order is not the order of the struct's fields: image_url comes after plan,
    // though it is set before kind. Empty optionals are left out, while an empty name and false
    // flags are still written, as the bare record shows.
    expectWrittenAs<WorkspaceDetail>({
        {WorkspaceDetail{"w", "H", QString("d"), QString("#112233"), QString("/i.png"), QString("team"), true,
                         QString("ADMIN"), true, QString("u"), 3, 10, QString("free"), QString("t")},
         {"id", "name", "description", "color", "kind", "role", "plan", "image_url", "is_personal", "is_owner",
          "owner_id", "member_count", "max_members", "created_at"}},
        {bare, {"id", "name", "is_personal", "is_owner"}},
    });
    expectWrittenAs<WorkspaceInvite>({
        {invite, {"id", "email", "role", "status"}},
        {WorkspaceInvite{"i", "e", "ADMIN", QString("u"), QString("U"), "accepted", QString("x"), QString("c")},
         {"id", "email", "role", "status", "invited_by", "invited_by_name", "expires_at", "created_at"}},
    });
    expectWrittenAs<InvitePreview>({{preview, {"workspace", "email", "role", "needs_account"}}});
    expectWrittenAs<WorkspaceDeleted>({{WorkspaceDeleted{true, "w", QString("p"), QString("c")}, {"deleted", "id", "purge_after", "current_workspace_id"}}});
    expectWrittenAs<WorkspaceLeft>({{WorkspaceLeft{true, QString("c")}, {"left", "current_workspace_id"}}});
    expectWrittenAs<WorkspaceTransfer>({{WorkspaceTransfer{"w", "u"}, {"id", "owner_id"}}});
    expectWrittenAs<WorkspaceImage>({{WorkspaceImage{QString("w"), QString("/i")}, {"id", "image_url"}}});
}

TEST(WorkspaceProfiles, HoursEmptinessAndTheirWrittenForm)
{
    // Day keys are matched exactly, so "Tue" is dropped along with "holiday" and only "mon"
    // remains.
    const WorkspaceProfile hours = decodeText<WorkspaceProfile>(
        R"({"hours": {"mon": {"open": "9", "close": "17"}, "Tue": {"closed": true}, "holiday": {"closed": true}}})");
    ASSERT_TRUE(hours.hours);
    EXPECT_EQ(hours.hours->size(), 1u);
    EXPECT_EQ(hours.hours->at("mon"), (WorkspaceDayHours{QString("9"), QString("17"), false}));
    // When no known day remains, hours becomes an empty optional rather than an empty map, the
    // same as for an empty object.
    EXPECT_FALSE(decodeText<WorkspaceProfile>(R"({"hours": {"holiday": {}}})").hours);
    EXPECT_FALSE(decodeText<WorkspaceProfile>(R"({"hours": {}})").hours);
    EXPECT_TRUE(failsToDecode<WorkspaceProfile>(R"({"hours": {"mon": "9-5"}})"));
    // A key that would be dropped must still hold an object, so a malformed value fails the whole
    // profile even under an unknown day.
    EXPECT_TRUE(failsToDecode<WorkspaceProfile>(R"({"hours": {"holiday": 1}})"));
    EXPECT_TRUE(failsToDecode<WorkspaceProfile>(R"({"hours": []})"));

    EXPECT_TRUE(decodeText<WorkspaceProfile>("{}").isEmpty());
    // Emptiness is about presence, not content: a tagline of "" or a day without times already
    // makes the profile non-empty.
    EXPECT_FALSE(decodeText<WorkspaceProfile>(R"({"tagline": ""})").isEmpty());
    EXPECT_FALSE(decodeText<WorkspaceProfile>(R"({"hours": {"mon": {}}})").isEmpty());

    // Closed wins over times: a closed day writes neither open nor close. An open day leaves out
    // the time it lacks.
    EXPECT_EQ(bodyJSON((WorkspaceDayHours{QString("9"), QString("5"), true}).toWire()), (nlohmann::json{{"closed", true}}));
    EXPECT_EQ(bodyJSON((WorkspaceDayHours{QString("9"), std::nullopt, false}).toWire()), (nlohmann::json{{"open", "9"}}));
    WorkspaceProfile full;
    full.businessName = "Marlow's";
    full.tagline = "Fish";
    full.email = "a@b.co";
    full.phone = "1";
    full.address = "Quay";
    full.hours = std::map<QString, WorkspaceDayHours>{{"tue", {QString("9"), QString("5"), false}}, {"mon", {{}, {}, true}}};
    full.accent = "#aabbcc";
    full.timezone = "Europe/London";
    // In this form business_name is written last and absent fields are left out, so an empty
    // profile writes an empty object. The body sent when saving differs on both points.
    expectWrittenAs<WorkspaceProfile>({
        {full, {"tagline", "email", "phone", "address", "hours", "accent", "timezone", "business_name"}},
        {WorkspaceProfile{}, {}},
    });
}

TEST(WorkspaceEdits, BodiesTidyAndRefuseInOrder)
{
    const QString hundred = QString(100, u'n');
    // This emoji takes two UTF-16 units, so the string has a size() of 200 and still passes as a
    // name. The limit of 100 therefore counts characters, not QString units.
    const QString emoji = QString::fromUtf16(u"\U0001F3B8").repeated(100);
    // An absent argument leaves its key out of the body, while an empty one is sent as "", so the
    // two must not be merged. Name and colour are trimmed before they are checked, and the colour
    // keeps its letter case.
    const std::pair<std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>>, nlohmann::json> bodies[] = {
        {{std::nullopt, std::nullopt, std::nullopt}, nlohmann::json::object()},
        {{"  " + hundred + " \n", std::nullopt, std::nullopt}, {{"name", hundred.toStdString()}}},
        {{emoji, std::nullopt, std::nullopt}, {{"name", emoji.toStdString()}}},
        {{std::nullopt, QString(" #aB12eF "), std::nullopt}, {{"color", "#aB12eF"}}},
        {{std::nullopt, QString("   "), std::nullopt}, {{"color", ""}}},
        {{std::nullopt, std::nullopt, QString("")}, {{"description", ""}}},
        {{std::nullopt, std::nullopt, QString(500, u'd')}, {{"description", std::string(500, 'd')}}},
    };
    for (const auto &[args, body] : bodies) {
        const auto &[name, color, description] = args;
        EXPECT_EQ(bodyJSON(WorkspaceEdit::body(name, color, description)), body) << body.dump();
    }
    // Name is checked first, then colour, then description, and the first failure decides the
    // code. With an empty name and "#12345" the answer is invalid_name; with "#fff" and a
    // description of 501 characters it is invalid_color.
    const std::pair<std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>>, const char *> refusals[] = {
        {{QString("  "), std::nullopt, std::nullopt}, "invalid_name"},
        {{QString(101, u'n'), std::nullopt, std::nullopt}, "invalid_name"},
        {{QString(""), QString("#12345"), std::nullopt}, "invalid_name"},
        {{std::nullopt, QString("#12345"), std::nullopt}, "invalid_color"},
        {{std::nullopt, QString("123456"), std::nullopt}, "invalid_color"},
        {{QString("ok"), QString("#fff"), QString(501, u'd')}, "invalid_color"},
        {{QString("ok"), std::nullopt, QString(501, u'd')}, "bad_request"},
    };
    for (const auto &[args, code] : refusals) {
        const auto &[name, color, description] = args;
        EXPECT_EQ(editRefusalOf([&] { WorkspaceEdit::body(name, color, description); }), VornError::rejected(400, code)) << code;
    }

    // An address needs exactly one @ with something before it, no whitespace, and a dot in the
    // domain with at least one character on either side. "a@.b.c" passes because its second dot
    // has ".b" before it and "c" after it; the only dot in "a@.bc" has nothing before it.
    const std::pair<const char *, bool> emails[] = {
        {"mara@harbex.com", true}, {"a@b..c", true},    {"a@.b.c", true},  {"a@b@c.d", false}, {"@b.c", false},
        {"a b@c.d", false},        {" a@b.c", false},   {"a@b.c\t", false}, {"a@.bc", false},  {"a@bc.", false},
        {"a@bc", false},           {"", false},
    };
    for (const auto &[text, ok] : emails)
        EXPECT_EQ(WorkspaceEdit::isEmail(QString::fromUtf8(text)), ok) << text;
    EXPECT_TRUE(WorkspaceEdit::isHexColor("#0aF9bC"));
    // The check itself does not trim; body() accepts " #aB12eF " only because it trims first.
    EXPECT_FALSE(WorkspaceEdit::isHexColor(" #0aF9bC"));
    EXPECT_FALSE(WorkspaceEdit::isHexColor("#0aF"));
    // Fullwidth forms of the hex digits count as digits too, so a colour that passes is not
    // necessarily ASCII.
    EXPECT_TRUE(WorkspaceEdit::isHexColor(QString::fromUtf16(u"#\uFF10\uFF21\uFF46123")));
}

TEST(WorkspaceProfiles, TheSavedBodyDescribesTheWholeProfile)
{
    // Saving sends every field, with null for an absent one, where the record's own written form
    // would leave the key out.
    const nlohmann::json allNull = {{"business_name", nullptr}, {"tagline", nullptr}, {"email", nullptr},
                                    {"phone", nullptr},         {"address", nullptr}, {"hours", nullptr},
                                    {"accent", nullptr},        {"timezone", nullptr}};
    EXPECT_EQ(bodyJSON(WorkspaceProfile{}.body()), allNull);

    // The name's inner run of newline and tab becomes one space, the accent is lowercased, and the
    // blank phone turns into null. The email is only trimmed: its inner space is accepted here,
    // although isEmail refuses one. Of the days, "wed" goes for want of a closing time and
    // "holiday" for its name, while the times of "tue" keep their spaces.
    WorkspaceProfile p;
    p.businessName = "Marlow's\n\tBistro  ";
    p.email = "  ana maria@bistro.co ";
    p.accent = " #AABBCC ";
    p.phone = "   ";
    p.hours = std::map<QString, WorkspaceDayHours>{{"mon", {QString("9"), QString("5"), true}},
                                                   {"tue", {QString(" 9 "), QString("5"), false}},
                                                   {"wed", {QString("9"), std::nullopt, false}},
                                                   {"holiday", {QString("1"), QString("2"), false}}};
    nlohmann::json expected = allNull;
    expected["business_name"] = "Marlow's Bistro";
    expected["email"] = "ana maria@bistro.co";
    expected["accent"] = "#aabbcc";
    expected["hours"] = {{"mon", {{"closed", true}}}, {"tue", {{"open", " 9 "}, {"close", "5"}}}};
    EXPECT_EQ(bodyJSON(p.body()), expected);
    // Read from the ordered body directly, because bodyJSON would have sorted the keys.
    EXPECT_EQ(p.body().begin().key(), "business_name");

    WorkspaceProfile emptyDays;
    // A day with no times, or with an empty one, is dropped. Here that leaves no day at all, and
    // hours is sent as null rather than as an empty object.
    emptyDays.hours = std::map<QString, WorkspaceDayHours>{{"mon", {}}, {"tue", {QString(""), QString("5"), false}}};
    EXPECT_EQ(bodyJSON(emptyDays.body())["hours"], nullptr);

    // The domain rule is stricter than in isEmail: a leading dot is refused even when another dot
    // follows, so "a@.bistro.co" fails here while "a@.b.c" passes there.
    for (const char *mail : {"a@.bistro.co", "a@bistro.co.", "abistro.co", "a@b@c.co", "@b.co", "a@bistroco"}) {
        WorkspaceProfile bad;
        bad.email = QString::fromUtf8(mail);
        EXPECT_EQ(editRefusalOf([&] { bad.body(); }), VornError::rejected(400, "invalid_profile")) << mail;
    }
    // Each accent breaks a different rule: "aabbcc1" has the right length but no #, "#abc" is too
    // short, and "#gggggg" has letters outside the hex range.
    for (const char *accent : {"aabbcc1", "#abc", "#gggggg"}) {
        WorkspaceProfile bad;
        bad.accent = QString::fromUtf8(accent);
        EXPECT_EQ(editRefusalOf([&] { bad.body(); }), VornError::rejected(400, "invalid_profile")) << accent;
    }
}
