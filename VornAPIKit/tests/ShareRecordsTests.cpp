/*
 * Checks how the sharing, style, transfer and handoff records are read from JSON and written back.
 * Most tests decode the smallest accepted object and compare it with a record whose defaults are
 * spelled out, then vary single keys to show what is replaced by a default, what is kept as it is
 * and what makes decoding fail. expectWrittenAs pairs a value with the keys its written form must
 * have, which shows what is left out when empty. The rules next to the records, such as expiry
 * limits and name collisions, are checked with the values at their edges.
 */
#include "VornAPIKit/Models/AppRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

TEST(ShareRecords, LinksReadWithTheirDefaults)
{
    const AppShare bare = decodeText<AppShare>(R"({"id": "s1"})");
    // Only the id is required. The role and status defaults make a bare link an active viewer
    // link.
    EXPECT_EQ(bare, (AppShare{"s1", "", "viewer", "active", {}, {}, {}, {}, {}, 0, {}, {}}));
    EXPECT_TRUE(bare.isActive());
    EXPECT_EQ(bare.shareRole(), AppShareRole::viewer);

    // An unknown role is kept as text so it is not lost, but shareRole() has no value for it.
    // Status is compared exactly, so "Active" does not count as active. A null count reads as 0,
    // while the string "3" below is refused and not converted.
    const AppShare owner = decodeText<AppShare>(R"({"id": "s1", "role": "owner", "status": "Active", "opens": null})");
    EXPECT_EQ(owner.role, "owner");
    EXPECT_FALSE(owner.shareRole());
    EXPECT_FALSE(owner.isActive());
    EXPECT_EQ(owner.opens, 0);
    EXPECT_TRUE(failsToDecode<AppShare>(R"({"id": "s1", "opens": "3"})"));
    EXPECT_TRUE(failsToDecode<AppShare>(R"({"role": "tester"})"));

    EXPECT_TRUE(decodeText<AppSharesEnvelope>(R"({"shares": []})").shares.isEmpty());
    EXPECT_TRUE(failsToDecode<AppSharesEnvelope>("{}"));
    EXPECT_EQ(decodeText<AppShareRevokedEnvelope>(R"({"share": {"id": "s1"}})").share, bare);

    AppShare made = bare;
    made.url = "https://share.example/a/tok";
    made.token = "tok";
    made.expiresAt = "2026-10-01T00:00:00Z";
    // Optional values without content leave no key behind, while app_id is written although
    // nothing was read for it. So bare has five keys, and made adds url, token and expires_at.
    expectWrittenAs<AppShare>({{bare, {"id", "role", "status", "opens", "app_id"}},
                               {made, {"id", "role", "status", "opens", "url", "token", "app_id", "expires_at"}}});
}

TEST(ShareRecords, BodyOfANewLink)
{
    // Without a number of days the body has no expires_in_days key at all, not a null.
    EXPECT_EQ(JSONValue(AppShareRules::body(AppShareRole::tester, std::nullopt)), JSONValue::object({{"role", "tester"}}));
    for (const int days : {1, 365})
        EXPECT_EQ(JSONValue(AppShareRules::body(AppShareRole::viewer, days)),
                  JSONValue::object({{"role", "viewer"}, {"expires_in_days", days}}));
    // The values just outside the inclusive range 1 to 365, and a negative one. They are refused
    // while the body is being built.
    for (const int days : {0, -1, 366}) {
        try {
            AppShareRules::body(AppShareRole::viewer, days);
            // Reached when no exception came. Without this line a value wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << days << " days were taken";
        } catch (const VornError &error) {
            EXPECT_EQ(error, VornError::rejected(400, "invalid_expiry"));
        }
    }
    EXPECT_EQ(appShareRole("tester"), AppShareRole::tester);
    EXPECT_FALSE(appShareRole("Tester"));
}

