#include "OxbaneStudio/Views/Theme/DesktopMotion.h"

#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "Platform/ViewKit/DesktopPortal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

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

QPointer<Listener>& listener()
{
    static QPointer<Listener> one;
    return one;
}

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
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !listener())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(Portal::service, Portal::path, Portal::settings, QStringLiteral("Read"));
    call << interfaceGroup << animationsKey;
    // The window's thread never waits on the bus: the answer is taken when it comes, an error (no
    // portal, no such setting) leaving motion as it is.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), listener());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher* done) {
        const QDBusMessage reply = done->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            take(reply.arguments().constFirst());
        done->deleteLater();
    });
}

void follow()
{
    if (listener() || !qApp)
        return;
    listener() = new Listener;
    listener()->setParent(qApp);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(Portal::service, Portal::path, Portal::settings, QStringLiteral("SettingChanged"), listener(),
                    SLOT(settingChanged(QDBusMessage)));
    refresh();
}

} // namespace OxbaneStudio::DesktopMotion

#include "DesktopMotion.moc"
