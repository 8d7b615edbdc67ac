/*
 * Feeds wire frames one at a time into a VornChatStreamState and checks two things: the change
 * each frame returns for the transcript, and the fields the state keeps, such as its status line,
 * working line, timing, errors and receipt. Order matters throughout, because a frame is read
 * against what came before it: the first answer text stops the thinking clock and clears the
 * status, and a chunk without a name borrows it from an earlier call. The stream ends through a
 * terminal frame, an interruption or a rejection, and the last tests check which error and cut
 * flag each ending leaves behind.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStreamState.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using Frame = VornAgentWireFrame;
using Change = VornChatStreamChange;
using State = VornChatStreamState;

namespace {

// Wraps a frame in the event the state takes. Interruptions and rejections are not frames, so
// tests pass those to state.apply directly.
Change apply(State &state, Frame frame) { return state.apply(VornAgentStreamEvent::frame(std::move(frame))); }

TEST(StreamFold, AFreshFoldAsksAndHasNoReceipt)
{
    const State state("Zorlo");
    EXPECT_EQ(state.statusLine, QStringLiteral("Asking Zorlo\u2026"));
    EXPECT_EQ(state.error, std::nullopt);
    EXPECT_EQ(state.receiptLine(), std::nullopt);
    EXPECT_FALSE(state.hasVisibleText());
}

TEST(StreamFold, ThinkingIsTimedOnceByTheFirstAnswerText)
{
    // Seconds are rounded, not truncated: 2200 ms gives 2 and 2500 ms gives 3. The real time that
    // passes while the test runs is added on top, so the 2500 case can only move further past the
    // half.
    struct Case {
        int thoughtMs;
        int64_t seconds;
    } cases[] = {{2200, 2}, {2500, 3}};
    for (const auto &c : cases) {
        State state("Zorlo");
        EXPECT_EQ(apply(state, Frame::Thought{"a"}), Change::Thought{});
        const QDateTime started = *state.thoughtStartedAt;
        apply(state, Frame::Thought{"b"});
        EXPECT_EQ(state.thoughtStartedAt, started); // a later thought does not move the clock
        // Moving the start back stands in for a wait, so the test needs no sleep. The delta below
        // then measures roughly thoughtMs from this start to now.
        state.thoughtStartedAt = started.addMSecs(-c.thoughtMs);
        EXPECT_EQ(apply(state, Frame::Delta{"Hi"}), Change::Token{});
        EXPECT_EQ(state.thought, "ab");
        EXPECT_EQ(state.thoughtSeconds, c.seconds);
        EXPECT_EQ(state.statusLine, std::nullopt);
        // A thought that arrives after the answer has begun still joins the thought text, but the
        // measured seconds stay as the first delta left them, even when another delta follows.
        apply(state, Frame::Thought{"c"});
        apply(state, Frame::Delta{"!"});
        EXPECT_EQ(state.thought, "abc");
        EXPECT_EQ(state.thoughtSeconds, c.seconds);
    }
    // With no thought before the text there is nothing to time, so both fields stay empty instead
    // of reading zero seconds.
    State plain("Zorlo");
    apply(plain, Frame::Delta{"Hi"});
    EXPECT_EQ(plain.thoughtSeconds, std::nullopt);
    EXPECT_EQ(plain.thoughtStartedAt, std::nullopt);
}

TEST(StreamFold, ToolCallsSetTheWorkingLineAndTheStatusOnlyBeforeText)
{
    // The map gives display labels by tool name. swap_board is left out on purpose below, so its
    // raw name serves as both label and name.
    State state("Zorlo", {{"set_level", "Setting a level"}});
    EXPECT_EQ(apply(state, Frame::ToolCall{"1", "set_level"}), (Change::Call{"Setting a level", "set_level"}));
    EXPECT_EQ(state.statusLine, QStringLiteral("Zorlo is working\u2026"));
    EXPECT_EQ(state.workingLine, "Setting a level");

    apply(state, Frame::Delta{" "}); // whitespace counts as text here
    EXPECT_EQ(apply(state, Frame::ToolCall{"2", "swap_board"}), (Change::Call{"swap_board", "swap_board"}));
    EXPECT_EQ(state.statusLine, std::nullopt);
    EXPECT_EQ(state.workingLine, "swap_board");
    // The blank delta was enough to clear the status line, yet it is not visible text. The two
    // checks differ, so one cannot replace the other.
    EXPECT_FALSE(state.hasVisibleText());

    // A call the client must run is returned as a change and also kept in clientCalls, with its
    // arguments as the raw JSON text that arrived.
    const Change exec = apply(state, Frame::ClientExec{"c9", "set_level", R"({"db":-3})"});
    EXPECT_EQ(exec, (Change::ClientCall{{"c9", "set_level", R"({"db":-3})"}}));
    EXPECT_EQ(state.clientCalls, (std::vector<VornDeviceToolCall>{{"c9", "set_level", R"({"db":-3})"}}));
    EXPECT_EQ(state.workingLine, "Setting a level");
}

TEST(StreamFold, ChunkedCallsAreNamedByTheirChunkOrTheLatestFoldedCall)
{
    State state("Zorlo");
    // No name has arrived and no call has been folded yet, so the line falls back to a general
    // wording.
    EXPECT_EQ(apply(state, Frame::ToolCallChunk{0, std::nullopt, std::nullopt, ""}), Change::Status{});
    EXPECT_EQ(state.workingLine, QStringLiteral("Calling a tool\u2026"));
    apply(state, Frame::ToolCallChunk{0, "c1", "set_pan", "{"});
    EXPECT_EQ(state.workingLine, QStringLiteral("Calling set_pan\u2026"));
    // This chunk has neither id nor name, so the line keeps the name of the latest folded call.
    // Its "}" joins the earlier "{" under the same index, which makes the arguments "{}".
    apply(state, Frame::ToolCallChunk{0, std::nullopt, std::nullopt, "}"});
    EXPECT_EQ(state.workingLine, QStringLiteral("Calling set_pan\u2026"));
    EXPECT_EQ(state.statusLine, QStringLiteral("Calling set_pan\u2026"));
    EXPECT_EQ(state.fold.calls(), (std::vector<VornDeviceToolCall>{{"c1", "set_pan", "{}"}}));

    apply(state, Frame::Delta{"ok"});
    // Text has already arrived, so the chunk changes the working line only and the status stays
    // cleared.
    apply(state, Frame::ToolCallChunk{1, "c2", "mute", ""});
    EXPECT_EQ(state.statusLine, std::nullopt);
    EXPECT_EQ(state.workingLine, QStringLiteral("Calling mute\u2026"));
}

TEST(StreamFold, FramesThatOnlyReportToTheTranscript)
{
    // All the rows below run through this one state, so the checks after the loop see their
    // combined effect: the finish reason and conversation id are stored without any visible
    // change, and the status still shows the opening line.
    State state("Zorlo", {{"update_doc", "Edit doc"}});
    struct Case {
        Frame frame;
        Change change;
    } cases[] = {
        {Frame::ClientApply{"1", "d", std::nullopt}, Change::Call{"Edit doc", "update_doc"}},
        {Frame::ClientApply{"1", "d", "Notes"}, Change::Call{"Edit doc \u00B7 Notes", "update_doc"}},
        {Frame::DocRef{"made", "setlist", std::nullopt, "https://d/setlist"}, Change::Row{"setlist", "https://d/setlist"}},
        {Frame::DocRef{"made", "setlist", "Setlist", "https://d/setlist"}, Change::Row{"Setlist", "https://d/setlist"}},
        {Frame::AppRef{"a1", "Tuner", "https://t", "tuner", "w1"}, Change::AppReady{{"a1", "Tuner", "tuner", "https://t", "w1"}}},
        {Frame::AppProposal{"Tuner", "tuner", "make a tuner"}, Change::AppProposal{{"Tuner", "tuner", "make a tuner"}}},
        {Frame::Finish{"stop"}, Change::None{}},
        {Frame::ConversationId{"conv-1"}, Change::None{}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(apply(state, c.frame), c.change);
    EXPECT_EQ(state.finishReason, "stop");
    EXPECT_EQ(state.conversationID, "conv-1");
    EXPECT_EQ(state.statusLine, QStringLiteral("Asking Zorlo\u2026"));
    // Without a label for update_doc the state has its own wording, "Update doc", not the raw tool
    // name that other unlabelled calls show.
    State unlabelled("Zorlo");
    EXPECT_EQ(apply(unlabelled, Frame::ClientApply{"1", "d", std::nullopt}), (Change::Call{"Update doc", "update_doc"}));
}

TEST(StreamFold, ProgressLinesEitherEndAToolOrBecomeTheStatus)
{
    State state("Zorlo");
    EXPECT_EQ(apply(state, Frame::Progress{"Reading the board"}), Change::Status{});
    EXPECT_EQ(state.statusLine, "Reading the board");
    EXPECT_EQ(state.workingLine, "Reading the board");
    // A progress line that reads as a tool outcome is trimmed and returned as a step's result. It
    // does not become the working line, which still shows the earlier progress text.
    EXPECT_EQ(apply(state, Frame::Progress{"  set_level \u2192 ok\n"}), (Change::StepOutcome{"set_level", true, "set_level \u2192 ok"}));
    EXPECT_EQ(state.workingLine, "Reading the board");

    using Outcome = State::ToolOutcome;
    // An outcome needs a name without spaces, one space on each side of the arrow, and a whole
    // word ok or error, where OK in capitals also counts. So "mix → okay" and "mix →ok" are plain
    // progress, while a name with dots, dashes and digits is accepted.
    struct Case {
        const char16_t *line;
        std::optional<Outcome> outcome;
    } cases[] = {
        {u"set_level \u2192 OK: done", Outcome{"set_level", true, QStringLiteral("set_level \u2192 OK: done")}},
        {u"swap_board \u2192 error: no such board", Outcome{"swap_board", false, QStringLiteral("swap_board \u2192 error: no such board")}},
        {u"amp.v2-3 \u2192 ok", Outcome{"amp.v2-3", true, QStringLiteral("amp.v2-3 \u2192 ok")}},
        {u"set level \u2192 ok", std::nullopt},
        {u"mix \u2192 okay", std::nullopt},
        {u"mix \u2192ok", std::nullopt},
        {u"mix \u2192  ok", std::nullopt},
        {u"\u2192 ok", std::nullopt},
        {u"just words", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(State::toolOutcome(QString::fromUtf16(c.line)), c.outcome) << QString::fromUtf16(c.line).toStdString();
}

TEST(StreamFold, EndingsSetTheErrorCutAndReceipt)
{
    State done("Zorlo");
    apply(done, Frame::Delta{"All set"});
    EXPECT_EQ(apply(done, Frame::Done{1832, 214, "auto"}), Change::Terminal{});
    EXPECT_TRUE(done.isTerminal);
    EXPECT_EQ(done.receiptLine(), QStringLiteral("Zorlo \u00B7 auto \u00B7 1832 in \u00B7 214 out"));

    State partial("Zorlo");
    // Counts set beforehand show that Done replaces and does not add: 5 becomes 1200, not 1205,
    // and the 6 is cleared because the frame gives no output count.
    partial.inputTokens = 5;
    partial.outputTokens = 6;
    apply(partial, Frame::Done{1200, std::nullopt, ""});
    EXPECT_EQ(partial.inputTokens, 1200);
    EXPECT_EQ(partial.outputTokens, std::nullopt);
    EXPECT_EQ(partial.strategy, "");
    EXPECT_EQ(partial.receiptLine(), std::nullopt);

    State failed("Zorlo");
    apply(failed, Frame::Error{"Model overloaded"});
    // The interruption marks the reply as cut but keeps the error already reported, since the
    // model's own message says more than a closed connection.
    EXPECT_EQ(failed.apply(VornAgentStreamEvent::interrupted()), Change::Terminal{});
    EXPECT_EQ(failed.error, "Model overloaded");
    EXPECT_TRUE(failed.wasCut);
    EXPECT_EQ(failed.receiptLine(), std::nullopt);

    State cut("Studio model");
    apply(cut, Frame::Delta{"Half"});
    // With no earlier error the interruption writes its own sentence, built from the name given to
    // the constructor.
    cut.apply(VornAgentStreamEvent::interrupted());
    EXPECT_EQ(cut.error, "The connection closed before Studio model finished.");
    EXPECT_TRUE(cut.wasCut);
    EXPECT_EQ(cut.statusLine, std::nullopt);

    State paused("Zorlo");
    apply(paused, Frame::ClientExec{"c1", "set_level", "{}"});
    // Waiting for tool results ends this stream as well, but the working line stays, so the tool
    // being run can still be shown.
    EXPECT_EQ(apply(paused, Frame::AwaitToolResults{"k1", {"c1"}}), Change::AwaitTools{});
    EXPECT_TRUE(paused.isTerminal);
    EXPECT_EQ(paused.awaiting, (VornAwaitedTools{"k1", {"c1"}}));
    EXPECT_EQ(paused.workingLine, "set_level");
}

TEST(StreamFold, RefusalsGiveTheirSentenceAndAreNotCuts)
{
    using R = VornAgentRejection;
    struct Case {
        R rejection;
        QString sentence;
    } cases[] = {
        {R::OutOfCredits{"https://up"}, QStringLiteral("Out of Zorlo credits \u2014 top up to keep going.")},
        {R::StandardTierLocked{std::nullopt, std::nullopt}, QStringLiteral("This workspace has no Standard lane yet \u2014 subscribe or top up.")},
        {R::StandardTierLocked{"Ask your admin", std::nullopt}, "Ask your admin"},
        {R::Http{503}, "Zorlo could not take that turn (HTTP 503)."},
        {R::Transport{"The network is down."}, "The network is down."},
        {R::AuthExpired{}, QStringLiteral("Signed out \u2014 paste a fresh token under Settings \u203A Zorlo.")},
    };
    for (const auto &c : cases) {
        State state("Zorlo");
        EXPECT_EQ(state.apply(VornAgentStreamEvent::rejected(c.rejection)), Change::Terminal{});
        // An interruption after a rejection changes nothing: the sentence stays and the reply does
        // not count as cut. That differs from an Error frame, after which an interruption does set
        // wasCut.
        state.apply(VornAgentStreamEvent::interrupted());
        EXPECT_EQ(state.error, c.sentence);
        EXPECT_EQ(state.rejection, c.rejection);
        EXPECT_FALSE(state.wasCut);
        EXPECT_EQ(state.statusLine, std::nullopt);
    }
}

TEST(StreamFold, UsageIsCarriedOnlyForTheCountsGiven)
{
    State state("Zorlo");
    // Usage adds up, unlike the counts in Done. A missing count leaves its total alone, so the
    // output stays empty until 7 arrives, while the input goes from 10 to 15.
    state.addUsage(10, std::nullopt);
    EXPECT_EQ(state.inputTokens, 10);
    EXPECT_EQ(state.outputTokens, std::nullopt);
    state.addUsage(5, 7);
    EXPECT_EQ(state.inputTokens, 15);
    EXPECT_EQ(state.outputTokens, 7);
}

} // namespace
