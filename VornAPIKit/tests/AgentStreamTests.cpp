// The frames of an agent turn's answer, the decoder that reads them from a streamed answer, and
// the three agent services.
#include "LiveTestSupport.h"
#include "TestSupport.h"

#include "VornAPIKit/Core/LineSplitter.h"
#include "VornAPIKit/Core/SSEFrame.h"
#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveAgentService.h"
#include "VornAPIKit/Memory/DemoSecrets.h"
#include "VornAPIKit/Memory/MemoryAgentService.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/TaskRecords.h"
#include "VornAPIKit/Services/AgentStreamDecoder.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

using Frame = AgentWireFrame;
using E = AgentStreamEvent;
using R = AgentRejection;

namespace VornAPIKit {

void PrintTo(const AgentWireFrame &frame, std::ostream *out)
{
    *out << "frame #" << frame.value.index();
    if (const auto *delta = frame.as<Frame::Delta>())
        *out << " \"" << delta->text.toStdString() << '"';
    if (const auto *done = frame.as<Frame::Done>())
        *out << " in " << done->inputTokens.value_or(-1) << " out " << done->outputTokens.value_or(-1) << " " << done->strategy.toStdString();
}

void PrintTo(const AgentStreamEvent &event, std::ostream *out)
{
    if (const Frame *frame = event.asFrame()) {
        PrintTo(*frame, out);
    } else if (const R *rejection = event.asRejection()) {
        *out << "rejected #" << rejection->value.index();
        if (const auto *transport = rejection->as<R::Transport>())
            *out << " \"" << transport->message.toStdString() << '"';
        if (const auto *http = rejection->as<R::Http>())
            *out << ' ' << http->status;
    } else {
        *out << "interrupted";
    }
}

} // namespace VornAPIKit

namespace {

// A streamed answer whose body is given whole, cut into reads at `cuts` (byte offsets) and split
// into lines as the transport splits them; `failAtEnd` ends the lines with a read failure.
HTTPStreamResponse answer(int status, const QByteArray &body, const std::vector<qsizetype> &cuts = {}, bool failAtEnd = false)
{
    auto [lines, feed] = AsyncStream<QByteArray>::make();
    LineSplitter splitter;
    auto sink = [feed = feed](QByteArray line) { feed.yield(std::move(line)); };
    qsizetype start = 0;
    for (qsizetype cut : cuts) {
        splitter.feed(body.constData() + start, cut - start, sink);
        start = cut;
    }
    splitter.feed(body.constData() + start, body.size() - start, sink);
    if (failAtEnd) {
        feed.fail(std::make_exception_ptr(VornError::offline()));
    } else {
        splitter.finish(sink);
        feed.finish();
    }
    return {status, lines};
}

// The decoder's events over an answer, read through its one entry point: the caller makes the events
// and keeps the task, which has ended once it has finished them.
std::vector<E> decoded(HTTPEventStreamResponse response)
{
    auto [events, feed] = AsyncStream<E>::make();
    const QCoro::Task<> decoding = AgentStreamDecoder::decode(std::move(response), feed);
    std::vector<E> taken = take(events);
    EXPECT_TRUE(waitUntil([&] { return decoding.isReady(); })) << "the decoder is still running after its events ended";
    return taken;
}

std::vector<E> decoded(HTTPStreamResponse response) { return decoded(HTTPEventStreamResponse::fromLines(std::move(response))); }

// Every frame kind, under several event names and none, between keep-alives, junk, an unknown
// type and mistyped keys, with line ends of both kinds; it ends in done, and a delta after it is
// never read.
const QByteArray everyKind = "event: message\r\ndata: {\"type\":\"conversation_id\",\"conversation_id\":\"c1\"}\r\n\r\n"
                             ": keep-alive\n\n"
                             "event: progress\ndata: {\"type\":\"progress\",\"message\":\"Reading \xe2\x80\x94 1\"}\n\n"
                             "data: {\"type\":\"delta\",\"text\":\"Gr\xc3\xbc\xc3\x9f \xf0\x9f\x8e\xb8\"}\n\n"
                             "data: {\"type\":\"mystery\"}\n\ndata: not json\n\ndata: [1]\n\n"
                             "data: {\"type\":\"delta\",\"text\":\"x\",\"output_tokens\":\"3\"}\n\n"
                             "data: {\"type\":\"tool_call\",\"id\":\"t0\",\"name\":\"web\"}\n\n"
                             "data: {\"type\":\"tool_call\",\"id\":\"t1\",\"doc_id\":\"d1\",\"client_apply\":true,\n"
                             "data: \"content\":\"# Hi\"}\n\n"
                             "data: {\"type\":\"doc_ref\",\"id\":\"r\",\"verb\":\"created\",\"doc_id\":\"d2\",\"slug\":\"s\",\"url\":\"/d/s\"}\n\n"
                             "data: {\"type\":\"app_ref\",\"app_id\":\"a\",\"name\":\"Shop\",\"public_url\":\"https://s\"}\n\n"
                             "data: {\"type\":\"app_proposal\",\"suggested_name\":\"N\",\"suggested_slug\":\"n\",\"prompt\":\"p\"}\n\n"
                             "data: {\"type\":\"app_ready\",\"app_id\":\"a\",\"name\":\"Shop\",\"web_doc_id\":\"w\"}\n\n"
                             "data: {\"type\":\"code_proposal\",\"path\":\"src/a.rs\",\"content\":\"fn a() {}\"}\n\n"
                             "event: done\ndata: {\"type\":\"done\",\"input_tokens\":12,\"output_tokens\":3,\"strategy\":\"fast\"}\n\n"
                             "data: {\"type\":\"delta\",\"text\":\"late\"}\n\n";

const std::vector<E> everyKindEvents{
    E::frame(Frame::ConversationId{"c1"}),
    E::frame(Frame::Progress{QString::fromUtf8("Reading \xe2\x80\x94 1")}),
    E::frame(Frame::Delta{QString::fromUtf8("Gr\xc3\xbc\xc3\x9f \xf0\x9f\x8e\xb8")}),
    E::frame(Frame::ToolCall{"t0", "web"}),
    E::frame(Frame::ClientApply{"t1", "d1", std::nullopt, "# Hi"}),
    E::frame(Frame::DocRef{"r", "created", "d2", "s", std::nullopt, "/d/s"}),
    E::frame(Frame::AppRef{"a", "Shop", QString("https://s"), std::nullopt}),
    E::frame(Frame::AppProposal{"N", "n", "p"}),
    E::frame(Frame::AppReady{"a", "Shop", std::nullopt, QString("w")}),
    E::frame(Frame::CodeProposal{"src/a.rs", "fn a() {}"}),
    E::frame(Frame::Done{12, 3, "fast"}),
};

} // namespace

