#pragma once

#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/HTTPRequest.h"

#include <QCoroTask>

#include <memory>
#include <variant>

namespace VornAPIKit {

// One message of a socket: text, or bytes. A text never equals bytes, whatever they hold.
struct WebSocketMessage {
    std::variant<QString, QByteArray> payload;

    static WebSocketMessage text(QString value) { return {std::move(value)}; }
    static WebSocketMessage data(QByteArray value) { return {std::move(value)}; }
    bool operator==(const WebSocketMessage &) const = default;
};

// An open socket. Calls made before the handshake wait for it; a failed handshake fails the first
// call. Failures are VornErrors. `close` may be called any number of times and closes once.
class WebSocketConnection {
public:
    virtual ~WebSocketConnection() = default;
    virtual QCoro::Task<> send(QString text) = 0;
    // Waits for the next message; a wait may also end with the connection's time-out or `cancel`.
    virtual QCoro::Task<WebSocketMessage> receive(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<> ping() = 0;
    virtual void close() = 0;
};

class WebSocketTransport {
public:
    virtual ~WebSocketTransport() = default;
    // Never fails: the handshake runs in the background.
    virtual std::shared_ptr<WebSocketConnection> open(const HTTPRequest &request) = 0;
};

// Sockets over Qt WebSockets, one connection each. `requestTimeout` bounds the handshake (unless
// the request carries its own time-out), the wait for a pong and the wait for a message: a socket
// that stays silent that long ends the wait that is waiting on it (the socket stays open). TLS
// errors are never ignored. A message from the server larger than `maximumMessageSize` (one
// frame's declared length, or its fragments together) is refused before it is held in memory:
// the socket closes with 1009 and its calls fail with VornError::invalidResponse.
class URLSessionWebSocketTransport : public WebSocketTransport {
public:
    explicit URLSessionWebSocketTransport(double requestTimeout) : requestTimeout(requestTimeout) {}
    std::shared_ptr<WebSocketConnection> open(const HTTPRequest &request) override;

    static constexpr qint64 defaultMaximumMessageSize = 16 * 1024 * 1024;

    double requestTimeout;
    qint64 maximumMessageSize = defaultMaximumMessageSize;
};

} // namespace VornAPIKit
