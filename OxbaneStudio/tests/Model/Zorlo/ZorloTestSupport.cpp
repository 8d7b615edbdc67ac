/*
 * Gives the Zorlo tests an application for their event loops, streamed answers to read, and the
 * events that reading them has to give. `answer` puts a body through the line splitter into a
 * stream that is filled and ended before it returns, so a test chooses where reads are cut and
 * whether the end is a failure. Each body is paired with a list of events, and a change to one
 * needs the matching change to the other. `describe` supplies the text that failed comparisons
 * print.
 */
#include "ZorloTestSupport.h"

#include "VornAPIKit/Core/LineSplitter.h"
#include "VornAPIKit/Core/VornError.h"

#include "VornAPIKit/tests/WokenCoroutines.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace OxbaneStudio::Test {

namespace {

// The streams need an event loop, and the tests must never see the user's own folders.
struct Application {
    // QCoreApplication keeps references to argc and argv, so they are members declared before
    // `app`: built before it and destroyed after it.
    int argc = 1;
    char name[16] = "zorlo-test";
    char *argv[2] = {name, nullptr};
    // The comma expression switches test mode on while the members are being initialised, before
    // `app` exists.
    bool testMode = (QStandardPaths::setTestModeEnabled(true), true);
    // Ends with the program, after what the tests made since it began (those statics go first).
    QCoreApplication app{argc, argv};
    // A destructor's body runs before its members are destroyed, so the coroutines are finished
    // while `app` is still there.
    ~Application() { VornAPIKit::Testing::finishWokenCoroutines(); }
};
const Application application;

} // namespace

VornAPIKit::HTTPStreamResponse answer(int status, const QByteArray &body, const std::vector<qsizetype> &cuts, bool failAtEnd)
{
    auto [lines, feed] = VornAPIKit::AsyncStream<QByteArray>::make();
    VornAPIKit::LineSplitter splitter;
    // The feed is copied into the lambda by name, since C++17 does not allow a structured binding
    // to be captured directly.
    auto sink = [feed = feed](QByteArray line) { feed.yield(std::move(line)); };
    qsizetype start = 0;
    // The cuts have to ascend and stay within the body, or a length turns negative. A body of 10
    // bytes cut at 3 and 7 is read as bytes 0 to 2, 3 to 6 and 7 to 9; with no cuts it is one
    // read.
    for (qsizetype cut : cuts) {
        splitter.feed(body.constData() + start, cut - start, sink);
        start = cut;
    }
    splitter.feed(body.constData() + start, body.size() - start, sink);
    if (failAtEnd) {
        feed.fail(std::make_exception_ptr(VornAPIKit::VornError::offline()));
    } else {
        // The splitter is finished before the feed, so a line it still hands over gets into the
        // stream. On a failed read this step is left out.
        splitter.finish(sink);
        feed.finish();
    }
    return {status, lines};
}

using Frame = VornAgentWireFrame;

// One answer with every agent frame kind, keep-alives, an unknown type and junk between them.
QByteArray agentAnswer()
{
    // The first event ends its lines with CRLF and the others with LF. The input of t2 goes over
    // two data lines, which are joined before the JSON is parsed. The letters beyond ASCII let a
    // cut fall inside a character.
    return "event: message\r\ndata: {\"type\":\"conversation_id\",\"conversation_id\":\"c1\"}\r\n\r\n"
           ": keep-alive\n\n"
           "data: {\"type\":\"progress\",\"message\":\"Listening \xe2\x80\x94 bar 1\"}\n\n"
           "data: {\"type\":\"delta\",\"text\":\"Gr\xc3\xbc\xc3\x9f \xf0\x9f\x8e\xb8\"}\n\n"
           "data: {\"type\":\"mystery\"}\n\ndata: not json\n\n"
           "data: {\"type\":\"tool_call\",\"id\":\"t0\",\"name\":\"web\"}\n\n"
           "data: {\"type\":\"tool_call\",\"id\":\"t1\",\"doc_id\":\"d1\",\"title\":\"Set\",\"client_apply\":true}\n\n"
           "data: {\"type\":\"doc_ref\",\"verb\":\"edited\",\"slug\":\"s\",\"title\":\"T\",\"url\":\"https://x\"}\n\n"
           "data: {\"type\":\"app_ref\",\"app_id\":\"a\",\"name\":\"A\"}\n\n"
           "data: {\"type\":\"app_proposal\",\"suggested_name\":\"N\",\"suggested_slug\":\"n\",\"prompt\":\"p\"}\n\n"
           "data: {\"type\":\"tool_call\",\"id\":\"t2\",\"name\":\"set_level\",\"client_exec\":true,\n"
           "data: \"input\":{\"track\":\"Bass\",\"db\":-3}}\n\n"
           "data: {\"type\":\"await_tool_results\",\"continuation_id\":\"k\",\"tool_use_ids\":[\"t2\"]}\n\n"
           "data: {\"type\":\"delta\",\"text\":\"never read\"}\n\n";
}

