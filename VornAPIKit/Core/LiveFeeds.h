#pragma once

#include "VornAPIKit/Core/SSEStream.h"

#include "VornAPIKit/Config/VornEnvironment.h"

namespace VornAPIKit {

class VornHTTPClient;

// Builds the reconnecting, authorised event streams of the live services: a GET of an API path
// whose query is computed anew for every connection, with the stored access token and the
// client's one shared refresh.
class LiveFeeds {
public:
    using Query = std::function<QueryPairs()>;

    template<typename T>
    static AsyncStream<SSEEvent<T>> stream(std::shared_ptr<VornHTTPClient> client, std::shared_ptr<HTTPTransport> transport,
                                           QString path, Query query, std::optional<int> coldFailureLimit,
                                           std::optional<T> giveUpEvent, typename SSEStream<T>::Decode decode)
    {
        auto stream = SSEStream<T>::create(fields(std::move(client), std::move(transport), std::move(path), std::move(query),
                                                  coldFailureLimit),
                                           std::move(giveUpEvent), std::move(decode));
        return stream->events();
    }

    static SSEStreamFields fields(std::shared_ptr<VornHTTPClient> client, std::shared_ptr<HTTPTransport> transport,
                                  QString path, Query query, std::optional<int> coldFailureLimit);
};

} // namespace VornAPIKit