TEST(AgentWireFrames, EachTypeReadsAsItsFrameAndMistypedKeysAreNoFrame)
{
    struct Case {
        const char *data;
        std::optional<Frame> frame;
    };
    const std::vector<Case> cases{
        {"[DONE]", Frame(Frame::Done{{}, {}, ""})},
        {R"({"type":"done"})", Frame(Frame::Done{{}, {}, ""})},
        {R"({"type":"done","input_tokens":4.0,"output_tokens":null,"strategy":"deep"})", Frame(Frame::Done{4, {}, "deep"})},
        {R"({"type":"delta"})", Frame(Frame::Delta{""})},
        {R"({"type":"error"})", Frame(Frame::Error{"Unknown error"})},
        {R"({"type":"error","message":null})", Frame(Frame::Error{"Unknown error"})},
        {R"({"type":"error","message":"Busy"})", Frame(Frame::Error{"Busy"})},
        {R"({"type":"tool_call","id":"t","name":"n","client_apply":false})", Frame(Frame::ToolCall{"t", "n"})},
        {R"({"type":"tool_call","id":"t","doc_id":"d","title":"T","content":"c","client_apply":true})",
         Frame(Frame::ClientApply{"t", "d", QString("T"), "c"})},
        {R"({"type":"doc_ref","title":"Plan"})", Frame(Frame::DocRef{"", "", "", "", QString("Plan"), ""})},
        {R"({"type":"conversation_id"})", Frame(Frame::ConversationId{""})},
        {R"({"type":"delta","text":"a","unknown":{"x":[1]}})", Frame(Frame::Delta{"a"})},
        // Text as JSON writes it: escapes (a surrogate pair as one character), space anywhere
        // between tokens, an escaped name, the last of a repeated member winning.
        {R"({"type":"delta","text":"a\"b\\\/\n\t\u00e9\ud83c\udfb8"})", Frame(Frame::Delta{QString::fromUtf8("a\"b\\/\n\t\u00e9\U0001F3B8")})},
        {" {\r\n \"type\" : \"delta\" ,\t\"text\" : \"w\" } \n", Frame(Frame::Delta{"w"})},
        {R"({"\u0074ype":"delta","text":"k"})", Frame(Frame::Delta{"k"})},
        {R"({"type":"delta","text":7,"text":"b"})", Frame(Frame::Delta{"b"})},
        {R"({"type":"done","input_tokens":1e2,"output_tokens":-0})", Frame(Frame::Done{100, 0, ""})},
        {R"({"type":"done","input_tokens":9223372036854775807})", Frame(Frame::Done{INT64_MAX, {}, ""})},
        {R"({"type":"done","input_tokens":-9223372036854775808})", Frame(Frame::Done{INT64_MIN, {}, ""})},
        // No frame: text that is not JSON (a lone surrogate, a raw control character, a leading
        // zero, anything after the object), a number past 64 bits, a repeat of the wrong type.
        {R"({"type":"delta","text":"\ud83c"})", std::nullopt},
        {R"({"type":"delta","text":"\udfb8\ud83c"})", std::nullopt},
        {"{\"type\":\"delta\",\"text\":\"a\tb\"}", std::nullopt},
        {R"({"type":"done","input_tokens":01})", std::nullopt},
        {R"({"type":"delta"} x)", std::nullopt},
        {R"({"type":"delta"}{})", std::nullopt},
        {R"({"type":"delta",})", std::nullopt},
        {R"({"type":"done","input_tokens":18446744073709551615})", std::nullopt},
        {R"({"type":"delta","text":"b","text":7})", std::nullopt},
        // No frame: a mistyped key anywhere in the table, whatever the frame's type uses.
        {R"({"type":"done","input_tokens":"5"})", std::nullopt},
        {R"({"type":"done","input_tokens":1.5})", std::nullopt},
        {R"({"type":"delta","text":"a","output_tokens":"3"})", std::nullopt},
        {R"({"type":"delta","text":7})", std::nullopt},
        {R"({"type":"delta","client_apply":"yes"})", std::nullopt},
        {R"({"type":"progress","title":false})", std::nullopt},
        // No frame: not an object, no type, an unknown type, a type in another case.
        {R"({"text":"a"})", std::nullopt},
        {R"({"type":null})", std::nullopt},
        {R"({"type":3})", std::nullopt},
        {R"({"type":"Delta","text":"a"})", std::nullopt},
        {R"({"type":"await_tool_results"})", std::nullopt},
        {R"(["delta"])", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Frame::decode(SSEFrame{"anything", QByteArray(c.data)}), c.frame) << c.data;
        if (c.frame && QByteArray(c.data) != "[DONE]")
            EXPECT_EQ(Frame::parse(QByteArray(c.data)), c.frame) << c.data;
    }
    EXPECT_FALSE(Frame::parse("[DONE]")) << "the marker is an event's, not a JSON object";
    // Ill-formed UTF-8 is no JSON text; the event's data is repaired before it is read.
    const QByteArray illFormed = "{\"type\":\"delta\",\"text\":\"a\xff\"}";
    EXPECT_FALSE(Frame::parse(illFormed));
    EXPECT_EQ(Frame::decode(SSEFrame{"message", illFormed}), Frame(Frame::Delta{QStringLiteral("a\uFFFD")}));
    EXPECT_TRUE(Frame(Frame::Done{}).isTerminal());
    EXPECT_TRUE(Frame(Frame::Error{}).isTerminal());
    EXPECT_FALSE(Frame(Frame::ConversationId{}).isTerminal());
}

