/*
 * Tests how event frames are decoded, how the multiplexer routes them to subscribers and tracks
 * the cursor, and how the live service builds its query. Decoding tests pass an event name and its
 * data straight to EventsFrame, without any stream. Multiplexer tests use MuxFixture, whose feed
 * takes the place of the network: they subscribe, send items, and end the source when they want to
 * read a subscriber to its end. The last test runs the whole path from a loopback server through
 * the service and the multiplexer to three subscribers, one of which does not read until the
 * others are done.
 */
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/EventsMultiplexer.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveEventsService.h"

#include <QFile>

#include <iostream>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

std::optional<EventsFrame> decodedFrame(const char *event, const char *data)
{
    return EventsFrame::decode(SSEFrame{QString::fromUtf8(event), QByteArray(data)});
}

// Falls back to an empty change when the data does not decode, so a broken sample shows up as a
// failed expectation instead of a dereferenced empty optional.
EventsChange changeOf(const char *data)
{
    auto frame = decodedFrame("change", data);
    return frame && frame->change() ? *frame->change() : EventsChange{};
}

// A hello needs a numeric sequence number, and a change needs its id too. A resync needs its
// reason but may lack the number, which then reads as 0. A notification that cannot be read is
// dropped while its event is kept, here with unread count 2. "unavailable" is refused from the
// wire, as it is an item made on the client's side.
TEST(EventsFrame, DecodesTheFourWireKindsAndNothingElse)
{
    struct Case {
        const char *name;
        const char *event;
        const char *data;
        std::optional<EventsFrame> frame;
    };
    // Numbers are truncated, so 7.9 becomes 7, while the text "7" is no number. In by_workspace
    // the unusable "x" is left out and 2.5 becomes 2, without losing the rest. A missing hint
    // becomes an empty object and a null hint stays null. Damaged UTF-8 is refused, yet a
    // replacement character that was really sent is accepted, so damage cannot be detected by
    // looking for that character in the decoded text.
    const std::vector<Case> cases{
        {"helloDefaults", "hello", R"({"seq": 7})", EventsHello{7, "", 0, {}, ""}},
        {"helloFull", "hello", R"({"seq":1,"workspace":"w","unread_count":4,"by_workspace":{"w1":3,"w2":"x","w3":2.5},"server_time":"t"})",
         EventsHello{1, "w", 4, {{"w1", 3}, {"w3", 2}}, "t"}},
        {"seqTruncates", "hello", R"({"seq": 7.9})", EventsHello{7, "", 0, {}, ""}},
        {"seqAsText", "hello", R"({"seq": "7"})", std::nullopt},
        {"change", "change", R"({"seq":3,"kind":"doc.updated","entity":"doc","id":"d1"})",
         EventsChange{3, "doc.updated", "doc", "d1", std::nullopt, JSONValue::Object{}}},
        {"changeNullHint", "change", R"({"seq":3,"kind":"k","entity":"doc","id":"d1","actor":"u","hint":null})",
         EventsChange{3, "k", "doc", "d1", "u", JSONValue()}},
        {"changeWithoutId", "change", R"({"seq":3,"kind":"doc.updated","entity":"doc"})", std::nullopt},
        {"notificationBare", "notification", R"({"seq":9,"kind":"notification.read"})",
         EventsNotification{9, "notification.read", "", std::nullopt, 0, {}}},
        {"notificationUnreadable", "notification",
         R"({"seq":9,"kind":"notification.created","id":"n","unread_count":2,"notification":{"id":"n","kind":"k","title":"t","created_at":"c"}})",
         EventsNotification{9, "notification.created", "n", std::nullopt, 2, {}}},
        {"notificationFull", "notification",
         R"({"seq":9,"kind":"notification.created","id":"n","notification":{"id":"n","kind":"new_message","title":"t","read":false,"created_at":"c","link":"/messages/c1"}})",
         EventsNotification{9, "notification.created", "n", VornNotification{"n", "new_message", "t", std::nullopt, "/messages/c1", false, "c"}, 0, {}}},
        {"resyncWithoutSeq", "resync", R"({"reason":"gap"})", EventsFrame::resync("gap", 0)},
        {"resyncWithoutReason", "resync", R"({"seq":4})", std::nullopt},
        {"unavailableOnTheWire", "unavailable", R"({"seq":1})", std::nullopt},
        {"nameIsCaseSensitive", "Hello", R"({"seq":1})", std::nullopt},
        {"defaultName", "message", R"({"seq":1})", std::nullopt},
        {"notJSON", "hello", "seq: 1", std::nullopt},
        {"notAnObject", "hello", "[1]", std::nullopt},
        {"damagedUTF8", "change", "{\"seq\":3,\"kind\":\"k\",\"entity\":\"doc\",\"id\":\"\xC3(\"}", std::nullopt},
        {"replacementCharacterSent", "change", "{\"seq\":3,\"kind\":\"k\",\"entity\":\"doc\",\"id\":\"\xEF\xBF\xBD\"}",
         EventsChange{3, "k", "doc", QString(QChar::ReplacementCharacter), std::nullopt, JSONValue::Object{}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodedFrame(c.event, c.data), c.frame) << c.name;
    EXPECT_EQ(decodedFrame("resync", R"({"reason":"gap"})")->seq(), 0);
    EXPECT_EQ(EventsFrame::unavailable().seq(), std::nullopt);
}

TEST(EventsFrame, ChangeHintsReadOnlyMembersOfTheirType)
{
    // A member of the wrong type counts as absent: actor_kind is the number 5, so created_by_kind
    // is used. In the next sample both are text and actor_kind takes precedence.
    EXPECT_EQ(changeOf(R"({"seq":1,"kind":"k","entity":"pr","id":"i","hint":{"actor_kind":5,"created_by_kind":"agent"}})").actorKind(),
              QStringLiteral("agent"));
    EXPECT_EQ(changeOf(R"({"seq":1,"kind":"k","entity":"pr","id":"i","hint":{"actor_kind":"user","created_by_kind":"agent"}})").actorKind(),
              QStringLiteral("user"));
    // Each member has the wrong or an awkward type: block_id is a number where text is wanted,
    // pr_number is text where a number is wanted, and version 3.7 truncates to 3.
    const EventsChange typed = changeOf(R"({"seq":1,"kind":"k","entity":"pr","id":"i","hint":{"block_id":12,"pr_number":"12","version":3.7}})");
    EXPECT_FALSE(typed.isBlockEdit());
    EXPECT_EQ(typed.pullRequestNumber(), std::nullopt);
    EXPECT_EQ(typed.docVersion(), 3);
    EXPECT_TRUE(typed.isDelivery());
    EXPECT_EQ(changeOf(R"({"seq":1,"kind":"k","entity":"pr","id":"i","hint":{"pr_number":12}})").pullRequestNumber(), 12);
    const EventsChange nullHint = changeOf(R"({"seq":1,"kind":"k","entity":"doc","id":"i","hint":null})");
    EXPECT_EQ(nullHint.docTitle(), std::nullopt);
    EXPECT_FALSE(nullHint.isBlockEdit());
    EXPECT_FALSE(nullHint.isDelivery());
}

// The multiplexer against a source the test feeds by hand.
struct MuxFixture {
    // Source and feed are the two ends of one stream. The multiplexer is declared last and so
    // destroyed first, while the cursor list that its callback writes to through this pointer
    // still exists. For the same reason a fixture must stay where it was built.
    EventsItems source;
    EventsItems::Continuation feed;
    std::vector<int64_t> cursors;
    std::shared_ptr<EventsMultiplexer> mux;

    MuxFixture()
    {
        std::tie(source, feed) = EventsItems::make();
        mux = EventsMultiplexer::create(source, [this](int64_t value) { cursors.push_back(value); });
    }
    void send(std::vector<EventsItem> items)
    {
        for (auto &item : items)
            feed.yield(std::move(item));
    }
};

EventsItem change(int64_t seq, const char *entity) { return EventsItem::event(EventsChange{seq, "k", entity, "id", {}, JSONValue::Object{}}); }
EventsItem notice(int64_t seq) { return EventsItem::event(EventsNotification{seq, "notification.created", "n", {}, 1, {}}); }

// A change is shown by its entity, since that is what the filters act on; other items are shown by
// their kind.
QStringList namesOf(const std::vector<EventsItem> &items)
{
    QStringList out;
    for (const auto &item : items) {
        if (item.isResumed())
            out << "resumed";
        else if (auto *c = item.value()->change())
            out << c->entity;
        else if (item.value()->notification())
            out << "notification";
        else if (item.value()->hello())
            out << "hello";
        else if (item.value()->resync())
            out << "resync";
        else
            out << "unavailable";
    }
    return out;
}

// A notification is filtered as if "notification" were its entity. Hello, resync, unavailable and
// resumed pass every filter, because they concern the connection as a whole. No filter and an
// empty filter are therefore opposites: the first gets everything, the second just those four.
TEST(EventsMultiplexer, RoutesByEntityFilterAndEverythingElseToAll)
{
    MuxFixture f;
    struct Sub {
        const char *name;
        std::optional<QSet<QString>> entities;
        QStringList expected;
        EventsItems stream = {};
    };
    std::vector<Sub> subs{
        {"all", std::nullopt, {"doc", "notification", "message", "hello", "resync", "unavailable", "resumed"}},
        {"docsAndFolders", QSet<QString>{"doc", "folder"}, {"doc", "hello", "resync", "unavailable", "resumed"}},
        {"messages", QSet<QString>{"message"}, {"message", "hello", "resync", "unavailable", "resumed"}},
        {"notifications", QSet<QString>{"notification"}, {"notification", "hello", "resync", "unavailable", "resumed"}},
        {"emptySet", QSet<QString>{}, {"hello", "resync", "unavailable", "resumed"}},
    };
    // Everyone subscribes before the first item is sent, as earlier items are not replayed.
    for (auto &sub : subs)
        sub.stream = f.mux->subscribe(sub.entities);
    f.send({change(1, "doc"), notice(2), change(3, "message"), EventsItem::event(EventsHello{4, "w", 0, {}, ""}),
            EventsItem::event(EventsFrame::resync("gap", 1)), EventsItem::event(EventsFrame::unavailable()), EventsItem::resumed()});
    f.feed.finish();
    for (auto &sub : subs)
        EXPECT_EQ(namesOf(take(sub.stream)), sub.expected) << sub.name;
}

// Of the numbers 5, 3, 7 and 7, only 5 and the first 7 move the cursor and reach the callback. The
// lower 3, the repeated 7, the resync with number 0 and the resumed item leave it alone.
TEST(EventsMultiplexer, TheCursorOnlyMovesForwardAndSurvivesTheEndOfTheSource)
{
    MuxFixture f;
    auto late = EventsItems();
    f.send({change(5, "doc"), change(3, "doc"), change(7, "doc"), change(7, "doc"), EventsItem::event(EventsFrame::resync("r", 0)),
            EventsItem::resumed()});
    // Routing goes on after send has returned. Without this wait the new subscriber could join
    // early enough to receive some of these items.
    EXPECT_TRUE(waitUntil([&] { return f.mux->currentCursor() == 7 && f.cursors.size() == 2; }));
    // Nothing routed before a subscription is replayed to it.
    late = f.mux->subscribe();
    f.send({change(8, "doc")});
    f.feed.finish();
    EXPECT_EQ(namesOf(take(late)), QStringList{"doc"});
    EXPECT_EQ(f.cursors, (std::vector<int64_t>{5, 7, 8}));
    EXPECT_EQ(f.mux->currentCursor(), 8);
}

TEST(EventsMultiplexer, StoppingOrLettingGoEndsTheUpstreamAndEverySubscriber)
{
    for (const bool letGo : {false, true}) {
        MuxFixture f;
        auto sub = f.mux->subscribe();
        f.send({change(1, "doc")});
        EXPECT_TRUE(waitUntil([&] { return f.mux->currentCursor() == 1; }));
        if (letGo) {
            f.mux.reset();
        } else {
            // The second call checks that stopping a stopped multiplexer does nothing more.
            f.mux->stop();
            f.mux->stop();
        }
        // The source was not finished by the test, so its termination comes from the multiplexer
        // letting go of it.
        EXPECT_TRUE(f.feed.isTerminated()) << letGo;
        // An item routed before the stop is still delivered, and then the subscriber's stream
        // ends.
        EXPECT_EQ(namesOf(take(sub)), QStringList{"doc"}) << letGo;
    }
}

TEST(EventsMultiplexer, ASubscriberThatLeavesDoesNotDisturbTheOthers)
{
    MuxFixture f;
    auto leaving = f.mux->subscribe();
    auto staying = f.mux->subscribe();
    leaving.close();
    f.send({change(1, "doc"), change(2, "doc")});
    f.feed.finish();
    EXPECT_EQ(namesOf(take(staying)), (QStringList{"doc", "doc"}));
    EXPECT_TRUE(take(leaving).empty());
}

// A cursor of 0 is sent as "0", whereas no cursor leaves the pair out. The lists are compared in
// order, so moving a pair is a visible change.
TEST(LiveEventsService, QueryHasWorkspaceThenTheGivenPairsInOrder)
{
    const std::vector<std::pair<QueryPairs, QueryPairs>> cases{
        {LiveEventsService::query("w", std::nullopt, std::nullopt, std::nullopt), {{"workspace", "w"}}},
        {LiveEventsService::query("w", 42, "d", std::nullopt), {{"workspace", "w"}, {"since", "42"}, {"device", "d"}}},
        {LiveEventsService::query("w", 0, std::nullopt, "linux"), {{"workspace", "w"}, {"since", "0"}, {"platform", "linux"}}},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

// The second field of statm is the number of resident pages, here counted as 4096 bytes each.
// Where the file cannot be opened the result is 0, and the memory figure below then reads 0 as
// well.
long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4096 : 0;
}

// Throws the items away after counting them, so that the readers add no backlog of their own to
// the memory measurement. If the stream ends early the smaller count is returned, and the caller's
// comparison fails instead of hanging.
QCoro::Task<size_t> readUntil(EventsItems stream, size_t count)
{
    size_t seen = 0;
    while (seen < count) {
        // (Not folded into the loop's condition: GCC 12 mishandles co_await inside &&.)
        std::optional<EventsItem> item = co_await stream.next();
        if (!item)
            break;
        ++seen;
    }
    co_return seen;
}

// One subscriber that reads nothing while 100,000 frames pass holds up neither the upstream nor the
// other subscribers, and afterwards still gets every frame in order.
TEST(EventsBackpressure, ASubscriberThatReadsNothingSlowsNobody)
{
    ScriptedServer server("live_server.py");
    ASSERT_TRUE(server.isRunning());
    constexpr int total = 100000;
    // The connection is held open after the last frame, so the readers below must stop by count
    // and cannot wait for an end.
    server.reset(JSONValue::object({{"connections", JSONValue::array({JSONValue::object(
                                        {{"frames", total}, {"entities", JSONValue::array({"doc", "folder", "notification", "message"})},
                                         {"hold", true}})})}}));
    auto store = std::make_shared<MemoryCredentialStore>(VornTokens{"new-access", "r", 2000000000});
    auto client = VornHTTPClient::create(VornEnvironment{server.origin(), server.origin()}, std::make_shared<URLSessionTransport>(),
                                         nullptr, store);
    LiveEventsService service(client, URLSessionTransport::liveStream());
    auto mux = EventsMultiplexer::create(service.events("w", {}, std::nullopt, std::nullopt), {});
    auto docs = mux->subscribe(QSet<QString>{"doc", "folder"});
    auto notifications = mux->subscribe(QSet<QString>{"notification"});
    auto idle = mux->subscribe();
    const long before = residentBytes();

    QElapsedTimer clock;
    clock.start();
    // Both readers are started before either is waited for, so they read side by side. With the
    // four entities in equal shares, doc and folder make 50,000 frames and notification 25,000;
    // the message frames go to the idle subscriber alone.
    auto docsRead = readUntil(docs, total / 2);
    auto notificationsRead = readUntil(notifications, total / 4);
    EXPECT_EQ(run(std::move(docsRead)), size_t(total / 2));
    EXPECT_EQ(run(std::move(notificationsRead)), size_t(total / 4));
    // The two readers may finish before the last frame has been routed. Waiting for the cursor
    // makes sure that the idle subscriber's queue is complete before time and memory are taken.
    EXPECT_TRUE(waitUntil([&] { return mux->currentCursor() == total; }));
    const qint64 routedMs = clock.elapsed();
    // The other two queues have been read by now, so the growth is mostly the idle subscriber's
    // backlog. It is an estimate of resident memory, which is why it is reported and not compared
    // with a limit.
    const long held = residentBytes() - before;

    const auto all = take(idle, total);
    ASSERT_EQ(all.size(), size_t(total));
    // Frames are numbered from 1, so index i must hold number i + 1; a lost, repeated or swapped
    // frame shows up at its first position.
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(all[i].value()->seq(), i + 1);
    std::cout << "100000 frames routed in " << routedMs << " ms while one subscriber read nothing; it held about "
              << held / total << " bytes per frame\n";
    ::testing::Test::RecordProperty("bytes_per_held_frame", std::to_string(held / total));
    mux->stop();
}

} // namespace
