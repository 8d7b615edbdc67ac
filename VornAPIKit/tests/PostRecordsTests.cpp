/*
 * Checks the records around social posts: posts with their media and attempts, pages, accounts,
 * drafts and patches. The tests go from lenient defaults, through inputs that must fail as a
 * whole, to values worked out from stored members, and end with the written keys and hashes.
 * Optional members without a value leave no key behind, while other members are written even when
 * empty. Status texts are kept as received beside their parsed value, so reading and writing a
 * post does not alter a word the enum does not know.
 */
#include "WireChecks.h"

#include "VornAPIKit/Models/PostRecords.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

TEST(PostRecords, DefaultsOfAlmostEmptyObjects)
{
    // The post_id is the one key a post cannot do without. A missing status gives both the unknown
    // value and an empty word, and the version starts at 1, not 0.
    const VornPost post = decodeText<VornPost>(R"({"post_id": "p1"})");
    EXPECT_EQ(post.status, VornPostStatus::unknown);
    EXPECT_EQ(post.statusWord, "");
    EXPECT_EQ(post.body, "");
    EXPECT_TRUE(post.targets.isEmpty());
    EXPECT_EQ(post.version, 1);
    EXPECT_FALSE(post.scheduledAt || post.postedAt || post.approvedBy || post.approvedAt || post.overrides);

    const VornPostMedia media = decodeText<VornPostMedia>("{}");
    EXPECT_EQ(media.kind, "image");
    EXPECT_EQ(media.position, 0);
    EXPECT_FALSE(media.width);

    // The result is read from "attempt_status" when "status" is absent, but "status" wins when
    // both are there. The comparison is exact, so "Success" does not count as a success, although
    // the status of a post is read in any letter case.
    const VornPostAttempt attempt = decodeText<VornPostAttempt>(R"({"attempt_status": "success"})");
    EXPECT_EQ(attempt.attemptNumber, 1);
    EXPECT_TRUE(attempt.succeeded());
    EXPECT_FALSE(decodeText<VornPostAttempt>(R"({"status": "failed", "attempt_status": "success"})").succeeded());
    EXPECT_FALSE(decodeText<VornPostAttempt>(R"({"status": "Success"})").succeeded());

    // A missing "can" and a null one both allow no action.
    for (const char *text : {R"({"post": {"post_id": "p"}})", R"({"post": {"post_id": "p"}, "can": null})"}) {
        const VornPostDetail detail = decodeText<VornPostDetail>(text);
        EXPECT_EQ(detail.id(), "p");
        EXPECT_TRUE(detail.media.isEmpty() && detail.attempts.isEmpty());
        EXPECT_EQ(detail.can, VornPostActions::none);
    }

    // Without count and limit, both are taken from the number of posts, except that the limit of
    // an empty page is 1: three posts give 3 and 3, none gives 0 and 1.
    const PostPage empty = decodeText<PostPage>("{}");
    EXPECT_EQ(empty, PostPage::make({}, 0, 1, 0, false));
    const PostPage three = decodeText<PostPage>(R"({"posts": [{"post_id": "a"}, {"post_id": "b"}, {"post_id": "c"}]})");
    EXPECT_EQ(three.count, 3);
    EXPECT_EQ(three.limit, 3);

    const VornSocialAccount account = decodeText<VornSocialAccount>(R"({"account_id": "a1"})");
    EXPECT_EQ(account.status, "active");
    EXPECT_TRUE(account.isActive());
    EXPECT_FALSE(account.handle || account.connectedAt || account.charLimit || account.cadence);
    EXPECT_FALSE(account.canDisconnect);
    EXPECT_EQ(decodeText<VornConnectableProvider>("{}"), (VornConnectableProvider{"", false, std::nullopt}));
    EXPECT_EQ(decodeText<VornPostsAccounts>("{}"), VornPostsAccounts{});
    // A null time reads like a missing one, so this patch equals one that sets nothing.
    EXPECT_EQ(decodeText<VornPostPatch>(R"({"scheduled_at": null})"), VornPostPatch{});
}