TEST(AgentRejections, StatusesAndPaymentBodiesClassify)
{
    struct Case {
        int status;
        std::optional<QByteArray> body;
        R rejection;
    };
    const std::vector<Case> cases{
        {401, QByteArray(R"({"error":"app_limit"})"), R(R::AuthExpired{})},
        {500, QByteArray(R"({"error":"app_limit"})"), R(R::Http{500})},
        {404, std::nullopt, R(R::Http{404})},
        {402, std::nullopt, R(R::OutOfCredits{})},
        {402, QByteArray(), R(R::OutOfCredits{})},
        {402, QByteArray("<html>"), R(R::OutOfCredits{})},
        {402, QByteArray(R"(["standard_tier_locked"])"), R(R::OutOfCredits{})},
        {402, QByteArray(R"("app_limit")"), R(R::OutOfCredits{})},
        {402, QByteArray(R"({"code":"app_limit"})"), R(R::AppLimitReached{})},
        {402, QByteArray(R"({"error":"standard_tier_locked","message":"Upgrade first."})"), R(R::StandardTierLocked{"Upgrade first."})},
        {402, QByteArray(R"({"error":"standard_tier_locked","message":""})"), R(R::StandardTierLocked{})},
        {402, QByteArray(R"({"error":"standard_tier_locked","message":7})"), R(R::StandardTierLocked{})},
        {402, QByteArray(R"({"error":"no_credits","code":"standard_tier_locked"})"), R(R::OutOfCredits{})},
        {402, QByteArray(R"({"error":{"x":1},"code":"app_limit","message":"Five apps."})"), R(R::AppLimitReached{"Five apps."})},
        {402, QByteArray(R"({"error":"App_Limit"})"), R(R::OutOfCredits{})},
        {402, QByteArray(R"({"error":"app_limit "})"), R(R::OutOfCredits{})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(R::classify(c.status, c.body), c.rejection) << c.status << " " << c.body.value_or("(none)").toStdString();
}

TEST(AgentStreamDecoder, EveryCutOfTheAnswerGivesTheSameEvents)
{
    ASSERT_EQ(decoded(answer(200, everyKind)), everyKindEvents);
    for (qsizetype cut = 1; cut < everyKind.size(); ++cut)
        ASSERT_EQ(decoded(answer(200, everyKind, {cut})), everyKindEvents) << "cut at " << cut;
    std::vector<qsizetype> everyByte;
    for (qsizetype i = 1; i < everyKind.size(); ++i)
        everyByte.push_back(i);
    EXPECT_EQ(decoded(answer(200, everyKind, everyByte)), everyKindEvents);
}

TEST(AgentStreamDecoder, EndingsOfAnAnswer)
{
    struct Case {
        const char *what;
        HTTPStreamResponse response;
        std::vector<E> events;
    };
    const QByteArray twoDeltas = "data: {\"type\":\"delta\",\"text\":\"a\"}\n\ndata: {\"type\":\"delta\",\"text\":\"b\"}\n\n";
    const std::vector<E> deltas{E::frame(Frame::Delta{"a"}), E::frame(Frame::Delta{"b"})};
    auto then = [&](std::vector<E> more) {
        std::vector<E> all = deltas;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // One line of 5,000 bytes crosses the 4,096-byte mark: it is kept whole, so its message reads.
    const QByteArray opening = "{\"error\":\"standard_tier_locked\",\"message\":\"";
    const QByteArray closing = "\",\"x\":1}";
    const QString message(5000 - opening.size() - closing.size(), u'm');
    const QByteArray longLine = opening + message.toUtf8() + closing;
    QByteArray manyLines;
    for (int i = 0; i < 1000; ++i)
        manyLines += "0123456789\n";
    const std::vector<Case> cases{
        {"lines end without a terminal frame", answer(200, twoDeltas), then({E::interrupted()})},
        {"an event left without its empty line", answer(200, twoDeltas + "data: {\"type\":\"done\"}"), then({E::interrupted()})},
        {"a failed read", answer(200, twoDeltas, {}, true), then({E::rejected(R::Transport{"You're offline."}), E::interrupted()})},
        {"[DONE] ends it", answer(200, twoDeltas + "data: [DONE]\n\n" + twoDeltas), then({E::frame(Frame::Done{{}, {}, ""})})},
        {"error ends it", answer(200, "data: {\"type\":\"error\"}\n\n" + twoDeltas), {E::frame(Frame::Error{"Unknown error"})}},
        {"an empty 2xx", answer(204, ""), {E::interrupted()}},
        {"401", answer(401, twoDeltas), {E::rejected(R::AuthExpired{})}},
        {"500", answer(500, "{\"error\":\"app_limit\"}"), {E::rejected(R::Http{500})}},
        {"402 empty", answer(402, ""), {E::rejected(R::OutOfCredits{})}},
        {"402 app limit", answer(402, "{\"code\":\"app_limit\"}"), {E::rejected(R::AppLimitReached{})}},
        {"402 over two lines", answer(402, "{\"error\":\"standard_tier_locked\",\n\"message\":\"Pay\"}"),
         {E::rejected(R::StandardTierLocked{"Pay"})}},
        {"402 read until it failed", answer(402, "{\"code\":\"app_limit\"}\n", {}, true), {E::rejected(R::AppLimitReached{})}},
        {"402 on one line of 5,000 bytes", answer(402, longLine + "\n"), {E::rejected(R::StandardTierLocked{message})}},
        // Past the mark the rest is never read, so the object is cut and says nothing.
        {"402 of many short lines", answer(402, "{\"error\":\"standard_tier_locked\",\"x\":\"\n" + manyLines + "\"}"),
         {E::rejected(R::OutOfCredits{})}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decoded(c.response), c.events) << c.what;
    ASSERT_EQ(longLine.size(), 5000);
}

TEST(AgentStreamDecoder, ItStopsReadingAtTheEndAndWhenTheConsumerLetsGo)
{
    for (bool consumerStops : {false, true}) {
        auto [lines, feed] = AsyncStream<QByteArray>::make();
        feed.yield("data: {\"type\":\"delta\",\"text\":\"a\"}");
        feed.yield(QByteArray());
        // A consumer that stops leaves an answer that has not ended: no interrupted follows.
        if (!consumerStops) {
            feed.yield("data: {\"type\":\"done\"}");
            feed.yield(QByteArray());
        }
        const HTTPEventStreamResponse response = HTTPEventStreamResponse::fromLines({200, lines});
        lines = {};
        auto [events, eventFeed] = AsyncStream<E>::make();
        // The caller's part: a consumer that lets go closes the answer.
        eventFeed.onTermination([response] { response.close(); });
        const QCoro::Task<> decoding = AgentStreamDecoder::decode(response, eventFeed);
        if (consumerStops) {
            EXPECT_EQ(take(events, 1), std::vector{E::frame(Frame::Delta{"a"})});
            events.close();
            EXPECT_TRUE(waitUntil([&] { return feed.isTerminated(); }));
            EXPECT_EQ(take(events), std::vector<E>());
        } else {
            EXPECT_EQ(take(events).size(), 2u);
        }
        EXPECT_TRUE(feed.isTerminated()) << consumerStops;
        EXPECT_TRUE(waitUntil([&] { return decoding.isReady(); })) << consumerStops << ": the decoder is still running";
    }
}

// Over the real transport from the loopback server.
class AgentStreamLive : public ScriptedServerTest {
protected:
    static std::vector<E> overTheWire(const QByteArray &body, JSONValue::Object more = {})
    {
        JSONValue::Object script{{"sse", QString::fromLatin1(body.toBase64())}, {"chunk", 7}};
        for (auto &[key, value] : more)
            script[key] = value;
        server->reset(script);
        auto transport = URLSessionTransport::longTurn(10, 60);
        HTTPRequest request{QStringLiteral("GET"), QUrl(server->origin().toString() + "/sse"), {}, {}, std::nullopt};
        return decoded(run(transport->stream(request)));
    }
};

TEST_F(AgentStreamLive, AnAnswerReadInSmallPiecesAndADroppedConnection)
{
    EXPECT_EQ(overTheWire(everyKind), everyKindEvents);
    const std::vector<E> dropped = overTheWire("data: {\"type\":\"delta\",\"text\":\"a\"}\n\n",
                                               {{"framing", "chunked"}, {"reset_after_body", true}});
    // Qt now and then reports a chunked answer cut before its last chunk as finished (a few in a
    // hundred on a busy machine; the transport's own tests take the same two outcomes): the answer
    // then ends as one that stopped without its terminal frame, with no transport error.
    ASSERT_TRUE(dropped.size() == 3u || dropped.size() == 2u) << dropped.size();
    EXPECT_EQ(dropped.front(), E::frame(Frame::Delta{"a"}));
    if (dropped.size() == 3u)
        EXPECT_TRUE(dropped[1].asRejection() && dropped[1].asRejection()->as<R::Transport>());
    EXPECT_TRUE(dropped.back().isInterrupted());
}

// A loopback server that answers any request with an event stream's head and one delta, and then
// holds the answer open; it watches its side of the connection.
class HeldAnswerServer {
public:
    HeldAnswerServer()
    {
        listener_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = listener_.nextPendingConnection();
            served_ = socket;
            QObject::connect(socket, &QTcpSocket::disconnected, [this] { closed_ = true; });
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                request_ += socket->readAll();
                if (answered_ || !request_.contains("\r\n\r\n"))
                    return;
                answered_ = true;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n");
                const QByteArray frame = "data: {\"type\":\"delta\",\"text\":\"a\"}\n\n";
                socket->write(QByteArray::number(frame.size(), 16) + "\r\n" + frame + "\r\n");
            });
        });
    }

    QUrl url(const QString &path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(listener_.serverPort()).arg(path)); }
    bool answered() const { return answered_; }
    // The server's side of the connection is still open.
    bool holding() const { return served_ && served_->state() == QAbstractSocket::ConnectedState && !closed_; }
    bool closed() const { return closed_; }

