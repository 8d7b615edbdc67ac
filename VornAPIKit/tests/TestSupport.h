#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornError.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace VornAPIKit {

// A frame in a failure message: its name and its data.
inline void PrintTo(const SSEFrame &frame, std::ostream *out)
{
    *out << '{' << frame.event.toStdString() << ": " << ::testing::PrintToString(frame.data.toStdString()) << '}';
}

} // namespace VornAPIKit

namespace VornAPIKit::Test {

namespace detail {
template<typename T>
QCoro::Task<> complete(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error, bool *done, QEventLoop *loop)
{
    try {
        result->emplace(co_await task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
inline QCoro::Task<> completeVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done, QEventLoop *loop)
{
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
} // namespace detail

// Runs a task to its end on a local event loop, passing its exception on (QCoro's own waitFor
// loses it and never returns).
template<typename T>
T run(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto waiting = detail::complete<T>(std::move(task), &result, &error, &done, &loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void run(QCoro::Task<> &&task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    auto waiting = detail::completeVoid(std::move(task), &error, &done, &loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}

// Awaits a task for its effect alone. A plain function: a coroutine lambda's captures would die
// with the lambda before the task ends.
template<typename T>
QCoro::Task<> awaitedFor(QCoro::Task<T> task)
{
    co_await task;
}

// The VornError a task ends with; fails the test when it ends normally.
template<typename T>
VornError errorOf(QCoro::Task<T> &&task)
{
    try {
        run(std::move(task));
    } catch (const VornError &error) {
        return error;
    }
    ADD_FAILURE() << "the task succeeded";
    return VornError::transport(QStringLiteral("no error"));
}

// The scripted Python server on two loopback ports (two origins), one per test fixture.
class ScriptedServer {
public:
    // `script` names a server in tests/server/.
    explicit ScriptedServer(const char *script = "scripted_server.py");
    ~ScriptedServer();

    bool isRunning() const { return firstPort_ != 0; }
    QUrl origin() const;      // http://127.0.0.1:<first>
    QUrl otherOrigin() const; // http://127.0.0.1:<second>
    void reset(const JSONValue &script = JSONValue::Object{});
    // {"log": [...], "refresh_count": n}
    JSONValue log();
    // The requests the server saw, without the control paths.
    JSONValue::Array requests();

private:
    QProcess process_;
    int firstPort_ = 0;
    int secondPort_ = 0;
    URLSessionTransport control_;
};

// One exchange with a test server's own paths (/__reset, /__log, /__state). It has no time limit
// of its own: the answer takes what the machine gives it (the state of a 60 MB upload took 11 s to
// come on a machine at load 33), and the transport's usual minute without data, and the test
// runner's time-out, bound a server that hangs. A failure names the path and what the connection said.
HTTPResponse askTestServer(URLSessionTransport &transport, HTTPRequest request);

// A header's value from a logged request ([[name, value], ...]), compared ignoring case.
std::optional<QString> loggedHeader(const JSONValue &request, const QString &name);

QByteArray fromBase64(const JSONValue &value);

} // namespace VornAPIKit::Test
