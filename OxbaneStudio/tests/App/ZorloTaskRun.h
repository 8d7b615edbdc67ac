#pragma once
// Runs the assistant's tool tasks to their end on the test's event loop.

#include "OxbaneStudio/Model/Zorlo/VornDeviceToolResult.h"

#include <QCoroTask>
#include <QEventLoop>

#include <optional>
#include <ostream>

namespace StudioTest {

template <class T>
T finish(QCoro::Task<T>&& task)
{
    QEventLoop loop;
    std::optional<T> result;
    auto wrapper = [](QCoro::Task<T> task, std::optional<T>* out, QEventLoop* loop) -> QCoro::Task<> {
        *out = co_await task;
        loop->quit();
    }(std::move(task), &result, &loop);
    if (!result)
        loop.exec();
    return std::move(*result);
}

} // namespace StudioTest

namespace OxbaneStudio {
inline void PrintTo(const VornDeviceToolResult& result, std::ostream* out)
{
    *out << (result.ok ? "ok " : "failed ") << '"' << result.output.toStdString() << '"';
    if (result.brief)
        *out << " brief \"" << result.brief->toStdString() << '"';
}
} // namespace OxbaneStudio