private:
    QTcpServer listener_;
    QPointer<QTcpSocket> served_;
    QByteArray request_;
    bool answered_ = false;
    bool closed_ = false;
};

TEST(AgentStreamSocket, AConsumerThatStopsClosesTheServersSocket)
{
    using Transport = std::shared_ptr<URLSessionTransport>;
    // A turn's events and, when the decoder is called directly, its task.
    struct Turn {
        AsyncStream<E> events;
        std::optional<QCoro::Task<>> decoding;
    };
    struct Case {
        const char *what;
        std::function<Turn(const HeldAnswerServer &, const Transport &)> turn;
    };
    const auto request = [](const HeldAnswerServer &server) {
        return HTTPRequest{QStringLiteral("GET"), server.url("/turn"), {}, {}, std::nullopt};
    };
    // The decoder called as its caller must: a consumer that lets go closes the answer.
    const auto decoder = [](HTTPEventStreamResponse response) {
        auto [events, feed] = AsyncStream<E>::make();
        feed.onTermination([response] { response.close(); });
        return Turn{events, AgentStreamDecoder::decode(std::move(response), feed)};
    };
    const std::vector<Case> cases{
        {"the decoder over the answer's lines",
         [&](const HeldAnswerServer &server, const Transport &transport) {
             return decoder(HTTPEventStreamResponse::fromLines(run(transport->stream(request(server)))));
         }},
        {"the decoder over the answer's events",
         [&](const HeldAnswerServer &server, const Transport &transport) {
             return decoder(run(transport->eventStream(request(server))));
         }},
        {"the live agent's turn",
         [](const HeldAnswerServer &server, const Transport &transport) {
             LiveBackend backend(VornEnvironment{server.url({}), QUrl("https://web.example.com")}, transport, transport,
                                 std::make_shared<MemoryCredentialStore>(VornTokens{"tok", "ref", 1}));
             return Turn{backend.agent()->run({}), std::nullopt};
         }},
    };
    for (const Case &c : cases) {
        HeldAnswerServer server;
        // Kept for the whole case, and waiting far longer for data than the case waits for the
        // close: a pool that went away, or gave up on a quiet answer, would close the socket itself.
        const Transport transport = URLSessionTransport::longTurn(600, 600);
        Turn turn = c.turn(server, transport);
        EXPECT_EQ(take(turn.events, 1), std::vector{E::frame(Frame::Delta{"a"})}) << c.what;
        ASSERT_TRUE(server.holding()) << c.what << ": the answer is still open before the consumer stops";
        turn.events.close();
        EXPECT_TRUE(waitUntil([&] { return server.closed(); })) << c.what << ": the server's socket stays open";
        EXPECT_EQ(take(turn.events), std::vector<E>()) << c.what << ": no interrupted";
        if (turn.decoding)
            EXPECT_TRUE(waitUntil([&] { return turn.decoding->isReady(); })) << c.what << ": the decoder is still running";
    }
}

