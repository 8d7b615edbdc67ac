/*
 * Drives the in-memory state behind the demo backend, which mints ids and tokens, numbers events,
 * feeds open streams and counts unread notifications. An emitted change takes the next event
 * number, enters a bounded ring and reaches the open streams. A new stream gets a hello first,
 * then the changes it missed or a resync. Reading uses frames up, so the order of reads in a test
 * matters. Ids and event numbers come from separate counters, and many expected values depend on
 * how often each was drawn. Later tests cover the token gate, the events service and the default
 * seed.
 */
#include "StreamItems.h"
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryEventsService.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include "Platform/Settings/SettingsStore.h"
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Takes the next frames and moves the stream on, so a second call carries on where the first
// stopped.
std::vector<EventsFrame> first(const EventsItems &stream, int count) { return firstFrames(stream, count); }

std::shared_ptr<MemoryState> demoState() { return MemoryState::create(MemorySeed::makeDefault(DemoSecrets{})); }

// The changes are alike except for their event numbers, which go up by one each time.
void emitChanges(MemoryState &state, int count)
{
    for (int i = 0; i < count; ++i)
        state.emitChange("doc.updated", "doc", "doc-1", std::nullopt, JSONValue::Object{});
}

// Each frame must have a number, as an empty optional may not be dereferenced; the callers leave
// out the hello.
std::vector<int64_t> seqs(const std::vector<EventsFrame> &frames)
{
    std::vector<int64_t> numbers;
    for (const EventsFrame &frame : frames)
        numbers.push_back(*frame.seq());
    return numbers;
}

} // namespace

TEST(MemoryState, OneCounterMintsEveryIdFrom101)
{
    auto state = demoState();
    EXPECT_EQ(state->nextId("sr"), "sr-101");
    // One call draws two numbers, 102 for the access token and 103 for the refresh token.
    const VornTokens tokens = state->mintTokens();
    EXPECT_EQ(tokens.accessToken, "mem-access-t-102");
    EXPECT_EQ(tokens.refreshToken, "mem-refresh-r-103");
    const VornTokens again = state->mintTokens();
    EXPECT_NE(again.accessToken, tokens.accessToken);
    // Tokens last an hour from now; the five seconds allow for the clock moving on between the two
    // readings.
    EXPECT_NEAR(double(again.expiresAt), double(QDateTime::currentSecsSinceEpoch() + 3600), 5);
}

TEST(MemoryState, StartsInTheProfilesTeamElseTheFirstWorkspaceElseWs)
{
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    EXPECT_EQ(*MemoryState::create(seed)->profile().teamId, "ws-harbex");
    // Without a team the first workspace counts, and the swap puts ws-personal there. Once the
    // workspaces are gone as well, the fixed id ws remains.
    seed.profile.teamId.reset();
    seed.workspaces.swapItemsAt(0, 1);
    EXPECT_EQ(*MemoryState::create(seed)->profile().teamId, "ws-personal");
    seed.workspaces.clear();
    auto bare = MemoryState::create(seed);
    EXPECT_EQ(*bare->profile().teamId, "ws");
    EXPECT_EQ(bare->transact([](MemoryState::Turn &turn) { return turn.fields.homeWorkspaceId; }), "ws");
}

TEST(MemoryState, ProfileCountsAndNamesTheActiveWorkspace)
{
    auto state = demoState();
    UserProfile profile = state->profile();
    EXPECT_EQ(profile.docCount, 2);
    EXPECT_EQ(profile.taskCount, 7);
    EXPECT_EQ(profile.workspaceName, "Harbex");
    // Emptying the lists shows that the counts are taken from the current seed at each call and
    // not kept from the start.
    state->transact([](MemoryState::Turn &turn) {
        turn.fields.seed.docs.clear();
        turn.fields.seed.tasks.clear();
    });
    profile = state->profile();
    EXPECT_EQ(profile.docCount, 0); // present, not absent
    EXPECT_EQ(profile.taskCount, 0);
    state->transact([](MemoryState::Turn &turn) { turn.fields.activeWorkspaceId = "ws-personal"; });
    EXPECT_EQ(state->profile().workspaceName, "Personal");
    // An id that no workspace has stays in teamId, while the name falls back to Harbex.
    state->transact([](MemoryState::Turn &turn) { turn.fields.activeWorkspaceId = "ws-gone"; });
    profile = state->profile();
    EXPECT_EQ(profile.teamId, "ws-gone");
    EXPECT_EQ(profile.workspaceName, "Harbex");
}

