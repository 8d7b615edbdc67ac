#pragma once

#include "TestSupport.h"

#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Live/LiveBackend.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>
#include <map>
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

// A scripted server's answer for one path: status, body and extra headers; status 0 resets the
// connection instead of answering.
struct ScriptedAnswer {
    // Written as {status, body} or {status, body, headers} wherever a script is laid out.
    ScriptedAnswer(int status = 200, QByteArray body = {}, JSONValue::Object headers = {})
        : status(status), body(std::move(body)), headers(std::move(headers))
    {
    }
    int status;
    QByteArray body;
    JSONValue::Object headers;
};

// Scripts the answers of the given paths, written as the server sees them (percent escapes kept),
// beside the other script members given; clears the server's log.
void scriptRoutes(ScriptedServer &server, const std::map<QString, ScriptedAnswer> &answers,
                  JSONValue::Object more = {});
// "METHOD path body" of every request the server saw, in order.
QStringList sentLines(ScriptedServer &server);

// The live server's counters (GET /__state).
JSONValue serverState(const ScriptedServer &server);

// One call of a service and the one request it must send: the route is scripted to answer
// `answer`, and `sent` is the request as "METHOD path body".
template<typename S>
struct Call {
    std::function<QCoro::Task<>(S &)> run;
    QString route;
    QByteArray answer;
    QString sent;
};

// A call whose answer of type T is awaited and dropped.
template<typename S, typename T, typename F>
std::function<QCoro::Task<>(S &)> callOf(F call)
{
    return [call](S &s) { return awaitedFor<T>(call(s)); };
}

// A record as the platform writes it, the default one when none is given.
template<typename T>
QByteArray wireOf(const T &record = T{})
{
    return QByteArray::fromStdString(record.toWire().dump());
}

// A suite sharing one scripted server, started before its first test and stopped after its last.
class ScriptedServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << "the scripted server did not start"; }

    // Runs the call and checks it sent exactly its one request, with the bearer token, asking for
    // JSON, and saying what the body is only when it has one.
    template<typename S>
    static void expectSent(S &service, const Call<S> &call)
    {
        SCOPED_TRACE(call.sent.toStdString());
        scriptRoutes(*server, {{call.route, {200, call.answer}}});
        run(call.run(service));
        EXPECT_EQ(sentLines(*server), QStringList{call.sent});
        for (const JSONValue &request : server->requests()) {
            EXPECT_EQ(loggedHeader(request, "Authorization"), "Bearer a");
            EXPECT_EQ(loggedHeader(request, "Accept"), "application/json");
            const bool hasBody = !fromBase64(*request[QStringLiteral("body")]).isEmpty();
            EXPECT_EQ(loggedHeader(request, "Content-Type"),
                      hasBody ? std::optional<QString>("application/json") : std::nullopt);
        }
    }

    // A live backend on the server, with these tokens stored (none: signed out).
    static std::shared_ptr<LiveBackend> liveBackend(std::optional<VornTokens> tokens = VornTokens{"a", "r", 1})
    {
        return std::make_shared<LiveBackend>(VornEnvironment{server->origin(), QUrl(QStringLiteral("https://web.example.com"))},
                                             URLSessionTransport::longTurn(5, 30), nullptr,
                                             std::make_shared<MemoryCredentialStore>(std::move(tokens)));
    }

    static inline ScriptedServer *server = nullptr;
};

} // namespace VornAPIKit::Test
