#pragma once

#include "VornAPIKit/Core/VornError.h"

#include <QAbstractSocket>
#include <QString>

#include <optional>

namespace VornAPIKit {

// How a socket ended, as Qt WebSockets tells it.
struct WebSocketEnd {
    // The opening request was written to the server (the connection itself was made).
    bool handshakeSent = false;
    // The server accepted the handshake.
    bool opened = false;
    // The socket's error, when it reported one, with its words.
    std::optional<QAbstractSocket::SocketError> error;
    QString errorString;
    // The close frame's status and reason (Qt reports 1000 when none came).
    int closeCode = 1000;
    QString closeReason;
    // The socket's limit on one message, for the sentence that names it.
    qint64 maximumMessageSize = 0;
};

// The error a socket's calls fail with once it has ended. "You're offline." is kept for the
// server never being reached (no route, refused, unknown host, a connection dropped or timed out
// before the handshake's answer); a refused handshake, a TLS failure, a broken protocol, a message
// past the limit, the server closing or a connection lost later each have their own sentence.
// Qt's words stay in the error's cause.
VornError webSocketFailure(const WebSocketEnd &end);

// A wait on an open socket that outlasted the socket's time-out (a receive with nothing coming, a
// ping without its pong).
VornError webSocketSilence();

} // namespace VornAPIKit
