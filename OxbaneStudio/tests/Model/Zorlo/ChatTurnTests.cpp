/*
 * Plays whole chat turns through a VornChatStore, with scripted streams in place of a server and
 * recording tools in place of the studio. A test queues its streams, sends an ask, and spins the
 * Qt event loop until the chat is idle or an approval card waits; then it compares the rows, the
 * tools run and what was posted back. A run, a resume and a device round each take one stream from
 * the front of the same queue, so the order of the push_back calls is the order of the rounds.
 * Later tests use the studio's own call policy and destroy a store under a waiting card.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioToolPort.h"

#include "ZorloTestSupport.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace OxbaneStudio;
using F = VornAgentWireFrame;
using Entry = VornChatEntry;
using Answer = VornDeviceApprovalAnswer;

namespace {

using Events = std::vector<VornAgentStreamEvent>;
VornAgentStreamEvent frame(F frame) { return VornAgentStreamEvent::frame(std::move(frame)); }

// Answers each run, resume and device round with the next scripted stream, and keeps what it was sent.
struct ScriptedSource : MemoryVornAgentSource {
    // One queue serves all three entry points. It is mutable, like the records below, because the
    // source's methods are const.
    mutable std::deque<Events> streams;
    mutable std::vector<VornAgentRequestBody> runs;
    mutable std::vector<std::pair<QString, std::vector<VornClientToolResult>>> resumes;
    mutable std::vector<std::vector<VornAgentChatMessage>> deviceRounds;
    VornAgentEvents next() const
    {
        // An unscripted round still gets a normal ending, so a turn that goes on longer than the
        // script finishes instead of waiting for frames.
        if (streams.empty())
            return ending({frame(F::Done{1, 1, "fast"})});
        // Moved out before pop_front(), which destroys the front element.
        Events events = std::move(streams.front());
        streams.pop_front();
        return ending(std::move(events));
    }
    VornAgentEvents run(VornAgentRequestBody body) const override
    {
        runs.push_back(std::move(body));
        return next();
    }
    // Keeps the continuation beside the results, so a test can check both which round was resumed
    // and what was posted to it.
    VornAgentEvents resume(QString continuation, std::vector<VornClientToolResult> results) const override
    {
        resumes.emplace_back(continuation, std::move(results));
        return next();
    }
    // Keeps only the messages; the address, the model name and the options play no part in the
    // script.
    VornAgentEvents runDevice(QUrl, QString, std::vector<VornAgentChatMessage> messages, VornDeviceTurnOptions) const override
    {
        deviceRounds.push_back(std::move(messages));
        return next();
    }
};

// set_knob just runs; record and arm_track ask first.
struct ScriptedTools : VornStudioToolPort {
    QStringList ran;
    QStringList names() const override { return {"set_knob", "record", "arm_track"}; }
    // Offers one definition although three names exist, which is why a run is expected to carry
    // exactly one client tool.
    std::vector<VornClientToolDef> clientToolDefs() const override { return {{"set_knob", "Turns a knob.", {}}}; }
    std::vector<VornAPIKit::JSONValue> schemas() const override { return {}; }
    // Refuses nothing, so in tests with these tools approval() alone decides whether a call waits.
    std::optional<QString> refusal(const QString &, const Arguments &) const override { return std::nullopt; }
    // No value lets the call run without a card, and any text brings one up.
    std::optional<QString> approval(const QString &tool, const Arguments &) const override
    {
        return tool == u"set_knob" ? std::nullopt : std::optional<QString>("It changes the song.");
    }
    QString stepTitle(const VornDeviceToolCall &call) const override { return "Step " + call.name; }
    std::optional<QString> detail(const VornDeviceToolCall &) const override { return std::nullopt; }
    // Notes the name first, so `ran` shows which tools were reached and in what order. The JSON is
    // the output kept with the call, and "did ..." ends up behind the step title in the row.
    QCoro::Task<VornDeviceToolResult> execute(QString tool, Arguments) override
    {
        ran << tool;
        co_return VornDeviceToolResult::success("{\"ok\":true,\"tool\":\"" + tool + "\"}", "did " + tool);
    }
};

struct TurnFixture {
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings{dir.filePath("s.ini"), QSettings::IniFormat};
    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    std::shared_ptr<ScriptedTools> tools = std::make_shared<ScriptedTools>();
    // Declared after the settings, source and tools: members are built in this order and destroyed
    // in reverse, so what the store uses outlives it. `chat` in turn needs the store to exist.
    VornChatStore store{source, &settings, {}, true};
    std::shared_ptr<VornChat> chat = store.current();
    int pauses = 0;
    TurnFixture()
    {
        source->cadence = 0;
        store.studioTools = tools;
        // Stands in for the wait before a retry. It counts the pause and returns at once, so the
        // retry test takes no real time. It captures this fixture, which must stay where it is.
        store.sleeper = [this](double, VornAPIKit::CancellationToken) -> QCoro::Task<> {
            ++pauses;
            co_return;
        };
    }
    // Runs the event loop until `done` holds; fails after a generous bound instead of hanging.
    bool waitFor(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(20'000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // Asks once more, so a condition met during the last pass still counts when the deadline
        // has just expired.
        return done();
    }
    // A failed ASSERT_TRUE leaves only this method, so the test itself goes on to its next line.
    void ask(const QString &text)
    {
        chat->setDraft(text);
        ASSERT_TRUE(store.send(chat));
    }
    // Relies on send() having marked the chat as turning before it returned; otherwise this would
    // hold at once.
    bool idle() { return waitFor([&] { return !chat->isTurning(); }); }
    // Gives one line per row: the kind, the text, then title and state for a row with an outcome.
    // An outcome that is neither Failed nor Done reads as running. A receipt is shown by its title
    // alone, in place of kind and text.
    QStringList shape() const
    {
        QStringList rows;
        for (const Entry &row : chat->transcript()) {
            QString line = row.kind == Entry::Kind::user ? "user:" : row.kind == Entry::Kind::assistant ? "answer:" : "tool:";
            line += row.text;
            if (row.role == Entry::Role::receipt)
                line = "receipt:" + row.title.value_or("");
            if (row.outcome) {
                if (const auto *failed = std::get_if<Entry::Failed>(&*row.outcome))
                    line += row.title.value_or("") + " failed: " + failed->message;
                else
                    line += row.title.value_or("") + (std::holds_alternative<Entry::Done>(*row.outcome) ? " done" : " running");
            }
            rows << line;
        }
        return rows;
    }
};

TEST(ChatTurns, AnAnswerStreamsIntoOneRowAndTheChatIsSaved)
{
    TurnFixture f;
    // The id frame sets the chat's conversationID, the two deltas join into one answer row, and
    // the counts 3 and 4 from Done appear in the receipt.
    f.source->streams.push_back({frame(F::ConversationId{"conv-1"}), frame(F::Delta{"Hello "}), frame(F::Delta{"there."}),
                                 frame(F::Done{3, 4, "fast"})});
    f.ask("  Hi  ");
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.shape(), (QStringList{"user:Hi", "answer:Hello there.", "receipt:Zorlo \u00B7 fast \u00B7 3 in \u00B7 4 out"}));
    EXPECT_EQ(f.chat->conversationID, "conv-1");
    // The live status and the cancel token belong to a running turn, so neither may remain once it
    // has ended.
    EXPECT_FALSE(f.chat->liveStatus());
    EXPECT_FALSE(f.chat->turnTask);
    ASSERT_EQ(f.source->runs.size(), 1u);
    // With tools wired in, the newest ask carries the preamble and the tools go along.
    EXPECT_TRUE(f.source->runs[0].messages.back().content.startsWith("[You are Zorlo"));
    // The preamble is closed by a bracket and a blank line before the ask. It exists on the wire
    // only; the user row above reads just "Hi".
    EXPECT_TRUE(f.source->runs[0].messages.back().content.endsWith("]\n\nHi"));
    EXPECT_EQ(f.source->runs[0].clientTools->size(), 1u);
    EXPECT_EQ(f.source->runs[0].pageContext->path, "/zorlo");
    // The chat was archived at the end of the turn.
    f.store.waitForArchive();
    // A second store on the same settings finds the saved chat beside the one it opens itself,
    // hence two. Waiting for the archive first matters, since a read before the save is done could
    // miss the chat.
    VornChatStore again(f.source, &f.settings, {}, true);
    EXPECT_EQ(again.chats().size(), 2u);
}

// Without a server the lab answers a suggested question: it quotes what the person asked, never the
// studio's instruction that rides in front of the ask on the wire.
TEST(ChatTurns, TheOfflineAnswerQuotesThePersonsWordsNotTheStudiosInstruction)
{
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings{dir.filePath("s.ini"), QSettings::IniFormat};
    auto lab = std::make_shared<MemoryVornAgentSource>();
    lab->cadence = 0;
    VornChatStore store{lab, &settings, {}, true};
    store.studioTools = std::make_shared<ScriptedTools>();
    const auto chat = store.current();
    const QString starter = VornChatStarters::rows(std::nullopt).at(1).ask;
    chat->setDraft(starter);
    ASSERT_TRUE(store.send(chat));
    QDeadlineTimer deadline(20'000);
    while (chat->isTurning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_FALSE(chat->isTurning());
    ASSERT_GE(chat->transcript().size(), 2u);
    // Row 0 is the person's ask, so the answer is row 1.
    const QString answer = chat->transcript()[1].text;
    // The expected text is computed from the bare question. If the preamble had got into what the
    // lab quotes, the two would differ.
    EXPECT_EQ(answer, MemoryVornAgentSource::reply(starter, "Zorlo"));
    EXPECT_FALSE(answer.contains("You are Zorlo")) << answer.toStdString();
}

TEST(ChatTurns, ClientCallsRunInOrderWithApprovalAndTheirResultsArePostedInCallOrder)
{
    TurnFixture f;
    // The round awaits c1, c2 and c3. c1 needs approval, c2 runs freely, c3 is awaited although no
    // such call was streamed, and c9 was streamed but is not awaited.
    f.source->streams.push_back({frame(F::Delta{"Arming it. "}), frame(F::ClientExec{"c1", "arm_track", R"({"track":"2"})"}),
                                 frame(F::ClientExec{"c2", "set_knob", "{}"}), frame(F::ClientExec{"c9", "set_knob", "{}"}),
                                 frame(F::AwaitToolResults{"cont-1", {"c1", "c2", "c3"}})});
    f.source->streams.push_back({frame(F::Delta{"Armed."}), frame(F::Done{5, 6, "fast"})});
    f.ask("Arm track 2");
    // The turn halts at the card for c1, so c2 cannot have run yet; that is how the order of the
    // two is kept.
    ASSERT_TRUE(f.waitFor([&] { return f.chat->pendingApproval().has_value(); }));
    EXPECT_EQ(f.chat->pendingApproval()->title, "Step arm_track");
    EXPECT_EQ(f.chat->workingLine(), "Waiting for you");
    f.store.answerApproval(Answer::allow, f.chat);
    ASSERT_TRUE(f.idle());

    EXPECT_EQ(f.tools->ran, (QStringList{"arm_track", "set_knob"})); // c9 was not awaited
    ASSERT_EQ(f.source->resumes.size(), 1u);
    const auto &[continuation, results] = f.source->resumes[0];
    EXPECT_EQ(continuation, "cont-1");
    // One result per awaited id, in the order of the await list. c9 gets none.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].toolUseId, "c1");
    EXPECT_EQ(results[1].toolUseId, "c2");
    // c3 has no call behind it, so an error result is made up for it. Every awaited id is answered
    // and the round can be resumed.
    EXPECT_EQ(results[2], (VornClientToolResult{"No such tool call reached the Studio.", "c3", true}));
    EXPECT_EQ(f.shape(), (QStringList{"user:Arm track 2", "answer:Arming it.", "tool:Step arm_track \u00B7 did arm_track done",
                                      "tool:Step set_knob \u00B7 did set_knob done", "tool:Step set_knob running", "answer:Armed.",
                                      "receipt:Zorlo \u00B7 fast \u00B7 5 in \u00B7 6 out"}));
    EXPECT_EQ(f.chat->transcript()[2].call->output, "{\"ok\":true,\"tool\":\"arm_track\"}");
}

TEST(ChatTurns, ADeclinedCallTellsTheModelAndRunsNothing)
{
    TurnFixture f;
    // The script needs a second stream because a declined call is still answered: the turn resumes
    // with an error result and the model replies to it.
    f.source->streams.push_back({frame(F::ClientExec{"c1", "record", "{}"}), frame(F::AwaitToolResults{"cont", {"c1"}})});
    f.source->streams.push_back({frame(F::Delta{"Fine, not recording."}), frame(F::Done{})});
    f.ask("Record");
    ASSERT_TRUE(f.waitFor([&] { return f.chat->pendingApproval().has_value(); }));
    f.store.answerApproval(Answer::deny, f.chat);
    ASSERT_TRUE(f.idle());
    EXPECT_TRUE(f.tools->ran.isEmpty());
    // The last field marks the result as an error. The same sentence is shown as the failure in
    // the step's row.
    EXPECT_EQ(f.source->resumes[0].second[0], (VornClientToolResult{"User declined to run the `record` tool.", "c1", true}));
    // A step opened before any text sits above the answer row, which then takes the text.
    EXPECT_EQ(f.shape(), (QStringList{"user:Record", "tool:Step record failed: User declined to run the `record` tool.",
                                      "answer:Fine, not recording.", "receipt:0 in \u00B7 0 out"}));
}

TEST(ChatTurns, StoppingWhileTheCardWaitsDeclinesAndEndsTheTurn)
{
    TurnFixture f;
    f.source->streams.push_back({frame(F::ClientExec{"c1", "record", "{}"}), frame(F::AwaitToolResults{"cont", {"c1"}})});
    f.ask("Record");
    ASSERT_TRUE(f.waitFor([&] { return f.chat->pendingApproval().has_value(); }));
    // Cancelling has to release the waiting card as well. If the turn stayed parked on it, the
    // chat would not become idle.
    f.chat->turnTask->cancel();
    ASSERT_TRUE(f.idle());
    EXPECT_TRUE(f.tools->ran.isEmpty());
    EXPECT_TRUE(f.source->resumes.empty()); // a stopped turn posts nothing
    EXPECT_FALSE(f.chat->pendingApproval());
    // Stopping is the person's own choice, so it leaves no fault on the chat.
    EXPECT_FALSE(f.chat->fault());
}

TEST(ChatTurns, TheTurnStopsAfterTwelveRounds)
{
    TurnFixture f;
    // Thirteen streams make twelve resumes: the first run reads c0, and the resumes read c1 to
    // c12. The calls c0 to c11 are run, and c12 arrives when the cap is reached.
    for (int i = 0; i < 13; ++i)
        f.source->streams.push_back({frame(F::ClientExec{QString("c%1").arg(i), "set_knob", "{}"}),
                                     frame(F::AwaitToolResults{"cont", {QString("c%1").arg(i)}})});
    f.ask("Keep turning");
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.source->resumes.size(), 12u);
    EXPECT_EQ(f.tools->ran.size(), 12);
    ASSERT_TRUE(f.chat->fault());
    EXPECT_EQ(*f.chat->fault(), (VornChatFault{"Stopped after 12 tool rounds.", VornChatFault::TryAgain{}}));
    // The call that hit the cap is closed as failed with its reason, so its row does not stay
    // marked as running.
    EXPECT_EQ(f.shape().last(), "tool:Step set_knob failed: not run: the turn hit its round cap");
}

TEST(ChatTurns, ATransportFailureBeforeAnyTextIsRetriedOnce)
{
    // A rejection by the transport followed by an interrupted stream, with no delta before it.
    // That is the condition for a retry, since no text has been shown that a second attempt could
    // repeat.
    const Events refused{VornAgentStreamEvent::rejected(VornAgentRejection::Transport{"The network went away."}),
                         VornAgentStreamEvent::interrupted()};
    {
        TurnFixture f;
        f.source->streams.push_back(refused);
        f.source->streams.push_back({frame(F::Delta{"Back."}), frame(F::Done{})});
        f.ask("Hi");
        ASSERT_TRUE(f.idle());
        EXPECT_EQ(f.pauses, 1);
        EXPECT_EQ(f.source->runs.size(), 2u);
        // The retry must send the same request again, not one built from rows the failed attempt
        // left behind.
        EXPECT_EQ(f.source->runs[0], f.source->runs[1]);
        // The retry's text appears in a single answer row; the failed attempt leaves no row of its
        // own. With no tools used and no tokens reported there is no receipt either.
        EXPECT_EQ(f.shape(), (QStringList{"user:Hi", "answer:Back."}));
        EXPECT_FALSE(f.chat->fault());
    }
    TurnFixture f;
    // Both attempts need a scripted refusal: on an empty queue next() would give the retry a
    // normal ending. Two runs in all show that a second failure is final.
    f.source->streams = {refused, refused};
    f.ask("Hi");
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.source->runs.size(), 2u);
    EXPECT_EQ(f.shape(), QStringList{"user:Hi"}); // the empty answer row is gone
    EXPECT_EQ(*f.chat->fault(), (VornChatFault{"The network went away.", VornChatFault::TryAgain{}}));
}

TEST(ChatTurns, AnAskTypedDuringATurnIsSentWhenItEnds)
{
    TurnFixture f;
    // The approval card holds the first turn open, so the second ask is certain to be typed while
    // it is still running.
    f.source->streams.push_back({frame(F::ClientExec{"c1", "record", "{}"}), frame(F::AwaitToolResults{"cont", {"c1"}})});
    f.source->streams.push_back({frame(F::Delta{"One."}), frame(F::Done{})});
    f.source->streams.push_back({frame(F::Delta{"Two."}), frame(F::Done{})});
    f.ask("First");
    ASSERT_TRUE(f.waitFor([&] { return f.chat->pendingApproval().has_value(); }));
    f.chat->setDraft("  Second  ");
    // False means that no turn was started, not that the text was lost: the trimmed ask moves to
    // the queue and the draft is emptied.
    EXPECT_FALSE(f.store.send(f.chat));
    EXPECT_EQ(f.chat->queued()->text, "Second");
    EXPECT_EQ(f.chat->draft(), "");
    f.store.answerApproval(Answer::allow, f.chat);
    // Checks the last row as well as the turning state, so a gap between the two turns cannot end
    // the wait early.
    ASSERT_TRUE(f.waitFor([&] { return f.shape().last() == "answer:Two." && !f.chat->isTurning(); })) << f.shape().join(" | ").toStdString();
    // The first turn used a tool and gets a receipt even with zero counts. The second used none
    // and reported no tokens, so it ends with its answer.
    EXPECT_EQ(f.shape(), (QStringList{"user:First", "tool:Step record \u00B7 did record done", "answer:One.", "receipt:0 in \u00B7 0 out",
                                      "user:Second", "answer:Two."}));
    EXPECT_FALSE(f.chat->queued());
}

TEST(ChatTurns, ShowingAnotherVersionOnlyWhileIdle)
{
    TurnFixture f;
    // `version` is the index into `versions` of the text on show, so 1 goes with "b".
    Entry answer{.kind = Entry::Kind::assistant, .text = "b", .versions = {"a", "b"}, .version = 1};
    f.chat->setTranscript({Entry{.kind = Entry::Kind::user, .text = "q"}, answer});
    f.store.show(0, answer.id, f.chat);
    EXPECT_EQ(f.chat->transcript()[1].text, "a");
    // There are only two versions, so index 5 is ignored and the row stays at 0.
    f.store.show(5, answer.id, f.chat);
    EXPECT_EQ(f.chat->transcript()[1].version, 0);
    f.chat->setTurning(true);
    // While a turn runs the request is ignored, so the row keeps "a" although index 1 exists.
    f.store.show(1, answer.id, f.chat);
    EXPECT_EQ(f.chat->transcript()[1].text, "a");
    f.chat->setTurning(false);
}

TEST(ChatTurns, DeviceRoundsRunStreamedToolCallsAndFeedTheirResultsBack)
{
    TurnFixture f;
    // Sets up one online device whose catalog lists the model selected below, which sends the turn
    // through runDevice instead of run. The last check of the test confirms that no platform run
    // was made.
    f.store.setDevices({{.id = "d1", .name = "Box", .baseURL = "http://10.0.0.5:8080", .isOnline = true, .beatIsFresh = true}});
    f.store.hasRoster = true;
    f.store.setDeviceCatalogs({{"d1", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}}});
    f.store.select(VornModelChoice::Device{"d1", "org/tiny-7b"});
    // A device streams a call in pieces. The first chunk brings the id, the name and the opening
    // of the JSON; the second has the same index 0 and only the rest. Joined, the arguments read
    // {"knob":"gain"}. The tool_calls finish ends the round, and the call is then run.
    f.source->streams.push_back({frame(F::Delta{"Turning it. "}), frame(F::ToolCallChunk{0, "t1", "set_knob", R"({"knob":)"}),
                                 frame(F::ToolCallChunk{0, {}, {}, R"("gain"})"}), frame(F::Finish{"tool_calls"})});
    f.source->streams.push_back({frame(F::Delta{"Done."}), frame(F::Done{2, 3, ""})});
    f.ask("Gain up");
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.shape(), (QStringList{"user:Gain up", "answer:Turning it.", "tool:Step set_knob \u00B7 did set_knob done", "answer:Done.",
                                      "receipt:2 in \u00B7 3 out"}));
    ASSERT_EQ(f.source->deviceRounds.size(), 2u);
    const auto &second = f.source->deviceRounds[1];
    EXPECT_EQ(second.front().role, "system");
    // At least the system message, the ask, the assistant message with its call, and the tool
    // result.
    ASSERT_GE(second.size(), 4u);
    // The message before the last must be the assistant's own call with complete arguments, since
    // the result after it refers back to id t1.
    EXPECT_EQ(second[second.size() - 2].toolCalls->front(), (VornDeviceToolCall{"t1", "set_knob", R"({"knob":"gain"})"}));
    EXPECT_EQ(second.back().toolCallID, "t1");
    EXPECT_EQ(second.back().role, "tool");
    EXPECT_TRUE(f.source->runs.empty());
}

TEST(ChatTurns, EachDeviceRoundsAnswerRowKeepsItsOwnThought)
{
    TurnFixture f;
    f.store.setDevices({{.id = "d1", .name = "Box", .baseURL = "http://10.0.0.5:8080", .isOnline = true, .beatIsFresh = true}});
    f.store.hasRoster = true;
    f.store.setDeviceCatalogs({{"d1", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}}});
    f.store.select(VornModelChoice::Device{"d1", "org/tiny-7b"});
    // The thought frames of a round are joined and trimmed: "Gain" and " first." give "Gain
    // first.", and " Now" and " check. " give "Now check.". Each round must start afresh, or the
    // second row would carry the first thought too.
    f.source->streams.push_back({frame(F::Thought{"Gain"}), frame(F::Thought{" first."}), frame(F::Delta{"Turning it. "}),
                                 frame(F::ToolCallChunk{0, "t1", "set_knob", R"({"knob":"gain"})"}), frame(F::Finish{"tool_calls"})});
    f.source->streams.push_back({frame(F::Thought{" Now"}), frame(F::Thought{" check. "}), frame(F::Delta{"Done."}), frame(F::Done{2, 3, ""})});
    f.ask("Gain up");
    ASSERT_TRUE(f.idle());
    const auto &rows = f.chat->transcript();
    // The ask, an answer, a step, an answer and the receipt; the two answers are therefore rows 1
    // and 3.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].text, "Turning it.");
    EXPECT_EQ(rows[1].thought, "Gain first.");
    // Only the presence of a duration is checked, since its value depends on how fast the test
    // runs.
    EXPECT_TRUE(rows[1].thoughtSeconds);
    EXPECT_EQ(rows[3].text, "Done.");
    EXPECT_EQ(rows[3].thought, "Now check.");
    EXPECT_TRUE(rows[3].thoughtSeconds);
}

// The studio's own call policy, with a run that is only written down.
struct WatchedStudioTools : ZorloStudioToolPort {
    QStringList ran;
    // The base is built on a null pointer. Which calls are refused or need a card is still decided
    // by the base class, while execute() below replaces the run itself.
    WatchedStudioTools() : ZorloStudioToolPort(ZorloStudioTools(nullptr)) {}
    QCoro::Task<VornDeviceToolResult> execute(QString tool, Arguments) override
    {
        // An entry here means that a call got past the policy, so the test below expects this list
        // to stay empty throughout.
        ran << tool;
        co_return VornDeviceToolResult::success("ran " + tool, std::nullopt);
    }
};

TEST(ChatTurns, NothingThatAsksRunsUnaskedOnEitherPath)
{
    // A platform call arrives as a ClientExec frame and is answered by a resume. A device call
    // arrives as chunks and is answered in the messages of the next device round.
    enum class Path { platform, device };
    // How the card is met: denied, the turn stopped under it, allowed for the whole of another
    // chat, or allowed for the whole of the chat this one was branched from.
    enum class Way { deny, stop, allowedInAnotherChat, allowedBeforeTheBranch };
    struct Call {
        QString tool;
        QString arguments;
        // Set for calls that are turned away before any card. Without a value the call must wait
        // for approval.
        std::optional<QString> refused; // what the model reads instead of a card
    };
    const QString declined = "User declined to run the `%1` tool.";
    // Twelve calls, on two paths and in four ways, make 96 turns. The first seven must bring up a
    // card. The last five differ in case or spacing, or lack the action, and must be refused with
    // the exact text given.
    const Call asking[] = {
        {"record", "{}", {}},
        {"transport", R"({"action":"play"})", {}},
        {"transport", R"({"action":"to_start"})", {}},
        {"bounce_track", R"({"track":"2"})", {}},
        {"export_package", "{}", {}},
        {"open_pedal_report", R"({"pedal":"Muff"})", {}},
        {"make_playable", R"({"pedal":"Muff"})", {}},
        // Variants of a name or an action never slip past the card into a run.
        {"Record", "{}", "Unknown tool `Record`. Only these exist: " + ZorloStudioTool::names().join(", ") + "."},
        {" record", "{}", "Unknown tool ` record`. Only these exist: " + ZorloStudioTool::names().join(", ") + "."},
        {"transport", R"({"action":"PLAY"})", QString::fromUtf8("`transport` action must be play, stop or to_start \u2014 not 'PLAY'.")},
        {"transport", R"({"action":"stop "})", QString::fromUtf8("`transport` action must be play, stop or to_start \u2014 not 'stop '.")},
        {"transport", "{}", QString::fromUtf8("`transport` action must be play, stop or to_start \u2014 not ''.")},
    };
    for (const Path path : {Path::platform, Path::device}) {
        for (const Call &call : asking) {
            for (const Way way : {Way::deny, Way::stop, Way::allowedInAnotherChat, Way::allowedBeforeTheBranch}) {
                const std::string where = QString("%1 %2 %3 way %4")
                                              .arg(path == Path::platform ? "platform" : "device", call.tool, call.arguments)
                                              .arg(int(way))
                                              .toStdString();
                SCOPED_TRACE(where);
                // A new fixture for each combination, so no approval, row or leftover stream
                // carries over from the one before.
                TurnFixture f;
                const auto tools = std::make_shared<WatchedStudioTools>();
                // Replaces the permissive tools that the fixture's constructor put in, and has to
                // happen before the ask is sent.
                f.store.studioTools = tools;
                if (path == Path::device) {
                    f.store.setDevices({{.id = "d1", .name = "Box", .baseURL = "http://10.0.0.5:8080", .isOnline = true, .beatIsFresh = true}});
                    f.store.hasRoster = true;
                    f.store.setDeviceCatalogs({{"d1", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}}});
                    f.store.select(VornModelChoice::Device{"d1", "org/tiny-7b"});
                    f.source->streams.push_back({frame(F::ToolCallChunk{0, "c1", call.tool, call.arguments}), frame(F::Finish{"tool_calls"})});
                } else {
                    f.source->streams.push_back({frame(F::ClientExec{"c1", call.tool, call.arguments}), frame(F::AwaitToolResults{"k", {"c1"}})});
                }
                // Read after a denial or a refusal, when the model gets to answer. After a stop it
                // stays in the queue.
                f.source->streams.push_back({frame(F::Delta{"Fine."}), frame(F::Done{})});

                if (way == Way::allowedInAnotherChat) {
                    // Approves the trimmed and the lowercase spelling as well. For " record" this
                    // puts "record" on the list, so a lookup that evened out names would show up
                    // here as a run.
                    f.chat->setApprovedTools({call.tool.trimmed(), call.tool.toLower().trimmed()});
                    f.chat->setDraft("kept, so the next chat is a new one");
                    f.chat = f.store.startChat();
                } else if (way == Way::allowedBeforeTheBranch) {
                    f.chat->setApprovedTools({call.tool.trimmed(), call.tool.toLower().trimmed()});
                    const Entry answer{.kind = Entry::Kind::assistant, .text = "Earlier."};
                    f.chat->setTranscript({Entry{.kind = Entry::Kind::user, .text = "Before"}, answer});
                    // The branch takes over the earlier conversation but must not take over its
                    // approvals, so the call still has to ask.
                    f.chat = f.store.branch(answer.id, f.chat);
                    ASSERT_TRUE(f.chat);
                }
                f.ask("Go");
                // A refused call never shows a card, so the turn runs to its end without anyone
                // answering.
                if (call.refused) {
                    ASSERT_TRUE(f.idle());
                    EXPECT_FALSE(f.chat->pendingApproval());
                } else {
                    ASSERT_TRUE(f.waitFor([&] { return f.chat->pendingApproval().has_value(); }));
                    // Checked while the card is still up: nothing may run ahead of the answer.
                    EXPECT_TRUE(tools->ran.isEmpty());
                    if (way == Way::stop)
                        f.chat->turnTask->cancel();
                    else
                        f.store.answerApproval(Answer::deny, f.chat);
                    ASSERT_TRUE(f.idle());
                    EXPECT_FALSE(f.chat->pendingApproval());
                }
                EXPECT_TRUE(tools->ran.isEmpty());

                // What the model is told: a stopped turn tells it nothing more.
                const QString expected = call.refused.value_or(declined.arg(call.tool));
                // A refused call has no card to stop under, so with Way::stop its turn ends
                // normally and is checked like the others.
                if (way == Way::stop && !call.refused) {
                    EXPECT_TRUE(f.source->resumes.empty());
                    // Only the round that made the call may have been sent; a second one would
                    // mean that the model was told something after the stop.
                    EXPECT_LE(f.source->deviceRounds.size(), 1u);
                } else if (path == Path::platform) {
                    ASSERT_EQ(f.source->resumes.size(), 1u);
                    // On the platform path the model reads the outcome as an error result tied to
                    // c1.
                    EXPECT_EQ(f.source->resumes[0].second.at(0), (VornClientToolResult{expected, "c1", true}));
                } else {
                    ASSERT_EQ(f.source->deviceRounds.size(), 2u);
                    // On the device path the same text is the last message of the second round,
                    // tied to the call by its id.
                    EXPECT_EQ(f.source->deviceRounds[1].back().content, expected);
                    EXPECT_EQ(f.source->deviceRounds[1].back().toolCallID, "c1");
                }
            }
        }
    }
}

TEST(ChatTurns, AStoreDestroyedUnderAWaitingCardRunsNothingAfterwards)
{
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings(dir.filePath("s.ini"), QSettings::IniFormat);
    const auto source = std::make_shared<ScriptedSource>();
    source->cadence = 0;
    source->streams.push_back({frame(F::ClientExec{"c1", "record", "{}"}), frame(F::AwaitToolResults{"cont", {"c1"}})});
    // Held by the test as well as by the store, so `ran` can still be read after the store is
    // gone. The source and the chat are shared in the same way.
    const auto tools = std::make_shared<ScriptedTools>();
    auto store = std::make_unique<VornChatStore>(source, &settings, VornChatStore::Environment{}, true);
    store->studioTools = tools;
    const auto chat = store->current();
    chat->setDraft("Record");
    ASSERT_TRUE(store->send(chat));
    QDeadlineTimer deadline(20'000);
    while (!chat->pendingApproval() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(chat->pendingApproval());

    // Destroys the store while the turn is suspended on the card, so its destructor has to deal
    // with a turn that has not ended.
    store.reset();
    // The card is gone with its continuation, so nothing can resume the turn into a freed store.
    EXPECT_FALSE(chat->pendingApproval());
    EXPECT_FALSE(chat->approvalContinuation);
    // Lets events that are still queued run before the last checks, so a late resume would show up
    // as a tool run or a posted result.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tools->ran.isEmpty());
    EXPECT_TRUE(source->resumes.empty());
}

} // namespace
