#include "TestSupport.h"

#include "VornAPIKit/Core/SSEFrameParser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

class TransportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << "the scripted server did not start";
        server->reset();
    }

    static QUrl at(const QString &pathAndQuery) { return QUrl(server->origin().toString() + pathAndQuery); }
    static QUrl answer(int status, const QByteArray &body)
    {
        return at(QStringLiteral("/api/answer?status=%1&body=%2").arg(status).arg(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(body)))));
    }

    static QCoro::Task<QStringList> readLines(HTTPStreamResponse response)
    {
        QStringList lines;
        while (auto line = co_await response.lines.next())
            lines << *line;
        co_return lines;
    }

    static inline ScriptedServer *server = nullptr;
    URLSessionTransport transport;
};

TEST_F(TransportTest, ErrorStatusesAreAnswersNotFailures)
{
    const HTTPResponse response = run(transport.perform(HTTPRequest{QStringLiteral("GET"), answer(500, "broken"), {}, {}, {}}));
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "broken");
    EXPECT_EQ(response.header(QStringLiteral("content-type")), QStringLiteral("application/json"));

    const HTTPStreamResponse stream =
        run(transport.stream(HTTPRequest{QStringLiteral("GET"), answer(500, "line one\nline two"), {}, {}, {}}));
    EXPECT_EQ(stream.status, 500);
    EXPECT_EQ(run(readLines(stream)), (QStringList{"line one", "line two"}));
}

TEST_F(TransportTest, SendsMethodHeadersAndBody)
{
    HTTPRequest request{QStringLiteral("PATCH"), at(QStringLiteral("/echo")), {{QStringLiteral("X-Probe"), QStringLiteral("1")}},
                        QByteArray("{\"a\":1}"), 5.0};
    const JSONValue echo = JSONValue::parse(run(transport.perform(request)).body);
    EXPECT_EQ(echo[QStringLiteral("method")], JSONValue("PATCH"));
    EXPECT_EQ(loggedHeader(echo, QStringLiteral("X-Probe")), QStringLiteral("1"));
    EXPECT_EQ(fromBase64(*echo[QStringLiteral("body")]), "{\"a\":1}");
}

