#pragma once
// Reduce motion as the desktop sets it. On Linux the accessibility setting for less motion is the
// desktop's animations switch (GNOME's org.gnome.desktop.interface enable-animations, which the desktop
// portal's settings hand to every application, KDE's and others' portals included): animations off reads
// as reduce motion on. The studio asks the portal once without waiting for it and then follows its
// changes; with no portal, or one that has no such setting, motion stays on.

#include <QVariant>

#include <optional>

namespace OxbaneStudio::DesktopMotion {

// Starts following the desktop's setting (once; later calls do nothing).
void follow();
// Asks the portal again, the answer taken when it comes (tests that play a portal of their own).
void refresh();
// Reduce motion for the portal's value of enable-animations; none when the value is no boolean.
std::optional<bool> reduceFromPortalValue(const QVariant& value);

} // namespace OxbaneStudio::DesktopMotion
