#pragma once
// One QApplication for the studio's widget tests, with settings redirected into the test folder so that
// nothing reads or writes the user's own, the Fusion style and the bundled faces.
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "Platform/ViewKit/InputHold.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

inline QApplication& studioTestApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static int argc = 1;
    static char name[] = "oxbane-studio-tests";
    static char* argv[] = {name, nullptr};
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("OxbaneTests"));
    QCoreApplication::setApplicationName(QStringLiteral("oxbane-studio-tests"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // One folder per process: ctest runs the tests of this program side by side, and a test that stores
    // the appearance must not see another process's value.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStringLiteral(OXB_TEST_TMP "/settings/") + QString::number(::getpid()));
    // Left to the end of the process on purpose: a static application would be destroyed among the
    // exit handlers, after Qt's own thread storage, and its farewell to the bundled faces
    // (removeAllApplicationFonts) then reads the font cache's freed storage and crashes.
    static QApplication* app = new QApplication(argc, argv);
    Platform::ViewKit::InputHold::installAccessibleButtons();
    QApplication::setStyle(QStringLiteral("Fusion"));
    OxbaneStudio::Fonts::registerBundled();
    return *app;
}
