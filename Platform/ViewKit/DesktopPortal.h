#pragma once
// The freedesktop desktop portal's settings on the session bus, as the kit and the studio read them:
// where they are, and a value as the portal sends it, wrapped in one variant or two by its version
// (Read against ReadOne).
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace Platform::ViewKit::DesktopPortal {

inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString settings = QStringLiteral("org.freedesktop.portal.Settings");

inline QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

// Hooks `receiver`'s `slot` to the settings' change signal on the portal's well-known name (Qt makes
// it once): it follows a portal that comes up later or starts again under a new unique name, as far
// as Qt's watch of the name's owner reaches.
inline void followChanges(QDBusConnection& bus, QObject* receiver, const char* slot) {
    bus.connect(service, path, settings, QStringLiteral("SettingChanged"), receiver, slot);
}

// Hooks `receiver`'s `slot` to the settings' change signal as sent by `sender`, the unique name on the
// bus of the portal whose answer just came, in place of the sender hooked before (`hooked`, kept by the
// caller on the bus's thread, which alone calls this). Qt's hook on the well-known name takes the
// name's owner as the hook is made, and drops as a stranger's every change from a portal that owned
// the name only later (one the bus starts on demand, at the first read; one that came up beside the
// hook). The portal that answered is the one that speaks. Says whether the hook is new, so that the
// caller reads once more for a change sent before it. A change both hooks hear is taken twice, the same.
inline bool followChangesFrom(QDBusConnection& bus, const QString& sender, QString& hooked, QObject* receiver,
                              const char* slot) {
    if (sender.isEmpty() || sender == hooked) return false;
    const QString member = QStringLiteral("SettingChanged");
    if (!hooked.isEmpty()) bus.disconnect(hooked, path, settings, member, receiver, slot);
    hooked.clear();
    if (!bus.connect(sender, path, settings, member, receiver, slot)) return false;
    hooked = sender;
    return true;
}

// Reads the setting `group`/`key` on the bus's thread, waiting at most `boundMs`, with `receiver`'s
// `slot` hooked to the setting's changes as above; the value as the portal sent it, none when it did
// not answer (no portal, no such setting).
inline std::optional<QVariant> readFollowing(QDBusConnection& bus, const QString& group, const QString& key, int boundMs,
                                             QString& hooked, QObject* receiver, const char* slot) {
    const auto read = [&] {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, settings, QStringLiteral("Read"));
        call << group << key;
        return bus.call(call, QDBus::Block, boundMs);
    };
    const auto answered = [](const QDBusMessage& m) {
        return m.type() == QDBusMessage::ReplyMessage && !m.arguments().isEmpty();
    };
    followChanges(bus, receiver, slot);
    QDBusMessage reply = read();
    if (answered(reply) && followChangesFrom(bus, reply.service(), hooked, receiver, slot))
        if (QDBusMessage again = read(); answered(again)) reply = again;
    if (!answered(reply)) return std::nullopt;
    return reply.arguments().constFirst();
}

}  // namespace Platform::ViewKit::DesktopPortal
