/*
 * Checks the in-memory notifications service: paging, unread counts, marking as read and the need
 * for a signed-in user. The fixture seeds one unread and one read notification and shares its
 * state with the service. A mark made through the service is therefore checked twice, in the list
 * it returns afterwards and in the last frame the state put on its event ring.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryNotificationsService.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/EventsFrame.h"
#include "VornAPIKit/Models/VornNotification.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The demo with a second, already read notification behind the seeded unread mention.
struct Notifications {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    // Built in a lambda because the extra row has to be in the seed before the state is created
    // from it.
    std::shared_ptr<MemoryState> state = [] {
        MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
        // Appended last, so the list reads n-1, n-0. The true marks it as read, which leaves n-1
        // as the one unread row.
        seed.notifications.append({"n-0", "comment", "Theo commented", std::nullopt, std::nullopt, true, "Sep 12, 2026 10:00"});
        return MemoryState::create(seed);
    }();
    MemoryNotificationsService service{state, store};

    Notifications() { store->save({"a", "r", 1}); }

    // Returns a copy, since the pointer leads into a local ring that is gone after the return. An
    // empty ring, or a last frame of another type, gives a default frame, so a test fails on its
    // values instead of crashing.
    EventsNotification lastFrame() const
    {
        const std::vector<EventsFrame> ring = state->ring();
        const EventsNotification *frame = ring.empty() ? nullptr : ring.back().notification();
        return frame ? *frame : EventsNotification{};
    }
};

} // namespace

TEST(MemoryNotificationsService, ListsAPageWithTheWholeListsUnreadCount)
{
    Notifications notes;
    // Zero and negative limits give an empty page, and 50 gives both rows there are. The unread
    // count stays 1 in all five cases because it is taken from the whole list and not from the
    // page.
    const struct {
        int limit;
        QStringList ids;
    } cases[] = {{0, {}}, {1, {"n-1"}}, {2, {"n-1", "n-0"}}, {50, {"n-1", "n-0"}}, {-3, {}}};
    for (const auto &c : cases) {
        const NotificationPage page = run(notes.service.list(c.limit));
        QStringList ids;
        for (const VornNotification &row : page.notifications)
            ids << row.id;
        EXPECT_EQ(ids, c.ids) << c.limit;
        EXPECT_EQ(page.unreadCount, 1) << c.limit;
        EXPECT_EQ(page.unreadByWorkspace, (std::map<QString, int64_t>{{"ws-harbex", 1}})) << c.limit;
    }
}

TEST(MemoryNotificationsService, MarkingReadChangesTheListAndIsAnnounced)
{
    Notifications notes;
    run(notes.service.markRead("n-1"));
    EventsNotification frame = notes.lastFrame();
    EXPECT_EQ(frame.kind, "notification.read");
    EXPECT_EQ(frame.id, "n-1");
    // Fatal because the next line dereferences the optional row.
    ASSERT_TRUE(frame.notification);
    EXPECT_TRUE(frame.notification->read);
    EXPECT_EQ(frame.unreadCount, 0);
    // The frame drops a workspace once nothing in it is unread, so its map is empty rather than
    // holding a zero.
    EXPECT_TRUE(frame.byWorkspace.empty());
    // The page names the active workspace even with nothing unread.
    const NotificationPage page = run(notes.service.list(10));
    EXPECT_EQ(page.unreadCount, 0);
    EXPECT_EQ(page.unreadByWorkspace, (std::map<QString, int64_t>{{"ws-harbex", 0}}));

    // An unknown id is no error: nothing changes, and the frame still goes out, without a row.
    const int64_t seq = frame.seq;
    run(notes.service.markRead("n-404"));
    frame = notes.lastFrame();
    // Exactly one more frame than after the first mark.
    EXPECT_EQ(frame.seq, seq + 1);
    EXPECT_EQ(frame.id, "n-404");
    EXPECT_FALSE(frame.notification);
}

TEST(MemoryNotificationsService, MarkingAllReadEmptiesTheUnreadCount)
{
    Notifications notes;
    // Goes straight into the state to get a second unread row, so that marking all has more than
    // one to clear.
    notes.state->insertNotification({"n-2", "mention", "Ines mentioned you", std::nullopt, std::nullopt, false, "now"});
    // A limit of 0 is enough to read the count, which does not depend on the page.
    ASSERT_EQ(run(notes.service.list(0)).unreadCount, 2);
    run(notes.service.markAllRead());
    const EventsNotification frame = notes.lastFrame();
    EXPECT_EQ(frame.kind, "notification.read_all");
    EXPECT_EQ(frame.id, "");
    // No single row is concerned, so the frame carries none.
    EXPECT_FALSE(frame.notification);
    EXPECT_EQ(frame.unreadCount, 0);
    for (const VornNotification &row : run(notes.service.list(10)).notifications)
        EXPECT_TRUE(row.read) << row.id.toStdString();
}

TEST(MemoryNotificationsService, EveryOperationAsksForASignedInUser)
{
    Notifications notes;
    notes.store->clear();
    const int64_t seq = notes.state->eventSeq();
    EXPECT_EQ(errorOf(notes.service.list(5)), VornError::unauthorized());
    // n-1 exists, so the refusal can come only from the cleared store.
    EXPECT_EQ(errorOf(notes.service.markRead("n-1")), VornError::unauthorized());
    EXPECT_EQ(errorOf(notes.service.markAllRead()), VornError::unauthorized());
    EXPECT_EQ(notes.state->eventSeq(), seq);
    notes.store->save({"a", "r", 1});
    // Signed in again, n-1 is still unread: the refused marks changed nothing.
    EXPECT_EQ(run(notes.service.list(5)).unreadCount, 1);
}
