// What every walk through the studio on a desktop stands on: the test's X server (xvfb-run), a window
// manager on it, the session bus (dbus-run-session) and the accessibility bus beside it, through which
// the walk finds the controls it aims at. A studio started in such a test gets `sessionEnvironment()`.
#pragma once

#include "DesktopControls.h"

#include "Platform/ViewKit/tests/AccessibilityBus.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace OxbaneStudioDesktop {

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(watch.connected()) << "no X server: run under xvfb-run";
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "no session bus: run under dbus-run-session";
        ASSERT_TRUE(manager.ready(windowLimit)) << "the window manager never took the screen";
        ASSERT_TRUE(accessibility.started());
    }

    // The session's bus, and Qt's accessibility bridge kept on (no screen reader turns the bus's
    // status on here); a sanitizer build run by hand reports through the studio's error output.
    static std::vector<std::string> sessionEnvironment()
    {
        std::vector<std::string> environment = {
            "DBUS_SESSION_BUS_ADDRESS=" + std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
        for (const char* kept : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
            if (const char* value = std::getenv(kept))
                environment.push_back(std::string(kept) + "=" + value);
        return environment;
    }

    int argc = 1;
    char program[16] = "desktop-test";
    char* argv[2] = {program, nullptr};
    // The accessibility bus's launcher runs as a QProcess; settings are read back with QSettings.
    QCoreApplication application{argc, argv};
    XWatch watch;
    WindowManager manager;
    Platform::ViewKit::Testing::AccessibilityBus accessibility{QStringLiteral(OXB_ATSPI_BUS_LAUNCHER)};
};

} // namespace OxbaneStudioDesktop