TEST_F(TransportTest, AStalledServerEndsAsOfflineAfterTheRequestsTimeOut)
{
    QElapsedTimer clock;
    clock.start();
    const VornError error = errorOf(transport.perform(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/stall")), {}, {}, 1.0}));
    EXPECT_EQ(error, VornError::offline());
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000);

    // The same limit holds for a streamed answer whose head never comes.
    clock.restart();
    const VornError streamError = errorOf(transport.stream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/stall")), {}, {}, 1.0}));
    EXPECT_EQ(streamError, VornError::offline());
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(TransportTest, ABodyThatStallsEndsTheLinesWithOffline)
{
    server->reset(JSONValue::object({{QStringLiteral("sse"), JSONValue(QString::fromLatin1(QByteArray("data: a\n\npartial").toBase64()))},
                                     {QStringLiteral("chunk"), JSONValue(1000)},
                                     {QStringLiteral("stall_after_body"), JSONValue(true)}}));
    // The limit is the time without a byte: the stall after the body is what runs it out. It must also
    // outlast the server's first answer on a loaded machine, which one second did not.
    HTTPStreamResponse response = run(transport.stream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/sse")), {}, {}, 4.0}));
    EXPECT_EQ(response.status, 200);
    QStringList lines;
    auto consume = [](HTTPStreamResponse r, QStringList *out) -> QCoro::Task<> {
        while (auto line = co_await r.lines.next())
            *out << *line;
    };
    try {
        run(consume(response, &lines));
        ADD_FAILURE() << "the lines ended without an error";
    } catch (const VornError &error) {
        EXPECT_EQ(error, VornError::offline());
    }
    // The unfinished line goes with the failed read.
    EXPECT_EQ(lines, (QStringList{"data: a", ""}));
}

TEST_F(TransportTest, ACancelIsACancelNotATimeOut)
{
    CancellationToken cancel;
    QTimer::singleShot(200, [cancel] { cancel.cancel(); });
    QElapsedTimer clock;
    clock.start();
    const VornError error =
        errorOf(transport.perform(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/stall")), {}, {}, 20.0}, cancel));
    EXPECT_TRUE(error.isCancellation()) << error.what();
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(TransportTest, NoListenerIsOffline)
{
    // A port of the control server's second origin that nobody listens on any more is hard to
    // find portably; port 9 (discard) on loopback is closed on test machines.
    const VornError error = errorOf(transport.perform(HTTPRequest{QStringLiteral("GET"), QUrl(QStringLiteral("http://127.0.0.1:9/x")), {}, {}, 5.0}));
    EXPECT_EQ(error, VornError::offline());
}

TEST_F(TransportTest, ACrossOriginRedirectDropsAuthorizationAndCookies)
{
    const QUrl target(server->otherOrigin().toString() + QStringLiteral("/echo"));
    HTTPRequest request{QStringLiteral("GET"),
                        at(QStringLiteral("/redirect?to=") + QString::fromLatin1(QUrl::toPercentEncoding(target.toString()))),
                        {{QStringLiteral("Authorization"), QStringLiteral("Bearer secret")},
                         {QStringLiteral("Cookie"), QStringLiteral("session=secret")},
                         {QStringLiteral("X-Keep"), QStringLiteral("yes")}},
                        {},
                        5.0};
    const HTTPResponse response = run(transport.perform(request));
    ASSERT_EQ(response.status, 200);
    const JSONValue echo = JSONValue::parse(response.body);
    EXPECT_FALSE(loggedHeader(echo, QStringLiteral("Authorization")));
    EXPECT_FALSE(loggedHeader(echo, QStringLiteral("Cookie")));
    EXPECT_EQ(loggedHeader(echo, QStringLiteral("X-Keep")), QStringLiteral("yes"));
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1][QStringLiteral("port")]->intValue(), server->otherOrigin().port());

    // Within one origin the sign-in goes along.
    request.url = at(QStringLiteral("/redirect?status=307&to=") + QString::fromLatin1(QUrl::toPercentEncoding(at(QStringLiteral("/echo")).toString())));
    const JSONValue sameOrigin = JSONValue::parse(run(transport.perform(request)).body);
    EXPECT_EQ(loggedHeader(sameOrigin, QStringLiteral("Authorization")), QStringLiteral("Bearer secret"));
}

TEST_F(TransportTest, StreamsTheBodyAsLinesAndClosingStopsTheRead)
{
    QByteArray body;
    for (int i = 0; i < 2000; ++i)
        body += "data: " + QByteArray::number(i) + "\r\n\r\n";
    server->reset(JSONValue::object({{QStringLiteral("sse"), JSONValue(QString::fromLatin1(body.toBase64()))},
                                     {QStringLiteral("chunk"), JSONValue(64)},
                                     {QStringLiteral("chunk_delay"), JSONValue(0.002)}}));
    HTTPStreamResponse response = run(transport.stream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/sse")), {}, {}, 5.0}));
    ASSERT_EQ(response.status, 200);
    auto firstFrames = [](AsyncStream<QByteArray> lines) -> QCoro::Task<std::vector<SSEFrame>> {
        SSEFrameParser parser;
        std::vector<SSEFrame> frames;
        while (frames.size() < 3) {
            auto line = co_await lines.next();
            if (!line)
                break;
            if (auto frame = parser.consume(*line))
                frames.push_back(*frame);
        }
        lines.close();
        co_return frames;
    };
    QElapsedTimer clock;
    clock.start();
    const auto frames = run(firstFrames(response.lines));
    EXPECT_EQ(frames, (std::vector<SSEFrame>{{"message", "0"}, {"message", "1"}, {"message", "2"}}));
    // The whole body would take seconds at this pace; closing ended the read long before.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(TransportTest, ServerSentEventsCutIntoSingleBytesDecodeToTheSameFrames)
{
    const QByteArray body("event: change\r\ndata: Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x8e\xb8\r\n\r\n: keep-alive\n\ndata: a\rb\n\nevent: x\ndata: last\n\ndata: never closed\n");
    server->reset(JSONValue::object({{QStringLiteral("sse"), JSONValue(QString::fromLatin1(body.toBase64()))},
                                     {QStringLiteral("chunk"), JSONValue(1)},
                                     {QStringLiteral("chunk_delay"), JSONValue(0.001)}}));
    HTTPStreamResponse response = run(transport.stream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/sse")), {}, {}, 5.0}));
    SSEFrameParser parser;
    std::vector<SSEFrame> frames;
    for (const QString &line : run(readLines(response))) {
        if (auto frame = parser.consume(line.toUtf8()))
            frames.push_back(*frame);
    }
    EXPECT_EQ(frames, (std::vector<SSEFrame>{{"change", "Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x8e\xb8"},
                                             {"message", "a\rb"},
                                             {"x", "last"}}));
}

TEST_F(TransportTest, OnlyHttpIsCarriedSoNoURLCanWriteALocalFile)
{
    const QString target = QStringLiteral(OXB_TEST_TMP "/written-by-put.txt");
    QFile::remove(target);
    const HTTPRequest put{QStringLiteral("PUT"), QUrl::fromLocalFile(target), {}, QByteArray("part bytes"), 5.0};
    EXPECT_EQ(errorOf(transport.perform(put)), VornError::unreachable());
    EXPECT_EQ(errorOf(transport.stream(put)), VornError::unreachable());
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(TransportTest, CookiesStayWithTheirTransport)
{
    URLSessionTransport other;
    const QUrl url = at(QStringLiteral("/echo"));
    QNetworkCookie cookie("session", "abc");
    cookie.setDomain(url.host());
    cookie.setPath(QStringLiteral("/"));
    transport.cookieJar()->insertCookie(cookie);
    const JSONValue mine = JSONValue::parse(run(transport.perform(HTTPRequest{QStringLiteral("GET"), url, {}, {}, 5.0})).body);
    const JSONValue theirs = JSONValue::parse(run(other.perform(HTTPRequest{QStringLiteral("GET"), url, {}, {}, 5.0})).body);
    EXPECT_EQ(loggedHeader(mine, QStringLiteral("Cookie")), QStringLiteral("session=abc"));
    EXPECT_FALSE(loggedHeader(theirs, QStringLiteral("Cookie")));
}

TEST_F(TransportTest, BrokenCompressionIsAnInvalidResponseNeverASuccess)
{
    const HTTPResponse fine = run(transport.perform(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/gzip?kind=ok")), {}, {}, 10.0}));
    EXPECT_EQ(fine.status, 200);
    EXPECT_EQ(JSONValue::parse(fine.body), JSONValue::object({{QStringLiteral("ok"), true}}));

    for (const char *kind : {"corrupt", "bomb"}) {
        for (const char *status : {"200", "404"}) {
            const QUrl url = at(QStringLiteral("/gzip?kind=%1&status=%2").arg(QLatin1String(kind), QLatin1String(status)));
            const VornError error = errorOf(transport.perform(HTTPRequest{QStringLiteral("GET"), url, {}, {}, 20.0}));
            EXPECT_EQ(error.kind(), VornError::Kind::invalidResponse) << kind << " " << status << ": " << error.what();
            EXPECT_FALSE(error.text().isEmpty()) << kind;
        }
    }
}

TEST_F(TransportTest, ARequestThatIsNotIdempotentIsSentAtMostOnce)
{
    // The server reads the request whole and resets the connection instead of answering.
    for (const char *method : {"POST", "PATCH"}) {
        server->reset();
        for (const std::optional<QByteArray> &body : {std::optional<QByteArray>(QByteArray("{\"n\":1}")), std::optional<QByteArray>()}) {
            const VornError error =
                errorOf(transport.perform(HTTPRequest{QString::fromLatin1(method), at(QStringLiteral("/reset")), {}, body, 10.0}));
            EXPECT_EQ(error, VornError::offline()) << method << ": " << error.what();
        }
        EXPECT_EQ(server->requests().size(), 2u) << method << " reached the server again";
    }
    // Streams alike.
    server->reset();
    EXPECT_EQ(errorOf(transport.stream(HTTPRequest{QStringLiteral("POST"), at(QStringLiteral("/reset")), {}, QByteArray("x"), 10.0})),
              VornError::offline());
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(TransportTest, ABodyIsNeverCarriedToAnotherOriginByARedirect)
{
    const QUrl target(server->otherOrigin().toString() + QStringLiteral("/echo"));
    for (int status : {307, 308}) {
        server->reset();
        const QUrl url = at(QStringLiteral("/redirect?status=%1&to=%2").arg(status).arg(QString::fromLatin1(QUrl::toPercentEncoding(target.toString()))));
        const HTTPRequest request{QStringLiteral("POST"), url, {}, QByteArray("{\"refresh_token\":\"secret\"}"), 5.0};
        const VornError error = errorOf(transport.perform(request));
        EXPECT_EQ(error.kind(), VornError::Kind::invalidResponse) << status << ": " << error.what();
        EXPECT_EQ(errorOf(transport.stream(request)).kind(), VornError::Kind::invalidResponse) << status;
        for (const JSONValue &seen : server->requests())
            EXPECT_NE(seen[QStringLiteral("port")]->intValue(), server->otherOrigin().port()) << status;
    }
    // A redirect that turns the request into a GET carries no body, and may change origin.
    const QUrl seeOther = at(QStringLiteral("/redirect?status=303&to=") + QString::fromLatin1(QUrl::toPercentEncoding(target.toString())));
    EXPECT_EQ(run(transport.perform(HTTPRequest{QStringLiteral("POST"), seeOther, {}, QByteArray("x"), 5.0})).status, 200);
}

TEST_F(TransportTest, AnAnswerPastTheBodyLimitFailsWithoutBufferingIt)
{
    transport.setMaximumBodySize(1 << 20);
    for (const QString &query : {QStringLiteral("/endless"), QStringLiteral("/endless?length=99999999999")}) {
        const VornError error = errorOf(transport.perform(HTTPRequest{QStringLiteral("GET"), at(query), {}, {}, 20.0}));
        EXPECT_EQ(error.kind(), VornError::Kind::invalidResponse) << query.toStdString() << ": " << error.what();
        EXPECT_TRUE(error.text().contains(QStringLiteral("1 MiB"))) << error.what();
    }
    // An answer of exactly the limit is whole.
    const QUrl exact = at(QStringLiteral("/endless?limit=%1").arg(1 << 20));
    EXPECT_EQ(run(transport.perform(HTTPRequest{QStringLiteral("GET"), exact, {}, {}, 20.0})).body.size(), 1 << 20);
}

QCoro::Task<QStringList> linesUntilTheEnd(HTTPStreamResponse response, std::exception_ptr *failure)
{
    QStringList lines;
    try {
        while (auto line = co_await response.lines.next())
            lines << *line;
    } catch (...) {
        *failure = std::current_exception();
    }
    co_return lines;
}

TEST_F(TransportTest, ALinePastTheLineLimitEndsTheStreamWithAnError)
{
    transport.setMaximumLineSize(1000);
    const QByteArray body = "data: short\n\ndata: " + QByteArray(2000, 'x') + "\n\ndata: never\n\n";
    server->reset(JSONValue::object({{QStringLiteral("sse"), JSONValue(QString::fromLatin1(body.toBase64()))},
                                     {QStringLiteral("chunk"), JSONValue(300)}}));
    HTTPStreamResponse response = run(transport.stream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/sse")), {}, {}, 5.0}));
    std::exception_ptr failure;
    EXPECT_EQ(run(linesUntilTheEnd(response, &failure)), (QStringList{"data: short", ""}));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const VornError &error) {
        EXPECT_EQ(error.kind(), VornError::Kind::invalidResponse) << error.what();
    }
}

// What reading an answer's frames gave: the frames, then how they ended.
struct FramesRead {
    std::vector<SSEFrame> frames;
    std::optional<VornError> error;
};

QCoro::Task<FramesRead> framesUntilTheEnd(AsyncStream<SSEFrame> frames)
{
    FramesRead read;
    try {
        while (auto frame = co_await frames.next())
            read.frames.push_back(std::move(*frame));
    } catch (...) {
        read.error = VornError::from(std::current_exception());
    }
    co_return read;
}

JSONValue sseScript(const QByteArray &body, int chunk, std::initializer_list<std::pair<const QString, JSONValue>> more = {})
{
    JSONValue::Object script(more);
    script.emplace(QStringLiteral("sse"), JSONValue(QString::fromLatin1(body.toBase64())));
    script.emplace(QStringLiteral("chunk"), JSONValue(chunk));
    return JSONValue(std::move(script));
}

// How a body ends decides how its lines end. A body that ended (its declared length came, its last
// chunk came, or the connection closed an answer that declared neither) yields its unfinished last
// line and finishes; one that did not end (a reset, fewer bytes than its declared length, a chunked
// body without its last chunk) ends with an error and yields no partial line. Read as frames, an
// event whose closing empty line never came is dropped, however the body ended. (A reset that ends
// an answer of no declared length reads as its close, and Qt reports now and then a chunked body
// whose connection ended before its last chunk as finished: that one ends as a whole body does.)
TEST_F(TransportTest, TheEndOfABodyYieldsItsLastLineAndOnlyACutOneFails)
{
    const QByteArray lastLine = "data: a\n\ndata: last";
    const QByteArray done = "data: {\"n\":1}\n\ndata: [DONE]";
    const QByteArray cut = "data: a\n\npartial";
    const auto script = [](const QByteArray &body, const char *framing, std::initializer_list<std::pair<const QString, JSONValue>> more = {}) {
        JSONValue::Object entries(more);
        entries.emplace(QStringLiteral("framing"), JSONValue(QString::fromLatin1(framing)));
        entries.emplace(QStringLiteral("sse"), JSONValue(QString::fromLatin1(body.toBase64())));
        entries.emplace(QStringLiteral("chunk"), JSONValue(1000));
        return JSONValue(std::move(entries));
    };
    const struct {
        const char *what;
        JSONValue script;
        QStringList lines;
        std::vector<SSEFrame> frames;
        bool fails;
        // When Qt may report the reply finished all the same: the lines then.
        std::optional<QStringList> linesIfQtSaysFinished = std::nullopt;
    } cases[] = {
        {"exact length without a final line feed", script(lastLine, "length"), {"data: a", "", "data: last"}, {{"message", "a"}}, false},
        {"closed after a last line without a line feed", script(lastLine, "close"), {"data: a", "", "data: last"}, {{"message", "a"}}, false},
        {"chunked, its last chunk after a line without a line feed", script(lastLine, "chunked"), {"data: a", "", "data: last"},
         {{"message", "a"}}, false},
        {"chunked, every line ended", script("data: a\n\ndata: b\n\n", "chunked"), {"data: a", "", "data: b", ""},
         {{"message", "a"}, {"message", "b"}}, false},
        {"[DONE] without a line feed", script(done, "close"), {"data: {\"n\":1}", "", "data: [DONE]"}, {{"message", "{\"n\":1}"}}, false},
        {"last line ended, event not closed", script("data: a\n\ndata: open\n", "close"), {"data: a", "", "data: open"},
         {{"message", "a"}}, false},
        {"reset inside a line of a declared length", script(cut, "length", {{QStringLiteral("length"), JSONValue(1000)},
                                                                           {QStringLiteral("reset_after_body"), JSONValue(true)}}),
         {"data: a", ""}, {{"message", "a"}}, true},
        {"reset inside a line of a chunked body", script(cut, "chunked", {{QStringLiteral("reset_after_body"), JSONValue(true)}}),
         {"data: a", ""}, {{"message", "a"}}, true, QStringList{"data: a", "", "partial"}},
        {"closed short of its declared length", script(cut, "length", {{QStringLiteral("length"), JSONValue(1000)}}),
         {"data: a", ""}, {{"message", "a"}}, true},
        {"chunked without its last chunk", script(cut, "chunked", {{QStringLiteral("unterminated"), JSONValue(true)}}),
         {"data: a", ""}, {{"message", "a"}}, true, QStringList{"data: a", "", "partial"}},
    };
    for (const auto &c : cases) {
        server->reset(c.script);
        HTTPStreamResponse response = run(transport.stream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/sse")), {}, {}, 5.0}));
        std::exception_ptr failure;
        const QStringList lines = run(linesUntilTheEnd(response, &failure));
        const bool finishedAllTheSame = c.linesIfQtSaysFinished && !failure;
        EXPECT_EQ(lines, finishedAllTheSame ? *c.linesIfQtSaysFinished : c.lines) << c.what;
        EXPECT_EQ(bool(failure), c.fails && !finishedAllTheSame) << c.what;

        server->reset(c.script);
        const HTTPEventStreamResponse events =
            run(transport.eventStream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/sse")), {}, {}, 5.0}));
        const FramesRead read = run(framesUntilTheEnd(events.frames));
        EXPECT_EQ(read.frames, c.frames) << c.what;
        if (!c.linesIfQtSaysFinished)
            EXPECT_EQ(read.error.has_value(), c.fails) << c.what;
    }
}

// A peer on 127.0.0.1 that answers the one request of its connection with the given bytes exactly
// as they are, then ends the connection as told: a close (FIN) right behind the bytes, one a little
// later, a reset (RST), or not at all.
class RawAnswerPeer {
public:
    enum class End { close, closeLater, reset, hold };

    RawAnswerPeer(QByteArray answer, End end) : answer_(std::move(answer)), end_(end)
    {
        listener_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener_, &QTcpServer::newConnection, &listener_, [this] {
            while (QTcpSocket *socket = listener_.nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return listener_.isListening(); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/answer").arg(listener_.serverPort())); }

private:
    void serve(QTcpSocket *socket)
    {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            if (request->contains("\r\n\r\n"))
                return;
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            socket->write(answer_);
            socket->flush();
            switch (end_) {
            case End::close:
                socket->disconnectFromHost();
                break;
            case End::closeLater:
                // Long after the bytes: the client has read them and waits for more.
                QTimer::singleShot(150, socket, [socket] { socket->disconnectFromHost(); });
                break;
            case End::reset: {
                // A zero linger turns the close into a reset.
                const linger now{1, 0};
                ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
                socket->abort();
                break;
            }
            case End::hold:
                break;
            }
        });
    }

    QByteArray answer_;
    End end_;
    QTcpServer listener_;
};

// Every way an answer can end, from raw bytes on the wire, read as lines, as events and whole. An
// answer that ended (its declared length, its last chunk, or the close of one that declared
// neither) yields its last line, with a line feed or without; one that did not (short of its
// length, a chunked body without its last chunk) fails, and the line it was in the middle of is
// lost with it. Qt reports now and then a chunked answer whose connection ends before its last chunk
// as finished, which nothing it tells apart from a whole one: that answer then ends as a whole one.
TEST(TransportEndings, EveryEndingOfAnAnswerFromTheWire)
{
    using End = RawAnswerPeer::End;
    const QByteArray unfinished = "data: one\n\ndata: partial";
    const QByteArray finished = unfinished + "\n";
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n";
    const auto withLength = [&](const QByteArray &body, qsizetype declared) {
        return head + "Content-Length: " + QByteArray::number(declared) + "\r\n\r\n" + body;
    };
    // The body in chunks of at most 11 bytes, as a server hands them out while it writes.
    const auto chunked = [&](const QByteArray &body, bool lastChunk) {
        QByteArray wire = head + "Transfer-Encoding: chunked\r\n\r\n";
        for (qsizetype at = 0; at < body.size(); at += 11) {
            const QByteArray piece = body.mid(at, 11);
            wire += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        return lastChunk ? wire + "0\r\n\r\n" : wire;
    };
    const QByteArray untilClose = head + "Connection: close\r\n\r\n";
    // What an answer that ended gives; one that failed gives its lines up to the one it cut.
    const QStringList whole{"data: one", "", "data: partial"};
    const QStringList cut{"data: one", ""};
    // How Qt reports the reply.
    enum class QtSays { finished, failed, either };
    const struct {
        const char *what;
        QByteArray answer;
        End end;
        QByteArray body; // as sent
        QtSays reports;
        QStringList linesOfAFailure;
    } cases[] = {
        {"the peer of the report: chunked, its last chunk after a line without a line feed, then a close",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nb\r\ndata: one\n\n\r\nd\r\ndata: partial\r\n0\r\n\r\n", End::close, unfinished,
         QtSays::finished, {}},
        {"chunked, its last chunk after a line without a line feed, the connection kept", chunked(unfinished, true), End::hold, unfinished,
         QtSays::finished, {}},
        {"chunked, its last chunk after a line feed", chunked(finished, true), End::close, finished, QtSays::finished, {}},
        {"chunked without its last chunk, inside a line, closed at once", chunked(unfinished, false), End::close, unfinished,
         QtSays::either, cut},
        {"chunked without its last chunk, inside a line, closed later", chunked(unfinished, false), End::closeLater, unfinished,
         QtSays::either, cut},
        {"chunked without its last chunk, after a line feed", chunked(finished, false), End::close, finished, QtSays::either, whole},
        {"declared length, a line without a line feed, the connection kept", withLength(unfinished, unfinished.size()), End::hold,
         unfinished, QtSays::finished, {}},
        {"declared length, a line feed at the end", withLength(finished, finished.size()), End::close, finished, QtSays::finished, {}},
        {"short of its declared length, inside a line", withLength(unfinished, 100), End::close, unfinished, QtSays::failed, cut},
        {"closed, a line without a line feed", untilClose + unfinished, End::close, unfinished, QtSays::finished, {}},
        {"closed, a line feed at the end", untilClose + finished, End::close, finished, QtSays::finished, {}},
    };
    const auto expectEnding = [](QtSays reports, bool failed) {
        if (reports != QtSays::either)
            EXPECT_EQ(failed, reports == QtSays::failed);
    };
    URLSessionTransport transport;
    const auto request = [](const RawAnswerPeer &peer) { return HTTPRequest{QStringLiteral("GET"), peer.url(), {}, {}, 10.0}; };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            RawAnswerPeer peer(c.answer, c.end);
            ASSERT_TRUE(peer.isListening());
            HTTPStreamResponse response = run(transport.stream(request(peer)));
            EXPECT_EQ(response.status, 200);
            std::exception_ptr failure;
            const QStringList lines = run(linesUntilTheEnd(response, &failure));
            expectEnding(c.reports, bool(failure));
            // Never the line a failure cut, never a finished answer without its last line.
            EXPECT_EQ(lines, failure ? c.linesOfAFailure : whole);
            if (failure)
                EXPECT_EQ(VornError::from(failure), VornError::offline());
        }
        {
            // The event that never got its closing empty line is dropped, however the answer ended.
            RawAnswerPeer peer(c.answer, c.end);
            const FramesRead read = run(framesUntilTheEnd(run(transport.eventStream(request(peer))).frames));
            EXPECT_EQ(read.frames, (std::vector<SSEFrame>{{"message", "one"}}));
            expectEnding(c.reports, read.error.has_value());
            if (read.error)
                EXPECT_EQ(*read.error, VornError::offline());
        }
        {
            RawAnswerPeer peer(c.answer, c.end);
            std::optional<VornError> failure;
            try {
                const HTTPResponse response = run(transport.perform(request(peer)));
                EXPECT_EQ(response.status, 200);
                EXPECT_EQ(response.body, c.body);
            } catch (const VornError &error) {
                failure = error;
            }
            expectEnding(c.reports, failure.has_value());
            if (failure)
                EXPECT_EQ(*failure, VornError::offline());
        }
    }
}

// A reset in the middle of a chunked body: what came before the line it cut, then the error (how
// much came before the reset is the network's business); or, when Qt reports the reply finished, the
// lines as they came.
TEST(TransportEndings, AResetChunkedAnswerLosesTheLineItCut)
{
    URLSessionTransport transport;
    RawAnswerPeer peer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nb\r\ndata: one\n\n\r\nd\r\ndata: partial\r\n",
                       RawAnswerPeer::End::reset);
    ASSERT_TRUE(peer.isListening());
    std::exception_ptr failure;
    QStringList lines;
    try {
        lines = run(linesUntilTheEnd(run(transport.stream(HTTPRequest{QStringLiteral("GET"), peer.url(), {}, {}, 10.0})), &failure));
    } catch (...) {
        failure = std::current_exception(); // the reset came before the head was read
    }
    if (!failure) {
        EXPECT_EQ(lines, (QStringList{"data: one", "", "data: partial"}));
        return;
    }
    EXPECT_EQ(VornError::from(failure), VornError::offline());
    EXPECT_TRUE(QStringList({"data: one", ""}).mid(0, lines.size()) == lines) << lines.join(u'|').toStdString();
}

// Frames parsed by the transport as it reads: every way the server cuts the body gives the frames
// a parser of the whole body gives, in order, a frame without its closing empty line dropped; more
// frames than one hand-over holds arrive whole and in order.
TEST_F(TransportTest, EventStreamsParseFramesAsTheBodyComes)
{
    const QByteArray tricky("\xef\xbb\xbf" "event: change\r\ndata: Gr\xc3\xbc\xc3\x9f" "e\r\ndata:  two\r\n\r\n: keep-alive\n\nevent: lone\n\n"
                            "data: a\rb\n\nid: 7\nretry: 10\ndata\n\nevent: x\ndata: last\n\ndata: never closed\n");
    const std::vector<SSEFrame> trickyFrames{{"change", "Gr\xc3\xbc\xc3\x9f" "e\n two"}, {"message", "a\rb"}, {"message", ""}, {"x", "last"}};
    QByteArray many;
    std::vector<SSEFrame> manyFrames;
    for (int i = 0; i < 5000; ++i) {
        many += "data: " + QByteArray::number(i) + "\n\n";
        manyFrames.push_back({"message", QByteArray::number(i)});
    }
    const QByteArray longLine = "data: " + QByteArray(200 * 1024, 'y') + "\n\ndata: after\n\n";
    const struct {
        const char *what;
        QByteArray body;
        int chunk;
        std::vector<SSEFrame> frames;
    } cases[] = {
        {"single bytes", tricky, 1, trickyFrames},
        {"one read", tricky, 4096, trickyFrames},
        {"many frames in large reads", many, 1 << 20, manyFrames},
        {"a long line across reads", longLine, 50000, {{"message", QByteArray(200 * 1024, 'y')}, {"message", "after"}}},
    };
    for (const auto &c : cases) {
        server->reset(sseScript(c.body, c.chunk));
        const HTTPEventStreamResponse response =
            run(transport.eventStream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/sse")), {}, {}, 10.0}));
        EXPECT_EQ(response.status, 200) << c.what;
        const FramesRead read = run(framesUntilTheEnd(response.frames));
        EXPECT_FALSE(read.error) << c.what << ": " << read.error->what();
        EXPECT_EQ(read.frames, c.frames) << c.what;
        EXPECT_EQ(run(readLines(HTTPStreamResponse{0, response.lines})), QStringList{}) << c.what;
    }
}

// The frames end with an error after the ones before the fault: a line or an event past its limit,
// a read cut by a reset (the unfinished frame dropped) or short of its declared length, a stall.
TEST_F(TransportTest, EventStreamsEndWithAnErrorAfterTheFramesBeforeTheFault)
{
    transport.setMaximumLineSize(1000);
    transport.setMaximumEventSize(1500);
    const QByteArray line800 = QByteArray(800, 'x');
    const struct {
        const char *what;
        JSONValue script;
        double timeout;
        VornError::Kind kind;
    } cases[] = {
        {"line past its limit", sseScript("data: short\n\ndata: " + QByteArray(2000, 'x') + "\n\ndata: never\n\n", 300), 5.0,
         VornError::Kind::invalidResponse},
        {"event past its limit", sseScript("data: short\n\ndata: " + line800 + "\ndata: " + line800 + "\n\ndata: never\n\n", 300), 5.0,
         VornError::Kind::invalidResponse},
        {"reset", sseScript("data: short\n\npartial", 1000, {{QStringLiteral("framing"), JSONValue(QStringLiteral("length"))},
                                                             {QStringLiteral("length"), JSONValue(1000)},
                                                             {QStringLiteral("reset_after_body"), JSONValue(true)}}),
         5.0, VornError::offline().kind()},
        // Every line ended, but the body stops short of the length its head declared.
        {"closed short of its length", sseScript("data: short\n\n", 1000, {{QStringLiteral("framing"), JSONValue(QStringLiteral("length"))},
                                                                        {QStringLiteral("length"), JSONValue(1000)}}),
         5.0, VornError::offline().kind()},
        {"stall", sseScript("data: short\n\ndata: unfinished\n", 1000, {{QStringLiteral("stall_after_body"), JSONValue(true)}}), 4.0,
         VornError::offline().kind()},
    };
    for (const auto &c : cases) {
        server->reset(c.script);
        const HTTPEventStreamResponse response =
            run(transport.eventStream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/sse")), {}, {}, c.timeout}));
        const FramesRead read = run(framesUntilTheEnd(response.frames));
        EXPECT_EQ(read.frames, (std::vector<SSEFrame>{{"message", "short"}})) << c.what;
        ASSERT_TRUE(read.error) << c.what << ": the frames ended as if finished";
        EXPECT_EQ(read.error->kind(), c.kind) << c.what << ": " << read.error->what();
    }
}

// An answer outside 2xx is no event stream: its body comes as lines, and there are no frames.
TEST_F(TransportTest, AnEventStreamsRefusalComesAsLines)
{
    const HTTPEventStreamResponse response =
        run(transport.eventStream(HTTPRequest{QStringLiteral("GET"), answer(402, "data: not an event\n\n{}"), {}, {}, 5.0}));
    EXPECT_EQ(response.status, 402);
    EXPECT_TRUE(run(framesUntilTheEnd(response.frames)).frames.empty());
    EXPECT_EQ(run(readLines(HTTPStreamResponse{0, response.lines})), (QStringList{"data: not an event", "", "{}"}));
}

TEST_F(TransportTest, ClosingAnEventStreamsFramesStopsTheRead)
{
    QByteArray body;
    for (int i = 0; i < 2000; ++i)
        body += "data: " + QByteArray::number(i) + "\r\n\r\n";
    server->reset(sseScript(body, 64, {{QStringLiteral("chunk_delay"), JSONValue(0.002)}}));
    const HTTPEventStreamResponse response =
        run(transport.eventStream(HTTPRequest{QStringLiteral("GET"), at(QStringLiteral("/sse")), {}, {}, 5.0}));
    auto firstFrames = [](AsyncStream<SSEFrame> frames) -> QCoro::Task<std::vector<SSEFrame>> {
        std::vector<SSEFrame> taken;
        while (taken.size() < 3) {
            auto frame = co_await frames.next();
            if (!frame)
                break;
            taken.push_back(*frame);
        }
        frames.close();
        co_return taken;
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(firstFrames(response.frames)), (std::vector<SSEFrame>{{"message", "0"}, {"message", "1"}, {"message", "2"}}));
    // The whole body would take seconds at this pace; closing ended the read long before.
    EXPECT_LT(clock.elapsed(), 3000);
}

} // namespace
