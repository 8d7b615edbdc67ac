/*
 * Checks sockets in layers: the URL made from a base address, the decision to open and the request
 * handed over, a live exchange with a local Qt server, a connection that fails, and the sentence
 * for each way a socket ends. The client builds the request and a transport opens it, which lets a
 * recording transport take the network's place. The live tests drive coroutines to their end with
 * run(), which passes their exceptions on, and use waitUntil() for events that reach the server's
 * side later. Their servers listen on loopback at a port the system picks.
 */
#include "LiveTestSupport.h"
#include "WebSocketReceive.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Core/WebSocket.h"
#include "VornAPIKit/Core/WebSocketFailure.h"

#include <QWebSocket>
#include <QTcpServer>
#include <QWebSocketServer>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

TEST(WebSocketURL, MapsTheSchemeAndKeepsTheRest)
{
    struct Case {
        const char *base;
        std::optional<QString> socket;
    };
    // The first row keeps port and path prefix. The second has an upper-case scheme and a trailing
    // slash, which must give "ws" and a single slash before "api". A scheme with no socket
    // counterpart gives no URL at all.
    const std::vector<Case> cases{
        {"https://api.example.com:8443/base", "wss://api.example.com:8443/base/api/live?a=b%20c"},
        {"HTTP://127.0.0.1:9/", "ws://127.0.0.1:9/api/live?a=b%20c"},
        {"ftp://example.com", std::nullopt},
    };
    for (const Case &c : cases) {
        const VornEnvironment environment{QUrl(QString::fromLatin1(c.base)), QUrl()};
        const auto url = environment.webSocketURL("/api/live", {{"a", "b c"}});
        // FullyEncoded keeps the space as %20; the default formatting could show it decoded and
        // the comparison would fail.
        EXPECT_EQ(url ? std::optional<QString>(url->toString(QUrl::FullyEncoded)) : std::nullopt, c.socket) << c.base;
    }
}

// A transport that only records what it was asked to open.
struct RecordingTransport : WebSocketTransport {
    std::vector<HTTPRequest> requests;
    // Returns no connection, so the test can look at the request alone and ignores what
    // webSocket() gives back.
    std::shared_ptr<WebSocketConnection> open(const HTTPRequest &request) override
    {
        requests.push_back(request);
        return nullptr;
    }
};

TEST(WebSocketClient, OpensWithTheStoredTokenOnlyOverTLSOrToThisMachine)
{
    struct Case {
        const char *base;
        bool signedIn;
        bool opens;
    };
    // A token may travel over TLS to any host, or in plain text to loopback. The third row has a
    // token but would send it unencrypted to another machine, and the fourth has no token; neither
    // may reach the transport.
    const std::vector<Case> cases{
        {"https://api.example.com", true, true},
        {"http://127.0.0.1:1", true, true},
        {"http://api.example.com", true, false},
        {"https://api.example.com", false, false},
    };
    for (const Case &c : cases) {
        // A fresh store for each row keeps a token saved by one row from signing in the next.
        auto store = std::make_shared<MemoryCredentialStore>();
        if (c.signedIn)
            store->save(VornTokens{"tok", "r", 1});
        auto client = VornHTTPClient::create(VornEnvironment{QUrl(QString::fromLatin1(c.base)), QUrl()},
                                             std::make_shared<URLSessionTransport>(), nullptr, store, QStringLiteral("chan"));
        RecordingTransport transport;
        client->webSocket("/api/socket", 5.0, transport);
        // Must be an ASSERT: requests[0] below would read past the end of an empty vector. The
        // exact count also rules out a second open.
        ASSERT_EQ(transport.requests.size(), c.opens ? 1u : 0u) << c.base;
        if (c.opens) {
            const HTTPRequest &request = transport.requests[0];
            EXPECT_EQ(request.method, "GET");
            // Compares the whole header map: the client was created with "chan", yet nothing
            // besides the sign-in may go into the handshake.
            EXPECT_EQ(request.headers, (HTTPHeaders{{"Authorization", "Bearer tok"}}));
            EXPECT_EQ(request.body, std::nullopt);
            EXPECT_EQ(request.timeout, 5.0);
        }
    }
}