std::vector<VornAgentStreamEvent> agentEvents()
{
    // Ten events from thirteen data blocks: the unknown type, the junk and the delta after the
    // pause give none. The input of t2 comes back as compact JSON with its keys sorted, so db
    // stands before track.
    return {VornAgentStreamEvent::frame(Frame::ConversationId{"c1"}),
            VornAgentStreamEvent::frame(Frame::Progress{QString::fromUtf8("Listening \xe2\x80\x94 bar 1")}),
            VornAgentStreamEvent::frame(Frame::Delta{QString::fromUtf8("Gr\xc3\xbc\xc3\x9f \xf0\x9f\x8e\xb8")}),
            VornAgentStreamEvent::frame(Frame::ToolCall{"t0", "web"}),
            VornAgentStreamEvent::frame(Frame::ClientApply{"t1", "d1", "Set"}),
            VornAgentStreamEvent::frame(Frame::DocRef{"edited", "s", "T", "https://x"}),
            VornAgentStreamEvent::frame(Frame::AppRef{"a", "A", {}, {}, {}}),
            VornAgentStreamEvent::frame(Frame::AppProposal{"N", "n", "p"}),
            VornAgentStreamEvent::frame(Frame::ClientExec{"t2", "set_level", R"({"db":-3,"track":"Bass"})"}),
            VornAgentStreamEvent::frame(Frame::AwaitToolResults{"k", {"t2"}})};
}

// A model server's answer: reasoning as its own field and between markers, tool calls over chunks
// and two indices, a finish reason, usage and [DONE].
QByteArray deviceAnswer()
{
    // Both markers are split between chunks, as "<thi" and "nk>", then "</th" and "ink>". The "<"
    // in "bass <3" starts no marker and has to come through as text.
    return "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\",\"reasoning_content\":\"Plan\"}}]}\n\n"
           "data: {\"choices\":[{\"delta\":{\"content\":\"<thi\"}}]}\n\n"
           "data: {\"choices\":[{\"delta\":{\"content\":\"nk>quiet</th\"}}]}\n\n"
           "data: {\"choices\":[{\"delta\":{\"content\":\"ink>\\n\\nLouder \xe2\x86\x92 \"}}]}\n\n"
           "data: {\"choices\":[{\"delta\":{\"content\":\"bass <3\"}}]}\n\n"
           "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"id\":\"c0\",\"function\":{\"name\":\"set_level\",\"arguments\":\"\"}}]}}]}\n\n"
           "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":1,\"id\":\"c1\",\"function\":{\"name\":\"set_pan\",\"arguments\":\"{}\"}}]}}]}\n\n"
           "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"function\":{\"arguments\":\"{\\\"db\\\":3}\"}}]}}]}\n\n"
           "data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"tool_calls\"}]}\n\n"
           "data: {\"choices\":[],\"usage\":{\"prompt_tokens\":7,\"completion_tokens\":9}}\n\n"
           "data: [DONE]\n\n";
}

std::vector<VornAgentStreamEvent> deviceEvents()
{
    using E = VornAgentStreamEvent;
    // The blank lines after the closing marker are dropped, so the first delta starts at "Louder".
    // The later piece for index 0 has neither id nor name, and only its index ties it to c0. The
    // usage chunk and [DONE] together give one Done with 7 and 9.
    return {
        E::frame(Frame::Thought{"Plan"}),
        E::frame(Frame::Thought{"quiet"}),
        E::frame(Frame::Delta{QString::fromUtf8("Louder \xe2\x86\x92 ")}),
        E::frame(Frame::Delta{"bass <3"}),
        E::frame(Frame::ToolCallChunk{0, "c0", "set_level", ""}),
        E::frame(Frame::ToolCallChunk{1, "c1", "set_pan", "{}"}),
        E::frame(Frame::ToolCallChunk{0, {}, {}, "{\"db\":3}"}),
        E::frame(Frame::Finish{"tool_calls"}),
        E::frame(Frame::Done{7, 9, ""}),
    };
}

std::string describe(const VornAgentStreamEvent &event)
{
    // The number is the variant's zero-based index, so it shifts when the alternatives are
    // reordered.
    if (const VornAgentWireFrame *frame = event.asFrame())
        return "frame #" + std::to_string(frame->value.index());
    if (const auto *rejection = std::get_if<VornAgentRejection>(&event.value))
        return "rejected #" + std::to_string(rejection->value.index());
    return "interrupted";
}

} // namespace OxbaneStudio::Test