TEST(MemoryState, RingKeepsTheNewest500Frames)
{
    auto state = demoState();
    EXPECT_EQ(state->emitChange("doc.updated", "doc", "doc-1", std::nullopt, JSONValue::Object{}).seq(), 1);
    // With the change above this makes 600. Keeping 500 drops numbers 1 to 100, so the ring runs
    // from 101 to 600.
    emitChanges(*state, 599);
    const auto ring = state->ring();
    ASSERT_EQ(ring.size(), 500u);
    EXPECT_EQ(ring.front().seq(), 101);
    EXPECT_EQ(ring.back().seq(), 600);
}

TEST(MemoryState, SubscribersResumeFromTheRingOrAreToldToResync)
{
    auto state = demoState();
    EXPECT_EQ(first(state->subscribeEvents("ws-harbex", std::nullopt, std::nullopt, std::nullopt), 1)[0].hello()->seq, 0);
    EXPECT_EQ(first(state->subscribeEvents("ws-harbex", 0, std::nullopt, std::nullopt), 1).size(), 1u);
    {
        // A position before 0 can't be resumed from, so a resync follows the hello even though
        // nothing has been emitted yet.
        auto stream = state->subscribeEvents("ws-harbex", -1, std::nullopt, std::nullopt);
        const auto frames = first(stream, 2);
        EXPECT_EQ(*frames[1].resync(), (EventsResync{"retention", 0}));
    }
    emitChanges(*state, 600);

    auto inside = state->subscribeEvents("ws-harbex", 150, "d-1", "linux");
    // One hello and the 450 changes from 151 to 600. The position names the last change already
    // seen, so 150 itself is not sent again.
    auto frames = first(inside, 451);
    ASSERT_EQ(frames.size(), 451u);
    EXPECT_EQ(frames[0].hello()->seq, 600);
    EXPECT_EQ(seqs({frames.begin() + 1, frames.end()}).front(), 151);
    EXPECT_EQ(seqs({frames.begin() + 1, frames.end()}).back(), 600);
    // The state remembers the position, device and platform given with the latest subscription.
    EXPECT_EQ(state->lastEventsSince(), 150);
    EXPECT_EQ(state->lastEventsDevice(), "d-1");
    EXPECT_EQ(state->lastEventsPlatform(), "linux");

    struct Case {
        int64_t since;
        bool resync;
    };
    // The ring holds 101 to 600. From 99 the stream would need 100, which is gone, so it is told
    // to resync; from 100 the next one, 101, is still there and all 500 follow. At 600 and 900
    // there is nothing to send, and a position ahead of the newest change brings no resync.
    for (const Case c : {Case{99, true}, Case{100, false}, Case{600, false}, Case{900, false}}) {
        SCOPED_TRACE(c.since);
        auto fresh = demoState();
        emitChanges(*fresh, 600);
        auto stream = fresh->subscribeEvents("ws-harbex", c.since, std::nullopt, std::nullopt);
        // Taking the hello here leaves the resync or the kept changes as the next frames in the
        // stream.
        ASSERT_TRUE(first(stream, 1)[0].hello());
        if (c.resync)
            EXPECT_EQ(*first(stream, 1)[0].resync(), (EventsResync{"retention", 600}));
        // All 500 have to be read before the check below can expect the new change next.
        if (c.since == 100)
            EXPECT_EQ(seqs(first(stream, 500)).front(), 101);
        // Nothing else was queued: the next item is the next change.
        const EventsFrame next = fresh->emitChange("doc.updated", "doc", "doc-2", std::nullopt, JSONValue::Object{});
        EXPECT_EQ(first(stream, 1)[0], next);
    }
}

TEST(MemoryState, ResyncReachesOpenStreamsWithoutTakingANumber)
{
    auto state = demoState();
    emitChanges(*state, 3);
    auto stream = state->subscribeEvents("ws-harbex", std::nullopt, std::nullopt, std::nullopt);
    // The resync carries the current number 3 without using one up, so the change after it gets 4.
    // It isn't kept in the ring either, which ends with four frames.
    state->emitResync("upgrade");
    const EventsFrame change = state->emitChange("task.updated", "task", "t-1", std::nullopt, JSONValue::Object{});
    const auto frames = first(stream, 3);
    EXPECT_EQ(*frames[1].resync(), (EventsResync{"upgrade", 3}));
    EXPECT_EQ(frames[2].seq(), 4);
    EXPECT_EQ(frames[2], change);
    EXPECT_EQ(state->ring().size(), 4u);
}

