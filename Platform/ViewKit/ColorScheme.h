#pragma once
// The effective colour scheme of the application: an appearance the program forces (light or dark), else
// the desktop's preference read from the freedesktop portal's `color-scheme` and followed live, else the
// lightness of the platform palette's window colour. The portal is asked on the session bus's own
// thread (SessionBus): until it answered, the desktop's preference reads as none.
#include <QObject>
#include <QString>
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

    // Asks the portal again (at start-up, and tests that start a portal of their own), on the session
    // bus's thread: the answer is taken in a later turn of this thread's loop, portalAnswered() then.
    void refreshFromPortal();
    // Whether an answer of the portal's (or of its absence) has come since the start.
    bool answered() const { return answered_; }
    // How long the bus's thread waits for the portal's answer.
    static constexpr int readBoundMs = 5000;

    // The portal's encoding: 1 prefers dark, 2 prefers light, anything else has no preference.
    static std::optional<Scheme> fromPortalValue(uint value);

signals:
    void changed();
    // The portal answered (or the bus did not, or no portal is there); desktop() holds what it said.
    void portalAnswered();

private:
    friend class PortalListener;
    ColorScheme();
    void setDesktop(std::optional<Scheme> scheme);
    Scheme fromPalette() const;

    std::optional<Scheme> desktop_;
    std::optional<Scheme> forced_;
    bool answered_ = false;
    QObject* listener_ = nullptr;  // a child, hooked to the portal on the bus's thread
    QString portalHooked_;         // the bus's thread's: the portal's unique name the listener follows
};

}  // namespace Platform::ViewKit
