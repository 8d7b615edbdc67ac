#pragma once
// Whether another program has put a window up on the screens the studio shows on since a moment: what
// tells a desktop's chooser that stood before the person from one that never did. Read off the X
// server's own map events, on a connection of its own, so that the toolkit's handling of the screens
// is left as it is. Where the studio cannot see other programs' windows there is no watch: another
// platform than X's (Wayland's, the offscreen one), or X beside a Wayland compositor, whose own
// windows (a chooser among them) X never sees.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Platform::ViewKit {

class OthersWindows {
public:
    // The X display the studio's windows are on, and how its own windows are known there.
    struct Screen {
        std::string display;
        std::uint32_t ownBase = 0, ownMask = 0;
    };
    // The studio's screen, where it can see other programs' windows; none elsewhere. For the window's
    // thread: it reads the toolkit's connection, and neither a file nor the server.
    static std::optional<Screen> screen();
    // A watch from now on of `screen`, or none when no connection can be had. Not for the window's
    // thread: a connection's start reads the X authority file, and waits for the server's answer.
    static std::unique_ptr<OthersWindows> watchFromNow(const Screen& screen);
    ~OthersWindows();
    OthersWindows(const OthersWindows&) = delete;
    OthersWindows& operator=(const OthersWindows&) = delete;

    // Whether a window of another program's was mapped since the watch began (a menu, a tooltip and
    // the like, which no window manager frames, left out), from what the server has sent so far, read
    // without waiting. A connection lost says yes: what was shown cannot be told.
    bool mappedSince();

private:
    struct Connection;
    explicit OthersWindows(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
    bool mapped_ = false;
};

} // namespace Platform::ViewKit
