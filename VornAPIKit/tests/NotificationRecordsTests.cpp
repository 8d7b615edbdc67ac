/*
 * Checks how notification records and search hits decode from JSON, which defaults they take when
 * keys are missing, and which wrong types make the whole decode fail. The tests run literal JSON
 * through the helpers of WireChecks.h and compare the result with a value built in place. Where
 * records are written back, each value is paired with the keys its output should hold. Message
 * targets and hit kinds are covered by tables whose rows print their own input on failure.
 */
#include "WireChecks.h"

#include "VornAPIKit/Models/VornNotification.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

using Target = VornNotification::MessageTarget;

// Fixes the other members so that the table of links varies the link alone. The kind has to stay
// "new_message", because the isNewMessage check after that table uses it.
VornNotification linked(std::optional<QString> link)
{
    return VornNotification{"n", "new_message", "t", std::nullopt, std::move(link), false, "now"};
}

} // namespace

TEST(NotificationRecords, DecodeWithTheirDefaultsAndFailWhole)
{
    const VornNotification bare =
        decodeText<VornNotification>(R"({"id": "n1", "kind": "mention", "title": "T", "message": null, "read": true, "created_at": "c"})");
    // A null message and a missing link both decode to no value, so callers cannot tell the two
    // apart.
    EXPECT_FALSE(bare.message || bare.link);
    EXPECT_EQ(NotificationPage{}, decodeText<NotificationPage>("{}"));
    const NotificationPage page = decodeText<NotificationPage>(
        R"({"notifications": [{"id": "n", "kind": "k", "title": "t", "read": false, "created_at": "c", "link": "/x"}],
            "unread_count": 4, "unread_by_workspace": {"ws-a": 3, "ws-b": 1}})");
    EXPECT_EQ(page.unreadCount, 4);
    EXPECT_EQ(page.unreadByWorkspace, (std::map<QString, int64_t>{{"ws-a", 3}, {"ws-b", 1}}));
    EXPECT_EQ(page.notifications.front().link, "/x");

    // One bad member in one notification fails the page; the bad element is not dropped. Numbers
    // are not read out of text either: an unread_count of "4" fails where 4 is accepted.
    for (const char *text : {
             R"({"notifications": [{"id": "n", "kind": "k", "title": "t", "created_at": "c"}]})",
             R"({"notifications": [{"id": "n", "kind": "k", "title": "t", "read": false, "created_at": null}]})",
             R"({"notifications": [{"id": "n", "kind": "k", "title": "t", "read": false, "created_at": "c", "link": 3}]})",
             R"({"unread_count": "4"})",
             R"({"unread_by_workspace": {"ws": "3"}})",
             R"({"unread_by_workspace": [1]})",
         })
        EXPECT_TRUE(failsToDecode<NotificationPage>(text)) << text;

    // The input for bare had "message": null, but no message key is expected here: a member
    // without a value is left out, not written as null.
    expectWrittenAs<VornNotification>({{bare, {"id", "kind", "title", "read", "created_at"}},
                                       {linked("/messages/c1"), {"id", "kind", "title", "link", "read", "created_at"}}});
    expectWrittenAs<NotificationPage>({{NotificationPage{}, {"notifications", "unread_count", "unread_by_workspace"}},
                                       {page, {"notifications", "unread_count", "unread_by_workspace"}}});
}

TEST(NotificationRecords, MessageTargetsReadFromTheLink)
{
    // The path must hold two pieces, "messages" and an id, once empty pieces are dropped, and case
    // matters. Both pieces and query values are percent-decoded. The first workspace item decides
    // even when it is empty: "workspace=&workspace=b" gives no workspace, not "b".
    const struct {
        std::optional<QString> link;
        std::optional<Target> target;
    } cases[] = {
        {"/messages/c1?workspace=w1", Target{"c1", "w1"}},
        {"/messages/c1", Target{"c1", std::nullopt}},
        {"messages/c1/", Target{"c1", std::nullopt}},
        {"//messages//c1//", std::nullopt}, // the first piece is a host here
        {"https://harbex.test/messages/c1?workspace=w%20x", Target{"c1", "w x"}},
        {"/messages/c1/extra", std::nullopt},
        {"/messages", std::nullopt},
        {"/messages/c1?workspace=a&workspace=b", Target{"c1", "a"}},
        {"/messages/c1?workspace=&workspace=b", Target{"c1", std::nullopt}},
        {"/messages/c1?workspace", Target{"c1", std::nullopt}},
        {"/messages/c1?Workspace=w", Target{"c1", std::nullopt}},
        {"/messages/c%20d", Target{"c d", std::nullopt}},
        {"/Messages/c1", std::nullopt},
        {"http://[bad/messages/c1", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(linked(c.link).messageTarget(), c.target) << c.link.value_or("(none)").toStdString();
    EXPECT_TRUE(linked(std::nullopt).isNewMessage());
}

TEST(SearchRecords, HitsTakeTheirKindsMembers)
{
    using K = SearchHit::Kind;
    // The kind picks which keys are read. A task reads task_id, so one that only has "id" ends up
    // with empty texts, and a doc's "name" is passed over for its title. A member of the wrong
    // type, such as file_id 7, becomes empty text instead of failing the hit.
    const struct {
        const char *text;
        SearchHit hit;
    } cases[] = {
        {R"({"kind": "task", "task_id": "t1", "name": "Ship", "status": "todo"})", {K::task, "t1", "Ship", "todo"}},
        {R"({"kind": "task", "id": "x"})", {K::task, "", "", ""}},
        {R"({"kind": "doc", "id": "d", "title": "Plan", "snippet": "s", "name": "ignored"})", {K::doc, "d", "Plan", "s"}},
        {R"({"kind": "app", "app_id": "a", "name": "Beach", "description": "d"})", {K::app, "a", "Beach", "d"}},
        {R"({"kind": "message", "conversation_id": "c", "title": "T", "snippet": "s", "id": "m"})", {K::message, "c", "T", "s"}},
        {R"({"kind": "file", "file_id": 7, "name": "a.pdf", "content_type": null})", {K::file, "", "a.pdf", ""}},
        {R"({"kind": "device", "device_id": "dv", "name": "Mac", "platform": ["x"]})", {K::device, "dv", "Mac", ""}},
        {R"({"kind": "video", "id": "v"})", {std::nullopt, "", "", ""}},
        {R"({"kind": "Doc", "id": "v"})", {std::nullopt, "", "", ""}},
        {R"({"id": "v", "title": "t"})", {std::nullopt, "", "", ""}},
        {R"({"kind": null, "id": "v"})", {std::nullopt, "", "", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeText<SearchHit>(c.text), c.hit) << c.text;
    // A missing, null or unknown kind is tolerated above, but a number or an object is not, and
    // one such hit fails the whole envelope. The results list itself is required, though it may be
    // empty.
    EXPECT_TRUE(failsToDecode<SearchHit>(R"({"kind": 3})"));
    EXPECT_TRUE(failsToDecode<SearchEnvelope>(R"({"results": [{"kind": "doc"}, {"kind": {}}]})"));
    EXPECT_TRUE(failsToDecode<SearchEnvelope>("{}"));
    EXPECT_TRUE(decodeText<SearchEnvelope>(R"({"results": []})").results.isEmpty());
    // Guards the two mappings against drifting apart: each listed kind must come back from its own
    // word.
    for (K kind : SearchHit::allKinds)
        EXPECT_EQ(SearchHit::kindOfWord(SearchHit::word(kind)), kind);
}
