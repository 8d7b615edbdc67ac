#include "VornAPIKit/Core/SSEStream.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/HTTPResponse.h"

#include <algorithm>
#include <cmath>

namespace VornAPIKit {

namespace {

bool isCancellation(std::exception_ptr error)
{
    return VornError::from(std::move(error)).isCancellation();
}

// How one attempt to connect ended.
struct Connection {
    std::optional<HTTPEventStreamResponse> answer; // a 2xx answer, open
    bool cancelled = false;
};

QCoro::Task<HTTPEventStreamResponse> open(std::shared_ptr<const SSEStreamFields> fields, std::optional<QString> token,
                                     CancellationToken cancel)
{
    // (Named before it is awaited: GCC 12 destroys a co_await call's argument copies twice.)
    auto opening = fields->transport->eventStream(fields->makeRequest(std::move(token)), cancel);
    HTTPEventStreamResponse response = co_await opening;
    co_return response;
}

QCoro::Task<Connection> connectOnce(std::shared_ptr<const SSEStreamFields> fields, CancellationToken cancel)
{
    Connection result;
    std::optional<HTTPEventStreamResponse> response;
    try {
        auto opening = open(fields, fields->accessToken(), cancel);
        response = co_await opening;
    } catch (...) {
        result.cancelled = isCancellation(std::current_exception());
        co_return result;
    }
    if (response->status == 401) {
        // The refused answer's body is never read.
        response->close();
        response.reset();
        std::optional<QString> fresh = co_await fields->refreshAccessToken();
        if (!fresh || cancel.isCancelled()) {
            result.cancelled = cancel.isCancelled();
            co_return result;
        }
        try {
            auto opening = open(fields, std::move(fresh), cancel);
            response = co_await opening;
        } catch (...) {
            result.cancelled = isCancellation(std::current_exception());
            co_return result;
        }
    }
    if (!isSuccessStatus(response->status)) {
        response->close();
        co_return result;
    }
    result.answer = std::move(response);
    co_return result;
}

// How reading one open answer ended.
struct Reading {
    bool delivered = false;
    bool cancelled = false;
};

QCoro::Task<Reading> readAnswer(AsyncStream<SSEFrame> frames, const SSERunSink *sink, CancellationToken cancel)
{
    Reading result;
    // Cancelling the run closes the frames, which ends a read that is waiting for the network.
    const int callback = cancel.onCancel([frames] { frames.close(); });
    while (true) {
        if (cancel.isCancelled()) {
            result.cancelled = true;
            break;
        }
        std::optional<SSEFrame> frame;
        try {
            // A failed read, or an event past the size limit, ends this answer.
            frame = co_await frames.next();
        } catch (...) {
            result.cancelled = isCancellation(std::current_exception());
            break;
        }
        if (!frame)
            break;
        if (sink->deliver(*frame))
            result.delivered = true;
    }
    cancel.removeCallback(callback);
    frames.close();
    result.cancelled = result.cancelled || cancel.isCancelled();
    co_return result;
}

QCoro::Task<bool> wait(const SSEStreamFields &fields, double seconds, CancellationToken cancel)
{
    if (cancel.isCancelled())
        co_return false;
    try {
        auto sleeping = fields.sleeper(seconds, cancel);
        co_await sleeping;
    } catch (...) {
        co_return false;
    }
    co_return !cancel.isCancelled();
}

} // namespace

double sseReconnectDelay(int afterAttempt)
{
    return std::min(std::pow(2.0, std::max(afterAttempt, 0)), 30.0);
}

QCoro::Task<> runSSEStream(std::shared_ptr<const SSEStreamFields> fields, SSERunSink sink, CancellationToken cancel)
{
    int attempt = 0;
    int coldFailures = 0;
    bool everDelivered = false;
    bool wasOpen = false;
    auto gaveUp = [&] {
        return fields->coldFailureLimit && coldFailures >= *fields->coldFailureLimit && sink.giveUp();
    };

    while (!cancel.isCancelled()) {
        auto connecting = connectOnce(fields, cancel);
        Connection connection = co_await connecting;
        if (connection.cancelled || cancel.isCancelled())
            break;
        if (!connection.answer) {
            if (!everDelivered) {
                ++coldFailures;
                if (gaveUp())
                    break;
            }
            auto waiting = wait(*fields, sseReconnectDelay(attempt), cancel);
            if (!co_await waiting)
                break;
            ++attempt;
            continue;
        }

        if (wasOpen)
            sink.resumed();
        auto reading = readAnswer(connection.answer->frames, &sink, cancel);
        const Reading read = co_await reading;
        connection.answer.reset();
        if (read.cancelled)
            break;
        if (read.delivered) {
            everDelivered = true;
            coldFailures = 0;
        } else if (!everDelivered) {
            ++coldFailures;
            if (gaveUp())
                break;
        }
        wasOpen = true;
        attempt = 0;
        auto waiting = wait(*fields, 1.0, cancel);
        if (!co_await waiting)
            break;
        attempt = 1;
    }
    sink.finish();
}

} // namespace VornAPIKit