TEST(MemoryState, StreamsWhoseConsumerStopsLeaveTheRegistry)
{
    auto state = demoState();
    auto kept = state->subscribeEvents("ws-harbex", std::nullopt, std::nullopt, std::nullopt);
    {
        // This stream leaves the registry when it is destroyed at the end of the block, without an
        // explicit close.
        auto dropped = state->subscribeEvents("ws-harbex", std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(state->openStreamCount(), 2u);
    }
    EXPECT_EQ(state->openStreamCount(), 1u);
    emitChanges(*state, 1);
    EXPECT_EQ(first(kept, 2)[1].seq(), 1);
    // Closing takes the stream out at once, while the object still lives.
    kept.close();
    EXPECT_EQ(state->openStreamCount(), 0u);
    // An id that belongs to no stream is accepted and ignored.
    state->unsubscribeEvents(QUuid::createUuid());
}

TEST(MemoryState, IncomingMessagesUpdateTheConversationAndNotify)
{
    auto state = demoState();
    auto stream = state->subscribeEvents("ws-harbex", std::nullopt, std::nullopt, std::nullopt);
    // One message sets off three frames in a fixed order: message.created, conversation.updated
    // and a notification. The message and the notification draw from the same id counter, hence
    // m-101 and n-102.
    const Message message = state->receiveMessage("c-launch", DemoPeople::secondId, "Moved to 4pm");
    EXPECT_EQ(message.id, "m-101");
    EXPECT_EQ(message.userName, DemoPeople::secondName);
    const auto frames = first(stream, 4);
    EXPECT_EQ(frames[1].change()->kind, "message.created");
    EXPECT_EQ(frames[1].change()->snippet(), "Moved to 4pm");
    EXPECT_EQ(frames[2].change()->kind, "conversation.updated");
    const EventsNotification &note = *frames[3].notification();
    EXPECT_EQ(note.id, "n-102");
    // The seed starts with one unread notification, so this one makes two.
    EXPECT_EQ(note.unreadCount, 2);
    EXPECT_EQ(note.byWorkspace, (UnreadCounts{{"ws-harbex", 2}}));
    EXPECT_EQ(note.notification->title, QStringLiteral("New message in \u201CLaunch Crew\u201D"));
    EXPECT_EQ(note.notification->link, "/messages/c-launch?workspace=ws-harbex");
    state->transact([](MemoryState::Turn &turn) {
        // The conversation that got the message stands first in the list, and its snippet is the
        // message's text.
        EXPECT_EQ(turn.fields.seed.conversations.first().id, "c-launch");
        EXPECT_EQ(turn.fields.seed.conversations.first().snippet, "Moved to 4pm");
        EXPECT_EQ(turn.fields.seed.threads["c-launch"].size(), 2);
    });

    // A stranger in a direct conversation: the title names the conversation.
    const Message stranger = state->receiveMessage("c-theo", "u-zed", "hi");
    // There is no name to be found for this user, so the id itself serves as one.
    EXPECT_EQ(stranger.userName, "u-zed");
    // The first four frames are used up, so these three belong to the second message, with the
    // notification last.
    const auto more = first(stream, 3);
    EXPECT_EQ(more[2].notification()->notification->title,
              QStringLiteral("New message in \u201C") + DemoPeople::secondName + QStringLiteral("\u201D"));

    const int64_t before = state->eventSeq();
    // EXPECT_THROW checks just the type, so the inner catch compares the value and throws again.
    // Without that second throw the outer check would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                state->receiveMessage("c-none", DemoPeople::secondId, "x");
            } catch (const VornError &error) {
                EXPECT_EQ(error, VornError::rejected(404, "not_found"));
                throw;
            }
        },
        VornError);
    // The unknown conversation is refused before any change is announced, so the event number
    // stands still.
    EXPECT_EQ(state->eventSeq(), before);
}

TEST(MemoryState, StoresImagesUnderFreshIds)
{
    auto state = demoState();
    const ImageUpload image = state->storeImage("a.png", "image/png", QByteArray(5, 'x'));
    EXPECT_EQ(image.id, "img-101");
    EXPECT_EQ(image.publicPath, "/images/img-101/file");
    EXPECT_EQ(image.sizeBytes, 5);
    // The bytes are kept in the seed under the new id; at() would throw if they were missing.
    EXPECT_EQ(state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.images.at("img-101"); }),
              QByteArray(5, 'x'));
}

