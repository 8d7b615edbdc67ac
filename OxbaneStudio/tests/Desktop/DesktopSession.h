// The studio as a person starts it: the built executable in a process of its own, on the X server the
// test runs under (xvfb-run), with a fresh home and XDG folders, no sound card and no JACK server. The
// test watches the X server itself for the studio's windows, so what it sees is what a desktop sees.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

#include "DesktopInput.h"

namespace OxbaneStudioDesktop {

// This run's own folder for what the desktop tests make (the studio's homes, songs, logs, Orca's
// files), in the build's folder for them: made at its first use, its name this process's and unique,
// so that two runs of a test at once in one build folder never meet in it. It goes at the run's end
// when every test passed, and is kept, named on standard error, when one failed.
const std::filesystem::path& scratch();
// Where the desktop tests' files are: this run's folder.
#define OXB_TEST_TMP ::OxbaneStudioDesktop::scratch()

// The studio executable under test: the run command's build when CI names it in OXB_RUN_STUDIO, else
// the one this build tree made.
std::string studioExecutable();

// A connection to the test's X server that hears every top-level window being mapped.
class XWatch {
public:
    XWatch();
    ~XWatch();
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    bool connected() const { return connection_ != nullptr; }
    // The first top-level window titled `title` that is mapped before `limit` runs out, if any, whether
    // a window manager framed it or not. Waits on the server's map events, not by polling; gives up early once `endedFd` (a process's pidfd) says
    // the program that was to map it has ended.
    std::optional<xcb_window_t> waitForMappedWindow(const std::string& title, std::chrono::milliseconds limit,
                                                    int endedFd = -1);
    std::string title(xcb_window_t window);
    // The windows no window manager frames (menus, tooltips) mapped on the root now.
    std::vector<xcb_window_t> mappedPopups();
    // The kinds the client gave `window` (_NET_WM_WINDOW_TYPE), by their atoms' names
    // ("_NET_WM_WINDOW_TYPE_TOOLTIP"), in the client's order of preference.
    std::vector<std::string> windowTypes(xcb_window_t window);
    // Waits, on the root's structure events, until a menu other than those `before` stands on the
    // screen over the point (x, y): a popup (see mappedPopups) holding the point, of no kind but a menu's or a plain window's, so that a
    // tooltip or a notification mapped meanwhile is neither taken nor waited on. None when no menu
    // stands there within `limit`.
    std::optional<xcb_window_t> waitForMenuOver(const std::vector<xcb_window_t>& before, int x, int y,
                                                std::chrono::milliseconds limit);
    // Waits until `window` is no longer mapped (closed, hidden or destroyed), on the server's events,
    // within `limit`.
    bool waitForUnmapped(xcb_window_t window, std::chrono::milliseconds limit);
    // Waits until `window` no longer exists on the server (its client destroyed it or left), on its
    // structure events, within `limit`.
    bool waitForDestroyed(xcb_window_t window, std::chrono::milliseconds limit);
    // Waits until `window` holds the keyboard (the X server's input focus), on its focus events.
    bool waitForFocus(xcb_window_t window, std::chrono::milliseconds limit);
    // Asks the window manager to close `window`, as a taskbar's or a title bar's close does
    // (_NET_CLOSE_WINDOW), whichever window holds the focus.
    void closeByWindowManager(xcb_window_t window);
    // Asks the window manager to raise `window` and give it the focus, as a click on its taskbar
    // entry does (_NET_ACTIVE_WINDOW).
    void activateByWindowManager(xcb_window_t window);
    // Asks the window manager to maximise `window` or to restore it, as a title bar's button does
    // (_NET_WM_STATE, both directions).
    void maximizeByWindowManager(xcb_window_t window, bool maximized);
    // Whether the window manager holds `window` maximised both ways (its _NET_WM_STATE).
    bool maximized(xcb_window_t window);
    // Waits until the window manager has put `window` in that state, all of it (its state, set last),
    // and `holds` is true of where its frame stands.
    bool waitForMaximized(xcb_window_t window, bool maximized, std::chrono::milliseconds limit,
                          const std::function<bool(const ScreenBox&)>& holds);
    // The whole screen, as the root window covers it.
    ScreenBox screen();
    // Where `window` stands on the screen with all that is drawn around it: the outermost window
    // below the root that holds it (a window manager's frame, title bar and borders), or the window
    // itself when nothing frames it; none once it is gone.
    std::optional<ScreenBox> frame(xcb_window_t window);
    // Waits on the frame's configure events until `holds` is true of where it stands.
    bool waitForFrame(xcb_window_t window, std::chrono::milliseconds limit,
                      const std::function<bool(const ScreenBox&)>& holds);

private:
    bool isMappedTitled(xcb_window_t window, const std::string& title);
    // `window` or one of its children, when mapped and titled so.
    std::optional<xcb_window_t> mappedTitledIn(xcb_window_t window, const std::string& title);
    void watchFrame(xcb_window_t window);
    // Asks for `window`'s events of `mask` and looks at `holds` whenever an event comes, until it
    // holds (true) or `limit` runs out (false).
    bool waitOnWindow(xcb_window_t window, uint32_t mask, std::chrono::milliseconds limit,
                      const std::function<bool()>& holds);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

// One run of the studio. Its standard error is kept in a file so a failing test can show it.
class StudioProcess {
public:
    // `home` is made fresh; `arguments` follow the executable as on a command line; `environment`
    // ("NAME=value") is added to the fresh session's, in place of a variable of the same name; `settings`, when given, is the text of the
    // studio's settings file in the fresh profile, there before it starts; so are `files` (a path
    // under the profile's settings folder and its text each).
    StudioProcess(const std::filesystem::path& home, std::vector<std::string> arguments = {},
                  std::vector<std::string> environment = {}, const std::string& settings = {},
                  const std::vector<std::pair<std::filesystem::path, std::string>>& files = {});
    ~StudioProcess();
    StudioProcess(const StudioProcess&) = delete;
    StudioProcess& operator=(const StudioProcess&) = delete;

    pid_t pid() const { return pid_; }
    // When the process was started.
    std::chrono::steady_clock::time_point started() const { return started_; }
    // Readable once the process has ended.
    int pidfd() const { return pidfd_; }
    bool running();
    // SIGTERM, then the exit status as waitpid gives it (-1 if the process did not end in `limit`).
    int terminate(std::chrono::milliseconds limit);
    // The exit status once the process ends by itself (-1 if it did not end in `limit`).
    int waitForEnd(std::chrono::milliseconds limit);
    // The quit as the user has it: `window` gone from the X server, no file lock of the process's left
    // and its main thread ended, within `limit`; the process itself may still be waiting on the disk
    // (see waitForEnd). Empty when all of it holds, else what did not.
    std::string waitForQuitSeen(XWatch& watch, xcb_window_t window, std::chrono::milliseconds limit);
    std::string standardError() const;
    const std::filesystem::path& home() const { return home_; }
    // The studio's settings file in the fresh profile (QSettings' native format).
    std::filesystem::path settingsFile() const;
    // Its text, empty while there is none.
    std::string settings() const;

private:
    std::filesystem::path home_;
    std::filesystem::path errorFile_;
    pid_t pid_ = -1;
    std::chrono::steady_clock::time_point started_;
    int pidfd_ = -1;
    bool reaped_ = false;
};

} // namespace OxbaneStudioDesktop
