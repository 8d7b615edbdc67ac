// Reaching the session bus the ways a desktop names it: an address of several entries, the runtime
// folder's socket when there is no address, none at all, and a socket that takes connections and never
// answers. Each case runs in a program of its own, as the bus is reached once per process.
#include "Platform/ViewKit/SessionBus.h"
#include "Platform/ViewKit/tests/OwnProgram.h"
#include "Platform/ViewKit/tests/PrivateSessionBus.h"
#include "Platform/ViewKit/tests/TestApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Platform::ViewKit;
using namespace std::chrono_literals;

namespace {

// A unix socket at `path` that listens and never answers, or is only bound (connections refused).
int deadSocket(const QString& path, bool listening) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::memcpy(where.sun_path, name.constData(), std::min(size_t(name.size()), sizeof where.sun_path - 1));
    ::bind(socket, reinterpret_cast<sockaddr*>(&where), sizeof where);
    if (listening) ::listen(socket, 16);
    return socket;
}

TEST(ReachingTheSessionBus, EachWayOfNamingTheBusIsReachedOffTheWindowsThreadAndASilentOneIsAbsentWithinTheBound) {
    if (const QByteArray expected = qgetenv("OXB_BUS_EXPECTED"); !expected.isEmpty()) {
        testApp();
        const auto began = std::chrono::steady_clock::now();
        SessionBus::reach();
        ASSERT_TRUE(QTest::qWaitFor(SessionBus::settled, 10000));
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_EQ(SessionBus::connection().has_value(), expected == "connected");
        EXPECT_LT(took, SessionBus::answerBound + 500ms);
        // Whatever asks for the bus afterwards (Qt's accessibility bridge) gets the same answer at once.
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(QDBusConnection::sessionBus().isConnected(), expected == "connected");
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 200ms);
        return;
    }
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/session-bus-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    Testing::PrivateSessionBus live(folder.path());
    ASSERT_FALSE(live.address().isEmpty()) << "dbus-daemon did not start";
    const QString silentPath = folder.filePath(QStringLiteral("silent")), refusingPath = folder.filePath(QStringLiteral("refusing"));
    const int silent = deadSocket(silentPath, true), refusing = deadSocket(refusingPath, false);
    // The runtime folders: one with a bus of its own at bus, as a user's session has it, one with none;
    // in /tmp, as a socket's path has room for 107 bytes.
    QTemporaryDir runtimes(QStringLiteral("/tmp/oxb-runtime-XXXXXX"));
    ASSERT_TRUE(runtimes.isValid());
    const QString withBus = runtimes.filePath(QStringLiteral("bus-here")), withoutBus = runtimes.filePath(QStringLiteral("none"));
    for (const QString& runtime : {withBus, withoutBus}) {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Testing::PrivateSessionBus inRuntime(withBus, QStringLiteral("unix:path=") + withBus + QStringLiteral("/bus"));
    ASSERT_FALSE(inRuntime.address().isEmpty()) << "the runtime folder's dbus-daemon did not start";

    struct Case {
        const char* name;
        QString address, runtime;
        const char* expected;
    };
    const Case cases[] = {
        {"the live bus", live.address(), withoutBus, "connected"},
        {"a refusing socket, then the live bus", QStringLiteral("unix:path=") + refusingPath + u';' + live.address(), withoutBus, "connected"},
        {"a socket that never answers", QStringLiteral("unix:path=") + silentPath, withBus, "absent"},
        {"a socket that never answers, then the live bus", QStringLiteral("unix:path=") + silentPath + u';' + live.address(), withoutBus, "absent"},
        {"a refusing socket alone", QStringLiteral("unix:path=") + refusingPath, withBus, "absent"},
        {"no address, the runtime folder's bus", QString(), withBus, "connected"},
        {"no address and no bus in the runtime folder (no bus of its own started)", QString(), withoutBus, "absent"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("OXB_BUS_EXPECTED"), QString::fromLatin1(one.expected));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), one.runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (one.address.isEmpty()) {
            Testing::runInAProgramOfItsOwn(environment, {QStringLiteral("/usr/bin/env"), QStringLiteral("-u"),
                                                         QStringLiteral("DBUS_SESSION_BUS_ADDRESS")});
        } else {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), one.address);
            Testing::runInAProgramOfItsOwn(environment);
        }
    }
    ::close(silent);
    ::close(refusing);
}

}  // namespace
