#pragma once
// The freedesktop desktop portal's settings on the session bus, as the kit and the studio read them:
// where they are, and a value as the portal sends it, wrapped in one variant or two by its version
// (Read against ReadOne).
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

namespace Platform::ViewKit::DesktopPortal {

inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString settings = QStringLiteral("org.freedesktop.portal.Settings");

inline QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

// Hooks `receiver`'s `slot` to the settings' change signal as sent by `sender`, the unique name on the
// bus of the portal whose answer just came, in place of the sender hooked before (`hooked`, kept by the
// caller on the bus's thread, which alone calls this). Qt's hook on the portal's well-known name takes
// the name's owner as the hook is made, and drops as a stranger's every change from a portal that
// owned the name only later: one the bus starts on demand (the first read activates it), or one that
// came up after the hook (the tests' stand-in, 1 run in 10 on a busy core). The portal that answered is
// the one that speaks. Says whether the hook is new, so that the caller reads once more for a change
// sent before it. The hook on the well-known name stays as well (Qt makes it once): it follows a
// portal that starts again under a new unique name; a change both hooks hear is taken twice, the same.
inline bool followChangesFrom(QDBusConnection& bus, const QString& sender, QString& hooked, QObject* receiver,
                              const char* slot) {
    const QString member = QStringLiteral("SettingChanged");
    bus.connect(service, path, settings, member, receiver, slot);
    if (sender.isEmpty() || sender == hooked) return false;
    if (!hooked.isEmpty()) bus.disconnect(hooked, path, settings, member, receiver, slot);
    hooked.clear();
    if (!bus.connect(sender, path, settings, member, receiver, slot)) return false;
    hooked = sender;
    return true;
}

}  // namespace Platform::ViewKit::DesktopPortal
