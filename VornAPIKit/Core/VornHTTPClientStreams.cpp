// The client's one-shot event streams.
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Core/HTTPResponse.h"

namespace VornAPIKit {

namespace {

// Turns a throw from the transport into an empty result, so openStream handles a failed connection
// by testing the optional instead of catching.
QCoro::Task<std::optional<HTTPEventStreamResponse>> sendStream(std::shared_ptr<HTTPTransport> transport,
                                                               HTTPRequest request, CancellationToken cancel)
{
    std::optional<HTTPEventStreamResponse> response;
    try {
        // (Named before it is awaited: GCC 12 destroys a co_await call's argument copies twice.)
        auto opening = transport->eventStream(std::move(request), cancel);
        response = co_await opening;
    } catch (...) {
        co_return std::nullopt;
    }
    co_return response;
}

// Hands on the frames of the answer being opened; a frame without its closing empty line is lost.
QCoro::Task<> pumpFrames(QCoro::Task<std::optional<HTTPEventStreamResponse>> opening,
                         AsyncStream<SSEFrame>::Continuation feed, CancellationToken cancel)
{
    std::optional<HTTPEventStreamResponse> answer = co_await opening;
    if (answer) {
        AsyncStream<SSEFrame> frames = answer->frames;
        // The loop tests for cancellation only between frames, and next() may wait long on a quiet
        // stream, so cancelling also closes the stream itself.
        const int callback = cancel.onCancel([frames] { frames.close(); });
        while (!cancel.isCancelled()) {
            std::optional<SSEFrame> frame;
            try {
                // A failed read, or an event past the size limit, ends the answer.
                frame = co_await frames.next();
            } catch (...) {
                break;
            }
            if (!frame)
                break;
            feed.yield(std::move(*frame));
        }
        // The callback holds its own copy of the stream, so it is taken off the token once reading
        // is over.
        cancel.removeCallback(callback);
        frames.close();
    }
    // Reached after a refused opening, a failed read and a normal end alike: the reader sees the
    // sequence end, never an error.
    feed.finish();
}

} // namespace

QCoro::Task<std::optional<HTTPEventStreamResponse>> VornHTTPClient::openStream(QString path, QString method,
                                                                               HTTPHeaders headers,
                                                                               std::optional<QByteArray> body,
                                                                               CancellationToken cancel)
{
    auto self = shared_from_this();
    // Names are compared without regard to case, so a caller's "authorization" goes too and cannot
    // compete with the token handed to buildRequest.
    std::erase_if(headers, [](const auto &entry) {
        return entry.first.compare(QString::fromLatin1("Authorization"), Qt::CaseInsensitive) == 0;
    });
    headers[QString::fromLatin1("Accept")] = QString::fromLatin1("text/event-stream");
    const QUrl url = environment_.url(path);
    // Copies the method, headers and body instead of moving them, because the retry builds the
    // same request again with another token. A refusal by buildRequest becomes nothing.
    auto requestWith = [&](const std::optional<QString> &token) -> std::optional<HTTPRequest> {
        try {
            return buildRequest(method, url, headers, body, std::nullopt, token);
        } catch (const VornError &) {
            return std::nullopt;
        }
    };

    // Kept until after the answer, to tell whether the stored token has changed since this one was
    // sent.
    const std::optional<QString> first = accessToken();
    auto request = requestWith(first);
    if (!request)
        co_return std::nullopt;
    auto sending = sendStream(streamTransport_, std::move(*request), cancel);
    std::optional<HTTPEventStreamResponse> response = co_await sending;
    if (!response)
        co_return std::nullopt;
    if (isSuccessStatus(response->status))
        co_return response;
    response->close();
    // Only a 401 earns a retry; a 403 or a 500 ends here with nothing.
    if (response->status != 401 || cancel.isCancelled())
        co_return std::nullopt;

    // The one retry: with a token another request stored meanwhile, else with a refreshed one.
    std::optional<QString> retryToken = accessToken();
    // If A was sent and the store now holds B, B is used without a refresh; if it still holds A,
    // or nothing, a refresh is awaited.
    if (!retryToken || retryToken == first)
        retryToken = co_await refreshedAccessToken();
    // Cancellation is tested again because the reader may have closed the sequence during the
    // refresh.
    if (!retryToken || cancel.isCancelled())
        co_return std::nullopt;
    auto retry = requestWith(retryToken);
    if (!retry)
        co_return std::nullopt;
    auto second = sendStream(streamTransport_, std::move(*retry), cancel);
    response = co_await second;
    if (!response)
        co_return std::nullopt;
    if (isSuccessStatus(response->status))
        co_return response;
    // A second refusal is final, even another 401, so a rejected token cannot cause a loop.
    response->close();
    co_return std::nullopt;
}

AsyncStream<SSEFrame> VornHTTPClient::sseFrames(QString path, QString method, HTTPHeaders headers,
                                                std::optional<QByteArray> body)
{
    auto [frames, feed] = AsyncStream<SSEFrame>::make();
    CancellationToken cancel;
    // The same token covers the opening, the retry and the reading, so ending the sequence stops
    // whichever is under way.
    feed.onTermination([cancel] { cancel.cancel(); });
    pumpFrames(openStream(std::move(path), std::move(method), std::move(headers), std::move(body), cancel), feed, cancel);
    return frames;
}

} // namespace VornAPIKit
