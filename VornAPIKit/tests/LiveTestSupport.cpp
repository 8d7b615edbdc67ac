#include "LiveTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace VornAPIKit::Test {

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

JSONValue serverState(const ScriptedServer &server)
{
    URLSessionTransport transport;
    return JSONValue::parse(askTestServer(transport, {QStringLiteral("GET"), QUrl(server.origin().toString() + QStringLiteral("/__state")),
                                                      {}, std::nullopt, std::nullopt})
                                .body);
}

} // namespace VornAPIKit::Test
