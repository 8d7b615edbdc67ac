// What every walk through the studio on a desktop stands on: the test's X server (xvfb-run), a window
// manager on it, the session bus (dbus-run-session) and the accessibility bus beside it, through which
// the walk finds the controls it aims at. A studio started in such a test gets `sessionEnvironment()`.
#pragma once

#include "DesktopControls.h"

#include "Platform/ViewKit/tests/AccessibilityBus.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace OxbaneStudioDesktop {

// A folder of this desktop's own for the session's services' sockets (XDG_RUNTIME_DIR), made before
// any of them starts and removed after they ended. The accessibility bus's launcher names its socket
// after the display (at-spi/bus_99): in the session's shared home, a desktop of another namespace on
// the same display number (each private /tmp starts counting at 99) would take it over mid-walk, and
// the walk would read another studio's bus, or none.
class SessionRuntime {
public:
    SessionRuntime()
    {
        char folder[] = "/tmp/oxb-session-XXXXXX";
        if (::mkdtemp(folder)) {
            folder_ = folder;
            ::setenv("XDG_RUNTIME_DIR", folder, 1);
        }
    }
    ~SessionRuntime()
    {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    SessionRuntime(const SessionRuntime&) = delete;
    SessionRuntime& operator=(const SessionRuntime&) = delete;
    bool made() const { return !folder_.empty(); }

private:
    std::filesystem::path folder_;
};

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.made()) << "no folder for the session's sockets could be made in /tmp";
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

    SessionRuntime runtime;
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
