#include "TestSupport.h"

#include "VornAPIKit/tests/WokenCoroutines.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace VornAPIKit::Test {

namespace {

// The tests need an event loop for the network and must never see the user's own folders.
struct Application {
    int argc = 1;
    char name[16] = "vornapikit-test";
    char *argv[2] = {name, nullptr};
    bool testMode = (QStandardPaths::setTestModeEnabled(true), true);
    // Ends with the program, after what the tests made since it began (those statics go first).
    QCoreApplication app{argc, argv};
    ~Application() { VornAPIKit::Testing::finishWokenCoroutines(); }
};
const Application application;

} // namespace

ScriptedServer::ScriptedServer(const char *script)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(OXB_TEST_PYTHON),
                   {QStringLiteral(OXB_SOURCE_DIR "/VornAPIKit/tests/server/") + QString::fromLatin1(script)});
    // No time limit on the start: python's own start takes seconds on a busy machine. The server
    // either prints its ports or ends, and either ends these waits (the test runner's time-out
    // still bounds a server that hangs).
    if (!process_.waitForStarted(-1))
        return;
    QByteArray line;
    while (!line.contains('\n') && process_.waitForReadyRead(-1))
        line += process_.readAllStandardOutput();
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() == 3 && words[0] == "PORTS") {
        firstPort_ = words[1].toInt();
        secondPort_ = words[2].toInt();
    }
}

ScriptedServer::~ScriptedServer()
{
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QUrl ScriptedServer::origin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(firstPort_)); }
QUrl ScriptedServer::otherOrigin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(secondPort_)); }

HTTPResponse askTestServer(URLSessionTransport &transport, HTTPRequest request)
{
    const std::string path = request.url.path().toStdString();
    try {
        return run(transport.perform(std::move(request)));
    } catch (const VornError &error) {
        ADD_FAILURE() << "the test server's " << path << " failed: " << error.what() << " " << error.cause().toStdString();
        throw;
    }
}

void ScriptedServer::reset(const JSONValue &script)
{
    const HTTPResponse response = askTestServer(
        control_, {QStringLiteral("POST"), QUrl(origin().toString() + QStringLiteral("/__reset")), {}, script.data(), std::nullopt});
    ASSERT_EQ(response.status, 200);
}

JSONValue ScriptedServer::log()
{
    return JSONValue::parse(
        askTestServer(control_, {QStringLiteral("GET"), QUrl(origin().toString() + QStringLiteral("/__log")), {}, std::nullopt, std::nullopt})
            .body);
}

JSONValue::Array ScriptedServer::requests() { return (*log()[QStringLiteral("log")]).arrayValue().value_or(JSONValue::Array{}); }

std::optional<QString> loggedHeader(const JSONValue &request, const QString &name)
{
    for (const JSONValue &pair : (*request[QStringLiteral("headers")]).arrayValue().value_or(JSONValue::Array{})) {
        const auto entry = *pair.arrayValue();
        if (entry.at(0).stringValue()->compare(name, Qt::CaseInsensitive) == 0)
            return entry.at(1).stringValue();
    }
    return std::nullopt;
}

QByteArray fromBase64(const JSONValue &value) { return QByteArray::fromBase64(value.stringValue().value_or(QString()).toLatin1()); }

} // namespace VornAPIKit::Test
