#pragma once
// Whether another program has put a window up before the person since a moment: what tells a desktop's
// chooser that stood from one that never did. Read off the X server's own events, on a connection and a
// thread of the watch's own, so that the toolkit's handling of the screens is left as it is and the
// window's thread never waits on the server. A program's new top-level window is seen whatever its
// window manager does with it: a manager that frames windows reparents it into its frame (openbox,
// xfwm4; i3 and icewm, whose frames are override-redirect windows), which the root is told of; one that
// does not, or none, leaves it a child of the root, whose map the root is told of. Menus, tooltips and
// the like (override-redirect windows) and the studio's own windows, framed or not, don't count.
// Where the studio cannot see other programs' windows there is no watch: another platform than X's
// (Wayland's, the offscreen one), or X in a Wayland session, whose own windows (a chooser among them) X
// never sees. And where a program that would draw the window runs on another display than the
// studio's, or on Wayland, the watch says so rather than "nothing".
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace Platform::ViewKit {

class OthersWindows {
public:
    // The X display the studio's windows are on, and how its own windows are known there.
    struct Screen {
        std::string display;
        std::uint32_t ownBase = 0, ownMask = 0;
    };
    // The studio's screen, where it can see other programs' windows; none elsewhere. For the window's
    // thread: it reads the toolkit's connection and the environment, and neither a file nor the server.
    static std::optional<Screen> screen();

    enum class Seen {
        nothing,          // no window of another program's was put up on the studio's screen
        shown,            // one was; or the connection was lost, and what was shown cannot be told
        perhapsElsewhere, // none here, but a program asked about draws where the studio cannot see
    };

    // Starts a watch of `screen`: a thread of its own connects and tells `watching` on the thread of
    // `context` (which outlives the watch) whether every window put up from then on is seen (true) or
    // no connection could be had (false). Returns at once: the connection's start reads the X
    // authority file and waits for the server's answer.
    OthersWindows(const Screen& screen, QObject* context, std::function<void(bool watching)> watching);
    // The thread lets go of its connection and ends by itself; nothing more is told.
    ~OthersWindows();
    OthersWindows(const OthersWindows&) = delete;
    OthersWindows& operator=(const OthersWindows&) = delete;

    // What was seen since the watch began, everything the server had done when this was asked
    // included, told to `answer` on the context's thread. When nothing was seen, the processes that
    // `drawers` names (asked on the watch's thread, where it may wait) are looked at: one whose display
    // is another than the studio's, or that is on Wayland, may have shown a window the studio cannot see.
    void askSeen(std::function<std::vector<pid_t>()> drawers, std::function<void(Seen)> answer);

private:
    struct State;
    // The watch's thread: its connection, its reading, its answers.
    static void run(const std::shared_ptr<State>& state, const std::function<void(bool)>& watching);
    std::shared_ptr<State> state_;
};

} // namespace Platform::ViewKit
