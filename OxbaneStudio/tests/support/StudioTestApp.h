#pragma once
// One QApplication for the studio's widget tests, with settings redirected into the test folder so that
// nothing reads or writes the user's own, the Fusion style and the bundled faces.
#include "OxbaneStudio/Theme/Fonts.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

inline QApplication& studioTestApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static int argc = 1;
    static char name[] = "oxbane-studio-tests";
    static char* argv[] = {name, nullptr};
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("OxbaneTests"));
    QCoreApplication::setApplicationName(QStringLiteral("oxbane-studio-tests"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral(OXB_TEST_TMP "/settings"));
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    OxbaneStudio::Fonts::registerBundled();
    return *app;
}
