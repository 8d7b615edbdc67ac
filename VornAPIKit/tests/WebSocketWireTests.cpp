// Sockets against servers that speak the wire themselves: TLS with a certificate authority made for
// the test, a refused handshake, the headers a handshake carries, and a text frame that is not UTF-8.
#include "LiveTestSupport.h"
#include "WebSocketReceive.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Core/WebSocket.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// A certificate authority and a certificate it signed for 127.0.0.1, made with openssl for this run.
struct TestCertificates {
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey key;

    static std::optional<TestCertificates> make(const QString &folder)
    {
        auto openssl = [&](const QStringList &arguments) {
            QProcess process;
            process.setWorkingDirectory(folder);
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(QStringLiteral("openssl"), arguments);
            const bool done = process.waitForFinished(-1) && process.exitCode() == 0;
            if (!done)
                ADD_FAILURE() << "openssl " << arguments.join(' ').toStdString() << ": " << process.readAll().toStdString();
            return done;
        };
        QFile extensions(folder + QStringLiteral("/server.ext"));
        if (!extensions.open(QIODevice::WriteOnly))
            return std::nullopt;
        extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        extensions.close();
        const QStringList curve{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        if (!openssl(QStringList{"req", "-x509"} + curve + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Oxbane Test Authority"}) ||
            !openssl(QStringList{"req"} + curve + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"}) ||
            !openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out", "server.pem",
                      "-days", "2", "-extfile", "server.ext"}))
            return std::nullopt;
        auto read = [&](const char *name) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        TestCertificates made{QSslCertificate(read("ca.pem")), QSslCertificate(read("server.pem")), QSslKey(read("server.key"), QSsl::Ec)};
        if (made.authority.isNull() || made.server.isNull() || made.key.isNull())
            return std::nullopt;
        return made;
    }
};

// Trusts one more authority for as long as it lives, the way a system's trust store would.
class TrustedAuthority {
public:
    explicit TrustedAuthority(const QSslCertificate &authority) : before_(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = before_;
        trusting.addCaCertificate(authority);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedAuthority() { QSslConfiguration::setDefaultConfiguration(before_); }

private:
    QSslConfiguration before_;
};

std::shared_ptr<VornHTTPClient> clientFor(const QString &base)
{
    auto store = std::make_shared<MemoryCredentialStore>(VornTokens{"tok", "r", 1});
    return VornHTTPClient::create(VornEnvironment{QUrl(base), QUrl()}, std::make_shared<URLSessionTransport>(), nullptr, store);
}

QCoro::Task<WebSocketMessage> echo(std::shared_ptr<WebSocketConnection> socket, QString text)
{
    auto sending = socket->send(std::move(text));
    co_await sending;
    auto receiving = socket->receive();
    co_return co_await receiving;
}

VornError failureOf(QCoro::Task<> &&task)
{
    try {
        run(std::move(task));
    } catch (const VornError &error) {
        return error;
    }
    ADD_FAILURE() << "the call did not fail";
    return VornError::offline();
}

TEST(WebSocketTLS, ACertificateFromATrustedAuthorityCarriesTheSocketAndAStrangerIsRefused)
{
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/certificates-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const auto certificates = TestCertificates::make(folder.path());
    ASSERT_TRUE(certificates);

    QWebSocketServer server(QStringLiteral("test"), QWebSocketServer::SecureMode);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificates->server);
    tls.setPrivateKey(certificates->key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QStringList authorizations;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        QWebSocket *peer = server.nextPendingConnection();
        // The server's peers go with it.
        peer->setParent(&server);
        ++connections;
        authorizations << QString::fromUtf8(peer->request().rawHeader("Authorization"));
        QObject::connect(peer, &QWebSocket::textMessageReceived, peer, [peer](const QString &text) { peer->sendTextMessage(text + QStringLiteral("!")); });
    });
    const QString base = QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort());
    URLSessionWebSocketTransport transport(10);

    // Not trusted: the handshake fails, the first call says so, and no socket was ever opened.
    {
        auto socket = clientFor(base)->webSocket("/api/socket", std::nullopt, transport);
        ASSERT_TRUE(socket);
        auto sending = socket->send(QStringLiteral("x"));
        const VornError error = failureOf(std::move(sending));
        // The server was reached: not "offline", but a secure connection that could not be made.
        EXPECT_EQ(error, VornError::transport("a secure connection to the server could not be made")) << error.what();
        EXPECT_FALSE(error.cause().isEmpty());
        EXPECT_EQ(connections, 0);
    }
    // Trusted: the same server carries the socket, token and all.
    {
        TrustedAuthority trust(certificates->authority);
        auto socket = clientFor(base)->webSocket("/api/socket", std::nullopt, transport);
        ASSERT_TRUE(socket);
        EXPECT_EQ(run(echo(socket, QStringLiteral("hello"))), WebSocketMessage::text("hello!"));
        EXPECT_EQ(authorizations, QStringList{"Bearer tok"});
        socket->close();
    }
}

