#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"
#include "OxbaneStudio/Model/Zorlo/VornDeviceToolResult.h"

#include "VornAPIKit/Core/AsyncStream.h"

#include <QCoroTask>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace OxbaneStudio::Test {

// A fader's gain as the decibels the tools speak.
inline double gainDB(double gain) { return 20 * std::log10(gain); }

// Runs a task to its end on the test's event loop.
template<typename T>
T run(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr failure;
    auto wrapper = [](QCoro::Task<T> task, std::optional<T> *out, std::exception_ptr *failure, QEventLoop *loop) -> QCoro::Task<> {
        try {
            *out = co_await task;
        } catch (...) {
            *failure = std::current_exception();
        }
        loop->quit();
    }(std::move(task), &result, &failure, &loop);
    if (!result && !failure)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

template<typename T>
QCoro::Task<std::vector<T>> collect(VornAPIKit::AsyncStream<T> stream)
{
    std::vector<T> items;
    while (auto item = co_await stream.next())
        items.push_back(std::move(*item));
    co_return items;
}

template<typename T>
std::vector<T> all(VornAPIKit::AsyncStream<T> stream)
{
    return run(collect(std::move(stream)));
}

// A streamed answer whose body is given whole, cut into reads at `cuts` (byte offsets) and split
// into lines as the transport splits them; `failAtEnd` ends the lines with a read failure.
VornAPIKit::HTTPStreamResponse answer(int status, const QByteArray &body, const std::vector<qsizetype> &cuts = {}, bool failAtEnd = false);

// An agent's answer with every agent frame kind, keep-alives, an unknown type and junk, ending in
// a pause for tool results, and the events it gives.
QByteArray agentAnswer();
std::vector<VornAgentStreamEvent> agentEvents();
// A model server's answer: reasoning as its own field and between markers, tool calls over chunks
// and two indices, a finish reason, usage and [DONE]; and its events with the reasoning apart.
QByteArray deviceAnswer();
std::vector<VornAgentStreamEvent> deviceEvents();

std::string describe(const VornAgentStreamEvent &event);

} // namespace OxbaneStudio::Test

namespace OxbaneStudio {
inline void PrintTo(const VornAgentStreamEvent &event, std::ostream *out) { *out << Test::describe(event); }
inline void PrintTo(const VornDeviceToolResult &result, std::ostream *out)
{
    *out << (result.ok ? "ok " : "failed ") << '"' << result.output.toStdString() << '"';
    if (result.brief)
        *out << " brief \"" << result.brief->toStdString() << '"';
}
}

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
