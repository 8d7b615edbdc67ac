#pragma once
// A real gnome-keyring-daemon on a private session bus (dbus-run-session), with its home, data and
// runtime folders in a temporary folder: the user's own keyring is never reached. Start it before
// the first keyring call of the process: libsecret then connects to this bus only.

#include "Platform/ViewKit/tests/OwnProgram.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// The fixture of a keyring test that runs in a program of its own, on a bus and a keyring daemon of its
// own started before its first keyring call: libsecret keeps the bus it first reached for the life of
// its process (a second bus in the same process is never reached: "The connection is closed"), and a
// daemon one test restarts has forgotten the sessions the process opened with the one before. So no
// test depends on what ran before it in the same program, in whatever order or how often they run.
// Each test's body starts with `if (!inItsOwnProgram()) return runOnItsOwn();`.
class OwnKeyringTest : public ::testing::Test {
protected:
    explicit OwnKeyringTest(const char *folderTemplate) : folderTemplate_(folderTemplate) {}
    static bool inItsOwnProgram() { return !qEnvironmentVariableIsEmpty(ownProgramSwitch); }
    // The test's body in its parent: runs it again on its own and passes when it passed there.
    static void runOnItsOwn()
    {
        if (const std::string missing = KeyringSession::missingTools(); !missing.empty())
            GTEST_SKIP() << "keyring test skipped: " << missing;
        QProcessEnvironment environment;
        environment.insert(QString::fromLatin1(ownProgramSwitch), QStringLiteral("1"));
        Platform::ViewKit::Testing::runInAProgramOfItsOwn(environment);
    }
    void SetUp() override
    {
        if (!inItsOwnProgram())
            return;
        keyring = std::make_unique<KeyringSession>(QString::fromUtf8(folderTemplate_));
        if (!keyring->ready)
            GTEST_FAIL() << "the keyring did not start: " << keyring->problem;
    }

    std::unique_ptr<KeyringSession> keyring;

private:
    static constexpr const char *ownProgramSwitch = "OXB_KEYRING_OWN_PROGRAM";
    const char *folderTemplate_;
};
