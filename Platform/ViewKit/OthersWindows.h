#pragma once
// Whether another program has put a window up on the screens the studio shows on since a moment: what
// tells a desktop's chooser that stood before the person from one that never did. Read off the X
// server's own map events, on a connection of its own, so that the toolkit's handling of the screens
// is left as it is. Where the studio cannot see other programs' windows there is no watch: another
// platform than X's (Wayland's, the offscreen one), or X beside a Wayland compositor, whose own
// windows (a chooser among them) X never sees.
#include <memory>

namespace Platform::ViewKit {

class OthersWindows {
public:
    // A watch from now on, or none where the studio cannot see other programs' windows. Called on the
    // window's thread: the connection's start and one round trip to the X server.
    static std::unique_ptr<OthersWindows> watchFromNow();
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