// A server speaking the handshake and the frames by hand: it records the handshake's request,
// answers it as scripted and keeps every byte the client sends after it.
class HandRolledServer {
public:
    // `answer` is sent instead of a successful upgrade when not empty.
    explicit HandRolledServer(QByteArray answer = {}) : answer_(std::move(answer))
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            peer_ = server_.nextPendingConnection();
            QObject::connect(peer_, &QTcpSocket::readyRead, peer_, [this] { read(); });
            QObject::connect(peer_, &QTcpSocket::bytesWritten, peer_, [this](qint64 bytes) { written_ += bytes; });
        });
    }

    quint16 port() const { return server_.serverPort(); }
    bool upgraded() const { return upgraded_; }
    const QByteArray &request() const { return request_; }
    const QByteArray &received() const { return received_; }

    // The names of the request's header fields, lower-cased.
    QStringList headerNames() const
    {
        QStringList names;
        const QList<QByteArray> lines = request_.split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            if (const qsizetype colon = line.indexOf(':'); colon > 0)
                names << QString::fromLatin1(line.left(colon)).toLower();
        }
        return names;
    }

    // Sends one unmasked frame from the server (the last of its message unless `final` is false).
    void sendFrame(quint8 opcode, const QByteArray &payload, bool final = true)
    {
        sendHeader(opcode, quint64(payload.size()), final);
        peer_->write(payload);
    }

    // Sends a frame's header alone, declaring `length` bytes of payload to come.
    void sendHeader(quint8 opcode, quint64 length, bool final = true)
    {
        QByteArray header;
        header += char((final ? 0x80 : 0) | opcode);
        if (length < 126) {
            header += char(length);
        } else if (length <= 0xffff) {
            header += char(126);
            header += char((length >> 8) & 0xff);
            header += char(length & 0xff);
        } else {
            header += char(127);
            for (int shift = 56; shift >= 0; shift -= 8)
                header += char((length >> shift) & 0xff);
        }
        peer_->write(header);
    }

    void sendRaw(const QByteArray &bytes) { peer_->write(bytes); }

    // Bytes written to the client that the kernel took (the rest still waits in the socket).
    qint64 written() const { return written_; }
    qint64 waiting() const { return peer_ ? peer_->bytesToWrite() : 0; }
    bool peerGone() const { return !peer_ || peer_->state() != QAbstractSocket::ConnectedState; }

    // The status code of the close frame the client sent, once one came.
    std::optional<int> closeCode() const
    {
        qsizetype at = 0;
        while (at + 2 <= received_.size()) {
            const quint8 opcode = quint8(received_[at]) & 0x0f;
            qsizetype length = quint8(received_[at + 1]) & 0x7f;
            qsizetype header = 2;
            if (length == 126) {
                if (at + 4 > received_.size())
                    return std::nullopt;
                length = (qsizetype(quint8(received_[at + 2])) << 8) | quint8(received_[at + 3]);
                header = 4;
            }
            const qsizetype maskAt = at + header;
            if (maskAt + 4 + length > received_.size())
                return std::nullopt;
            if (opcode == 0x8 && length >= 2) {
                const quint8 high = quint8(received_[maskAt + 4]) ^ quint8(received_[maskAt]);
                const quint8 low = quint8(received_[maskAt + 5]) ^ quint8(received_[maskAt + 1]);
                return (high << 8) | low;
            }
            at = maskAt + 4 + length;
        }
        return std::nullopt;
    }

