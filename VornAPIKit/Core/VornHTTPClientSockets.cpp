// The client's authorised sockets.
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Core/WebSocket.h"

namespace VornAPIKit {

std::shared_ptr<WebSocketConnection> VornHTTPClient::webSocket(const QString &path, std::optional<double> requestTimeout,
                                                               WebSocketTransport &transport) const
{
    const std::optional<VornTokens> tokens = credentials_->load();
    if (!tokens)
        return nullptr;
    const std::optional<QUrl> address = environment_.webSocketURL(path);
    // The token goes over TLS only, or in the clear to this machine.
    if (!address || (address->scheme() == u"ws" && !VornEnvironment::isLoopbackHost(address->host())))
        return nullptr;
    HTTPRequest request{QStringLiteral("GET"), *address, {}, std::nullopt, requestTimeout};
    request.headers[QStringLiteral("Authorization")] = QStringLiteral("Bearer ") + tokens->accessToken;
    return transport.open(request);
}

} // namespace VornAPIKit
