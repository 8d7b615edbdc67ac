/*
 * Drives a single VornChat directly, with no store or agent source, and checks what it holds
 * against which fields it announces. The fixture records each changed signal in order and supplies
 * the clock, so throttling is tested without waiting. Stream updates are announced through events
 * posted to the chat, so a test has to deliver those events before it can expect to hear of them.
 */
#include "OxbaneStudio/Model/Zorlo/VornChat.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace std::chrono_literals;
using Field = VornChat::Field;

namespace {

// A chat on a clock the test moves by hand, and the fields it announced.
struct ChatObjectFixture {
    // Declared before the chat, whose clock reads it, so it is initialised by the time the chat is
    // constructed.
    std::chrono::steady_clock::time_point now{};
    VornChat chat{QStringLiteral("A"), QDateTime::currentDateTimeUtc(), [this] { return now; }};
    std::vector<Field> heard;
    ChatObjectFixture()
    {
        // This lambda and the clock both capture this, so the fixture has to stay at the address
        // where it was built.
        QObject::connect(&chat, &VornChat::changed, [this](Field field) { heard.push_back(field); });
    }
    int64_t count(Field field) const { return std::count(heard.begin(), heard.end(), field); }
};

TEST(ChatObject, WritesNotifyOnlyWhenTheValueChanges)
{
    ChatObjectFixture f;
    // These three writes repeat the values a new chat starts with, so none of them is announced.
    f.chat.setDraft(QString());
    f.chat.setLiveStatus(std::nullopt);
    f.chat.setTailPin({});
    EXPECT_TRUE(f.heard.empty());

    f.chat.setDraft(QStringLiteral("hello"));
    f.chat.setDraft(QStringLiteral("hello"));
    f.chat.setFault(VornChatFault{QStringLiteral("x"), VornChatFault::TopUp{QStringLiteral("/a")}});
    f.chat.setFault(VornChatFault{QStringLiteral("x"), VornChatFault::TopUp{QStringLiteral("/a")}});
    // Only the address inside the action differs, and that is enough to make the fault a new
    // value.
    f.chat.setFault(VornChatFault{QStringLiteral("x"), VornChatFault::TopUp{QStringLiteral("/b")}});
    EXPECT_EQ(f.heard, (std::vector<Field>{Field::draft, Field::fault, Field::fault}));
}

TEST(ChatObject, EqualTranscriptIsSilentButAnInPlaceEditAlwaysNotifies)
{
    ChatObjectFixture f;
    VornChatEntry row{.kind = VornChatEntry::Kind::user, .text = QStringLiteral("hi")};
    f.chat.setTranscript({row});
    // The copy carries the same id as well as the same text, so it compares equal. The two
    // notifications counted below are the first write and the edit that touches nothing.
    f.chat.setTranscript({row});
    f.chat.editTranscript([](auto &) {});
    EXPECT_EQ(f.count(Field::transcript), 2);
    EXPECT_EQ(f.chat.firstAsk(), QStringLiteral("hi"));
    EXPECT_EQ(f.chat.title(), QStringLiteral("hi"));
}

TEST(ChatObject, UnforcedScrollBumpsAreThrottledToATenthOfASecond)
{
    ChatObjectFixture f;
    f.chat.bumpScroll(false);
    f.now += 50ms;
    f.chat.bumpScroll(false);
    EXPECT_EQ(f.chat.scrollTick(), 1);
    // A forced bump passes at 50 ms and also restarts the interval. The next unforced bump comes
    // 149 ms after the first one but only 99 ms after this one, so it is dropped; at exactly 100
    // ms it passes.
    f.chat.bumpScroll(true);
    EXPECT_EQ(f.chat.scrollTick(), 2);
    f.now += 99ms;
    f.chat.bumpScroll(false);
    EXPECT_EQ(f.chat.scrollTick(), 2);
    f.now += 1ms;
    f.chat.bumpScroll(false);
    EXPECT_EQ(f.chat.scrollTick(), 3);
}

TEST(ChatObject, RowsArrivingWhileUnpinnedCountAsUnseen)
{
    ChatObjectFixture f;
    f.chat.rowArrived();
    EXPECT_EQ(f.chat.tailPin(), (VornChatTailPin{true, 0}));
    f.chat.setTailPin({false, 0});
    for (int i = 0; i < 3; ++i)
        f.chat.rowArrived();
    EXPECT_EQ(f.chat.tailPin(), (VornChatTailPin{false, 3}));
    EXPECT_EQ(f.chat.scrollTick(), 4); // every arrival scrolls, throttle or not
    // One for setTailPin and one for each of the four arrivals, including the first, which left
    // the pin at the same value.
    EXPECT_EQ(f.count(Field::tailPin), 5);
}

TEST(ChatObject, AFollowedRowShowsItsStreamWheneverReadAndIsHeardOncePerLoopTurn)
{
    ChatObjectFixture f;
    const VornChatEntry answer{.kind = VornChatEntry::Kind::assistant};
    f.chat.setTranscript({VornChatEntry{.kind = VornChatEntry::Kind::user, .text = QStringLiteral("ask")}, answer});
    f.heard.clear();
    QString streamed = QStringLiteral("Before the step. ");
    // The chat reads this same string as it grows, and noteStreamed only says that it did. The
    // last argument is where the row's text begins: the 17 characters already there belong before
    // the row and never show in it.
    f.chat.followStream(answer.id, streamed, streamed.size());
    for (const char *piece : {"After", " it", "."}) {
        streamed += QLatin1String(piece);
        f.chat.noteStreamed();
    }
    // Read before the loop turns: the row is already current, though nobody was told yet.
    EXPECT_EQ(f.chat.transcript()[1].text, QStringLiteral("After it."));
    EXPECT_TRUE(f.heard.empty());
    // Delivers what was posted to the chat without running an event loop. The three notes above
    // arrive as one transcript change and one scroll.
    QCoreApplication::sendPostedEvents(&f.chat);
    EXPECT_EQ(f.count(Field::transcript), 1);
    EXPECT_EQ(f.chat.scrollTick(), 1);

    // Edited under the stream: the row is written whole at its next catch-up.
    f.chat.entry(answer.id)->text = QStringLiteral("edited elsewhere");
    streamed += QStringLiteral(" More.");
    f.chat.noteStreamed();
    QCoreApplication::sendPostedEvents(&f.chat);
    EXPECT_EQ(f.count(Field::transcript), 2);
    EXPECT_EQ(f.chat.transcript()[1].text, QStringLiteral("After it. More."));

    // Letting go catches up first; what the stream does afterwards leaves the row alone.
    streamed += QStringLiteral(" Last.");
    f.chat.noteStreamed();
    f.chat.stopFollowing();
    // Clearing the string would empty the row if the chat were still reading from it.
    streamed.clear();
    f.chat.noteStreamed();
    QCoreApplication::sendPostedEvents(&f.chat);
    EXPECT_EQ(f.chat.transcript()[1].text, QStringLiteral("After it. More. Last."));
    EXPECT_EQ(f.chat.transcript()[0].text, QStringLiteral("ask"));
}

TEST(ChatObject, BlankMeansNothingTypedStagedSentOrRunning)
{
    ChatObjectFixture f;
    EXPECT_TRUE(f.chat.isBlank());
    f.chat.setDraft(QStringLiteral("x"));
    EXPECT_FALSE(f.chat.isBlank());
    f.chat.setDraft({});
    f.chat.setTurning(true);
    EXPECT_FALSE(f.chat.isBlank());
    f.chat.setTurning(false);
    // The draft is empty and the turn is over by now, so the staged file alone keeps the chat from
    // being blank.
    f.chat.setAttachments({VornChatAttachment{.filename = "a.txt", .payload = VornChatAttachment::Other{}}});
    EXPECT_FALSE(f.chat.isBlank());
}

} // namespace
