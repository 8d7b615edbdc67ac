#pragma once
#include "Platform/ViewKit/InputHold.h"

#include <QApplication>

// Widget tests need one QApplication for the whole test program.
inline QApplication& testApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static int argc = 1;
    static char name[] = "viewkit-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    Platform::ViewKit::InputHold::installAccessibleButtons();
    return *app;
}
