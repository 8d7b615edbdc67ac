// The file chooser's backend as xdg-desktop-portal picks it: from the backends' ".portal" files and
// the first portals.conf found, else the backends' own desktops, else the first that implements it.
#include "Platform/ViewKit/PortalBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Platform::ViewKit;

// Named, not file-local: the tests of this folder are built as one translation unit.
namespace portalBackendTests {

// The backends installed on every row: two that draw a chooser, and services that draw none.
const std::vector<std::pair<const char*, const char*>> installed = {
    {"gtk.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gtk\n"
                   "Interfaces=org.freedesktop.impl.portal.FileChooser;org.freedesktop.impl.portal.Settings;\nUseIn=gnome\n"},
    {"kde.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.kde\n"
                   "Interfaces=org.freedesktop.impl.portal.FileChooser;\nUseIn=KDE\n"},
    // Before the others by name, and for every desktop: still no chooser of its.
    {"aaa-keyring.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.Secret\n"
                           "Interfaces=org.freedesktop.impl.portal.Secret;\nUseIn=gnome;KDE;sway\n"},
    {"notes.txt", "[portal]\nDBusName=org.example.NotAPortal\nInterfaces=org.freedesktop.impl.portal.FileChooser;\n"},
};

// Each row lays out a folder tree of its own, asks for the chooser's backend there and compares
// the bus name it gets. The rows share only the installed backends, so the desktops and the
// configuration alone decide the outcome.
TEST(PortalBackend, TheChoosersBackendIsTheOneThePortalsConfigurationNames) {
    struct Case {
        const char* name;
        // Colon-separated, in order of preference: in "ubuntu:KDE:GNOME" no backend is for ubuntu,
        // so KDE decides before GNOME is looked at. A desktop's own file has the name in lower
        // case, as kde-portals.conf for KDE.
        const char* desktops;
        // The folder has to be "user" or "system", the two that are searched below.
        std::vector<std::pair<const char*, const char*>> configuration; // "<folder>/<file>", its text
        const char* backend;
    };
    // These must stay equal to the DBusName lines of the installed backends.
    const char* gtk = "org.freedesktop.impl.portal.desktop.gtk";
    const char* kde = "org.freedesktop.impl.portal.desktop.kde";
    // Expectations are set against what a simpler rule would give. With
    // "default=aaa-keyring;kde;gtk" the keyring offers only the Secret interface, so kde is next
    // and wins, though gtk sorts before it. "none" is tried on gnome, which gtk is for, so an
    // empty result shows that nothing fell back to it.
    const Case cases[] = {
        {"no configuration: the backend for the first desktop it is for", "ubuntu:KDE:GNOME", {}, kde},
        {"no configuration, no backend for the desktop: the first by name", "sway", {}, gtk},
        {"the default", "sway", {{"user/portals.conf", "[preferred]\ndefault=kde\n"}}, kde},
        {"the chooser's own key over the default", "sway",
         {{"user/portals.conf", "[preferred]\ndefault=kde\norg.freedesktop.impl.portal.FileChooser=gtk\n"}}, gtk},
        {"a backend listed that has no chooser is passed over", "sway",
         {{"user/portals.conf", "[preferred]\n# the keyring first\ndefault=aaa-keyring;kde;gtk\n"}}, kde},
        {"any: the first by name that has one", "sway", {{"user/portals.conf", "[preferred]\ndefault=*\n"}}, gtk},
        {"none", "gnome", {{"user/portals.conf", "[preferred]\ndefault=none\n"}}, ""},
        {"the desktop's own file over the general one in a folder", "ubuntu:KDE",
         {{"user/portals.conf", "[preferred]\ndefault=gtk\n"}, {"user/kde-portals.conf", "[preferred]\ndefault=kde\n"}}, kde},
        {"a folder before over the desktop's own file in one after", "KDE",
         {{"user/portals.conf", "[preferred]\ndefault=gtk\n"}, {"system/kde-portals.conf", "[preferred]\ndefault=kde\n"}}, gtk},
        {"another group's keys are not the preferred ones", "gnome",
         {{"user/portals.conf", "[other]\ndefault=kde\n[preferred]\ndefault=gtk\n"}}, gtk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row and removed with it, so no portals.conf of an earlier row is
        // found by a later one.
        QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/portal-backends-XXXXXX"));
        // A failed assertion in here leaves only the lambda, and the row still goes on to its
        // check.
        const auto write = [&](const QString& name, const char* text) {
            const QString path = folder.filePath(name);
            // Opening a file for writing does not create its folder.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The text reaches the disk when `file` closes on leaving the lambda, before the
            // backend is looked up.
            file.write(text);
        };
        for (const auto& [name, text] : installed)
            write(QStringLiteral("portals/") + QString::fromUtf8(name), text);
        for (const auto& [name, text] : c.configuration)
            write(QString::fromUtf8(name), text);
        // The order of the two folders is what the "a folder before" row relies on: user is
        // searched ahead of system. Either may not exist, as in the rows without configuration.
        const PortalBackend::Places places{folder.filePath(QStringLiteral("portals")),
                                           {folder.filePath(QStringLiteral("user")), folder.filePath(QStringLiteral("system"))},
                                           QString::fromUtf8(c.desktops).split(u':')};
        EXPECT_EQ(PortalBackend::fileChooser(places).toStdString(), c.backend);
    }
}

} // namespace portalBackendTests
