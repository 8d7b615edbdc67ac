#include "VornAPIKit/Live/LiveAgentService.h"

#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/HTTPTransport.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Models/TaskRecords.h"
#include "VornAPIKit/Services/AgentStreamDecoder.h"

#include <nlohmann/json.hpp>

namespace VornAPIKit {

namespace {

using Events = AsyncStream<AgentStreamEvent>;

// What one turn needs once its producer runs; it keeps its own copies.
struct AgentTurn {
    std::shared_ptr<VornHTTPClient> client;
    std::shared_ptr<HTTPTransport> transport;
    QUrl url;
    std::optional<QByteArray> body;
};

HTTPRequest turnRequest(const AgentTurn &turn, const std::optional<QString> &token)
{
    HTTPHeaders headers{{QStringLiteral("Accept"), AgentTransport::acceptHeader},
                        {QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    if (token) {
        // The bearer goes to https origins only, and to plain http on this machine.
        if (!VornEnvironment::isSecureOrigin(turn.url))
            throw VornError::transport(QStringLiteral("the sign-in is only sent over a secure connection"));
        headers[QStringLiteral("Authorization")] = QStringLiteral("Bearer ") + *token;
    }
    return HTTPRequest{QStringLiteral("POST"), turn.url, std::move(headers), turn.body, std::nullopt};
}

// The answer's head, or nothing once the failure to send has been told (or the turn was cancelled).
QCoro::Task<std::optional<HTTPEventStreamResponse>> openTurn(AgentTurn turn, std::optional<QString> token, Events::Continuation feed,
                                                    CancellationToken cancel)
{
    try {
        auto sending = turn.transport->eventStream(turnRequest(turn, token), cancel);
        co_return co_await sending;
    } catch (...) {
        const VornError error = VornError::from(std::current_exception());
        if (!cancel.isCancelled() && !error.isCancellation()) {
            feed.yield(AgentStreamEvent::rejected(AgentRejection::Transport{error.errorDescription()}));
            feed.yield(AgentStreamEvent::interrupted());
        }
    }
    co_return std::nullopt;
}

QCoro::Task<> relay(AgentTurn turn, Events::Continuation feed, CancellationToken cancel, std::shared_ptr<HTTPEventStreamResponse> reading)
{
    if (!turn.body) {
        feed.yield(AgentStreamEvent::rejected(AgentRejection::Transport{QStringLiteral("the request body did not encode")}));
        feed.finish();
        co_return;
    }
    const std::optional<VornTokens> tokens = turn.client->credentials()->load();
    auto opening = openTurn(turn, tokens ? std::optional(tokens->accessToken) : std::nullopt, feed, cancel);
    std::optional<HTTPEventStreamResponse> response = co_await opening;
    if (response && response->status == 401 && !cancel.isCancelled()) {
        // A 401's body is never read: the connection can go while the token is refreshed.
        response->close();
        auto refreshing = turn.client->refreshedAccessToken();
        const std::optional<QString> refreshed = co_await refreshing;
        if (refreshed && !cancel.isCancelled()) {
            auto reopening = openTurn(turn, refreshed, feed, cancel);
            response = co_await reopening;
        }
    }
    if (!response || cancel.isCancelled()) {
        if (response)
            response->close();
        feed.finish();
        co_return;
    }
    // The decoder feeds the turn's own events, so that a frame changes hands once on its way.
    *reading = *response;
    auto decoding = AgentStreamDecoder::decode(std::move(*response), feed);
    co_await decoding;
}

} // namespace

LiveAgentService::LiveAgentService(std::shared_ptr<VornHTTPClient> client, std::shared_ptr<HTTPTransport> transport)
    : client_(std::move(client)), transport_(std::move(transport))
{
}

AsyncStream<AgentStreamEvent> LiveAgentService::run(AgentRequestBody body)
{
    AgentTurn turn{client_, transport_, client_->environment().url(path, {}), std::nullopt};
    try {
        turn.body = QByteArray::fromStdString(body.toWire().dump());
    } catch (const std::exception &) {
    }
    auto [stream, feed] = Events::make();
    CancellationToken cancel;
    auto reading = std::make_shared<HTTPEventStreamResponse>();
    // Letting go of the events cancels the request, or closes the answer being read.
    feed.onTermination([cancel, reading] {
        cancel.cancel();
        reading->close();
    });
    relay(std::move(turn), feed, cancel, reading);
    return stream;
}

} // namespace VornAPIKit
