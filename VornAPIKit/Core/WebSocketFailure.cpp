#include "VornAPIKit/Core/WebSocketFailure.h"

#include "VornAPIKit/Core/ByteSize.h"

#include <QRegularExpression>

namespace VornAPIKit {

namespace {

bool isSecureConnectionError(QAbstractSocket::SocketError error)
{
    return error == QAbstractSocket::SslHandshakeFailedError || error == QAbstractSocket::SslInternalError ||
           error == QAbstractSocket::SslInvalidUserDataError;
}

// Qt WebSockets says which status refused a handshake only in its words ("... Unhandled http
// status code: 401 (Unauthorized).").
std::optional<int> refusedStatus(const QString &words)
{
    static const QRegularExpression status(QStringLiteral("status code: (\\d{3})"));
    const QRegularExpressionMatch match = status.match(words);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

QString causeOf(const WebSocketEnd &end)
{
    QString cause;
    if (end.error)
        cause = QStringLiteral("socket error %1: %2").arg(int(*end.error)).arg(end.errorString);
    if (end.opened && !end.error) {
        cause = QStringLiteral("close %1").arg(end.closeCode);
        if (!end.closeReason.isEmpty())
            cause += QStringLiteral(": ") + end.closeReason;
    }
    return cause;
}

} // namespace

VornError webSocketFailure(const WebSocketEnd &end)
{
    const QString cause = causeOf(end);
    if (end.error && isSecureConnectionError(*end.error))
        return VornError::transport(QStringLiteral("a secure connection to the server could not be made")).withCause(cause);
    if (!end.opened) {
        // A connection that was made and then refused is the server's answer to the handshake.
        if (end.handshakeSent && end.error == QAbstractSocket::ConnectionRefusedError) {
            if (const std::optional<int> status = refusedStatus(end.errorString))
                return VornError::http(*status).withCause(cause);
            return VornError::transport(QStringLiteral("the server refused to open the socket")).withCause(cause);
        }
        return VornError::offline().withCause(cause);
    }
    if (end.error)
        return VornError::transport(QStringLiteral("the connection to the server was lost")).withCause(cause);
    switch (end.closeCode) {
    case 1009:
        return VornError::invalidResponse(QStringLiteral("one of its messages is larger than %1.").arg(byteSizeText(end.maximumMessageSize)))
            .withCause(cause);
    case 1002:
    case 1003:
    case 1007:
        return VornError::invalidResponse(QStringLiteral("it broke the WebSocket protocol.")).withCause(cause);
    default:
        return VornError::transport(QStringLiteral("the server closed the socket")).withCause(cause);
    }
}

VornError webSocketSilence()
{
    return VornError::transport(QStringLiteral("the server did not answer in time"));
}

} // namespace VornAPIKit
