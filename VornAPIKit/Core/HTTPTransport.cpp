#include "VornAPIKit/Core/HTTPTransport.h"

#include "VornAPIKit/Core/SSEFrameParser.h"

namespace VornAPIKit {

namespace {

// Parses the lines into frames as they come; an error of the lines, or an event past the parser's
// limit, ends the frames with that error.
QCoro::Task<> parseLines(AsyncStream<QByteArray> lines, AsyncStream<SSEFrame>::Continuation feed)
{
    SSEFrameParser parser;
    try {
        while (auto line = co_await lines.next()) {
            if (auto frame = parser.consume(std::move(*line)))
                feed.yield(std::move(*frame));
        }
    } catch (...) {
        lines.close();
        feed.fail(std::current_exception());
        co_return;
    }
    feed.finish();
}

} // namespace

HTTPEventStreamResponse HTTPEventStreamResponse::fromLines(HTTPStreamResponse response)
{
    if (!isSuccessStatus(response.status))
        return {response.status, {}, std::move(response.lines)};
    auto [frames, feed] = AsyncStream<SSEFrame>::make();
    // Letting go of the frames stops the read of the lines.
    feed.onTermination([lines = response.lines] { lines.close(); });
    parseLines(response.lines, feed);
    return {response.status, std::move(frames), {}};
}

QCoro::Task<HTTPEventStreamResponse> HTTPTransport::eventStream(HTTPRequest request, CancellationToken cancel)
{
    // (Named before it is awaited: GCC 12 destroys a co_await call's argument copies twice.)
    auto opening = stream(std::move(request), std::move(cancel));
    HTTPStreamResponse response = co_await opening;
    co_return HTTPEventStreamResponse::fromLines(std::move(response));
}

} // namespace VornAPIKit