// The live service against the scripted server.
class LiveAgent : public ScriptedServerTest {
protected:
    static inline const QString agentPath = QStringLiteral("/api/chat/dyra/agent");
    static inline const QByteArray helloAnswer = "data: {\"type\":\"delta\",\"text\":\"hi\"}\n\ndata: [DONE]\n\n";

    static std::shared_ptr<LiveBackend> backend(std::optional<VornTokens> tokens, QUrl origin = server->origin())
    {
        // A channel, so the client has a default header of its own that the turn must not carry.
        return std::make_shared<LiveBackend>(VornEnvironment{origin, QUrl("https://web.example.com")}, URLSessionTransport::longTurn(5, 30),
                                             URLSessionTransport::longTurn(5, 30),
                                             std::make_shared<MemoryCredentialStore>(std::move(tokens)), QStringLiteral("beta"));
    }
    static JSONValue::Array agentRequests()
    {
        JSONValue::Array sent;
        for (const JSONValue &request : server->requests())
            if (request["path"]->stringValue() == agentPath)
                sent.push_back(request);
        return sent;
    }
    static int64_t refreshes() { return *(*server->log()["refresh_count"]).intValue(); }
};

TEST_F(LiveAgent, PostsTheBodyWithOnlyItsOwnHeaders)
{
    scriptRoutes(*server, {{agentPath, {200, helloAnswer, {{"type", "text/event-stream"}}}}});
    const AgentRequestBody body{{{"user", "hi", std::nullopt}}, std::nullopt, std::nullopt, QString("ws-1"), std::nullopt, QString("fast"),
                                QString("t-1")};
    const auto events = take(backend(VornTokens{"tok", "ref", 1})->agent()->run(body));
    EXPECT_EQ(events, (std::vector{E::frame(Frame::Delta{"hi"}), E::frame(Frame::Done{{}, {}, ""})}));
    const JSONValue::Array sent = agentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"]->stringValue(), "POST");
    EXPECT_EQ(fromBase64(*sent[0]["body"]), QByteArray::fromStdString(body.toWire().dump()));
    EXPECT_EQ(loggedHeader(sent[0], "Accept"), "text/event-stream");
    EXPECT_EQ(loggedHeader(sent[0], "Content-Type"), "application/json");
    EXPECT_EQ(loggedHeader(sent[0], "Authorization"), "Bearer tok");
    EXPECT_EQ(loggedHeader(sent[0], VornHTTPClient::channelHeader), std::nullopt);
}

