// The client's one-shot event streams.
#include "VornAPIKit/Core/SSEFrameParser.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Core/HTTPResponse.h"

namespace VornAPIKit {

namespace {

QCoro::Task<std::optional<HTTPStreamResponse>> sendStream(std::shared_ptr<HTTPTransport> transport, HTTPRequest request,
                                                          CancellationToken cancel)
{
    std::optional<HTTPStreamResponse> response;
    try {
        // (Named before it is awaited: GCC 12 destroys a co_await call's argument copies twice.)
        auto opening = transport->stream(std::move(request), cancel);
        response = co_await opening;
    } catch (...) {
        co_return std::nullopt;
    }
    co_return response;
}

// Reads the answer being opened into frames; a frame without its closing empty line is lost.
QCoro::Task<> pumpFrames(QCoro::Task<std::optional<HTTPStreamResponse>> opening, AsyncStream<SSEFrame>::Continuation feed,
                         CancellationToken cancel)
{
    std::optional<HTTPStreamResponse> answer = co_await opening;
    if (answer) {
        AsyncStream<QByteArray> lines = answer->lines;
        const int callback = cancel.onCancel([lines] { lines.close(); });
        SSEFrameParser parser;
        while (!cancel.isCancelled()) {
            std::optional<QByteArray> line;
            std::optional<SSEFrame> frame;
            try {
                line = co_await lines.next();
                // An event past the parser's size limit ends the answer like a failed read.
                if (line)
                    frame = parser.consume(std::move(*line));
            } catch (...) {
                break;
            }
            if (!line)
                break;
            if (frame)
                feed.yield(std::move(*frame));
        }
        cancel.removeCallback(callback);
        lines.close();
    }
    feed.finish();
}

} // namespace

QCoro::Task<std::optional<HTTPStreamResponse>> VornHTTPClient::openStream(QString path, QString method, HTTPHeaders headers,
                                                                          std::optional<QByteArray> body,
                                                                          CancellationToken cancel)
{
    auto self = shared_from_this();
    std::erase_if(headers, [](const auto &entry) {
        return entry.first.compare(QString::fromLatin1("Authorization"), Qt::CaseInsensitive) == 0;
    });
    headers[QString::fromLatin1("Accept")] = QString::fromLatin1("text/event-stream");
    const QUrl url = environment_.url(path);
    auto requestWith = [&](const std::optional<QString> &token) -> std::optional<HTTPRequest> {
        try {
            return buildRequest(method, url, headers, body, std::nullopt, token);
        } catch (const VornError &) {
            return std::nullopt;
        }
    };

    const std::optional<QString> first = accessToken();
    auto request = requestWith(first);
    if (!request)
        co_return std::nullopt;
    auto sending = sendStream(streamTransport_, std::move(*request), cancel);
    std::optional<HTTPStreamResponse> response = co_await sending;
    if (!response)
        co_return std::nullopt;
    if (isSuccessStatus(response->status))
        co_return response;
    response->lines.close();
    if (response->status != 401 || cancel.isCancelled())
        co_return std::nullopt;

    // The one retry: with a token another request stored meanwhile, else with a refreshed one.
    std::optional<QString> retryToken = accessToken();
    if (!retryToken || retryToken == first)
        retryToken = co_await refreshedAccessToken();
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
    response->lines.close();
    co_return std::nullopt;
}

AsyncStream<SSEFrame> VornHTTPClient::sseFrames(QString path, QString method, HTTPHeaders headers,
                                                std::optional<QByteArray> body)
{
    auto [frames, feed] = AsyncStream<SSEFrame>::make();
    CancellationToken cancel;
    feed.onTermination([cancel] { cancel.cancel(); });
    pumpFrames(openStream(std::move(path), std::move(method), std::move(headers), std::move(body), cancel), feed, cancel);
    return frames;
}

} // namespace VornAPIKit
