// The agent's request records and the frames of its answers.
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/VornAgentRequest.h"

#include "VornAPIKit/Core/JSONDecoder.h"

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using VornAPIKit::JSONDecoder;
using VornAPIKit::JSONValue;
using Frame = VornAgentWireFrame;

namespace {

// The comparison is on exact bytes, so a renamed key, a changed order or added white space fails
// it. An optional member that is absent leaves no key at all, while one that is present but empty
// is still written.
TEST(AgentRequestWire, RecordsWriteTheirKeysInOrderAndLeaveOutWhatIsAbsent)
{
    struct Case {
        const char *what;
        QByteArray written;
        const char *expected;
    };
    // Only the role and the content are set. The content is required, so it is written even as an
    // empty string, while the three absent members leave no trace.
    const VornAgentChatMessage bare{"user", "", {}, {}, {}};
    // The image list here is present but empty and comes out as "images":[], unlike the absent one
    // of the bare message. The call's arguments are a string holding JSON, not a nested object, so
    // they are written in quotes.
    const VornAgentChatMessage withCalls{"assistant", "", QStringList{}, std::vector<VornDeviceToolCall>{{"c1", "list_board", "{}"}}, "t1"};
    // The schema's keys go in as type, max, flag, none and come out sorted as flag, max, none,
    // type. Its null member stays: leaving out applies to a record's own optional members, not to
    // values inside a schema.
    const VornClientToolDef tool{"set_level", "Sets a level.",
                                 JSONValue::object({{"type", "object"}, {"max", 6}, {"flag", true}, {"none", nullptr}})};
    VornAgentRequestBody full{{bare}, "standard", VornAgentPageContext{"/zorlo", "macos", false}, "conv-1", "model-a", std::vector{tool}};
    // "body of messages only" and "no tools offered" differ only in how the tools are missing: an
    // absent list drops client_tools, an empty one writes "client_tools":[].
    const std::vector<Case> cases{
        {"bare message", bare.data(), R"({"role":"user","content":""})"},
        {"message with everything", withCalls.data(),
         R"({"role":"assistant","content":"","images":[],"tool_calls":[{"id":"c1","name":"list_board","arguments":"{}"}],"tool_call_id":"t1"})"},
        {"body of messages only", VornAgentRequestBody{{bare}, {}, {}, {}, {}, {}}.data(), R"({"messages":[{"role":"user","content":""}]})"},
        {"body with every member", full.data(),
         R"({"messages":[{"role":"user","content":""}],"strategy":"standard","page_context":{"path":"/zorlo","vorn_mode":"macos","doc_dirty":false},"conversation_id":"conv-1","model_pin":"model-a","client_tools":[{"name":"set_level","description":"Sets a level.","input_schema":{"flag":true,"max":6,"none":null,"type":"object"}}]})"},
        {"no tools offered", VornAgentRequestBody{{}, {}, {}, {}, {}, std::vector<VornClientToolDef>{}}.data(), R"({"messages":[],"client_tools":[]})"},
        {"tool results, none", VornToolResultBody{{}, "k1"}.data(), R"({"results":[],"continuation_id":"k1"})"},
        {"tool results", VornToolResultBody{{{"out / put", "u1", true}}, "k1"}.data(),
         R"({"results":[{"content":"out / put","tool_use_id":"u1","is_error":true}],"continuation_id":"k1"})"},
    };
    // A failing case does not stop the loop, so one run shows every record that is written
    // differently.
    for (const Case &c : cases)
        EXPECT_EQ(c.written, QByteArray(c.expected)) << c.what;
}

// Writing and then reading must give an equal record. The refusals below cover what a round trip
// cannot show, since a record that was written always has its required keys.
TEST(AgentRequestWire, RecordsReadBackAndRefuseAMissingRequiredKey)
{
    // The strategy and the conversation id are left out on purpose: they must come back as absent,
    // not as empty strings. The nested array of a number and a string checks that the schema
    // survives unchanged.
    const VornAgentRequestBody body{{VornAgentChatMessage{"user", "hi", QStringList{"data:image/jpeg;base64,AA=="}, {}, {}}},
                                    {},
                                    VornAgentPageContext{"/zorlo", "macos", true},
                                    {},
                                    "pin",
                                    std::vector<VornClientToolDef>{{"t", "d", JSONValue::object({{"a", JSONValue::array({1, "x"})}})}}};
    EXPECT_EQ(JSONDecoder::decode<VornAgentRequestBody>(body.data()), body);
    // The false error flag has to be written out, because the reader refuses a tool result without
    // is_error.
    const VornToolResultBody results{{{"c", "u", false}}, "k"};
    EXPECT_EQ(JSONDecoder::decode<VornToolResultBody>(results.data()), results);

    // Optional members may be missing or null; required ones may not.
    const auto read = JSONDecoder::decode<VornAgentRequestBody>(R"({"messages":[],"strategy":null,"extra":1})");
    // An explicit null reads like a missing key, and the unknown key "extra" is ignored rather
    // than refused.
    EXPECT_EQ(read.strategy, std::nullopt);
    EXPECT_THROW(JSONDecoder::decode<VornAgentRequestBody>(R"({"strategy":"x"})"), VornAPIKit::DecodingError);
    EXPECT_THROW(JSONDecoder::decode<VornClientToolResult>(R"({"content":"c","tool_use_id":"u"})"), VornAPIKit::DecodingError);
    // A number is not turned into text: a required member of the wrong type is refused just like a
    // missing one.
    EXPECT_THROW(JSONDecoder::decode<VornAgentChatMessage>(R"({"role":"user","content":3})"), VornAPIKit::DecodingError);
}

TEST(AgentFrames, EachTypeDecodesToItsFrame)
{
    struct Case {
        const char *data;
        // No value means that the data is skipped: decode returns nothing instead of throwing.
        std::optional<Frame> frame;
    };
    // For a tool_call, client_apply wins over client_exec, and with both false it is a plain
    // ToolCall. The input of a ClientExec is passed on as compact JSON text with sorted keys, so
    // {"z":1,"a":"x/y"} would become {"a":"x/y","z":1}; a missing or null input becomes "{}". A
    // known member of the wrong type drops the whole frame, even where that type has no use for
    // it, such as a numeric message on a delta.
    const std::vector<Case> cases{
        {"[DONE]", Frame(Frame::Done{{}, {}, ""})},
        {R"({"type":"delta","text":"Hi"})", Frame(Frame::Delta{"Hi"})},
        {R"({"type":"delta"})", Frame(Frame::Delta{""})},
        {R"({"type":"tool_call","id":"t1","name":"search"})", Frame(Frame::ToolCall{"t1", "search"})},
        {R"({"type":"tool_call","id":"t1","name":"list_board","client_exec":true})", Frame(Frame::ClientExec{"t1", "list_board", "{}"})},
        {R"({"type":"tool_call","id":"t1","name":"n","client_exec":true,"input":{"z":1,"a":"x/y","m":[true,null]}})",
         Frame(Frame::ClientExec{"t1", "n", R"({"a":"x/y","m":[true,null],"z":1})"})},
        {R"({"type":"tool_call","id":"t1","name":"n","client_exec":true,"input":"text"})", Frame(Frame::ClientExec{"t1", "n", "\"text\""})},
        {R"({"type":"tool_call","id":"t1","doc_id":"d","client_apply":true,"client_exec":true})", Frame(Frame::ClientApply{"t1", "d", {}})},
        {R"({"type":"tool_call","id":"t1","client_apply":false,"client_exec":false})", Frame(Frame::ToolCall{"t1", ""})},
        {R"({"type":"tool_call","id":"t1","name":"n","client_exec":true,"input":null})", Frame(Frame::ClientExec{"t1", "n", "{}"})},
        {R"({"type":"tool_call","id":"t1","name":"n","client_exec":true,"input":7})", Frame(Frame::ClientExec{"t1", "n", "7"})},
        {R"({"type":"await_tool_results","continuation_id":"k","tool_use_ids":["a","b"]})", Frame(Frame::AwaitToolResults{"k", {"a", "b"}})},
        {R"({"type":"await_tool_results","continuation_id":"k","tool_use_ids":null})", Frame(Frame::AwaitToolResults{"k", {}})},
        {R"({"type":"progress","message":"Reading"})", Frame(Frame::Progress{"Reading"})},
        {R"({"type":"doc_ref","verb":"created","slug":"s","url":"https://x/s"})", Frame(Frame::DocRef{"created", "s", {}, "https://x/s"})},
        {R"({"type":"app_ready","app_id":"a1"})", Frame(Frame::AppRef{"a1", "", {}, {}, {}})},
        {R"({"type":"app_ref","app_id":"a1","name":"N","public_url":"u","slug":"s","web_doc_id":"w"})", Frame(Frame::AppRef{"a1", "N", "u", "s", "w"})},
        {R"({"type":"app_proposal","suggested_name":"N","suggested_slug":"s","prompt":"p"})", Frame(Frame::AppProposal{"N", "s", "p"})},
        {R"({"type":"conversation_id","conversation_id":"c9"})", Frame(Frame::ConversationId{"c9"})},
        {R"({"type":"done","input_tokens":12,"output_tokens":34,"strategy":"standard"})", Frame(Frame::Done{12, 34, "standard"})},
        {R"({"type":"error"})", Frame(Frame::Error{"Unknown error"})},
        {R"({"type":"error","message":"Boom","title":null})", Frame(Frame::Error{"Boom"})},
        // Skipped: an unknown type, no JSON, no object, a member of the wrong type, a type in the wrong case.
        {R"({"type":"mystery"})", std::nullopt},
        {"not json", std::nullopt},
        {"[1,2]", std::nullopt},
        {R"({"type":"done","input_tokens":"12"})", std::nullopt},
        {R"({"type":"delta","text":"x","message":5})", std::nullopt},
        {R"({"type":"Delta","text":"x"})", std::nullopt},
        {R"({"type":"await_tool_results","tool_use_ids":["a",2]})", std::nullopt},
        {R"({"type":"await_tool_results","tool_use_ids":"a"})", std::nullopt},
        {R"({"type":"delta","text":"x","client_exec":"yes"})", std::nullopt},
        {R"({"text":"x"})", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Frame::decode(VornAPIKit::SSEFrame{"message", QByteArray(c.data)}), c.frame) << c.data;
}

// The body counts only for a 402: the 401 case carries the locked-tier body and is still
// AuthExpired.
TEST(AgentRejections, RefusalsAreClassifiedByStatusAndA402sBody)
{
    using R = VornAgentRejection;
    struct Case {
        int status;
        // No body and an empty body are separate inputs, and both must end as OutOfCredits for a
        // 402.
        std::optional<QByteArray> body;
        R rejection;
    };
    // The reason is taken from "error" when that is a string, otherwise from "code", as in the
    // case where "error" is an object. An empty message or upgrade_url counts as absent.
    // OutOfCredits carries only the URL, so the message "dropped" does not appear in the result.
    const std::vector<Case> cases{
        {401, QByteArray(R"({"error":"standard_tier_locked"})"), R(R::AuthExpired{})},
        {500, QByteArray("{}"), R(R::Http{500})},
        {302, {}, R(R::Http{302})},
        {402, {}, R(R::OutOfCredits{})},
        {402, QByteArray(""), R(R::OutOfCredits{})},
        {402, QByteArray("<html>"), R(R::OutOfCredits{})},
        {402, QByteArray(R"({"error":"standard_tier_locked","message":"Upgrade to use it."})"), R(R::StandardTierLocked{"Upgrade to use it.", {}})},
        {402, QByteArray(R"({"error":{"x":1},"code":"standard_tier_locked","message":"","upgrade_url":"https://u"})"),
         R(R::StandardTierLocked{{}, "https://u"})},
        {402, QByteArray(R"({"error":"no_credits","message":"dropped","upgrade_url":""})"), R(R::OutOfCredits{})},
        {402, QByteArray(R"({"code":"no_credits","upgrade_url":"https://u"})"), R(R::OutOfCredits{"https://u"})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(R::classify(c.status, c.body), c.rejection) << c.status << " " << c.body.value_or("(none)").toStdString();
}

TEST(AgentStream, EveryCutOfTheAnswerGivesTheSameEventsAndThePauseEndsIt)
{
    const QByteArray body = agentAnswer();
    const auto expected = agentEvents();
    // The uncut answer comes first and stops the test if it is wrong, since the cut runs would
    // only repeat that failure.
    ASSERT_EQ(all(VornAgentStreamDecoder::events(answer(200, body))), expected);
    // Cuts run from 1 to one less than the size, so both pieces hold at least one byte: a body of
    // 5 bytes is cut at 1, 2, 3 and 4.
    for (qsizetype cut = 1; cut < body.size(); ++cut)
        ASSERT_EQ(all(VornAgentStreamDecoder::events(answer(200, body, {cut}))), expected) << "cut at " << cut;
    // All cuts at once deliver the answer one byte at a time.
    std::vector<qsizetype> everyByte;
    for (qsizetype i = 1; i < body.size(); ++i)
        everyByte.push_back(i);
    EXPECT_EQ(all(VornAgentStreamDecoder::events(answer(200, body, everyByte))), expected);
}

// A final frame ends the events without a further one. Lines that stop before it add an
// interrupted event, after a Transport rejection if the read failed. A status other than 200 gives
// a single rejection, and its body is not decoded as frames, as the 401 with a delta shows.
TEST(AgentStream, EndingsOfAnAnswer)
{
    using E = VornAgentStreamEvent;
    using R = VornAgentRejection;
    struct Case {
        const char *what;
        VornAPIKit::HTTPStreamResponse response;
        std::vector<E> events;
    };
    const QByteArray twoDeltas = "data: {\"type\":\"delta\",\"text\":\"a\"}\n\ndata: {\"type\":\"delta\",\"text\":\"b\"}\n\n";
    // This one line is well over 4 KiB and must still be read whole: the expected message has all
    // 10000 characters.
    QByteArray longLine = "{\"error\":\"standard_tier_locked\",\"message\":\"" + QByteArray(10000, 'x') + "\"}";
    // 1000 lines of 11 bytes make 11000 bytes, far past the limit, so the closing quote and brace
    // are not reached.
    QByteArray manyLines;
    for (int i = 0; i < 1000; ++i)
        manyLines += "0123456789\n";
    const std::vector<Case> cases{
        {"lines end without a final frame", answer(200, twoDeltas), {E::frame(Frame::Delta{"a"}), E::frame(Frame::Delta{"b"}), E::interrupted()}},
        {"a failed read", answer(200, twoDeltas, {}, true),
         {E::frame(Frame::Delta{"a"}), E::frame(Frame::Delta{"b"}), E::rejected(R::Transport{"You're offline."}), E::interrupted()}},
        {"done", answer(200, "data: [DONE]\n\ndata: {\"type\":\"delta\",\"text\":\"late\"}\n\n"), {E::frame(Frame::Done{{}, {}, ""})}},
        {"error", answer(200, "data: {\"type\":\"error\",\"message\":\"m\"}\n\n"), {E::frame(Frame::Error{"m"})}},
        {"401", answer(401, "data: {\"type\":\"delta\"}\n\n"), {E::rejected(R::AuthExpired{})}},
        {"500", answer(500, "{}"), {E::rejected(R::Http{500})}},
        {"402 on one long line", answer(402, longLine), {E::rejected(R::StandardTierLocked{QString(10000, u'x'), {}})}},
        // Many short lines are read up to about 4 KiB: the rest is never looked at, so the JSON is cut and not read.
        {"402 of many lines", answer(402, "{\"error\":\"standard_tier_locked\",\"x\":\"\n" + manyLines + "\"}"), {E::rejected(R::OutOfCredits{})}},
        {"402 empty", answer(402, ""), {E::rejected(R::OutOfCredits{})}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(all(VornAgentStreamDecoder::events(c.response)), c.events) << c.what;
}

TEST(AgentStream, TheRestOfTheAnswerIsLeftAfterAFinalFrameAndWhenTheConsumerLetsGo)
{
    for (bool consumerStops : {false, true}) {
        auto [lines, feed] = VornAPIKit::AsyncStream<QByteArray>::make();
        // A consumer that stops early leaves an answer that has not ended yet.
        feed.yield("data: {\"type\":\"delta\",\"text\":\"a\"}");
        // The empty line ends the server-sent event; without it the delta would not be complete.
        feed.yield(QByteArray());
        // The feed is not finished in either round, so the termination checked at the end has to
        // come from the reading side.
        if (!consumerStops) {
            feed.yield("data: [DONE]");
            feed.yield(QByteArray());
        }
        auto events = VornAgentStreamDecoder::events({200, lines});
        // The test gives up its own handle on the lines, so that what the feed reports depends on
        // the decoder's.
        lines = {};
        if (consumerStops) {
            // The stream is a parameter, not a capture: a coroutine keeps its parameters in its
            // own frame, while captures live in the lambda object. It closes the stream after one
            // event, with more still possible.
            auto first = [](VornAPIKit::AsyncStream<VornAgentStreamEvent> events) -> QCoro::Task<std::optional<VornAgentStreamEvent>> {
                auto next = co_await events.next();
                events.close();
                co_return next;
            };
            EXPECT_EQ(run(first(events)), VornAgentStreamEvent::frame(Frame::Delta{"a"}));
        } else {
            // The two events are the delta and the Done frame; collecting them ends although the
            // feed is still open.
            EXPECT_EQ(all(events).size(), 2u);
        }
        // The decoder stopped reading: the producer of the lines is told so.
        EXPECT_TRUE(feed.isTerminated()) << consumerStops;
    }
}

} // namespace
