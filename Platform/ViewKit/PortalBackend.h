#pragma once
// Which of the desktop's portal backends draws the portal's file chooser: the name on the session bus
// of the program that implements org.freedesktop.impl.portal.FileChooser, found as xdg-desktop-portal
// itself finds it. Backends describe themselves in "<name>.portal" files (their bus name, the
// interfaces they implement, the desktops they are for); portals.conf files (read by the portal from
// version 1.17) say which backends each desktop prefers, per interface. Where none is found, the
// portal takes the first backend for one of XDG_CURRENT_DESKTOP's desktops, else the first of all that
// implements the interface (in name order), which is what older portals (Debian 12's 1.16) do
// always. Other portal services (the permission store, a keyring) never draw the chooser.
#include <QString>
#include <QStringList>

namespace Platform::ViewKit::PortalBackend {

// Where the portal looks, and for which desktops.
struct Places {
    QString portals;          // the folder of "<name>.portal" files
    QStringList configurations; // folders of "[<desktop>-]portals.conf", highest precedence first
    QStringList desktops;     // XDG_CURRENT_DESKTOP's, in order
    // As the portal reads them from the process's environment (XDG_DESKTOP_PORTAL_DIR, the XDG base
    // folders, XDG_CURRENT_DESKTOP).
    static Places ofEnvironment();
};

// The bus name of the file chooser's backend; empty when none is configured or installed. Reads
// files: not for the window's thread.
QString fileChooser(const Places& places = Places::ofEnvironment());

} // namespace Platform::ViewKit::PortalBackend
