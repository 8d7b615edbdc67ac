#pragma once
// A real gnome-keyring-daemon on a private session bus (dbus-run-session), with its home, data and
// runtime folders in a temporary folder: the user's own keyring is never reached. Start it before
// the first keyring call of the process: libsecret then connects to this bus only.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

class KeyringSession {
public:
    // `folderTemplate` names the temporary home, as QTemporaryDir takes it.
    explicit KeyringSession(const QString &folderTemplate) : home_(folderTemplate)
    {
        problem = missingTools();
        if (!problem.empty())
            return;
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("KEYRING_TEST_PASSWORD"), QStringLiteral("test-password"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        session_.setProcessEnvironment(environment);
        session_.setProcessChannelMode(QProcess::SeparateChannels);
        // The tests' own bus configuration: the keyring is started by the script, and nothing else of the
        // machine's desktop is started on the bus.
        session_.start(QStringLiteral("dbus-run-session"),
                       {QStringLiteral("--config-file=" OXB_TEST_SESSION_BUS_CONFIG), QStringLiteral("--"), QStringLiteral("bash"),
                        QStringLiteral(OXB_SOURCE_DIR "/VornAPIKit/tests/server/keyring_session.sh")});
        // No time limit: the bus and the daemon take seconds to start on a busy machine, and a limit
        // would turn the keyring tests into skips there. The session either prints its bus or ends.
        QByteArray line;
        while (!line.contains('\n') && session_.waitForReadyRead(-1))
            line += session_.readAllStandardOutput();
        if (!line.startsWith("BUS ")) {
            problem = "the keyring daemon did not start headless: " + session_.readAllStandardError().toStdString();
            return;
        }
        const QByteArray address = line.mid(4).trimmed();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
        ready = true;
    }
    ~KeyringSession()
    {
        session_.closeWriteChannel();
        if (!session_.waitForFinished(5000)) {
            session_.kill();
            session_.waitForFinished(3000);
        }
    }

    QString home() const { return home_.path(); }

    // What of the session's programs this machine lacks, in words; empty when it has them all.
    static std::string missingTools()
    {
        for (const char *tool : {"dbus-run-session", "gnome-keyring-daemon", "secret-tool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return "dbus-run-session, gnome-keyring-daemon or secret-tool is not installed";
        return {};
    }

    // secret-tool on the same private bus.
    QString secretTool(const QStringList &arguments, const QByteArray &input = {}) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("secret-tool"), arguments);
        tool.write(input);
        tool.closeWriteChannel();
        tool.waitForFinished(-1); // the tool always ends; on a busy machine it may take seconds
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // Unlocks the keyring again after a test locked it, by replacing the daemon.
    bool unlockAgain() const
    {
        QProcess unlock;
        unlock.setProcessEnvironment(environment);
        unlock.start(QStringLiteral("gnome-keyring-daemon"),
                     {QStringLiteral("--unlock"), QStringLiteral("--replace"), QStringLiteral("--components=secrets")});
        unlock.write("test-password");
        unlock.closeWriteChannel();
        return unlock.waitForFinished(-1); // false only when it could not run
    }

    QProcessEnvironment environment;
    bool ready = false;
    std::string problem;

private:
    QTemporaryDir home_;
    QProcess session_;
};