TEST(MemoryState, ManyThreadsAtOnce)
{
    auto state = demoState();
    constexpr int threads = 8;
    // Has to be a multiple of 5: each of the five branches then gets 2000 turns per thread, 16000
    // over eight threads, and the totals below rely on that.
    constexpr int rounds = 10000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each worker holds its own shared pointer to the state, and t is copied because the loop
        // changes it while the threads run.
        workers.emplace_back([state, t] {
            for (int i = 0; i < rounds; ++i) {
                switch (i % 5) {
                case 0:
                    state->nextId("x");
                    break;
                case 1:
                    state->emitChange("doc.updated", "doc", "doc-1", std::nullopt, JSONValue::Object{});
                    break;
                case 2:
                    // The id is the same each time, yet the unread total below counts each insert,
                    // so equal ids are not merged.
                    state->insertNotification({"n", "mention", "t", std::nullopt, std::nullopt, false, "now"});
                    break;
                case 3:
                    state->unreadCounts();
                    break;
                case 4:
                    // Odd threads open a stream and drop it at once, so streams come and go while
                    // other threads emit changes.
                    if (t % 2)
                        state->subscribeEvents("ws", i, std::nullopt, std::nullopt);
                    else
                        state->profile();
                    break;
                }
            }
        });
    }
    // The totals are final once all workers have finished, and destroying a thread that is still
    // joinable would end the program.
    for (std::thread &worker : workers)
        worker.join();
    // Emitted changes alone are counted here; the inserted notifications take no event number.
    EXPECT_EQ(state->eventSeq(), threads * rounds / 5);
    // The counter stood at 100 and 16000 ids were drawn, so the next is x-16101. Emitting,
    // inserting and subscribing took none from it.
    EXPECT_EQ(state->nextId("x"), QStringLiteral("x-%1").arg(100 + threads * rounds / 5 + 1));
    // The seed's one unread notification plus 16000 inserted ones.
    EXPECT_EQ(state->unreadCounts().total, 1 + threads * rounds / 5);
    EXPECT_EQ(state->openStreamCount(), 0u);
}

