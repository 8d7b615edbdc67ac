#pragma once
#include "Platform/ViewKit/InputHold.h"

#include <QApplication>

// Widget tests need one QApplication for the whole test program.
inline QApplication& testApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static int argc = 1;
    static char name[] = "viewkit-tests";
    static char* argv[] = {name, nullptr};
    // The settings (the dialogs' last folders among them) in a folder of the process's own, not the
    // user's: the tests of this program run side by side, and a place one chose showed in another's
    // dialog. A program a test runs of its own keeps the folder it is given.
    if (!qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(QStringLiteral(OXB_TEST_TMP)))
        qputenv("XDG_CONFIG_HOME", OXB_TEST_TMP "/config/" + QByteArray::number(QCoreApplication::applicationPid()));
    static QApplication* app = new QApplication(argc, argv);
    Platform::ViewKit::InputHold::installAccessibleButtons();
    return *app;
}
