#include "Platform/ViewKit/ColorScheme.h"

#include "Platform/ViewKit/DesktopPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace Platform::ViewKit {

namespace {
using DesktopPortal::path;
using DesktopPortal::service;
using DesktopPortal::settings;
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");

uint unwrap(const QVariant& v) { return DesktopPortal::unwrapped(v).toUInt(); }
}  // namespace

// Receives the portal's change signal and reads its arguments from the message itself.
class PortalListener : public QObject {
    Q_OBJECT
public:
    explicit PortalListener(ColorScheme* scheme) : QObject(scheme), scheme_(scheme) {}

public slots:
    void settingChanged(const QDBusMessage& message) {
        const QVariantList args = message.arguments();
        if (args.size() < 3 || args[0].toString() != appearanceGroup || args[1].toString() != schemeKey) return;
        scheme_->setDesktop(ColorScheme::fromPortalValue(unwrap(args[2])));
    }

private:
    ColorScheme* scheme_;
};

ColorScheme& ColorScheme::shared() {
    static ColorScheme* instance = new ColorScheme;  // lives as long as the process
    return *instance;
}

ColorScheme::ColorScheme() {
    auto bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto* listener = new PortalListener(this);
        bus.connect(service, path, settings, QStringLiteral("SettingChanged"), listener,
                    SLOT(settingChanged(QDBusMessage)));
    }
    refreshFromPortal();
}

std::optional<Scheme> ColorScheme::fromPortalValue(uint value) {
    if (value == 1) return Scheme::dark;
    if (value == 2) return Scheme::light;
    return std::nullopt;
}

void ColorScheme::refreshFromPortal() {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return setDesktop(std::nullopt);
    auto call = QDBusMessage::createMethodCall(service, path, settings, QStringLiteral("Read"));
    call << appearanceGroup << schemeKey;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return setDesktop(std::nullopt);
    setDesktop(fromPortalValue(unwrap(reply.arguments().constFirst())));
}

void ColorScheme::setDesktop(std::optional<Scheme> scheme) {
    const Scheme before = effective();
    desktop_ = scheme;
    if (effective() != before) emit changed();
}

void ColorScheme::force(std::optional<Scheme> scheme) {
    const Scheme before = effective();
    forced_ = scheme;
    if (effective() != before) emit changed();
}

Scheme ColorScheme::effective() const {
    if (forced_) return *forced_;
    if (desktop_) return *desktop_;
    return fromPalette();
}

Scheme ColorScheme::fromPalette() const {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? Scheme::dark : Scheme::light;
}

}  // namespace Platform::ViewKit

#include "ColorScheme.moc"
