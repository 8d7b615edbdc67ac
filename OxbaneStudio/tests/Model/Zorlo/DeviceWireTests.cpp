// A model server's chat-completions wire, its reasoning filter and the prompt of its turns.
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/VornDevicePrompt.h"
#include "OxbaneStudio/Model/Zorlo/VornDeviceWire.h"
#include "OxbaneStudio/Model/Zorlo/VornReasoningFilter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using VornAPIKit::JSONValue;
using Frame = VornAgentWireFrame;
using E = VornAgentStreamEvent;

namespace {

// Pieces for index 1 arrive before those for index 0, and the two are interleaved, so the fold
// must key on the index and not on arrival. Within one index the argument text is joined in
// arrival order: "{" then "}" gives "{}".
TEST(ToolCallFold, PiecesJoinByIndexAndComeOutInIndexOrder)
{
    VornToolCallFold fold;
    fold.consume(1, "c1", "set_pan", "{\"pan\":");
    fold.consume(0, "c0", "list_board", "");
    fold.consume(0, std::nullopt, std::nullopt, "{");
    // An id or name that is present but empty counts like a missing one. If it overwrote the
    // earlier value, c0 and list_board would be lost here.
    fold.consume(0, QString(), QString(), "}");
    fold.consume(1, std::nullopt, std::nullopt, "-0.5}");
    const auto calls = fold.calls();
    EXPECT_EQ(calls, (std::vector<VornDeviceToolCall>{{"c0", "list_board", "{}"}, {"c1", "set_pan", "{\"pan\":-0.5}"}}));
    EXPECT_EQ(calls[1].parsedArguments(), (JSONValue::Object{{"pan", -0.5}}));
    // Arguments parse only when the text is a whole JSON object. Valid JSON of another kind (a
    // list, a number, null) gives nullopt just as empty or cut-off text does, so a caller has a
    // single failure to handle.
    for (const char *text : {"[]", "", "{", "3", "null"})
        EXPECT_EQ((VornDeviceToolCall{"", "", text}.parsedArguments()), std::nullopt) << text;
}

TEST(DeviceWire, BodyCarriesMessagesToolsAndTemplateSwitches)
{
    // One message for each role the wire knows. The fields are role, text, images, tool calls and
    // the id of the call being answered.
    const std::vector<VornAgentChatMessage> messages{
        {"system", "Be brief.", {}, {}, {}},
        {"user", "", QStringList{"data:image/jpeg;base64,AA=="}, {}, {}},
        {"assistant", "", {}, std::vector<VornDeviceToolCall>{{"c0", "list_board", "{}"}}, {}},
        {"tool", "ok", {}, {}, "c0"},
    };
    const auto body = VornDeviceWire::body("laguna-7b", messages, {});
    ASSERT_TRUE(body);
    // The comparison is byte for byte, so key order is part of what is pinned. An assistant turn
    // that only calls tools sends content null, while the user's empty text stays "". The image
    // adds nothing to the body. With default options there is no tools key, and a laguna model is
    // told not to think.
    EXPECT_EQ(*body,
              QByteArray(R"({"model":"laguna-7b","messages":[{"role":"system","content":"Be brief."},{"role":"user","content":""},)"
                         R"({"role":"assistant","content":null,"tool_calls":[{"id":"c0","type":"function","function":{"name":"list_board","arguments":"{}"}}]},)"
                         R"({"role":"tool","content":"ok","tool_call_id":"c0"}],"stream":true,"stream_options":{"include_usage":true},)"
                         R"("chat_template_kwargs":{"enable_thinking":false}})"));

    const JSONValue tool = JSONValue::object({{"type", "function"}});
    // The options are the tool list and the thinking switch, here on. A glimmer model turns
    // thinking into a strength, where the other families know an on/off key.
    const auto withTools = JSONValue::parse(*VornDeviceWire::body("Glimmer-2", {}, {{tool}, true}));
    EXPECT_EQ(withTools["tools"], JSONValue::array({tool}));
    EXPECT_EQ(withTools["tool_choice"], JSONValue("auto"));
    EXPECT_EQ(withTools["chat_template_kwargs"], JSONValue::object({{"reasoning_strength", "high"}}));
    // An empty tool list leaves out both tools and tool_choice instead of sending an empty array.
    // The same goes for the template switches when there is nothing to say: the key is absent, not
    // an empty object.
    const auto thinking = JSONValue::parse(*VornDeviceWire::body("other", {}, {{}, true}));
    EXPECT_EQ(thinking["tools"], std::nullopt);
    EXPECT_EQ(thinking["tool_choice"], std::nullopt);
    EXPECT_EQ(thinking["chat_template_kwargs"], std::nullopt);
}

TEST(DeviceWire, TemplateFamilies)
{
    using F = VornDeviceTemplateKwargs::Family;
    // Matching ignores case. "laguna" counts at the start of the name or right after a slash, so
    // "org/laguna-3" is one and "big-laguna" is not.
    const std::vector<std::pair<const char *, F>> cases{
        {"GLIMMER-laguna", F::glimmer}, {"Laguna-3", F::laguna}, {"org/laguna-3", F::laguna}, {"big-laguna", F::other}, {"llama", F::other}};
    for (const auto &[model, family] : cases)
        EXPECT_EQ(VornDeviceTemplateKwargs::family(model), family) << model;
    // Glimmer says nothing when thinking is off, and an unknown family says nothing when it is on.
    // An unknown family with thinking off still gets enable_thinking false, so the two cases are
    // not mirror images.
    EXPECT_EQ(VornDeviceTemplateKwargs::value("glimmer", false), std::nullopt);
    EXPECT_EQ(VornDeviceTemplateKwargs::value("big-laguna", true), std::nullopt);
    EXPECT_EQ(VornDeviceTemplateKwargs::value("big-laguna", false), JSONValue::object({{"enable_thinking", false}}));
}

TEST(DeviceWire, ChunksDecodeToFrames)
{
    struct Case {
        const char *data;
        // nullopt stands for a chunk that was read but carries nothing for the reader. It is an
        // ordinary result, not a failure; unreadable chunks throw instead.
        std::optional<Frame> frame;
    };
    // A chunk gives at most one frame, so the order of choice matters. Non-empty content wins over
    // reasoning, but empty content does not hide it. Only the first tool call of a chunk is taken,
    // and a missing index means 0. Fractions are cut off, not rounded: index 2.7 becomes 2 and 5.9
    // tokens become 5. A count sent as a string is dropped, yet the usage still ends the answer.
    // An error without a message is passed over and the choices are read.
    const std::vector<Case> cases{
        {"[DONE]", Frame(Frame::Done{{}, {}, ""})},
        {R"({"choices":[{"delta":{"content":"Hi"}}]})", Frame(Frame::Delta{"Hi"})},
        {R"({"choices":[{"delta":{"reasoning_content":"hmm","content":""}}]})", Frame(Frame::Thought{"hmm"})},
        {R"({"choices":[{"delta":{"reasoning":"hmm"}}]})", Frame(Frame::Thought{"hmm"})},
        {R"({"choices":[{"delta":{"reasoning_content":"hmm","content":"Hi"}}]})", Frame(Frame::Delta{"Hi"})},
        {R"({"choices":[{"delta":{"tool_calls":[{"index":1,"id":"c","function":{"name":"n","arguments":"{"}},{"index":2}]}}]})",
         Frame(Frame::ToolCallChunk{1, "c", "n", "{"})},
        {R"({"choices":[{"delta":{"tool_calls":[{"function":{"arguments":"}"}}]}}]})", Frame(Frame::ToolCallChunk{0, {}, {}, "}"})},
        {R"({"choices":[{"delta":{"tool_calls":[{"index":2.7}]}}]})", Frame(Frame::ToolCallChunk{2, {}, {}, ""})},
        {R"({"choices":[{"delta":{},"finish_reason":"tool_calls"}]})", Frame(Frame::Finish{"tool_calls"})},
        {R"({"choices":[{"delta":{"content":""},"finish_reason":""}]})", std::nullopt},
        {R"({"choices":[],"usage":{"prompt_tokens":10,"completion_tokens":5.9}})", Frame(Frame::Done{10, 5, ""})},
        {R"({"choices":[],"usage":{"prompt_tokens":"10"}})", Frame(Frame::Done{{}, {}, ""})},
        {R"({"choices":[]})", std::nullopt},
        {R"({"error":{"message":"model not loaded"}})", Frame(Frame::Error{"model not loaded"})},
        {R"({"error":"overloaded"})", Frame(Frame::Error{"overloaded"})},
        {R"({"error":{"code":1},"choices":[{"delta":{"content":"x"}}]})", Frame(Frame::Delta{"x"})},
        {R"({"choices":[{"delta":null}],"usage":null})", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VornDeviceWire::decode(VornAPIKit::SSEFrame{"message", QByteArray(c.data)}), c.frame) << c.data;
}

// A delta that ends between the two halves of an astral character carries each half escaped on its
// own: each comes through as that half, so the answer's two deltas join into the character.
TEST(DeviceWire, TheHalvesOfACharacterCutBetweenTwoDeltasComeThrough)
{
    // The guitar U+1F3B8 is the pair D83C DFB8 in UTF-16. QString holds a lone half without
    // complaint, which is what lets the expected texts below exist at all.
    const QChar high(char16_t(0xD83C));
    const QChar low(char16_t(0xDFB8));
    struct Case {
        const char *data;
        QString text;
    };
    const std::vector<Case> cases{
        {R"({"choices":[{"delta":{"content":"Tone \ud83c"}}]})", QStringLiteral("Tone ") + high},
        {R"({"choices":[{"delta":{"content":"\udfb8 on"}}]})", low + QStringLiteral(" on")},
        {R"({"choices":[{"delta":{"content":"\udfb8\ud83c"}}]})", QString(low) + high},
        {R"({"choices":[{"delta":{"content":"\ud83c\udfb8 \ud83c"}}]})", QStringLiteral("\U0001F3B8 ") + high},
        {R"({"choices":[{"delta":{"content":"\\ud83c \ud83cx"}}]})", QStringLiteral("\\ud83c ") + high + u'x'},
        {R"({"choices":[{"delta":{"reasoning_content":"hmm \ud83c"}}]})", QStringLiteral("hmm ") + high},
    };
    for (const Case &c : cases) {
        const auto frame = VornDeviceWire::decode(VornAPIKit::SSEFrame{"message", QByteArray(c.data)});
        ASSERT_TRUE(frame) << c.data;
        // The text may arrive as answer or as reasoning. A frame of any other type falls through
        // to an empty string, which matches no case and so fails.
        const auto *delta = frame->as<Frame::Delta>();
        const auto *thought = frame->as<Frame::Thought>();
        EXPECT_EQ(delta ? delta->text : thought ? thought->text : QString(), c.text) << c.data;
    }
    // As Qt's writer cuts them, the two deltas' texts join back into the character.
    const QString guitar = QStringLiteral("a \U0001F3B8 b");
    QString joined;
    // The string is six UTF-16 units: a, space, high half, low half, space, b. Cutting at 3
    // therefore leaves the high half at the end of the first piece and the low half at the start
    // of the second.
    for (const QString &piece : {guitar.left(3), guitar.mid(3)}) {
        const QJsonObject chunk{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", piece}}}}}}};
        const auto frame = VornDeviceWire::decode({"message", QJsonDocument(chunk).toJson(QJsonDocument::Compact)});
        ASSERT_TRUE(frame && frame->as<Frame::Delta>());
        joined += frame->as<Frame::Delta>()->text;
    }
    EXPECT_EQ(joined, guitar);
}

// A chunk that cannot be read is told apart from one that says nothing, with the reason the
// round's decoding error gives when nothing else could be read.
TEST(DeviceWire, AChunkThatCannotBeReadSaysWhy)
{
    struct Case {
        QByteArray data;
        QString reason;
    };
    const QString notAChunk = QStringLiteral("is not a chat-completions chunk");
    // Text after a complete object makes the whole chunk bad, and a megabyte of junk gets the same
    // short reason as a few bytes. The byte C3 must be followed by a continuation byte, which 28
    // is not; that is reported as an encoding fault and not as bad JSON. The remaining cases are
    // valid JSON of the wrong shape. Compare delta null and usage null above, which are accepted
    // as saying nothing.
    const std::vector<Case> cases{
        {"not json", "is not JSON"},
        {R"({"choices":[{"delta":{"content":"Hi"}}]})" "}", "is not JSON"},
        {QByteArray(1024 * 1024, '#'), "is not JSON"},
        {"{\"choices\":[{\"delta\":{\"content\":\"bad \xc3\x28\"}}]}", "is not UTF-8"},
        {"[1,2]", notAChunk},
        {R"("text")", notAChunk},
        {R"({"object":"chat.completion.chunk"})", notAChunk},
        {R"({"choices":"Hi"})", notAChunk},
        {R"({"choices":["Hi"]})", notAChunk},
        {R"({"choices":[{"delta":"Hi"}]})", notAChunk},
        {R"({"usage":[10,5]})", notAChunk},
    };
    for (const Case &c : cases) {
        try {
            (void)VornDeviceWire::decode(VornAPIKit::SSEFrame{"message", c.data});
            // Reaching this line means decode returned normally, which is itself the failure, even
            // if it returned nullopt. The data is cut to 80 bytes so the megabyte case does not
            // flood the log.
            ADD_FAILURE() << c.data.left(80).toStdString() << ": read as a chunk";
        } catch (const VornUnreadableEvent &unreadable) {
            EXPECT_EQ(unreadable.reason, c.reason) << c.data.left(80).toStdString();
        }
    }
}

TEST(DeviceStream, EveryCutGivesTheSameEventsWithReasoningApartAndCallsFoldWhole)
{
    const QByteArray body = deviceAnswer();
    const std::vector<E> expected = deviceEvents();
    auto eventsOf = [](VornAPIKit::HTTPStreamResponse response) {
        // The decoder turns bytes into events through decode, and the reasoning filter runs on
        // those events. The false says that the answer starts as visible text and not inside a
        // thought.
        return all(VornDeviceWire::strippingReasoning(VornAgentStreamDecoder::events(response, VornDeviceWire::decode), false));
    };
    const auto events = eventsOf(OxbaneStudio::Test::answer(200, body));
    // The uncut body is checked first and stops the test on a mismatch, so a wrong expectation is
    // not repeated for each cut below.
    ASSERT_EQ(events, expected);
    std::vector<qsizetype> everyByte;
    // A body of n bytes has n - 1 inner cuts, each leaving two non-empty pieces. The cut may fall
    // inside a line, a marker or a multi-byte character, and the events must not change.
    for (qsizetype cut = 1; cut < body.size(); ++cut) {
        ASSERT_EQ(eventsOf(OxbaneStudio::Test::answer(200, body, {cut})), expected) << "cut at " << cut;
        everyByte.push_back(cut);
    }
    // With the full list of cuts the body arrives one byte at a time, which also covers tokens
    // split more than once.
    EXPECT_EQ(eventsOf(OxbaneStudio::Test::answer(200, body, everyByte)), expected);

    VornToolCallFold fold;
    for (const E &event : events) {
        // asFrame is null for events that are not frames, and as is null for frames of another
        // type, so only tool call pieces reach the fold.
        if (const auto *chunk = event.asFrame() ? event.asFrame()->as<Frame::ToolCallChunk>() : nullptr)
            fold.consume(chunk->index, chunk->id, chunk->name, chunk->arguments);
    }
    EXPECT_EQ(fold.calls(), (std::vector<VornDeviceToolCall>{{"c0", "set_level", "{\"db\":3}"}, {"c1", "set_pan", "{}"}}));
}

// Runs the pieces through one filter and joins each side. Nothing is flushed at the end, so text
// the filter still holds would be missing from both results.
std::pair<QString, QString> split(VornReasoningFilter &filter, const std::vector<const char *> &pieces)
{
    QString visible;
    QString thought;
    for (const char *piece : pieces) {
        const auto [v, t] = filter.consumeSplit(QString::fromUtf8(piece));
        visible += v;
        thought += t;
    }
    return {visible, thought};
}

TEST(ReasoningFilter, SplitsMarkersHoweverThePiecesCutThem)
{
    struct Case {
        const char *what;
        bool headIsThought;
        std::vector<const char *> pieces;
        const char *visible;
        const char *thought;
    };
    // White space is dropped between a closing marker and the first visible text, even when it is
    // spread over pieces: "</think>\n" then "\tA" gives "A". Without a marker leading space is
    // kept, and once text has been shown later spaces stay. A lone closing marker is swallowed. In
    // "a < b" the sign is followed by a space, and "<d" starts no marker, so both come out as
    // text.
    const std::vector<Case> cases{
        {"no markers keep leading space", false, {"\n  Hello", " there"}, "\n  Hello there", ""},
        {"markers cut anywhere", false, {"<thi", "nk>plan", "ning</th", "ink>\n\nAnswer"}, "Answer", "planning"},
        {"head is thought", true, {"plan", "</think>", "  Answer"}, "Answer", "plan"},
        {"a lone closing marker", false, {"</think>\n", "\tA", " b"}, "A b", ""},
        {"a comparison", false, {"a < b and c <d"}, "a < b and c <d", ""},
        {"spaces after visible text stay", false, {"<think>x</think>", " A", "  B"}, "A  B", "x"},
    };
    for (const Case &c : cases) {
        // The filter remembers whether it is inside a thought and what it holds back, so a new one
        // is needed for each case.
        VornReasoningFilter filter(c.headIsThought);
        EXPECT_EQ(split(filter, c.pieces), (std::pair<QString, QString>{QString::fromUtf8(c.visible), QString::fromUtf8(c.thought)})) << c.what;
    }

    // Held back only while it may still become a marker, and given out at once otherwise.
    VornReasoningFilter filter;
    // "<thi" is held while "ok " is released. The next piece completes the opening marker, gives
    // "deep" as thought and holds "</th"; the last one only completes the closing marker, so both
    // sides are empty.
    EXPECT_EQ(filter.consumeSplit("ok <thi"), (std::pair<QString, QString>{"ok ", ""}));
    EXPECT_EQ(filter.consumeSplit("nk>deep</th"), (std::pair<QString, QString>{"", "deep"}));
    EXPECT_EQ(filter.consumeSplit("ink>"), (std::pair<QString, QString>{"", ""}));
}

TEST(ReasoningFilter, AStreamFlushesWhatItHoldsBeforeItsLastEvent)
{
    // The source is fed in full and closed before it is read, so the order of the output depends
    // on the filter alone and not on timing.
    auto through = [](std::vector<E> source, bool headIsThought) {
        auto [stream, feed] = VornAPIKit::AsyncStream<E>::make();
        for (E &event : source)
            feed.yield(std::move(event));
        feed.finish();
        return all(VornDeviceWire::strippingReasoning(stream, headIsThought));
    };
    // The held "<th" turns out to be plain text, and it leaves as a delta of its own ahead of
    // Done. Flushed later, it would arrive after the answer had ended.
    EXPECT_EQ(through({E::frame(Frame::Delta{"x <th"}), E::frame(Frame::Done{{}, {}, ""})}, false),
              (std::vector<E>{E::frame(Frame::Delta{"x "}), E::frame(Frame::Delta{"<th"}), E::frame(Frame::Done{{}, {}, ""})}));
    // Held text keeps the side it was on: inside a thought, the unfinished closing marker is
    // flushed as thought. An interruption triggers the flush just as a normal end does.
    EXPECT_EQ(through({E::frame(Frame::Delta{"deep </thi"}), E::interrupted()}, true),
              (std::vector<E>{E::frame(Frame::Thought{"deep "}), E::frame(Frame::Thought{"</thi"}), E::interrupted()}));
    // One delta can become two events, thought before visible text. Nothing is held here, so no
    // empty delta appears ahead of the tool call.
    EXPECT_EQ(through({E::frame(Frame::Delta{"<think>a</think>b"}), E::frame(Frame::ToolCallChunk{0, {}, {}, "x"})}, false),
              (std::vector<E>{E::frame(Frame::Thought{"a"}), E::frame(Frame::Delta{"b"}), E::frame(Frame::ToolCallChunk{0, {}, {}, "x"})}));
    EXPECT_EQ(through({E::frame(Frame::Delta{"<th"}), E::rejected(VornAgentRejection::Transport{"t"})}, false),
              (std::vector<E>{E::frame(Frame::Delta{"<th"}), E::rejected(VornAgentRejection::Transport{"t"})}));
}

TEST(DevicePrompt, LinesWithAndWithoutTools)
{
    const QDateTime when(QDate(2026, 12, 17), QTime(5, 30));
    const QStringList withTools = VornDevicePrompt::text("Laguna 7B", "Studio Mac", when, {"list_board", "set_level"}).split(u'\n');
    // The size is asserted before indexing, because a missing line would make the lookups below
    // read past the list.
    ASSERT_EQ(withTools.size(), 6);
    EXPECT_EQ(withTools[0], "You are Zorlo, the assistant inside Oxbane Studio by Oxbane, running on the Laguna 7B model served on Studio Mac.");
    EXPECT_TRUE(withTools[1].contains(QString::fromUtf8("they were wrong \xe2\x80\x94 answer as Zorlo")));
    // Only the two ends of the date line are checked, so the test does not depend on how the date
    // is written.
    EXPECT_TRUE(withTools[2].startsWith("Now: ") && withTools[2].endsWith("."));
    EXPECT_EQ(withTools[4], "Tools in the Studio: list_board, set_level.");
    EXPECT_TRUE(withTools[5].startsWith("Rules: ONLY these tools exist"));
    const QStringList without = VornDevicePrompt::text("m", "d", when, {}).split(u'\n');
    // Without tools a single line replaces both the tool list and the rules, which is why the
    // prompt has five lines and not six.
    ASSERT_EQ(without.size(), 5);
    EXPECT_TRUE(without[4].startsWith("You have no tools in this build"));
    EXPECT_FALSE(VornDevicePrompt::text("m", "d", when, {}).endsWith(u'\n'));
}

} // namespace
