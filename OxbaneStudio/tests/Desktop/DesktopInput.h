// Input from outside the studio, as a person's reaches it on a desktop: a window manager that gives the
// focus on a click, real X input through xdotool (XTEST), and a screen reader's view of where a
// control stands (AT-SPI on the session's accessibility bus, see Platform/ViewKit/tests/AccessibilityBus.h)
// to aim the pointer at it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>
#include <xcb/xcb.h>

namespace OxbaneStudioDesktop {

// A program's exit status and what it wrote on standard output; status -1 when it did not end in time.
struct Ran {
    int status = -1;
    std::string output;
};
// Runs `argv` with this process's environment and waits for its end within `limit`.
Ran run(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

// A window manager on the test's X server (openbox) for as long as the object lives.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    // Waits until the manager has taken the screen (it announces itself on the root window) and
    // bound its keys to the keyboard the test presses (see settled).
    bool ready(std::chrono::milliseconds limit);
    // Waits until the manager has handled what it was told so far (a new keyboard among it).
    bool settled(std::chrono::milliseconds limit);

private:
    bool settled(xcb_connection_t* connection, xcb_window_t root, std::chrono::steady_clock::time_point deadline);
    pid_t pid_ = -1;
};

// The atom of that name on the server of `connection` (made if none yet), XCB_ATOM_NONE on an error.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name);

struct ScreenBox {
    int x = 0, y = 0, width = 0, height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};
// Where the showing control with that accessible name stands on the screen, once process `pid` shows
// one (none when it does not within `limit`). "name#N" is the Nth control of that name (depth first);
// "name>role" the first control of that role (AT-SPI's words: "text") inside the one named.
std::optional<ScreenBox> accessibleBox(pid_t pid, const std::string& name, std::chrono::seconds limit);
// Clicks at (x, y), then waits as accessibleBox does for the control that click shows, also in a popup
// (a popover, a menu), which a screen reader knows only from its announcement that it shows.
std::optional<ScreenBox> accessibleBoxAfterClick(pid_t pid, int x, int y, const std::string& name,
                                                 std::chrono::seconds limit);
// Waits until process `pid` shows no control with that accessible name.
bool accessibleGone(pid_t pid, const std::string& name, std::chrono::seconds limit);
// Does the action "Press" of the showing element `name` (named as accessibleBox takes it), as voice
// control and switch access press a control; whether the application said it did.
bool accessiblePress(pid_t pid, const std::string& name, std::chrono::seconds limit);
// Waits until the showing control with that accessible name holds the keyboard and, when `text` is
// given, reads that text.
bool accessibleFocused(pid_t pid, const std::string& name, const std::optional<std::string>& text,
                       std::chrono::seconds limit);
// Waits until the showing control with that accessible name holds the keyboard and reads as selected
// (or as not selected).
bool accessibleFocusedAndSelected(pid_t pid, const std::string& name, bool selected, std::chrono::seconds limit);
// Waits until the showing control with that accessible name reads as busy (or as not busy) with
// `description` as its description: a button whose song is opening reads busy, "Opening…".
bool accessibleBusy(pid_t pid, const std::string& name, bool busy, const std::string& description,
                    std::chrono::seconds limit);

// Real X input through xdotool. Each returns once xdotool has sent it.
bool clickAt(int x, int y);
// The right button, which opens a context menu.
bool rightClickAt(int x, int y);
bool typeText(const std::string& text);
bool pressKey(const std::string& keysym);
// Turns the wheel `notches` notches down with the pointer at (x, y), as a person scrolls what lies there.
bool wheelDown(int x, int y, int notches);
// Presses the button (1 the left, 2 the middle) at (x, y), moves to (toX, toY) holding it and lets go
// there, as a person drags.
bool dragFrom(int x, int y, int toX, int toY, int button = 1);

} // namespace OxbaneStudioDesktop
