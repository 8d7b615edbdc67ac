#pragma once

#include "TestSupport.h"

#include "VornAPIKit/Core/AsyncStream.h"

#include <QElapsedTimer>

#include <functional>
#include <vector>

namespace VornAPIKit::Test {

// One element of a stream with the time it arrived, in milliseconds since the read began.
template<typename T>
struct Timed {
    T value;
    qint64 ms;
};

// Reads up to `count` elements (all of them when absent), stopping early at the end of the stream.
template<typename T>
QCoro::Task<std::vector<Timed<T>>> takeTimed(AsyncStream<T> stream, std::optional<size_t> count = std::nullopt)
{
    std::vector<Timed<T>> taken;
    QElapsedTimer clock;
    clock.start();
    while (!count || taken.size() < *count) {
        std::optional<T> next = co_await stream.next();
        if (!next)
            break;
        taken.push_back({std::move(*next), clock.elapsed()});
    }
    co_return taken;
}

template<typename T>
std::vector<T> take(AsyncStream<T> stream, std::optional<size_t> count = std::nullopt)
{
    std::vector<T> values;
    for (auto &timed : run(takeTimed(std::move(stream), count)))
        values.push_back(std::move(timed.value));
    return values;
}

// Runs the event loop until `condition` holds; false when it did not within `timeoutMs`.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 30000);

// The live server's counters (GET /__state).
JSONValue serverState(const ScriptedServer &server);

} // namespace VornAPIKit::Test