TEST(StyleRecords, RegistryAndEntries)
{
    EXPECT_TRUE(decodeText<StyleRegistry>("{}").styles.isEmpty());
    EXPECT_TRUE(decodeText<StyleRegistry>(R"({"styles": null})").styles.isEmpty());
    // One entry without a key makes the whole registry fail; it is not skipped.
    EXPECT_TRUE(failsToDecode<StyleRegistry>(R"({"styles": [{"label": "x"}]})"));

    const StyleEntry plain = decodeText<StyleEntry>(R"({"key": "plain"})");
    // The label falls back to the key, which is why "plain" stands twice.
    EXPECT_EQ(plain, (StyleEntry{"plain", "plain", "", "builtin", {}, {}, {}, {}, {}, false}));
    // Tokens are read leniently: a wrong shape gives an empty map instead of an error. One value
    // that is not a string is enough, so the valid "--b" is dropped along with "--a".
    for (const char *text : {R"({"key": "k", "tokens": ["a"]})", R"({"key": "k", "tokens": {"--a": 1, "--b": "x"}})"})
        EXPECT_TRUE(decodeText<StyleEntry>(text).tokens.empty()) << text;
    EXPECT_FALSE(decodeText<StyleEntry>(R"({"key": "k", "fonts": "serif"})").fonts);
    EXPECT_FALSE(decodeText<StyleEntry>(R"({"key": "k", "fonts": {"display": 3}})").fonts);
    // Tags are strict where tokens and fonts are lenient: a wrong type fails the entry.
    EXPECT_TRUE(failsToDecode<StyleEntry>(R"({"key": "k", "tags": "a"})"));

    const StyleRegistry registry = decodeText<StyleRegistry>(R"({"styles": [
        {"key": "a", "origin": "curated"}, {"key": "b"}, {"key": "c", "origin": "curated"}, {"key": "a", "label": "second"}]})");
    // Filters by exact origin and keeps the order: entries one and three match. The second "a"
    // names no origin, so it counts as builtin and stays out.
    const QList<StyleEntry> curated = registry.section("curated");
    ASSERT_EQ(curated.size(), 2);
    EXPECT_EQ(curated[0].key, "a");
    EXPECT_EQ(curated[1].key, "c");
    EXPECT_TRUE(registry.section("Curated").isEmpty());
    // With a repeated key the first entry wins. Its label is "a", taken from the key, and not
    // "second".
    EXPECT_EQ(registry.entry("a")->label, "a");
    EXPECT_FALSE(registry.entry("z"));
    EXPECT_EQ(StyleEntry::origins(), (QStringList{"builtin", "curated", "user"}));

    const StyleEntry full{"k", "K", "d", "user", {{"--a", "1px"}}, StyleFonts{"Serif", std::nullopt, "https://f"}, "#fff",
                          {"t"}, "# K", true};
    // Empty tokens and tags are still written, while fonts, accent and preview_doc appear just
    // when they have a value.
    expectWrittenAs<StyleEntry>({{plain, {"key", "label", "description", "origin", "tokens", "tags", "is_mine"}},
                                 {full, {"key", "label", "description", "origin", "tokens", "fonts", "accent", "tags",
                                         "preview_doc", "is_mine"}}});
    EXPECT_EQ(fromWire<StyleRegistry>(wireBytes(registry)), registry);
}

TEST(StyleRecords, AppStyles)
{
    const AppStyle style = decodeText<AppStyle>(R"({"app_id": "a1"})");
    // The app's id is the one required key, as the refusals below show; style and palette both
    // default to "vorn".
    EXPECT_EQ(style, (AppStyle{"a1", "vorn", "vorn", "default", false, {}}));
    const AppStyleResult result = decodeText<AppStyleResult>(R"({"app_id": "a1", "site_updated": true, "site_version": 7})");
    EXPECT_EQ(result, (AppStyleResult{"a1", "vorn", "vorn", true, 7}));
    EXPECT_TRUE(failsToDecode<AppStyle>(R"({"style": "comic"})"));
    EXPECT_TRUE(failsToDecode<AppStyleResult>(R"({"style": "comic"})"));
    expectWrittenAs<AppStyle>({{style, {"style", "palette", "source", "app_id", "style_locked"}}});
    expectWrittenAs<AppStyleResult>({{result, {"style", "palette", "app_id", "site_updated", "site_version"}}});
}

