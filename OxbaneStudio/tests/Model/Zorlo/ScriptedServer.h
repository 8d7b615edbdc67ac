#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace OxbaneStudio::Test {

struct ScriptedRequest {
    QByteArray method;
    QByteArray target; // path and query as sent
    std::map<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct ScriptedAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/event-stream";
    // Each byte of the body in a write of its own, so the client's reads may end anywhere.
    bool byteByByte = false;
    // Ends the connection after this many bytes of the body, before the rest.
    qsizetype dropAt = -1;
    // Sends the head and keeps the connection open without a body, until the client lets go.
    bool hold = false;
    // The body in writes of this many bytes, `pauseMs` apart: a stream that takes its time.
    qsizetype chunk = 0;
    int pauseMs = 0;
    // With `chunk`: the pieces stop once the body up to this byte went out, and the rest waits for
    // ScriptedServer::resume(), so a test acts while the answer is surely still arriving, at any pace.
    qsizetype holdAt = -1;
    // The body as one chunk and the last chunk (chunked transfer coding) instead of a declared length;
    // `byteByByte`, `dropAt` and `chunk` then apply to the coded bytes.
    bool chunked = false;
    // Answers nothing for this long first: a server slow to answer.
    int delayMs = 0;
};

// An HTTP/1.1 server on 127.0.0.1 that answers each request from a script, one request per
// connection, and records what it was sent and when a client closed its connection.
class ScriptedServer : public QObject {
    Q_OBJECT
public:
    ScriptedServer();
    QUrl url() const;
    // Lets the rest of every answer that waits at its `holdAt` go out.
    void resume();

    std::function<ScriptedAnswer(const ScriptedRequest &)> script;
    std::vector<ScriptedRequest> requests;
    int closedByClients = 0;
    // When the last piece of a body written in pieces went out.
    std::optional<std::chrono::steady_clock::time_point> lastWrite;

signals:
    void clientClosed();
    void answering();

private:
    void serve(class QTcpSocket *socket);
    void send(QTcpSocket *socket, ScriptedAnswer answer, const std::shared_ptr<bool> &closing);
    QTcpServer server_;
    std::vector<std::function<void()>> held_;
};

} // namespace OxbaneStudio::Test
