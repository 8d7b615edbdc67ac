// The desktop's colour scheme and animations setting through the freedesktop portal, on a private
// session bus: the test runs
// itself again under dbus-run-session with OXB_PRIVATE_BUS set, so that the portal it plays is the only
// one the studio can reach, and plays it on a connection and a thread of its own.
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "OxbaneStudio/Views/Theme/DesktopMotion.h"
#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/tests/OwnProgram.h"
#include "../support/StudioTestApp.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace OxbaneStudio;
using Platform::ViewKit::ColorScheme;

namespace {

class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::atomic<uint> scheme = 1;  // prefers dark
    std::atomic<bool> animations = false;
    // Whether the portal knows the animations setting at all (an older portal or another desktop's).
    std::atomic<bool> hasAnimations = true;
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fakePortal"));

    void flip(uint next) {
        scheme = next;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(uint(scheme)));
        connection.send(signal);
    }

    void flipAnimations(bool on) {
        animations = on;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations")
               << QVariant::fromValue(QDBusVariant(bool(animations)));
        connection.send(signal);
    }

public slots:
    // The portal answers Read with a variant holding a variant.
    QDBusVariant Read(const QString& group, const QString& key, const QDBusMessage& message) {
        if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(uint(scheme))));
        if (group == QLatin1String("org.gnome.desktop.interface") && key == QLatin1String("enable-animations")) {
            if (hasAnimations) return QDBusVariant(QVariant::fromValue(QDBusVariant(bool(animations))));
            message.setDelayedReply(true);
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                     QStringLiteral("Requested setting not found")));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(0u)));
    }
};

// The fake portal on a thread of its own, registered as the desktop's, for as long as it lives.
struct PlayedPortal {
    QThread thread;
    FakePortal portal;
    PlayedPortal() {
        portal.moveToThread(&thread);
        thread.start();
    }
    ~PlayedPortal() {
        thread.quit();
        thread.wait();
    }
    bool registered() {
        return portal.connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                                QDBusConnection::ExportAllSlots) &&
               portal.connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
};

// Runs the current test again in a program of its own on a session bus of its own, and passes when it
// passed there.
void runOnAPrivateBus() {
    const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (runner.isEmpty()) GTEST_SKIP() << "dbus-run-session is not installed (tools/install-deps.sh --tests installs it)";
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("OXB_PRIVATE_BUS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The tests' own bus configuration, which starts no portal of the machine's in place of the one played.
    Platform::ViewKit::Testing::runInAProgramOfItsOwn(
        environment, {runner, QStringLiteral("--config-file=" OXB_TEST_SESSION_BUS_CONFIG), QStringLiteral("--")});
}

TEST(PortalColorScheme, AShownWindowFollowsThePortalUnlessTheSettingForcesAScheme) {
    if (qEnvironmentVariableIsEmpty("OXB_PRIVATE_BUS")) return runOnAPrivateBus();
    studioTestApp();
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    PlayedPortal played;
    ASSERT_TRUE(played.registered());
    FakePortal& portal = played.portal;

    Appearance::store(AppearanceSetting::system);
    // The portal is read on the bus's thread; its answer comes in a later turn. An answer of a read
    // made before this portal stood (the scheme's own, at its start) may come first: the wait is for
    // the portal's own word.
    ColorScheme::shared().refreshFromPortal();
    ASSERT_TRUE(QTest::qWaitFor([] { return ColorScheme::shared().desktop() == Platform::ViewKit::Scheme::dark; }, 10000));
    QWidget window;
    auto* child = new QWidget(&window);
    themed(&window);
    window.resize(60, 40);
    window.show();
    auto ground = [&] { return window.grab().toImage().pixelColor(30, 20); };
    EXPECT_TRUE(studioPalette(child) == StudioPalette::dark());
    EXPECT_EQ(ground(), QColor(0, 0, 0));

    portal.flip(2);  // the desktop now prefers light
    ASSERT_TRUE(QTest::qWaitFor([&] { return studioPalette(child) == StudioPalette::light(); }, 10000));
    EXPECT_EQ(ground(), QColor(255, 255, 255));

    Appearance::store(AppearanceSetting::dark);
    EXPECT_TRUE(studioPalette(child) == StudioPalette::dark());
    portal.flip(2);
    Appearance::store(AppearanceSetting::light);
    EXPECT_EQ(ground(), QColor(255, 255, 255));
    portal.flip(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ColorScheme::shared().desktop() == Platform::ViewKit::Scheme::dark; }, 10000));
    EXPECT_TRUE(studioPalette(child) == StudioPalette::light());  // the setting still wins

    Appearance::store(AppearanceSetting::system);
    EXPECT_TRUE(studioPalette(child) == StudioPalette::dark());
    EXPECT_EQ(ground(), QColor(0, 0, 0));
}

// Reduce motion follows the desktop's animations switch as the portal reports it, at the start and as
// it changes; a portal without the setting leaves motion on.
TEST(PortalMotion, ReduceMotionIsTheDesktopsAnimationsTurnedOff) {
    if (qEnvironmentVariableIsEmpty("OXB_PRIVATE_BUS")) return runOnAPrivateBus();
    studioTestApp();
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    struct Restore {
        ~Restore() { setVornReduceMotion(false); }
    } restore;
    PlayedPortal played;
    ASSERT_TRUE(played.registered());
    FakePortal& portal = played.portal;

    // Animations off on the desktop at the start: reduce motion, once the portal's answer is in.
    setVornReduceMotion(false);
    DesktopMotion::follow();
    ASSERT_TRUE(QTest::qWaitFor([] { return vornReduceMotion(); }, 10000));
    portal.flipAnimations(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return !vornReduceMotion(); }, 10000));
    portal.flipAnimations(false);
    ASSERT_TRUE(QTest::qWaitFor([] { return vornReduceMotion(); }, 10000));

    // A portal that has no such setting answers with an error: motion stays as it was.
    portal.hasAnimations = false;
    setVornReduceMotion(false);
    DesktopMotion::refresh();
    QTest::qWait(300);
    EXPECT_FALSE(vornReduceMotion());
    // Values that are no switch are not read as one.
    EXPECT_EQ(DesktopMotion::reduceFromPortalValue(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(false))))), true);
    EXPECT_EQ(DesktopMotion::reduceFromPortalValue(QVariant(1u)), std::nullopt);
}

}  // namespace

#include "PortalTests.moc"
