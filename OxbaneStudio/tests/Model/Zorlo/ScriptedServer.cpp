/*
 * Answers HTTP requests over loopback from a script and controls how the bytes of each answer go
 * out. A new connection goes to serve(), which gathers bytes until one whole request is there,
 * records it, asks the script and hands the answer to send(). send() writes the head, then leaves
 * the body out, cuts it short, writes it at once or passes it to writeInPieces(), which carries on
 * through timers. A body that reaches its hold parks its continuation in held_ until resume(). All
 * of this needs a running event loop.
 */
#include "ScriptedServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace OxbaneStudio::Test {

namespace {

const char *reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 404: return "Not Found";
    default: return "Status";
    }
}

struct Pieces {
    QByteArray body;
    qsizetype chunk = 0;
    int pauseMs = 0;
    qsizetype holdAt = -1; // -1 once the hold was let go
    std::function<void()> wrote;
    std::function<void(std::function<void()>)> hold;
};

// Writes the body `chunk` bytes per turn of the event loop, `pauseMs` apart, stopping at `holdAt` until
// the hold lets it go on; `wrote` hears of each piece.
void writeInPieces(QPointer<QTcpSocket> socket, std::shared_ptr<Pieces> pieces, qsizetype at)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (at >= pieces->body.size()) {
        socket->disconnectFromHost();
        return;
    }
    // The mark is cleared before the continuation is handed over, as the resumed call starts at
    // this same offset and would otherwise stop here again.
    if (at == pieces->holdAt) {
        pieces->holdAt = -1;
        pieces->hold([socket, pieces, at] { writeInPieces(socket, pieces, at); });
        return;
    }
    // With 10 bytes, `chunk` 4 and `holdAt` 6, the pieces are 0-4 and 4-6, then comes the hold,
    // then 6-10.
    qsizetype end = std::min(at + pieces->chunk, pieces->body.size());
    if (pieces->holdAt > at)
        end = std::min(end, pieces->holdAt);
    socket->write(pieces->body.mid(at, end - at));
    socket->flush();
    pieces->wrote();
    // The socket is the timer's context, so deleting the socket cancels the next piece.
    QTimer::singleShot(pieces->pauseMs, socket, [socket, pieces, end] { writeInPieces(socket, pieces, end); });
}

} // namespace

ScriptedServer::ScriptedServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection())
            serve(socket);
    });
}

QUrl ScriptedServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }

void ScriptedServer::resume()
{
    // The list is emptied before the calls, so each continuation runs once and a second resume()
    // finds nothing left.
    for (auto& rest : std::exchange(held_, {}))
        rest();
}

void ScriptedServer::serve(QTcpSocket *socket)
{
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    auto closing = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, closing] {
        if (!*closing) {
            ++closedByClients;
            emit clientClosed();
        }
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, answered, closing] {
        *buffer += socket->readAll();
        if (*answered)
            return;
        // TCP may split a request anywhere, so an incomplete head or body waits for the next
        // readyRead.
        const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        ScriptedRequest request;
        const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers.count("content-length") ? request.headers["content-length"].toLongLong() : 0;
        if (buffer->size() < headEnd + 4 + length)
            return;
        request.body = buffer->mid(headEnd + 4, length);
        *answered = true;
        requests.push_back(request);
        ScriptedAnswer answer = script ? script(request) : ScriptedAnswer{404, {}, "text/plain"};
        emit answering();
        if (answer.delayMs > 0) {
            const int delay = std::exchange(answer.delayMs, 0);
            QTimer::singleShot(delay, socket, [this, socket, answer, closing] { send(socket, answer, closing); });
            return;
        }
        send(socket, std::move(answer), closing);
    });
}

void ScriptedServer::send(QTcpSocket *socket, ScriptedAnswer answer, const std::shared_ptr<bool> &closing)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\nConnection: close\r\n";
    if (answer.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
        // Sizes are in hex, and "hello" becomes a chunk of size 5 followed by the closing chunk of
        // size 0. An empty body adds no piece, as its size of 0 would already end the answer.
        const QByteArray piece = answer.body.isEmpty() ? QByteArray() : QByteArray::number(answer.body.size(), 16) + "\r\n" + answer.body + "\r\n";
        answer.body = piece + "0\r\n\r\n";
    } else if (!answer.hold) {
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    }
    head += "\r\n";
    socket->write(head);
    socket->flush();
    if (answer.hold)
        return;
    if (answer.dropAt >= 0) {
        // Unless the body is chunked, the head has declared its full length, so the client can
        // tell that bytes are missing. The flush comes before abort(), which discards whatever is
        // still buffered.
        socket->write(answer.body.left(answer.dropAt));
        socket->flush();
        *closing = true;
        socket->abort();
        return;
    }
    if (answer.byteByByte || answer.chunk > 0) {
        const qsizetype chunk = answer.byteByByte ? 1 : answer.chunk;
        auto pieces = std::make_shared<Pieces>(Pieces{answer.body, chunk, answer.pauseMs, answer.holdAt,
            [this] { lastWrite = std::chrono::steady_clock::now(); },
            [this](std::function<void()> rest) { held_.push_back(std::move(rest)); }});
        QTimer::singleShot(0, socket, [socket = QPointer<QTcpSocket>(socket), pieces] { writeInPieces(socket, pieces, 0); });
        return;
    }
    socket->write(answer.body);
    socket->flush();
    *closing = true;
    socket->disconnectFromHost();
}

} // namespace OxbaneStudio::Test
