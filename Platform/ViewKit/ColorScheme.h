#pragma once
// The effective colour scheme of the application: an appearance the program forces (light or dark), else
// the desktop's preference read from the freedesktop portal's `color-scheme` and followed live, else the
// lightness of the platform palette's window colour.
#include <QObject>
#include <optional>


namespace Platform::ViewKit {

enum class Scheme { light, dark };

class ColorScheme : public QObject {
    Q_OBJECT
public:
    static ColorScheme& shared();

    Scheme effective() const;
    // What the desktop prefers, none when the portal is absent or has no preference.
    std::optional<Scheme> desktop() const { return desktop_; }
    // The application's own appearance; none follows the desktop.
    std::optional<Scheme> forced() const { return forced_; }
    void force(std::optional<Scheme> scheme);

    // Asks the portal again (used at start-up and by tests that start a portal of their own).
    void refreshFromPortal();

    // The portal's encoding: 1 prefers dark, 2 prefers light, anything else has no preference.
    static std::optional<Scheme> fromPortalValue(uint value);

signals:
    void changed();

private:
    friend class PortalListener;
    ColorScheme();
    void setDesktop(std::optional<Scheme> scheme);
    Scheme fromPalette() const;

    std::optional<Scheme> desktop_;
    std::optional<Scheme> forced_;
};

}  // namespace Platform::ViewKit
