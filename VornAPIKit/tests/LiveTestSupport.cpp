/*
 * Scripts the test server and reads back what it saw. scriptRoutes resets the server with new
 * answers, the test makes its calls, and sentLines turns the logged requests into text that can be
 * compared.
 */
#include "LiveTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace VornAPIKit::Test {

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Work that depends on Qt events only moves on while they are processed, so sleeping alone
        // could wait in vain.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void scriptRoutes(ScriptedServer &server, const std::map<QString, ScriptedAnswer> &answers, JSONValue::Object more)
{
    JSONValue::Object routes;
    for (const auto &[path, answer] : answers) {
        JSONValue::Object route{{QStringLiteral("status"), answer.status},
                                {QStringLiteral("body"), QString::fromUtf8(answer.body)}};
        if (!answer.headers.empty())
            route[QStringLiteral("headers")] = answer.headers;
        routes[path] = route;
    }
    // Replaces any routes member the caller put into more.
    more[QStringLiteral("routes")] = routes;
    server.reset(more);
}

QStringList sentLines(ScriptedServer &server)
{
    QStringList lines;
    for (const JSONValue &request : server.requests())
        lines << *request[QStringLiteral("method")]->stringValue() + u' ' + *request[QStringLiteral("path")]->stringValue() +
                     u' ' + QString::fromUtf8(fromBase64(*request[QStringLiteral("body")]));
    return lines;
}

JSONValue serverState(const ScriptedServer &server)
{
    URLSessionTransport transport;
    return JSONValue::parse(askTestServer(transport, {QStringLiteral("GET"), QUrl(server.origin().toString() + QStringLiteral("/__state")),
                                                      {}, std::nullopt, std::nullopt})
                                .body);
}

} // namespace VornAPIKit::Test
