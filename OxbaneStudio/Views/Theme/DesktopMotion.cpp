#include "OxbaneStudio/Views/Theme/DesktopMotion.h"

#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "Platform/ViewKit/DesktopPortal.h"
#include "Platform/ViewKit/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMetaObject>

namespace OxbaneStudio::DesktopMotion {

namespace {

namespace Portal = Platform::ViewKit::DesktopPortal;

const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

void take(const QVariant& value)
{
    if (const std::optional<bool> reduce = reduceFromPortalValue(value))
        setVornReduceMotion(*reduce);
}

class Listener : public QObject {
    Q_OBJECT
public slots:
    void settingChanged(const QDBusMessage& message)
    {
        const QVariantList args = message.arguments();
        if (args.size() >= 3 && args[0].toString() == interfaceGroup && args[1].toString() == animationsKey)
            take(args[2]);
    }
};

// Made by follow(), on the window's thread, and kept as long as the process: the bus's thread sends
// its answers to it.
Listener*& listener()
{
    static Listener* one = nullptr;
    return one;
}

// A wait on the portal's answer, on the bus's thread only.
constexpr int readBoundMs = 5000;

} // namespace

std::optional<bool> reduceFromPortalValue(const QVariant& value)
{
    const QVariant plain = Portal::unwrapped(value);
    if (plain.userType() != QMetaType::Bool)
        return std::nullopt;
    return !plain.toBool();
}

void refresh()
{
    Listener* const to = listener();
    if (!to)
        return;
    // The window's thread never waits on the bus: the read waits on the bus's thread, and its answer
    // is taken on the window's; an error (no portal, no such setting) leaves motion as it is.
    Platform::ViewKit::SessionBus::run([to](QDBusConnection bus) {
        if (!bus.isConnected())
            return;
        // The bus's thread's own: the portal's unique name the listener follows.
        static QString hooked;
        if (const auto value = Portal::readFollowing(bus, interfaceGroup, animationsKey, readBoundMs, hooked, to,
                                                     SLOT(settingChanged(QDBusMessage))))
            QMetaObject::invokeMethod(to, [value = *value] { take(value); }, Qt::QueuedConnection);
    });
}

void follow()
{
    if (listener() || !qApp)
        return;
    listener() = new Listener;
    // Hooked to the portal that answers the read, on the bus's thread.
    refresh();
}

} // namespace OxbaneStudio::DesktopMotion

#include "DesktopMotion.moc"