TEST(TransferRecords, Reports)
{
    const char *refs = R"("app_id": "a", "from": {"id": "w1", "name": "One"}, "to": {"id": "w2", "name": "Two"})";
    // Puts the required keys and the extra text between braces. Extra text has to begin with a
    // comma, or the result is not valid JSON.
    const auto report = [&](const char *more) { return JSONDecoder::decode<TransferReport>(QByteArray("{") + refs + more + "}"); };
    const TransferReport bare = report("");
    EXPECT_TRUE(bare.nameBefore.isEmpty() && bare.nameAfter.isEmpty());
    EXPECT_FALSE(bare.executed || bare.cloneUrl || bare.renames());
    EXPECT_EQ(bare.moved, TransferMoved{});
    EXPECT_EQ(bare.unlinked, TransferUnlinked{});
    EXPECT_EQ(bare.stays.files, 0);

    // A missing or null name_after takes the value of name_before, so "shop" stays "shop" and does
    // not count as a rename. Just a differing name does.
    EXPECT_FALSE(report(R"(, "name_before": "shop")").renames());
    EXPECT_EQ(report(R"(, "name_before": "shop")").nameAfter, "shop");
    EXPECT_FALSE(report(R"(, "name_before": "shop", "name_after": null)").renames());
    EXPECT_TRUE(report(R"(, "name_before": "shop", "name_after": "shop-2")").renames());
    // Counts that are not given are 0, so a partial object is accepted. A count of the wrong type
    // is not, as the throw further down shows.
    EXPECT_EQ(report(R"(, "moved": {"docs": 2})").moved, (TransferMoved{2, 0, 0, 0}));
    EXPECT_FALSE(report(R"(, "clone_url": null)").cloneUrl);
    // Three ways to break the required part: no "from", a workspace reference without a name, and
    // a null app_id, which gets no default.
    for (const char *text : {R"({"app_id": "a", "to": {"id": "w2", "name": "Two"}})",
                             R"({"app_id": "a", "from": {"id": "w1"}, "to": {"id": "w2", "name": "Two"}})",
                             R"({"app_id": null, "from": {"id": "w1", "name": "O"}, "to": {"id": "w2", "name": "T"}})"})
        EXPECT_TRUE(failsToDecode<TransferReport>(text)) << text;
    EXPECT_THROW(report(R"(, "moved": {"docs": "2"})"), DecodingError);

    const TransferReport full = report(R"(, "name_before": "s", "name_after": "t", "executed": true, "moved": {"docs": 1, "child_tables": 2},
        "unlinked": {"task_ids": ["t1"]}, "stays": {"files": 3}, "clone_url": "https://c/x.git")");
    // clone_url is the one key that depends on having a value; the nested groups are written even
    // when all they hold is defaults.
    expectWrittenAs<TransferReport>({{full, {"from", "to", "executed", "moved", "unlinked", "stays", "app_id", "name_before",
                                             "name_after", "clone_url"}},
                                     {bare, {"from", "to", "executed", "moved", "unlinked", "stays", "app_id", "name_before",
                                             "name_after"}}});
}

TEST(TransferRecords, CollisionsAreNameRefusalsOnly)
{
    // Errors are held as exception pointers, so the check has to find out the type itself. The
    // runtime_error case carries a matching text and still must not count.
    struct Case {
        const char *what;
        std::exception_ptr error;
        bool collision;
    } cases[] = {
        {"409 name_taken", std::make_exception_ptr(VornError::rejected(409, "name_taken")), true},
        {"400 site_name_taken", std::make_exception_ptr(VornError::rejected(400, "site_name_taken")), true},
        {"other case", std::make_exception_ptr(VornError::rejected(409, "Name_Taken")), false},
        {"other code", std::make_exception_ptr(VornError::rejected(409, "deploy_in_flight")), false},
        {"status only", std::make_exception_ptr(VornError::http(409)), false},
        {"not the client's", std::make_exception_ptr(std::runtime_error("name_taken")), false},
    };
    // The code decides, not the status: name_taken with 409 and site_name_taken with 400 both
    // count, but 409 with another code or with none does not. Case matters too.
    for (const Case &c : cases)
        EXPECT_EQ(TransferCollision::isCollision(c.error), c.collision) << c.what;
    EXPECT_EQ(TransferCollision::renameCodes(), (QSet<QString>{"name_taken", "site_name_taken"}));
}

