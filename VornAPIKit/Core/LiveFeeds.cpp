#include "VornAPIKit/Core/LiveFeeds.h"

#include "VornAPIKit/Core/VornHTTPClient.h"

#include <mutex>

namespace VornAPIKit {

namespace {

// The token the feed's last connection carried, so that a 401 can tell whether another request
// has renewed the sign-in meanwhile.
struct SentToken {
    std::mutex lock;
    std::optional<QString> value;
};

std::optional<QString> storedAccessToken(CredentialStore &credentials)
{
    if (auto tokens = credentials.load())
        return tokens->accessToken;
    return std::nullopt;
}

// Like every request of the client, a refused feed first takes a token that another request stored
// meanwhile, and otherwise joins (or starts) the client's one refresh: a burst of 401s across
// feeds and requests costs one refresh.
QCoro::Task<std::optional<QString>> renewedToken(std::shared_ptr<VornHTTPClient> client, std::shared_ptr<SentToken> sent)
{
    std::optional<QString> before;
    {
        std::lock_guard guard(sent->lock);
        before = sent->value;
    }
    if (auto stored = storedAccessToken(*client->credentials()); stored && stored != before)
        co_return stored;
    std::optional<QString> token = co_await client->refreshedAccessToken();
    co_return token;
}

} // namespace

SSEStreamFields LiveFeeds::fields(std::shared_ptr<VornHTTPClient> client, std::shared_ptr<HTTPTransport> transport,
                                  QString path, Query query, std::optional<int> coldFailureLimit)
{
    SSEStreamFields fields;
    fields.transport = std::move(transport);
    fields.makeRequest = [environment = client->environment(), path, query](std::optional<QString> token) {
        HTTPRequest request{QString::fromLatin1("GET"), environment.url(path, query()), {}, std::nullopt, std::nullopt};
        request.headers[QString::fromLatin1("Accept")] = QString::fromLatin1("text/event-stream");
        // The bearer token goes to https origins only (plain http only on this machine); without it
        // the server refuses the connection and the stream backs off like any refusal.
        if (token && VornEnvironment::isSecureOrigin(request.url))
            request.headers[QString::fromLatin1("Authorization")] = QString::fromLatin1("Bearer ") + *token;
        return request;
    };
    auto sent = std::make_shared<SentToken>();
    fields.accessToken = [credentials = client->credentials(), sent] {
        std::optional<QString> token = storedAccessToken(*credentials);
        std::lock_guard guard(sent->lock);
        sent->value = token;
        return token;
    };
    fields.refreshAccessToken = [client, sent] { return renewedToken(client, sent); };
    fields.coldFailureLimit = coldFailureLimit;
    return fields;
}

} // namespace VornAPIKit
