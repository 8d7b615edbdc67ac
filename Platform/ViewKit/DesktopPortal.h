#pragma once
// The freedesktop desktop portal's settings on the session bus, as the kit and the studio read them:
// where they are, and a value as the portal sends it, wrapped in one variant or two by its version
// (Read against ReadOne).
#include <QDBusVariant>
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

}  // namespace Platform::ViewKit::DesktopPortal
