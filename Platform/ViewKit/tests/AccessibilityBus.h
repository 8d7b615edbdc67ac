#pragma once
// The accessibility bus of the session, as a desktop starts it for a screen reader: the launcher owns
// org.a11y.Bus on the session bus and runs the bus itself; the registry is started on that bus by
// activation when the toolkit registers the application. For the tests that read the application
// from outside through AT-SPI, under a private session bus (dbus-run-session).
#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

#include <unistd.h>

namespace Platform::ViewKit::Testing {

class AccessibilityBus {
public:
    explicit AccessibilityBus(const QString& launcher)
    {
        launcher_.setProcessChannelMode(QProcess::ForwardedChannels);
        launcher_.start(launcher, {QStringLiteral("--launch-immediately")});
    }
    ~AccessibilityBus()
    {
        launcher_.terminate();
        if (!launcher_.waitForFinished(30000)) launcher_.kill();
        launcher_.waitForFinished(-1);
    }
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;
    bool started() { return launcher_.waitForStarted(60000); }

private:
    QProcess launcher_;
};

// Runs a reader of this process from outside (a pyatspi script, handed the process id), keeping the event
// loop turning so that Qt's bridge answers the reader's calls. What it printed, or none with its complaint
// in `error`.
inline std::optional<QByteArray> readFromOutside(const QString& python, const QString& script, QString& error)
{
    QProcess reader;
    QEventLoop loop;
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    reader.start(python, {script, QString::number(::getpid())});
    if (reader.state() != QProcess::NotRunning) loop.exec();
    const QByteArray output = reader.readAllStandardOutput();
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        error = reader.errorString() + u'\n' + QString::fromUtf8(reader.readAllStandardError());
        return std::nullopt;
    }
    return output;
}

}  // namespace Platform::ViewKit::Testing