private:
    void read()
    {
        const QByteArray bytes = peer_->readAll();
        if (upgraded_ || (!answer_.isEmpty() && request_.contains("\r\n\r\n"))) {
            received_ += bytes;
            return;
        }
        request_ += bytes;
        const qsizetype end = request_.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        received_ = request_.mid(end + 4);
        request_.truncate(end + 4);
        if (!answer_.isEmpty()) {
            peer_->write(answer_);
            peer_->disconnectFromHost();
            return;
        }
        QByteArray key;
        for (const QByteArray &line : request_.split('\n')) {
            if (line.toLower().startsWith("sec-websocket-key:"))
                key = line.mid(18).trimmed();
        }
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
        peer_->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + accept +
                     "\r\n\r\n");
        upgraded_ = true;
    }

    QTcpServer server_;
    QTcpSocket *peer_ = nullptr;
    QByteArray answer_;
    QByteArray request_;
    QByteArray received_;
    bool upgraded_ = false;
    qint64 written_ = 0;
};

TEST(WebSocketWire, AHandshakeCarriesTheSignInAndNothingElseOfOurs)
{
    HandRolledServer server;
    URLSessionWebSocketTransport transport(10);
    auto socket = clientFor(QStringLiteral("http://127.0.0.1:%1").arg(server.port()))->webSocket("/api/socket", std::nullopt, transport);
    ASSERT_TRUE(socket);
    ASSERT_TRUE(waitUntil([&] { return server.upgraded(); }));
    EXPECT_TRUE(server.request().startsWith("GET /api/socket HTTP/1.1\r\n")) << server.request().toStdString();
    EXPECT_TRUE(server.request().contains("\r\nAuthorization: Bearer tok\r\n")) << server.request().toStdString();
    // The handshake's own fields, then ours: the sign-in only.
    const QStringList handshake{"host", "upgrade", "connection", "sec-websocket-key", "sec-websocket-version", "origin",
                                "sec-websocket-protocol", "sec-websocket-extensions", "user-agent"};
    QStringList ours;
    for (const QString &name : server.headerNames()) {
        if (!handshake.contains(name))
            ours << name;
    }
    EXPECT_EQ(ours, QStringList{"authorization"}) << server.request().toStdString();
    socket->close();
}