TEST(HandoffRecords, OffersAndPreviews)
{
    const HandoffOffer offer = decodeText<HandoffOffer>(R"({"id": "o1"})");
    EXPECT_EQ(offer, (HandoffOffer{"o1", "", "", {}, {}, {}, "pending", {}, {}, {}}));
    EXPECT_TRUE(offer.isPending());
    EXPECT_FALSE(decodeText<HandoffOffer>(R"({"id": "o1", "status": "accepted"})").isPending());
    EXPECT_FALSE(decodeText<HandoffOffer>(R"({"id": "o1", "status": "Pending"})").isPending());
    // A null status reads like a missing one and so counts as pending, whereas "Pending" is a
    // different status.
    EXPECT_TRUE(decodeText<HandoffOffer>(R"({"id": "o1", "status": null})").isPending());
    for (const char *text : {R"({"email": "a@b.c"})"})
        EXPECT_TRUE(failsToDecode<HandoffOffer>(text));
    EXPECT_TRUE(failsToDecode<HandoffOfferEnvelope>("{}"));
    EXPECT_TRUE(failsToDecode<HandoffOfferEnvelope>(R"({"offer": null})"));
    EXPECT_TRUE(failsToDecode<HandoffTarget>(R"({"name": "x"})"));

    EXPECT_TRUE(failsToDecode<HandoffPreview>("{}"));
    const HandoffPreview preview = decodeText<HandoffPreview>(R"({"app": {"id": "a"}})");
    // The palette falls back to "ocean" when the app does not name one.
    EXPECT_EQ(preview.app, (HandoffApp{"a", "", {}, "ocean"}));
    EXPECT_EQ(preview.fromWorkspace, HandoffFromWorkspace{});
    EXPECT_FALSE(preview.isInvitee());
    const HandoffPreview invitee = decodeText<HandoffPreview>(R"({"app": {"id": "a"}, "targets": [{"id": "w"}]})");
    ASSERT_TRUE(invitee.isInvitee());
    EXPECT_EQ(invitee.targets->first(), (HandoffTarget{"w", "", {}, false, "ADMIN"}));
    // What makes an invitee is that targets is present, not that it has entries: an empty list
    // still counts, a missing key does not.
    EXPECT_TRUE(decodeText<HandoffPreview>(R"({"app": {"id": "a"}, "targets": []})").isInvitee());
    EXPECT_TRUE(failsToDecode<HandoffPreview>(R"({"app": {"id": "a"}, "targets": [{"name": "w"}]})"));

    expectWrittenAs<HandoffOffer>({{offer, {"id", "email", "status", "app_id"}}});
    // The targets key is written for the invitee alone, so the difference between no list and a
    // list survives writing.
    expectWrittenAs<HandoffPreview>({{preview, {"id", "app", "email", "from_workspace", "needs_account"}},
                                     {invitee, {"id", "app", "email", "targets", "from_workspace", "needs_account"}}});
    expectWrittenAs<HandoffTarget>({{*invitee.targets->begin(), {"id", "name", "role", "is_personal"}}});
    expectWrittenAs<HandoffApp>({{{"a", "A", "https://i", "sea"}, {"id", "name", "palette", "icon_url"}}});
    const HandoffOfferEnvelope envelope{offer};
    // Reads the written envelope back and expects an equal offer, so the values left out of the
    // JSON must return as the same defaults.
    EXPECT_EQ(fromWire<HandoffOfferEnvelope>(wireBytes(envelope)).offer, offer);
}