TEST(MemoryEventsService, OpensOnlyWithStoredTokensAndAsksSinceOnce)
{
    MemoryBackend backend(MemorySeed::makeDefault(DemoSecrets{}), std::make_shared<MemoryCredentialStore>(),
                          QUrl("https://harbex.test"));
    emitChanges(*backend.state(), 2);
    int asked = 0;
    // Counts its calls and gives the count as the position, so the first answer is 1.
    const EventsService::Since since = [&] { return std::optional<int64_t>(++asked); };

    // Signed out: the stream's first step is the refusal, and it leaves nothing behind.
    auto refused = backend.events()->events("ws-harbex", since, "d-1", "linux");
    EXPECT_EQ(errorOf(takeItems(refused, 1)), VornError::unauthorized());
    EXPECT_EQ(backend.state()->openStreamCount(), 0u);
    EXPECT_FALSE(backend.lastEventsSince());
    EXPECT_FALSE(backend.lastEventsDevice());
    // The position is asked for after the tokens are checked, so the refused stream didn't call
    // since.
    EXPECT_EQ(asked, 0);
    backend.deliverChange("doc.updated", "doc", "doc-2", std::nullopt, JSONValue::Object{});
    // The refusal ended the stream: the change delivered after it doesn't appear there, although
    // it took number 3.
    EXPECT_TRUE(run(takeItems(refused, 1)).empty());

    backend.credentials()->save({"a", "r", 1}); // long expired still counts as signed in
    auto stream = backend.events()->events("ws-harbex", since, "d-1", "linux");
    const auto frames = first(stream, 3);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(frames.size(), 3u);
    // The position asked for was 1, so changes 2 and 3 follow the hello: the second of the two
    // emitted at the start and the one delivered while signed out.
    EXPECT_EQ(frames[0].hello()->seq, 3);
    EXPECT_EQ(seqs({frames.begin() + 1, frames.end()}), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(backend.state()->openStreamCount(), 1u);
    EXPECT_EQ(backend.lastEventsSince(), 1);
}

TEST(MemoryGate, OnlyStoredTokensOpenIt)
{
    auto store = std::make_shared<MemoryCredentialStore>();
    // The gate looks into the store on each call, so this one gate opens and shuts as tokens come
    // and go.
    const MemoryGate gate{store};
    EXPECT_THROW(gate.require(), VornError);
    store->save({"a", "r", 1}); // long expired
    EXPECT_NO_THROW(gate.require());
    store->clear();
    EXPECT_THROW(gate.require(), VornError);
}

namespace {

// Kept outside the handler because Qt takes a plain function, which can't carry the list itself.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &message) { captured << message; }

} // namespace

TEST(MemorySeed, DefaultIsRepeatableAndTakesTheDemoSecretsFromSettings)
{
    // Only the invitations are made from the clock.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Both calls get the same time; without it, two readings of the clock could make the seeds
    // differ.
    EXPECT_EQ(MemorySeed::makeDefault(DemoSecrets{}, now), MemorySeed::makeDefault(DemoSecrets{}, now));
    MemorySeed early = MemorySeed::makeDefault(DemoSecrets{}, now);
    const MemorySeed late = MemorySeed::makeDefault(DemoSecrets{}, now.addSecs(90));
    EXPECT_NE(early, late);
    // With the invitations made equal, the rest has to match, which shows that nothing else
    // depends on the time.
    early.workspaceInvites = late.workspaceInvites;
    EXPECT_EQ(early, late);

    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    Platform::Settings::SettingsStore settings(path, QSettings::IniFormat);
    EXPECT_EQ(DemoSecrets::fromSettings(&settings), (DemoSecrets{"kelp", "731842"}));
    settings.setValue(DemoSecrets::passwordKey, "brine-42");
    settings.setValue(DemoSecrets::codeKey, "000111");
    // The values must have reached the file before its bytes are read for the later comparison.
    ASSERT_TRUE(settings.flush());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed so that it can be opened again below, as a QFile that is already open refuses a
    // second open.
    file.close();

    captured.clear();
    // From here on messages go to the captured list, until the previous handler is put back. Left
    // in place, it would swallow the messages of later tests too.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    const MemorySeed seed = MemorySeed::makeDefault(DemoSecrets::fromSettings(&settings));
    auto state = MemoryState::create(seed);
    state->mintTokens();
    state->receiveMessage("c-launch", DemoPeople::secondId, "hello");
    qInstallMessageHandler(previous);

    EXPECT_EQ(seed.accounts, (QList<MemoryAccount>{{DemoPeople::userEmail, "brine-42"}}));
    EXPECT_EQ(seed.totpCode, "000111");
    // Neither of the two settings may turn up in a log line. The loop also passes when nothing was
    // logged.
    for (const QString &line : captured) {
        EXPECT_FALSE(line.contains("brine-42"));
        EXPECT_FALSE(line.contains("000111"));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Making the seed, minting tokens and receiving a message must leave the settings file byte
    // for byte as it was.
    EXPECT_EQ(file.readAll(), before);
}

TEST(MemorySeed, DemoAccountsAndWorkspaces)
{
    const MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    EXPECT_EQ(seed.profile.teamId, "ws-harbex");
    ASSERT_EQ(seed.workspaces.size(), 2);
    EXPECT_TRUE(seed.workspaces[1].isPersonal);
    ASSERT_EQ(seed.members.size(), 3);
    EXPECT_TRUE(seed.members[0].isSelf);
    EXPECT_EQ(seed.members[0].id, seed.profile.userId);
    EXPECT_EQ(seed.credits.balance, 1500);
    // Threads and conversations refer to each other; every message's author is a member.
    for (const Conversation &conversation : seed.conversations) {
        // Has to hold before the at() below, which throws for a missing id.
        ASSERT_TRUE(seed.threads.contains(conversation.id));
        for (const Message &message : seed.threads.at(conversation.id))
            EXPECT_TRUE(std::any_of(seed.members.begin(), seed.members.end(),
                                    [&](const WorkspaceMember &m) { return m.id == message.userId; }));
    }
    // Each conversation was shown to have a thread, so with distinct ids equal counts mean that no
    // thread lacks a conversation.
    EXPECT_EQ(seed.threads.size(), size_t(seed.conversations.size()));
    // The tests that count unread notifications start from this one.
    EXPECT_EQ(MemoryState::create(seed)->unreadCounts().total, 1);
}
