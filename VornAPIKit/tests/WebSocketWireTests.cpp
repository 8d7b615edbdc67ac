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
        EXPECT_EQ(error, VornError::offline()) << error.what(); // a secure connection that failed, as the platform files it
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

    // Sends one unmasked frame from the server.
    void sendFrame(quint8 opcode, const QByteArray &payload)
    {
        QByteArray frame;
        frame += char(0x80 | opcode);
        if (payload.size() < 126) {
            frame += char(payload.size());
        } else {
            frame += char(126);
            frame += char((payload.size() >> 8) & 0xff);
            frame += char(payload.size() & 0xff);
        }
        frame += payload;
        peer_->write(frame);
    }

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
    // (Qt WebSockets reports a handshake answered with any status but 101 as a refused connection,
    // without the status, so the refusal reads as not reaching the server.)
    EXPECT_EQ(failureOf(std::move(sending)), VornError::offline());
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

} // namespace
