// The desktop's colour scheme through the freedesktop portal, on a private session bus: ctest runs this
// program under dbus-run-session with OXB_PRIVATE_BUS set, and the test plays the portal itself, on a
// connection and a thread of its own so that the studio's blocking read can be answered.
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "../support/StudioTestApp.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QImage>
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

public slots:
    // The portal answers Read with a variant holding a variant.
    QDBusVariant Read(const QString& group, const QString& key) {
        if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(uint(scheme))));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(0u)));
    }
};

TEST(PortalColorScheme, AShownWindowFollowsThePortalUnlessTheSettingForcesAScheme) {
    if (qEnvironmentVariableIsEmpty("OXB_PRIVATE_BUS")) GTEST_SKIP() << "runs only on a private session bus";
    studioTestApp();
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    QThread portalThread;
    FakePortal portal;
    portal.moveToThread(&portalThread);
    portalThread.start();
    struct Stop {
        QThread& thread;
        ~Stop() { thread.quit(); thread.wait(); }
    } stop{portalThread};
    ASSERT_TRUE(portal.connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                                 QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portal.connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    Appearance::store(AppearanceSetting::system);
    ColorScheme::shared().refreshFromPortal();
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

}  // namespace

#include "PortalTests.moc"
