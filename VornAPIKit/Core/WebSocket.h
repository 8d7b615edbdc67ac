#pragma once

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
    virtual QCoro::Task<WebSocketMessage> receive() = 0;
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
// the request carries its own time-out) and the wait for a pong. TLS errors are never ignored.
class URLSessionWebSocketTransport : public WebSocketTransport {
public:
    explicit URLSessionWebSocketTransport(double requestTimeout) : requestTimeout(requestTimeout) {}
    std::shared_ptr<WebSocketConnection> open(const HTTPRequest &request) override;

    double requestTimeout;
};

} // namespace VornAPIKit