TEST(WebSocketWire, ARefusedHandshakeFailsTheFirstCall)
{
    HandRolledServer server("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    URLSessionWebSocketTransport transport(10);
    auto socket = clientFor(QStringLiteral("http://127.0.0.1:%1").arg(server.port()))->webSocket("/api/socket", std::nullopt, transport);
    ASSERT_TRUE(socket);
    auto sending = socket->send(QStringLiteral("never sent"));
    // The server was reached and said no: its status, not "offline".
    EXPECT_EQ(failureOf(std::move(sending)), VornError::http(401));
    EXPECT_FALSE(server.request().isEmpty());
    // Whatever came after the refused handshake, it was not our message.
    EXPECT_FALSE(server.received().contains("never sent"));
}

TEST(WebSocketWire, ATextFrameThatIsNotUTF8FailsTheReadAndClosesWith1007)
{
    HandRolledServer server;
    URLSessionWebSocketTransport transport(10);
    auto socket = clientFor(QStringLiteral("http://127.0.0.1:%1").arg(server.port()))->webSocket("/api/socket", std::nullopt, transport);
    ASSERT_TRUE(socket);
    ASSERT_TRUE(waitUntil([&] { return server.upgraded(); }));
    server.sendFrame(0x1, QByteArray("ok"));
    EXPECT_EQ(run(receiveOne(socket)), WebSocketMessage::text("ok"));
    server.sendFrame(0x1, QByteArray("bad \xc3\x28 text"));
    EXPECT_THROW(run(receiveOne(socket)), VornError);
    ASSERT_TRUE(waitUntil([&] { return server.closeCode().has_value(); })) << server.received().toHex().toStdString();
    EXPECT_EQ(*server.closeCode(), 1007);
}

std::shared_ptr<WebSocketConnection> openTo(HandRolledServer &server, URLSessionWebSocketTransport &transport)
{
    auto socket = clientFor(QStringLiteral("http://127.0.0.1:%1").arg(server.port()))->webSocket("/api/socket", std::nullopt, transport);
    EXPECT_TRUE(socket);
    EXPECT_TRUE(waitUntil([&] { return server.upgraded(); }));
    return socket;
}

VornError receiveFailure(const std::shared_ptr<WebSocketConnection> &socket)
{
    try {
        const WebSocketMessage message = run(receiveOne(socket));
        ADD_FAILURE() << "a message came instead of a failure";
    } catch (const VornError &error) {
        return error;
    }
    return VornError::offline();
}

const VornError tooLarge = VornError::invalidResponse("one of its messages is larger than 16 MiB.");

// A frame whose header declares 1 GiB: refused on the header, before its payload is held. The
// server keeps sending payload (64 MiB at most) while the client reads it; what the kernel took
// from it before the close is only what the sockets' buffers hold.
TEST(WebSocketWire, AFrameDeclaringAGibibyteIsRefusedOnItsHeaderWith1009)
{
    HandRolledServer server;
    URLSessionWebSocketTransport transport(10);
    auto socket = openTo(server, transport);
    server.sendHeader(0x2, quint64(1) << 30);
    const QByteArray piece(1024 * 1024, 'x');
    qint64 offered = 0;
    ASSERT_TRUE(waitUntil([&] {
        if (server.closeCode())
            return true;
        if (!server.peerGone() && server.waiting() < piece.size() && offered < 64 * piece.size()) {
            server.sendRaw(piece);
            offered += piece.size();
        }
        return false;
    })) << server.written() << " bytes taken";
    EXPECT_EQ(*server.closeCode(), 1009);
    EXPECT_LT(server.written(), 17 * 1024 * 1024);
    EXPECT_EQ(receiveFailure(socket), tooLarge);
}

// The limit is on a whole message: fragments count together. One byte under it passes, whole or
// in fragments.
TEST(WebSocketWire, FragmentsPastTheLimitTogetherAreRefusedWith1009AndOneByteLessPasses)
{
    HandRolledServer server;
    URLSessionWebSocketTransport transport(30);
    auto socket = openTo(server, transport);
    const qsizetype limit = qsizetype(URLSessionWebSocketTransport::defaultMaximumMessageSize);
    const QByteArray half(limit / 2, 'b');

    server.sendFrame(0x2, QByteArray(limit - 1, 'a'));
    EXPECT_EQ(run(receiveOne(socket)), WebSocketMessage::data(QByteArray(limit - 1, 'a')));
    server.sendFrame(0x2, half, false);
    server.sendFrame(0x0, half.left(half.size() - 1));
    EXPECT_EQ(run(receiveOne(socket)), WebSocketMessage::data(half + half.left(half.size() - 1)));

    server.sendFrame(0x2, half, false);
    server.sendFrame(0x0, half, false);
    server.sendFrame(0x0, QByteArray("c"));
    EXPECT_EQ(receiveFailure(socket), tooLarge);
    ASSERT_TRUE(waitUntil([&] { return server.closeCode().has_value(); }));
    EXPECT_EQ(*server.closeCode(), 1009);
}

QCoro::Task<> receiveInto(std::shared_ptr<WebSocketConnection> socket, CancellationToken cancel, std::optional<VornError> *ended)
{
    try {
        auto receiving = socket->receive(cancel);
        (void)co_await receiving;
        ADD_FAILURE() << "a message came on a silent socket";
    } catch (const VornError &error) {
        *ended = error;
    }
}

// A receive on an open socket that stays silent ends at the socket's time-out (the one a ping
// without a pong ends at), or when its caller cancels it; the socket stays open for later messages.
TEST(WebSocketWire, ASilentSocketEndsAReceiveAtItsTimeOutOrItsCancellation)
{
    HandRolledServer server;
    URLSessionWebSocketTransport transport(0.3);
    auto socket = openTo(server, transport);

    std::optional<VornError> ended;
    auto waiting = receiveInto(socket, {}, &ended);
    ASSERT_TRUE(waitUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, VornError::transport("the server did not answer in time"));

    CancellationToken cancel;
    std::optional<VornError> cancelled;
    auto cancelling = receiveInto(socket, cancel, &cancelled);
    cancel.cancel();
    ASSERT_TRUE(waitUntil([&] { return cancelled.has_value(); }));
    EXPECT_TRUE(cancelled->isCancellation()) << cancelled->what();

    // A message that comes later is the next receive's (a receive that ends silent before the
    // frame is through, on a busy machine, leaves it for the one after).
    server.sendFrame(0x1, QByteArray("late"));
    std::optional<WebSocketMessage> late;
    for (int attempt = 0; attempt < 100 && !late; ++attempt) {
        try {
            late = run(receiveOne(socket));
        } catch (const VornError &error) {
            ASSERT_EQ(error, VornError::transport("the server did not answer in time"));
        }
    }
    EXPECT_EQ(late, WebSocketMessage::text("late"));
    socket->close();
}

} // namespace
