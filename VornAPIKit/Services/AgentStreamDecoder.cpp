#include "VornAPIKit/Services/AgentStreamDecoder.h"

#include "VornAPIKit/Core/SSEFrameParser.h"
#include "VornAPIKit/Core/VornError.h"

#include <atomic>
#include <memory>

namespace VornAPIKit {

namespace {

using Cancelled = std::shared_ptr<std::atomic<bool>>;

QCoro::Task<> decodeAgentAnswer(HTTPStreamResponse response, AsyncStream<AgentStreamEvent>::Continuation feed, Cancelled cancelled)
{
    if (!isSuccessStatus(response.status)) {
        std::optional<QByteArray> body;
        if (response.status == 402) {
            auto reading = AgentStreamDecoder::refusalBody(response.lines);
            body = co_await reading;
        }
        response.lines.close();
        feed.yield(AgentStreamEvent::rejected(AgentRejection::classify(response.status, body)));
        feed.finish();
        co_return;
    }
    SSEFrameParser parser;
    try {
        while (true) {
            std::optional<QByteArray> line = co_await response.lines.next();
            if (*cancelled) {
                feed.finish();
                co_return;
            }
            if (!line)
                break;
            const std::optional<SSEFrame> event = parser.consume(std::move(*line));
            if (!event)
                continue;
            std::optional<AgentWireFrame> frame = AgentWireFrame::decode(*event);
            if (!frame)
                continue;
            const bool last = frame->isTerminal();
            feed.yield(AgentStreamEvent::frame(std::move(*frame)));
            if (last) {
                response.lines.close();
                feed.finish();
                co_return;
            }
        }
        feed.yield(AgentStreamEvent::interrupted());
    } catch (...) {
        const VornError error = VornError::from(std::current_exception());
        if (!*cancelled && !error.isCancellation()) {
            feed.yield(AgentStreamEvent::rejected(AgentRejection::Transport{error.errorDescription()}));
            feed.yield(AgentStreamEvent::interrupted());
        }
    }
    response.lines.close();
    feed.finish();
}

} // namespace

QCoro::Task<QByteArray> AgentStreamDecoder::refusalBody(AsyncStream<QByteArray> lines)
{
    QByteArray body;
    try {
        while (body.size() < maxErrorBodyBytes) {
            std::optional<QByteArray> line = co_await lines.next();
            if (!line)
                break;
            body += *line;
            body += '\n';
        }
    } catch (...) {
        // A failed read (a cancelled one too) keeps what was read.
    }
    if (!body.isValidUtf8())
        body = QString::fromUtf8(body).toUtf8();
    co_return body;
}

AsyncStream<AgentStreamEvent> AgentStreamDecoder::events(HTTPStreamResponse response)
{
    auto [stream, feed] = AsyncStream<AgentStreamEvent>::make();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // A consumer that lets go stops the read: closing the lines ends the wait on the network and
    // lets the connection go.
    feed.onTermination([cancelled, lines = response.lines] {
        *cancelled = true;
        lines.close();
    });
    decodeAgentAnswer(std::move(response), feed, cancelled);
    return stream;
}

} // namespace VornAPIKit