// Takes the pointer by value so that the coroutine's frame keeps the connection alive across each
// suspension. It receives twice because the test's server answers one text with two messages, then
// pings to show that the socket still works after them.
QCoro::Task<std::vector<WebSocketMessage>> roundTrip(std::shared_ptr<WebSocketConnection> socket)
{
    std::vector<WebSocketMessage> got;
    auto sending = socket->send(QStringLiteral("hello"));
    co_await sending;
    auto first = socket->receive();
    got.push_back(co_await first);
    auto second = socket->receive();
    got.push_back(co_await second);
    auto pinging = socket->ping();
    co_await pinging;
    co_return got;
}

TEST(WebSocketClient, TextAndBinaryRoundTripsAndOneGoingAwayClose)
{
    // Declared before the server: its peers, deleted with it, may still report their close into these.
    std::vector<QWebSocket *> peers;
    // Gets one entry for each peer that disconnects, so its length also shows how many closes the
    // server saw.
    std::vector<int> closeCodes;
    QStringList authorizations;
    QWebSocketServer server(QStringLiteral("test"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        QWebSocket *peer = server.nextPendingConnection();
        // The server's peers go with it.
        peer->setParent(&server);
        peers.push_back(peer);
        authorizations << QString::fromUtf8(peer->request().rawHeader("Authorization"));
        // For "hello" this sends the text "hello!" and then the binary "hello", in the order the
        // test expects them. Passing the peer as context drops the connection when the peer is
        // deleted.
        QObject::connect(peer, &QWebSocket::textMessageReceived, peer, [peer](const QString &text) {
            peer->sendTextMessage(text + QStringLiteral("!"));
            peer->sendBinaryMessage(text.toUtf8());
        });
        QObject::connect(peer, &QWebSocket::disconnected, peer, [peer, &closeCodes] { closeCodes.push_back(peer->closeCode()); });
    });
    // The base below is plain http, which the client accepts with a token because the host is
    // loopback.
    auto store = std::make_shared<MemoryCredentialStore>(VornTokens{"tok", "r", 1});
    auto client = VornHTTPClient::create(VornEnvironment{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())), QUrl()},
                                         std::make_shared<URLSessionTransport>(), nullptr, store);
    URLSessionWebSocketTransport transport(10);
    auto socket = client->webSocket("/api/socket", std::nullopt, transport);
    ASSERT_TRUE(socket);
    const auto got = run(roundTrip(socket));
    EXPECT_EQ(got, (std::vector<WebSocketMessage>{WebSocketMessage::text("hello!"), WebSocketMessage::data("hello")}));
    // Same bytes, different kind: if the two compared equal, the check above could not tell text
    // from binary.
    EXPECT_NE(WebSocketMessage::text("hello"), WebSocketMessage::data("hello"));
    EXPECT_EQ(authorizations, QStringList{"Bearer tok"});
    socket->close();
    // A second close must do nothing; the single 1001 (going away) expected below covers both
    // calls.
    socket->close();
    // The close reaches the server through the event loop, so its code is not there yet when
    // close() returns.
    EXPECT_TRUE(waitUntil([&] { return !closeCodes.empty(); }));
    EXPECT_EQ(closeCodes, std::vector<int>{1001});
    // After a local close a receive must fail rather than wait for a message that cannot come.
    EXPECT_THROW(run(receiveOne(socket)), VornError);
}

TEST(WebSocketClient, AFailedHandshakeFailsTheFirstCall)
{
    // A port nobody listens on.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Read while still listening, since serverPort() gives 0 after close().
    const quint16 port = closed.serverPort();
    closed.close();
    URLSessionWebSocketTransport transport(5);
    // Opening hands back a socket before the connection is settled, so the refusal surfaces in the
    // first send.
    auto socket = transport.open(HTTPRequest{"GET", QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)), {}, {}, {}});
    EXPECT_THROW(run(socket->send(QStringLiteral("x"))), VornError);
}