TEST(PostRecords, RequiredKeysAndWrongTypesFailTheWholeAnswer)
{
    // Every row names its own instantiation of failsToDecode through a plain function pointer,
    // which lets one table cover many record types.
    const struct {
        const char *text;
        bool (*fails)(const char *);
    } cases[] = {
        {R"({"id": "p"})", failsToDecode<VornPost>},
        {R"({"post_id": "p", "status": 3})", failsToDecode<VornPost>},
        {R"({"post_id": "p", "version": "2"})", failsToDecode<VornPost>},
        {R"({"posts": [{"post_id": "a"}, {"id": "b"}]})", failsToDecode<PostPage>},
        {R"({"media": []})", failsToDecode<VornPostDetail>},
        {R"({"post": {"post_id": "p"}, "media": [{"width": "wide"}]})", failsToDecode<VornPostDetail>},
        {R"({"url": "https://x"})", failsToDecode<VornPostMediaRef>},
        {R"({"kind": "image"})", failsToDecode<VornPostMediaRef>},
        {R"({"id": "a"})", failsToDecode<VornSocialAccount>},
        {R"({"accounts": [{"account_id": "a", "char_limit": "280"}]})", failsToDecode<VornPostsAccounts>},
        {R"({"body": "Hi", "targets": []})", failsToDecode<VornPostDraft>},
        {R"({"body": "Hi", "targets": [], "media": [{"url": "u"}]})", failsToDecode<VornPostDraft>},
        {R"({"targets": {}})", failsToDecode<VornPostPatch>},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(c.fails(c.text)) << c.text;
}

TEST(PostRecords, StatusWordsAreReadTolerantlyAndKeptVerbatim)
{
    // Matching trims white space and ignores case, but the word itself is stored untouched: "
    // Published\n" is published and still carries its space and newline.
    const struct {
        const char *text;
        VornPostStatus status;
        QString word;
    } cases[] = {
        {R"({"post_id": "p", "status": " Published\n"})", VornPostStatus::published, " Published\n"},
        {R"({"post_id": "p", "status": "archived"})", VornPostStatus::unknown, "archived"},
        {R"({"post_id": "p", "status": "PENDING_APPROVAL"})", VornPostStatus::pendingApproval, "PENDING_APPROVAL"},
        {R"({"post_id": "p", "status": null})", VornPostStatus::unknown, ""},
    };
    for (const auto &c : cases) {
        const VornPost post = decodeText<VornPost>(c.text);
        EXPECT_EQ(post.status, c.status) << c.text;
        EXPECT_EQ(post.statusWord, c.word) << c.text;
        // Writing uses the stored word and not the parsed status. "archived" therefore goes out
        // unchanged although it parsed as unknown, and a null status goes out as empty text.
        EXPECT_EQ(QString::fromStdString(post.toWire()["status"].get<std::string>()), c.word);
    }
    // postStatusOfWord gives a status for any text, with unknown as its fallback. postStatus wants
    // the exact word and gives no value otherwise, so "Draft" fails there. It does accept
    // "unknown", even though wireWord offers no word for that status.
    EXPECT_EQ(postStatusOfWord(QStringLiteral("  SCHEDULED ")), VornPostStatus::scheduled);
    EXPECT_EQ(postStatusOfWord(QString()), VornPostStatus::unknown);
    EXPECT_EQ(postStatusOfWord(QStringLiteral("queued")), VornPostStatus::unknown);
    EXPECT_EQ(postStatus(QStringLiteral("Draft")), std::nullopt);
    EXPECT_EQ(postStatus(QStringLiteral("unknown")), VornPostStatus::unknown);
    EXPECT_EQ(label(VornPostStatus::scheduled), "Queued");
    EXPECT_EQ(wireWord(VornPostStatus::unknown), std::nullopt);

    // A post made from a status without a word gets the wire word of that status. The unknown
    // status has none, which leaves the text empty.
    EXPECT_EQ(VornPost::make("p", VornPostStatus::pendingApproval, std::nullopt, {}, {}, {}, {}, {}, {}, {}, 1, {}, {}, {})
                  .statusWord,
              "pending_approval");
    EXPECT_EQ(VornPost::make("p", VornPostStatus::unknown, std::nullopt, {}, {}, {}, {}, {}, {}, {}, 1, {}, {}, {}).statusWord,
              "");
    EXPECT_EQ(postAction(QStringLiteral("post_now")), VornPostAction::postNow);
    // Actions are matched by their exact wire word, with no tolerance for spaces or capitals.
    EXPECT_EQ(postAction(QStringLiteral("Post now")), std::nullopt);
    EXPECT_TRUE(isRelease(VornPostAction::schedule) && !isRelease(VornPostAction::submit));
}

TEST(PostRecords, AccountStatusFallsBackToItsOlderKey)
{
    // A null status counts as missing and lets the older key through, while a status that is
    // present wins. "Active" is kept as written and then does not count as active, because that
    // check is exact.
    const struct {
        const char *text;
        const char *status;
    } cases[] = {
        {R"({"account_id": "a", "account_status": "revoked"})", "revoked"},
        {R"({"account_id": "a", "status": "active", "account_status": "revoked"})", "active"},
        {R"({"account_id": "a", "status": null, "account_status": "revoked"})", "revoked"},
        {R"({"account_id": "a", "status": "Active"})", "Active"},
    };
    for (const auto &c : cases) {
        const VornSocialAccount account = decodeText<VornSocialAccount>(c.text);
        EXPECT_EQ(account.status, c.status);
        EXPECT_EQ(account.isActive(), account.status == u"active");
        const nlohmann::ordered_json written = account.toWire();
        // The older key is only read. Whatever it supplied is written under "status", so output
        // never carries both.
        EXPECT_FALSE(written.contains("account_status"));
        EXPECT_EQ(written["status"], c.status);
    }
}

TEST(PostRecords, DerivedTexts)
{
    // Empty lines are skipped and the first line with any characters is trimmed. A line of spaces
    // is already such a line: "   \\nHello" picks it, trims it to nothing and gives "Post", not
    // "Hello". The Unicode line and paragraph separators end a line as well.
    const struct {
        const char16_t *body;
        const char16_t *firstLine;
    } lines[] = {
        {u"Hello\nWorld", u"Hello"},
        {u"\n\n  Launch day  \nmore", u"Launch day"},
        {u"   \nHello", u"Post"},
        {u"", u"Post"},
        {u"\u2028\u2029\r\n", u"Post"},
        {u"One\u2028Two", u"One"},
    };
    for (const auto &c : lines) {
        VornPost post;
        post.body = u16(c.body);
        EXPECT_EQ(post.firstLine(), u16(c.firstLine)) << post.body.toStdString();
    }
    VornPost post;
    // Providers come in the order of their first target, each once, and an empty name is skipped:
    // x, facebook, x and "" give two.
    post.targets = {{"a", "x"}, {"b", "facebook"}, {"c", "x"}, {"d", ""}};
    EXPECT_EQ(post.providers(), (QStringList{"x", "facebook"}));

    VornPostActions can;
    can.schedule = true;
    EXPECT_TRUE(can.releases());
    // Resetting drops the schedule flag set above, so the next check sees only actions that do not
    // release a post.
    can = {};
    can.edit = can.submit = can.retry = true;
    EXPECT_FALSE(can.releases());

    // The next offset is 20 + 10 = 30. The has-more flag alone decides whether there is one: when
    // it is false there is no next offset, even though the count of 57 lies beyond 30.
    const PostPage page = PostPage::make(QList<VornPost>(10), 57, 10, 20, true);
    EXPECT_EQ(page.nextOffset(), 30);
    EXPECT_EQ(PostPage::make(QList<VornPost>(10), 57, 10, 20, false).nextOffset(), std::nullopt);

    VornPostsAccounts accounts;
    VornSocialAccount first;
    first.id = "a";
    first.charLimit = 280;
    // Two accounts share the id "a" with different limits, and the lookup returns the first, 280.
    // An account without a limit and an id that is not in the list give the same empty answer.
    VornSocialAccount second = first;
    second.charLimit = 500;
    VornSocialAccount bare;
    bare.id = "b";
    accounts.accounts = {first, second, bare};
    EXPECT_EQ(accounts.charLimit("a"), 280);
    EXPECT_EQ(accounts.charLimit("b"), std::nullopt);
    EXPECT_EQ(accounts.charLimit("z"), std::nullopt);
}

TEST(PostRecords, WrittenKeysInThePlatformsOrderReadBackByPython)
{
    // Sets every optional member, so that the second row below shows all the keys a post can
    // write; the first row shows those that remain without them.
    VornPost full = VornPost::make("p1", VornPostStatus::approved, std::nullopt, " Hi ", {{"a1", "x"}}, "s", "t", "u",
                                   "v", "me", 3, "c", "d", JSONValue::object({{"x", JSONValue::object({{"tone", "dry"}})}}));
    expectWrittenAs<VornPost>({
        {decodeText<VornPost>(R"({"post_id": "p1"})"),
         {"post_id", "status", "body", "targets", "created_by", "version", "created_at", "updated_at"}},
        {full,
         {"post_id", "status", "body", "targets", "scheduled_at", "posted_at", "approved_by", "approved_at", "created_by",
          "version", "created_at", "updated_at", "overrides"}},
    });
    // The media type comes fourth in the initialiser but last among the written keys. The first
    // row shows that the id and address are written even when empty, while width, height and type
    // disappear.
    expectWrittenAs<VornPostMedia>({
        {decodeText<VornPostMedia>("{}"), {"media_id", "kind", "url", "position"}},
        {VornPostMedia{"m", "video", "u", "video/mp4", 640, 480, 2},
         {"media_id", "kind", "url", "width", "height", "position", "mime_type"}},
    });
    // Read from the older "attempt_status", the result is written under "status".
    expectWrittenAs<VornPostAttempt>({
        {decodeText<VornPostAttempt>(R"({"attempt_status": "success", "error_message": "e"})"),
         {"attempt_id", "account_id", "provider", "attempt_number", "status", "error_message"}},
    });
    // Only one flag is set, yet all eight keys are expected: a false action is written out, not
    // left for the reader to assume.
    VornPostActions can;
    can.postNow = true;
    expectWrittenAs<VornPostActions>(
        {{can, {"edit", "submit", "approve", "reject", "cancel", "retry", "schedule", "post_now"}}});
    expectWrittenAs<VornPostDetail>({{VornPostDetail{full, {}, {}, can}, {"post", "media", "attempts", "can"}}});
    expectWrittenAs<PostPage>({{PostPage::make({full}, std::nullopt, 5, 0, true),
                                {"posts", "count", "limit", "offset", "has_more"}}});

    // The two accounts mark the limits: one has nothing but its id, the other has every optional
    // member. The second gets its status from the older key, which again must not show up in the
    // output.
    VornSocialAccount account = decodeText<VornSocialAccount>(R"({"account_id": "a1"})");
    VornSocialAccount rich = decodeText<VornSocialAccount>(
        R"({"account_id": "a2", "provider": "x", "handle": "h", "account_status": "revoked", "connected_at": "c",
            "expires_at": "e", "last_error": "l", "char_limit": 280, "cadence": {"per_day": 3}, "can_disconnect": true})");
    expectWrittenAs<VornSocialAccount>({
        {account, {"account_id", "provider", "status", "can_disconnect"}},
        {rich,
         {"account_id", "provider", "handle", "status", "connected_at", "expires_at", "last_error", "char_limit", "cadence",
          "can_disconnect"}},
    });
    expectWrittenAs<VornConnectableProvider>({{VornConnectableProvider{}, {"provider", "enabled"}},
                                              {VornConnectableProvider{"tiktok", false, "Not yet."}, {"provider", "enabled", "reason"}}});
    expectWrittenAs<VornPostsAccounts>({{VornPostsAccounts{}, {"accounts", "connectable"}}});

    // A draft writes its targets and media even when they are empty, and its body keeps the
    // surrounding spaces. The overrides are given last in the initialiser but written before
    // scheduled_at.
    VornPostDraft draft{"  Hello  ", {}, {}, std::nullopt, std::nullopt};
    VornPostDraft scheduled{"Hi", {{"a", "x"}}, {{"u", "image", std::nullopt}}, "2026-09-01T00:00:00.000Z",
                            JSONValue::object({{"x", 1}})};
    expectWrittenAs<VornPostDraft>({{draft, {"body", "targets", "media"}},
                                    {scheduled, {"body", "targets", "media", "overrides", "scheduled_at"}}});
    EXPECT_EQ(draft.toWire()["body"], "  Hello  ");

    VornPostPatch onlyBody;
    onlyBody.body = "New";
    // In a patch, a list that was set to empty differs from one that was never set: the first
    // writes its key, the second writes nothing. Merging the two would lose the request to remove
    // all targets.
    VornPostPatch emptyTargets;
    emptyTargets.targets = QList<VornPostTarget>{};
    // The overrides hold a bare true here and an object in the draft above, so the member has to
    // accept any JSON value.
    VornPostPatch every{"b", QList<VornPostTarget>{{"a", "x"}}, QList<VornPostMediaRef>{}, "s", JSONValue(true)};
    expectWrittenAs<VornPostPatch>({{VornPostPatch{}, {}},
                                    {onlyBody, {"body"}},
                                    {emptyTargets, {"targets"}},
                                    {every, {"body", "targets", "media", "overrides", "scheduled_at"}}});
    // The key list above shows that "targets" is written; this adds that nothing is in it.
    EXPECT_TRUE(emptyTargets.toWire()["targets"].empty());
}

TEST(PostRecords, EqualRecordsHashEqual)
{
    const VornPost a = decodeText<VornPost>(R"({"post_id": "p", "overrides": {"a": [1, 2]}, "targets": [{"account_id": "x"}]})");
    VornPost b = a;
    EXPECT_EQ(qHash(a), qHash(b));
    // Changes a single number deep inside the overrides, [1, 2] to [1, 3]. Equality and the hash
    // both have to reach into the nested JSON to notice it.
    b.overrides = JSONValue::object({{"a", JSONValue::array({1, 3})}});
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    const VornSocialAccount account = decodeText<VornSocialAccount>(R"({"account_id": "a", "cadence": [1]})");
    // Hashes a separate copy, with a list as its cadence, so the hash must come from the content
    // and not from the object's identity.
    EXPECT_EQ(qHash(account), qHash(VornSocialAccount(account)));
}
