#include "VornAPIKit/Services/AgentStreamDecoder.h"

#include "VornAPIKit/Core/VornError.h"

#include <vector>

namespace VornAPIKit {

QCoro::Task<> AgentStreamDecoder::decode(HTTPEventStreamResponse response, AsyncStream<AgentStreamEvent>::Continuation feed)
{
    if (!isSuccessStatus(response.status)) {
        std::optional<QByteArray> body;
        if (response.status == 402) {
            auto reading = refusalBody(response.lines);
            body = co_await reading;
        }
        response.close();
        feed.yield(AgentStreamEvent::rejected(AgentRejection::classify(response.status, body)));
        feed.finish();
        co_return;
    }
    // The frames decoded since the consumer last took some: handed over together whenever the
    // read has to wait, not one lock and wake-up per frame.
    std::vector<AgentStreamEvent> batch;
    try {
        while (true) {
            auto next = response.frames.next();
            if (!batch.empty() && !next.await_ready())
                feed.yieldAll(batch);
            std::optional<SSEFrame> event = co_await next;
            if (!event)
                break;
            std::optional<AgentWireFrame> frame = AgentWireFrame::decode(*event);
            if (!frame)
                continue;
            const bool last = frame->isTerminal();
            batch.push_back(AgentStreamEvent::frame(std::move(*frame)));
            if (last) {
                feed.yieldAll(batch);
                response.close();
                feed.finish();
                co_return;
            }
        }
        feed.yieldAll(batch);
        // The frames also end when the consumer let go: it is told nothing more.
        if (!feed.isTerminated())
            feed.yield(AgentStreamEvent::interrupted());
    } catch (...) {
        feed.yieldAll(batch);
        const VornError error = VornError::from(std::current_exception());
        if (!feed.isTerminated() && !error.isCancellation()) {
            feed.yield(AgentStreamEvent::rejected(AgentRejection::Transport{error.errorDescription()}));
            feed.yield(AgentStreamEvent::interrupted());
        }
    }
    response.close();
    feed.finish();
}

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

} // namespace VornAPIKit