// What the user reads for each way a socket can end: "You're offline." only when the server was
// never reached; Qt's words stay in the cause.
TEST(WebSocketFailure, EachCauseHasItsOwnSentence)
{
    using E = QAbstractSocket::SocketError;
    struct Case {
        const char *cause;
        WebSocketEnd end;
        QString sentence;
    };
    // An end before the socket opened: the second flag is false and a socket error is set. The
    // 1000 is filler in these rows, as the error and its words decide the sentence. The limit 16
    // << 20 is 16777216 bytes, shown to the user as 16 MiB.
    const auto before = [](E error, const char *words, bool handshakeSent = false) {
        return WebSocketEnd{handshakeSent, false, error, QString::fromLatin1(words), 1000, {}, 16 << 20};
    };
    // An end by close frame after opening: there is no socket error, so the close code picks the
    // sentence.
    const auto closed = [](int code, const char *reason) { return WebSocketEnd{true, true, std::nullopt, {}, code, QString::fromLatin1(reason), 16 << 20}; };
    const QString offline = QStringLiteral("You're offline.");
    // The same Qt error can mean different things. ConnectionRefusedError is offline before the
    // handshake is sent; once it is sent, a status in Qt's words gives "status 403", and otherwise
    // the server refused the socket. RemoteHostClosedError is offline before the answer but a lost
    // connection once open. That last row also carries code 1000, so a socket error must win over
    // the close code.
    const std::vector<Case> cases{
        {"refused connection", before(E::ConnectionRefusedError, "Connection refused"), offline},
        {"unknown host", before(E::HostNotFoundError, "Host not found"), offline},
        {"no route", before(E::NetworkError, "Network unreachable"), offline},
        {"reset before the answer", before(E::RemoteHostClosedError, "The remote host closed the connection", true), offline},
        {"handshake timed out", before(E::SocketTimeoutError, "Socket operation timed out", true), offline},
        {"handshake refused with a status", before(E::ConnectionRefusedError, "QWebSocketPrivate::processHandshake: Unhandled http status code: 403 (Forbidden).", true),
         QStringLiteral("Request failed with status 403.")},
        {"handshake refused otherwise", before(E::ConnectionRefusedError, "Invalid Sec-WebSocket-Accept", true),
         QStringLiteral("Connection failed: the server refused to open the socket")},
        {"TLS handshake", before(E::SslHandshakeFailedError, "The certificate is self-signed, and untrusted", true),
         QStringLiteral("Connection failed: a secure connection to the server could not be made")},
        {"message past the limit", closed(1009, "Maximum framesize exceeded."),
         QStringLiteral("The server answered with something unexpected: one of its messages is larger than 16 MiB.")},
        {"text that is not UTF-8", closed(1007, "Invalid UTF-8 code encountered."),
         QStringLiteral("The server answered with something unexpected: it broke the WebSocket protocol.")},
        {"protocol error", closed(1002, "Invalid opcode"),
         QStringLiteral("The server answered with something unexpected: it broke the WebSocket protocol.")},
        {"server closed", closed(1000, ""), QStringLiteral("Connection failed: the server closed the socket")},
        {"server going away", closed(1001, "restart"), QStringLiteral("Connection failed: the server closed the socket")},
        {"connection lost once open", WebSocketEnd{true, true, E::RemoteHostClosedError, QStringLiteral("The remote host closed the connection"), 1000, {}, 16 << 20},
         QStringLiteral("Connection failed: the connection to the server was lost")},
    };
    for (const Case &c : cases) {
        const VornError error = webSocketFailure(c.end);
        EXPECT_EQ(error.errorDescription(), c.sentence) << c.cause;
        // Holds even for the row with code 1000 and an empty reason, so the cause cannot be just a
        // copy of the server's reason.
        EXPECT_FALSE(error.cause().isEmpty()) << c.cause;
    }
    // Silence comes without an error or close code from the socket, so it has a function of its
    // own that takes no WebSocketEnd.
    EXPECT_EQ(webSocketSilence().errorDescription(), QStringLiteral("Connection failed: the server did not answer in time"));
}

} // namespace
