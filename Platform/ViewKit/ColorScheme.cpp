#include "Platform/ViewKit/ColorScheme.h"

#include "Platform/ViewKit/DesktopPortal.h"
#include "Platform/ViewKit/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMetaObject>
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

ColorScheme::ColorScheme() : listener_(new PortalListener(this)) {
    // The listener lives here; it is hooked to the portal that answers the read, on the bus's thread.
    refreshFromPortal();
}

std::optional<Scheme> ColorScheme::fromPortalValue(uint value) {
    if (value == 1) return Scheme::dark;
    if (value == 2) return Scheme::light;
    return std::nullopt;
}

void ColorScheme::refreshFromPortal() {
    // The scheme lives as long as the process, so the answer may always come back to it.
    SessionBus::run([this](QDBusConnection bus) {
        std::optional<Scheme> found;
        // A portal started for the read (by the bus's activation) may take seconds; the window does
        // not wait for it, only this thread does.
        if (bus.isConnected())
            if (const auto value = DesktopPortal::readFollowing(bus, appearanceGroup, schemeKey, readBoundMs, portalHooked_,
                                                                listener_, SLOT(settingChanged(QDBusMessage))))
                found = fromPortalValue(unwrap(*value));
        QMetaObject::invokeMethod(this, [this, found] {
            answered_ = true;
            setDesktop(found);
            emit portalAnswered();
        }, Qt::QueuedConnection);
    });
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
