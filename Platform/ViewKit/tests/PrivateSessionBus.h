#pragma once
// A session bus for a test program's own services (a file manager, a desktop portal of its own).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace Platform::ViewKit::Testing {

// A session bus of the test's own: a dbus-daemon it starts, its configuration in `folder`, gone with
// it. It starts no service of the machine's when a name is asked for: a file manager installed here
// plays no part.
class PrivateSessionBus {
public:
    // It listens where `listen` says ("unix:path=…"), else on a socket of its own in the temporary folder.
    explicit PrivateSessionBus(const QString& folder, const QString& listen = {}) {
        QFile config(folder + QStringLiteral("/bus.conf"));
        if (!config.open(QIODevice::WriteOnly)) return;
        // The session bus's own policy, without its service folders.
        config.write(QStringLiteral("<busconfig><type>session</type><listen>%1</listen><auth>EXTERNAL</auth>"
                                    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                         .arg(listen.isEmpty() ? QStringLiteral("unix:tmpdir=") + QDir::tempPath() : listen)
                         .toUtf8());
        config.close();
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                     QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(-1)) return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(-1)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateSessionBus() {
        daemon_.terminate();
        daemon_.waitForFinished(-1);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    QString address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace Platform::ViewKit::Testing