TEST_F(LiveAgent, A401IsRefreshedOnceAndNeverAThirdTime)
{
    struct Case {
        const char *what;
        std::optional<VornTokens> tokens;
        QString bearer; // the only token the route takes
        std::vector<E> events;
        size_t requests;
        int64_t refreshes;
        std::optional<QString> firstAuthorization;
    };
    const std::vector<Case> cases{
        {"no tokens: no Authorization and nothing to refresh", std::nullopt, "new-access", {E::rejected(R::AuthExpired{})}, 1, 0,
         std::nullopt},
        {"the refreshed token is taken", VornTokens{"old", "ref", 1}, "new-access",
         {E::frame(Frame::Delta{"hi"}), E::frame(Frame::Done{{}, {}, ""})}, 2, 1, QString("Bearer old")},
        {"a second 401 is final", VornTokens{"old", "ref", 1}, "never", {E::rejected(R::AuthExpired{})}, 2, 1, QString("Bearer old")},
    };
    for (const Case &c : cases) {
        JSONValue::Object route{{"status", 200}, {"body", QString::fromLatin1(helloAnswer)}, {"type", "text/event-stream"},
                                {"bearer", c.bearer}};
        server->reset(JSONValue::Object{{"routes", JSONValue::Object{{agentPath, route}}}, {"refresh_delay", 0}});
        EXPECT_EQ(take(backend(c.tokens)->agent()->run({})), c.events) << c.what;
        const JSONValue::Array sent = agentRequests();
        ASSERT_EQ(sent.size(), c.requests) << c.what;
        EXPECT_EQ(refreshes(), c.refreshes) << c.what;
        EXPECT_EQ(loggedHeader(sent[0], "Authorization"), c.firstAuthorization) << c.what;
        if (c.requests == 2)
            EXPECT_EQ(loggedHeader(sent[1], "Authorization"), "Bearer new-access") << c.what;
    }
}

