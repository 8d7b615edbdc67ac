/*
 * Checks the ways a finished turn can be reworked: retried, run again, continued, edited or
 * branched into a new chat. A scripted source stands in for the agent, so each run answers with
 * the next prepared text and its request can be inspected afterwards. The fixture wires that
 * source and a settings file in a temporary folder into a store, then fills the current chat with
 * two asks, their answers and two tool steps. Store calls that start a turn return before it ends,
 * so a test calls idle before it looks at the rows.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using Entry = VornChatEntry;
using F = VornAgentWireFrame;

namespace {

// Answers every run with the next scripted text, and keeps the requests.
struct Replies : MemoryVornAgentSource {
    // Both members are mutable because run is const in the interface it overrides, yet has to use
    // up a text and record the request.
    mutable QStringList texts;
    mutable std::vector<VornAgentRequestBody> runs;
    VornAgentEvents run(VornAgentRequestBody body) const override
    {
        runs.push_back(std::move(body));
        // An empty or used-up script sends no text at all, only the done frame, which is how a
        // test gets a turn without an answer.
        const QString text = texts.isEmpty() ? QString() : texts.takeFirst();
        std::vector<VornAgentStreamEvent> events;
        if (!text.isEmpty())
            events.push_back(VornAgentStreamEvent::frame(F::Delta{text}));
        events.push_back(VornAgentStreamEvent::frame(F::Done{}));
        return ending(std::move(events));
    }
};

// Member order matters: the settings need the folder, the store needs the source and the settings,
// and the chat comes from the store. Destruction runs the other way, so the store goes before what
// it points to.
struct ReworkFixture {
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings{dir.filePath("s.ini"), QSettings::IniFormat};
    std::shared_ptr<Replies> source = std::make_shared<Replies>();
    VornChatStore store{source, &settings, {}, true};
    std::shared_ptr<VornChat> chat = store.current();
    // The rows stay members so that tests can name them by id; the copies placed in the transcript
    // keep the same ids.
    Entry ask1{.kind = Entry::Kind::user, .text = "one"};
    Entry answer1{.kind = Entry::Kind::assistant, .text = "first answer"};
    Entry failedStep{.kind = Entry::Kind::tool, .text = "", .title = "Arm", .outcome = Entry::Failed{"No such track."}};
    Entry runningStep{.kind = Entry::Kind::tool, .text = "", .title = "Record", .outcome = Entry::Running{}};
    Entry ask2{.kind = Entry::Kind::user, .text = "two"};
    Entry answer2{.kind = Entry::Kind::assistant, .text = "second answer"};
    ReworkFixture() { chat->setTranscript({ask1, answer1, failedStep, runningStep, ask2, answer2}); }
    // Delivers events until the turn ends, or gives up after 20 seconds and returns false, so a
    // stuck turn fails the test instead of hanging it.
    bool idle()
    {
        QDeadlineTimer deadline(20'000);
        while (chat->isTurning() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return !chat->isTurning();
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &row : chat->transcript())
            out << row.text;
        return out;
    }
};

TEST(ChatRework, RetryKeepsEarlierAnswersAsVersionsAndDropsLaterRows)
{
    ReworkFixture f;
    // The second text is empty on purpose, for the retry that brings nothing back.
    f.source->texts = {"again", ""};
    ASSERT_TRUE(f.store.retry(f.answer1.id, f.chat));
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.texts(), (QStringList{"one", "again"}));
    EXPECT_EQ(f.chat->transcript()[1].versions, (QStringList{"first answer", "again"}));
    // The version counts from zero, so 1 is the second of the two texts, the one now shown. The
    // row keeps its id through the retry, which is why answer1.id still finds it below.
    EXPECT_EQ(f.chat->transcript()[1].version, 1);
    EXPECT_EQ(f.source->runs[0].messages.size(), 1u); // only the ask before the answer

    // An empty retry shows the earlier answer again and keeps the versions.
    ASSERT_TRUE(f.store.retry(f.answer1.id, f.chat));
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.chat->transcript()[1].text, "again");
    EXPECT_EQ(f.chat->transcript()[1].versions, (QStringList{"first answer", "again"}));

    EXPECT_FALSE(f.store.retry(f.ask1.id, f.chat)); // not an answer
    // An answer with no ask before it leaves nothing to run again, so the retry is refused.
    f.chat->setTranscript({Entry{.kind = Entry::Kind::assistant, .text = "orphan"}});
    EXPECT_FALSE(f.store.retry(f.chat->transcript()[0].id, f.chat));
}

TEST(ChatRework, TryAgainRerunsTheLastAskOrRegeneratesTheLastAnswer)
{
    ReworkFixture f;
    f.source->texts = {"fresh", "regenerated"};
    // The transcript ends on an ask, so the first call answers it, sending all three rows. It then
    // ends on "fresh", and the second call replaces that answer without asking again.
    f.chat->setTranscript({f.ask1, f.answer1, f.ask2});
    f.chat->setFault(VornChatFault{"x", VornChatFault::TryAgain{}});
    ASSERT_TRUE(f.store.retryLastTurn(f.chat));
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.texts(), (QStringList{"one", "first answer", "two", "fresh"}));
    EXPECT_EQ(f.source->runs[0].messages.size(), 3u);
    EXPECT_FALSE(f.chat->fault());
    ASSERT_TRUE(f.store.retryLastTurn(f.chat));
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.texts(), (QStringList{"one", "first answer", "two", "regenerated"}));
}

TEST(ChatRework, ContinueOnlyFromAContinueFault)
{
    ReworkFixture f;
    f.source->texts = {"and the rest"};
    f.chat->setDraft("typed");
    EXPECT_FALSE(f.store.continueTurn(f.chat));
    // The message is the same as in the fault below, so only the action decides whether the turn
    // may continue.
    f.chat->setFault(VornChatFault{"cut", VornChatFault::TryAgain{}});
    EXPECT_FALSE(f.store.continueTurn(f.chat));
    f.chat->setFault(VornChatFault{"cut", VornChatFault::ContinueTurn{}});
    ASSERT_TRUE(f.store.continueTurn(f.chat));
    ASSERT_TRUE(f.idle());
    // The first six rows are the fixture's own. The new ask reads "Continue." and not the "typed"
    // draft.
    EXPECT_EQ(f.texts().mid(6), (QStringList{"Continue.", "and the rest"}));
}

TEST(ChatRework, EditTakesTheAskBackIntoTheComposer)
{
    ReworkFixture f;
    f.store.edit(f.ask1.id, f.chat);
    // The ask was the first row, so taking it back removes it along with the five rows after it.
    EXPECT_TRUE(f.chat->transcript().empty());
    EXPECT_EQ(f.chat->draft(), "one");
    EXPECT_TRUE(f.chat->composerFocusUserTyped());
    EXPECT_EQ(f.chat->composerFocusRequests(), 1);
}

TEST(ChatRework, ABranchCopiesUpToTheRowAndKeepsFailedStepsFailed)
{
    ReworkFixture f;
    f.chat->setApprovedTools({"record"});
    f.chat->setThinks(true);
    const auto copy = f.store.branch(f.ask2.id, f.chat);
    ASSERT_TRUE(copy);
    EXPECT_EQ(f.store.current(), copy);
    EXPECT_EQ(f.store.chats().front(), copy);
    // The ask branched from is the fifth row and is copied too; only the second answer stays
    // behind.
    ASSERT_EQ(copy->transcript().size(), 5u);
    EXPECT_EQ(copy->transcript()[2].outcome, Entry::Outcome(Entry::Failed{"No such track."}));
    // This step was still running in the original. The copy shows it as done, while the failed
    // step keeps its failure and message.
    EXPECT_EQ(copy->transcript()[3].outcome, Entry::Outcome(Entry::Done{}));
    // Tool approvals and the thinking switch belong to the original chat, so the branch starts
    // without them.
    EXPECT_TRUE(copy->approvedTools().empty());
    EXPECT_FALSE(copy->thinks());
    EXPECT_EQ(copy->title(), "one");
    EXPECT_FALSE(f.store.branch(QUuid::createUuid(), f.chat));
}

} // namespace
