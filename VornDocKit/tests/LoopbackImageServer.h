#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the picture tests: each path answers from a script (a status,
// a body, a stall, a delay, or a stream of zeros with no declared length), one request per connection,
// and every request's headers are kept so that tests can see what a client sent.
#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

struct LoopbackAnswer {
    int status = 200;
    QByteArray contentType = "image/png";
    QByteArray body;
    QList<QByteArray> headers;  // extra header lines, without the line break
    bool stall = false;         // the head and a declared length, then nothing
    int delayMs = 0;            // the whole answer after this long
    qint64 zeros = -1;          // this many zero bytes, streamed with no length, instead of the body
};

struct LoopbackRequest {
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
};

class LoopbackImageServer : public QObject {
public:
    LoopbackImageServer()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
    }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

    std::function<LoopbackAnswer(const QByteArray& path)> script;
    QList<LoopbackRequest> requests;
    int closedByClients = 0;  // stalled answers whose client went away
    int answered = 0;         // answers sent in full
    // While set, answers wait until `releaseHeld`: a test sees what stands before the answer comes.
    bool holdAnswers = false;

    void releaseHeld()
    {
        holdAnswers = false;
        for (auto& [socket, answer] : std::exchange(held_, {}))
            if (socket) respond(socket, answer);
    }

private:
    void serve(QTcpSocket* socket)
    {
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            if (head->endsWith("\r\n\r\n")) return;
            *head += socket->readAll();
            if (!head->contains("\r\n\r\n")) return;
            LoopbackRequest request;
            const QList<QByteArray> lines = head->left(head->indexOf("\r\n\r\n")).split('\n');
            request.path = lines.value(0).split(' ').value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon > 0) request.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
            }
            *head = "\r\n\r\n";
            requests.append(request);
            const LoopbackAnswer answer = script ? script(request.path) : LoopbackAnswer{404, "text/plain", "no script"};
            if (holdAnswers)
                held_.append({QPointer<QTcpSocket>(socket), answer});
            else if (answer.delayMs > 0)
                QTimer::singleShot(answer.delayMs, socket, [this, socket, answer] { respond(socket, answer); });
            else
                respond(socket, answer);
        });
    }

    void respond(QTcpSocket* socket, const LoopbackAnswer& answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\nContent-Type: " +
                          answer.contentType + "\r\nConnection: close\r\n";
        for (const auto& line : answer.headers) head += line + "\r\n";
        if (answer.stall) {
            connect(socket, &QTcpSocket::disconnected, this, [this] { ++closedByClients; });
            socket->write(head + "Content-Length: 1000\r\n\r\n");
            return;
        }
        if (answer.zeros >= 0) {
            socket->write(head + "\r\n");
            auto left = std::make_shared<qint64>(answer.zeros);
            const auto more = [socket, left] {
                if (socket->bytesToWrite() > (1 << 20)) return;
                if (*left <= 0) {
                    socket->disconnectFromHost();
                    return;
                }
                const qint64 chunk = std::min<qint64>(*left, 1 << 20);
                *left -= chunk;
                socket->write(QByteArray(chunk, '\0'));
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        socket->write(head + "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body);
        socket->disconnectFromHost();
        ++answered;
    }

    QTcpServer server_;
    QList<std::pair<QPointer<QTcpSocket>, LoopbackAnswer>> held_;
};