TEST_F(LiveAgent, FailuresToSendAreTransportRejectionsThenInterrupted)
{
    scriptRoutes(*server, {{agentPath, {0}}});
    struct Case {
        const char *what;
        std::shared_ptr<LiveBackend> backend;
    };
    const std::vector<Case> cases{
        {"the connection is reset", backend(VornTokens{"tok", "ref", 1})},
        {"nothing listens", backend(VornTokens{"tok", "ref", 1}, QUrl("http://127.0.0.1:1"))},
        // The bearer never travels in the clear beyond this machine: nothing is sent at all.
        {"a plain-http origin elsewhere", backend(VornTokens{"tok", "ref", 1}, QUrl("http://agent.example.com"))},
    };
    for (const Case &c : cases) {
        const auto events = take(c.backend->agent()->run({}));
        ASSERT_EQ(events.size(), 2u) << c.what;
        EXPECT_TRUE(events[0].asRejection() && events[0].asRejection()->as<R::Transport>()) << c.what;
        EXPECT_TRUE(events[1].isInterrupted()) << c.what;
    }
    const auto plain = take(backend(VornTokens{"tok", "ref", 1}, QUrl("http://agent.example.com"))->agent()->run({}));
    EXPECT_EQ(plain[0], E::rejected(R::Transport{"Connection failed: the sign-in is only sent over a secure connection"}));
}

TEST_F(LiveAgent, ARefusingStatusArrivesAsTheDecoderReadsIt)
{
    scriptRoutes(*server, {{agentPath, {402, R"({"error":"app_limit","message":"Five apps."})"}}});
    EXPECT_EQ(take(backend(VornTokens{"tok", "ref", 1})->agent()->run({})), std::vector{E::rejected(R::AppLimitReached{"Five apps."})});
}

namespace {

struct MemoryAgentWorld {
    std::shared_ptr<MemoryState> state;
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});

    explicit MemoryAgentWorld(MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{})) : state(MemoryState::create(std::move(seed))) {}
    std::vector<E> run(AgentRequestBody body) { return take(MemoryAgentService(state, credentials).run(std::move(body))); }
    QList<AgentRequestBody> runs()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.agentRuns; });
    }
};

AgentRequestBody said(QList<AgentChatMessage> messages, std::optional<QString> strategy = std::nullopt)
{
    return {std::move(messages), std::nullopt, QString("conv-given"), std::nullopt, std::nullopt, std::move(strategy), std::nullopt};
}

std::vector<E> framesOf(const QList<Frame> &frames)
{
    std::vector<E> events;
    for (const Frame &frame : frames)
        events.push_back(E::frame(frame));
    return events;
}

} // namespace

TEST(MemoryAgent, TheEchoSplitsAtSpacesAndCountsWhatAReaderSees)
{
    struct Case {
        const char *what;
        AgentRequestBody body;
        QList<Frame> frames;
    };
    const auto user = [](const char *text) { return AgentChatMessage{"user", QString::fromUtf8(text), std::nullopt}; };
    const std::vector<Case> cases{
        {"no user message", said({{"assistant", "Hello there", std::nullopt}}), {Frame::Delta{"Vorny:"}, Frame::Done{0, 1, "standard"}}},
        {"no messages, the body's strategy", said({}, QString("deep")), {Frame::Delta{"Vorny:"}, Frame::Done{0, 1, "deep"}}},
        {"the last user message, not the assistant after it",
         said({user("first"), user("play it"), {"assistant", "ok", std::nullopt}, {"User", "not this", std::nullopt}}),
         {Frame::Delta{"Vorny:"}, Frame::Delta{" play"}, Frame::Delta{" it"}, Frame::Done{1, 3, "standard"}}},
        {"runs of spaces separate once", said({user("  a  b ")}),
         {Frame::Delta{"Vorny:"}, Frame::Delta{" a"}, Frame::Delta{" b"}, Frame::Done{1, 3, "standard"}}},
        {"tabs and line breaks stay in words", said({user("a\tb\nc d")}),
         {Frame::Delta{"Vorny:"}, Frame::Delta{" a\tb\nc"}, Frame::Delta{" d"}, Frame::Done{1, 3, "standard"}}},
        // Nine characters a reader sees: a family emoji, a flag, e with a combining acute, and six letters.
        {"graphemes, not code units",
         said({user("\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7\xf0\x9f\x87\xab\xf0\x9f\x87\xb7"
                    "e\xcc\x81guitar")}),
         {Frame::Delta{"Vorny:"},
          Frame::Delta{QString::fromUtf8(" \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7\xf0\x9f\x87\xab"
                                         "\xf0\x9f\x87\xb7" "e\xcc\x81guitar")},
          Frame::Done{9 / 4, 2, "standard"}}},
    };
    MemoryAgentWorld world;
    for (const Case &c : cases) {
        EXPECT_EQ(MemoryAgentService::echo(c.body), c.frames) << c.what;
        EXPECT_EQ(world.run(c.body), framesOf(c.frames)) << c.what;
    }
    EXPECT_EQ(world.runs().size(), qsizetype(cases.size()));
    EXPECT_EQ(world.runs().front(), cases.front().body);
}

TEST(MemoryAgent, ATurnWithoutAConversationGetsOneFromTheCounterFirst)
{
    MemoryAgentWorld world;
    const QString before = world.state->nextId("probe");
    const auto first = world.run({});
    const auto second = world.run({});
    const QString after = world.state->nextId("probe");
    const int64_t start = before.section(u'-', 1).toLongLong();
    EXPECT_EQ(first.front(), E::frame(Frame::ConversationId{"conv-" + QString::number(start + 1)}));
    EXPECT_EQ(second.front(), E::frame(Frame::ConversationId{"conv-" + QString::number(start + 2)}));
    EXPECT_EQ(after, "probe-" + QString::number(start + 3));
    EXPECT_EQ(std::vector(first.begin() + 1, first.end()), framesOf(MemoryAgentService::echo({})));
    EXPECT_EQ(world.run(said({})).front(), E::frame(Frame::Delta{"Vorny:"})) << "a given conversation gets no new one";
}

TEST(MemoryAgent, SeededScriptsAndRefusals)
{
    const QList<Frame> script{Frame::Delta{"a"}, Frame::Progress{"p"}, Frame::Error{"stop"}, Frame::Delta{"never"}, Frame::Done{}};
    struct Case {
        const char *what;
        std::optional<QList<Frame>> script;
        std::optional<R> rejection;
        bool signedIn;
        std::vector<E> events;
        bool recorded;
    };
    const std::vector<Case> cases{
        {"the script up to its terminal frame", script, std::nullopt, true, framesOf(script.first(3)), true},
        {"a script without a terminal frame, and no interrupted", QList<Frame>{Frame::Delta{"a"}, Frame::Delta{"b"}}, std::nullopt, true,
         framesOf({Frame::Delta{"a"}, Frame::Delta{"b"}}), true},
        {"an empty script sends nothing", QList<Frame>{}, std::nullopt, true, {}, true},
        {"a seeded refusal, unchanged", script, R(R::AppLimitReached{"Five apps."}), true, {E::rejected(R::AppLimitReached{"Five apps."})}, false},
        {"signed out", script, R(R::Http{503}), false, {E::rejected(R::AuthExpired{})}, false},
    };
    for (const Case &c : cases) {
        MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
        seed.agentScript = c.script;
        seed.agentRejection = c.rejection;
        MemoryAgentWorld world(seed);
        if (!c.signedIn)
            world.credentials->clear();
        const QString before = world.state->nextId("probe");
        EXPECT_EQ(world.run(said({})), c.events) << c.what;
        EXPECT_EQ(world.runs().size(), c.recorded ? 1 : 0) << c.what;
        EXPECT_EQ(world.state->nextId("probe"), "probe-" + QString::number(before.section(u'-', 1).toLongLong() + 1))
            << c.what << ": a given conversation spends no id";
    }
}

TEST(MemoryAgent, TheBackendsAgentRunsOnItsState)
{
    MemoryBackend backend(MemorySeed::makeDefault(DemoSecrets{}), std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}),
                          QUrl("https://harbex.test"));
    take(backend.agent()->run(said({{"user", "hi", std::nullopt}})));
    EXPECT_EQ(backend.state()->transact([](MemoryState::Turn &turn) { return turn.fields.agentRuns.size(); }), 1);
}
