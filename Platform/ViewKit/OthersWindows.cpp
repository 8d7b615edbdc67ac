#include "Platform/ViewKit/OthersWindows.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace Platform::ViewKit {

namespace {

// "host:number.screen" as the server it names: the host ("unix" being the local one, as the empty
// host is) and the display's number; every screen is the same server's.
std::pair<std::string, std::string> serverOf(const std::string& display) {
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return {display, std::string()};
    std::string host = display.substr(0, colon), number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (host == "unix")
        host.clear();
    return {host, number};
}

// Whether the environment of a process (NUL-separated, as /proc/<pid>/environ holds it) puts its
// windows elsewhere than on X display `display`: on Wayland (where the toolkits go first), or on
// another X server. One with no display at all can show nothing.
bool drawsElsewhere(const std::string& environ, const std::string& display) {
    std::string x;
    bool wayland = false;
    for (size_t at = 0; at < environ.size();) {
        const size_t end = std::min(environ.find('\0', at), environ.size());
        const std::string entry = environ.substr(at, end - at);
        if (entry.rfind("WAYLAND_DISPLAY=", 0) == 0 && entry.size() > 16)
            wayland = true;
        else if (entry.rfind("DISPLAY=", 0) == 0)
            x = entry.substr(8);
        at = end + 1;
    }
    return wayland || (!x.empty() && serverOf(x) != serverOf(display));
}

std::string environmentOf(pid_t pid) {
    std::string environ;
    const int file = ::open(("/proc/" + std::to_string(pid) + "/environ").c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return environ;
    char buffer[4096];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;)
        environ.append(buffer, size_t(got));
    ::close(file);
    return environ;
}

} // namespace

struct OthersWindows::State {
    struct Ask {
        std::function<std::vector<pid_t>()> drawers;
        std::function<void(Seen)> answer;
    };

    Screen screen;
    QObject* context = nullptr;
    // Wakes the watch's thread from its wait on the server: an ask, or the end.
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::mutex mutex;
    bool ended = false;
    std::deque<Ask> asks;

    ~State() {
        if (wake >= 0)
            ::close(wake);
    }

    // Hands `f` to the context's thread unless the watch has ended: under the lock, so that the
    // context, which outlives the watch, stands while it is posted to. A posted call goes with its
    // context.
    template <class F> void tell(F&& f) {
        std::lock_guard lock(mutex);
        if (!ended)
            QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::QueuedConnection);
    }

    void nudge() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
    }

    // Waits for a nudge, or for the server to send something.
    void await(int server) const {
        pollfd ready[2] = {{wake, POLLIN, 0}, {server, POLLIN, 0}};
        ::poll(ready, server >= 0 ? 2 : 1, -1);
        std::uint64_t woken = 0;
        [[maybe_unused]] const ssize_t got = ::read(wake, &woken, sizeof woken);
    }
};

namespace {

// What the server has said of the windows on its roots since the watch's start.
class Sight {
public:
    Sight(xcb_connection_t* x, const OthersWindows::Screen& screen) : x_(x), screen_(screen) {
        for (auto root = xcb_setup_roots_iterator(xcb_get_setup(x_)); root.rem; xcb_screen_next(&root))
            roots_.insert(root.data->root);
        const std::uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        for (const xcb_window_t root : roots_)
            xcb_change_window_attributes(x_, root, XCB_CW_EVENT_MASK, events);
    }

    // Waits for the server's answer to a request sent now: every event it made before is then in.
    void roundTrip() { std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr)); }

    // Reads what has come, without waiting.
    void read() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
            const auto type = event->response_type & 0x7f;
            if (type == XCB_REPARENT_NOTIFY) {
                // A window taken from the root into another: a window manager framing a program's
                // window as it asks for it to be shown (given back, its parent is the root again).
                const auto* moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
                if (roots_.count(moved->event) && !roots_.count(moved->parent)) {
                    if (own(moved->window))
                        noteOwnFrame(moved->parent);
                    else if (!moved->override_redirect)
                        shown_ = true;
                }
            } else if (type == XCB_MAP_NOTIFY) {
                // A child of the root shown: a program's window where nothing frames it, or a frame,
                // whose window was taken into it before (seen above).
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (roots_.count(map->event) && !map->override_redirect && !own(map->window) &&
                    !ownFrames_.count(map->window))
                    shown_ = true;
            }
            std::free(event);
        }
    }

    bool lost() const { return xcb_connection_has_error(x_); }
    bool shown() const { return shown_ || lost(); }

private:
    bool own(xcb_window_t window) const { return (window & ~screen_.ownMask) == screen_.ownBase; }

    // A window of the studio's was taken into `parent`: it and the windows around it up to the root's
    // child are its frame, whose map is the studio's window shown.
    void noteOwnFrame(xcb_window_t parent) {
        for (int depth = 0; depth < 8 && parent && !roots_.count(parent); ++depth) {
            ownFrames_.insert(parent);
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
                xcb_query_tree_reply(x_, xcb_query_tree(x_, parent), nullptr), &std::free);
            parent = tree ? tree->parent : 0;
        }
    }

    xcb_connection_t* x_;
    OthersWindows::Screen screen_;
    std::set<xcb_window_t> roots_, ownFrames_;
    bool shown_ = false;
};

} // namespace

void OthersWindows::run(const std::shared_ptr<State>& state, const std::function<void(bool)>& watching) {
    // "oxb-windows": the watch of other programs' windows while the desktop's chooser is asked.
    pthread_setname_np(pthread_self(), "oxb-windows");
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(
        xcb_connect(state->screen.display.c_str(), nullptr), &xcb_disconnect);
    if (!x || xcb_connection_has_error(x.get()) || state->wake < 0) {
        state->tell([watching] { watching(false); });
        return;
    }
    Sight sight(x.get(), state->screen);
    // Once this answer is in, the server sends every window's change from here on: a chooser put up
    // after the question that follows is seen.
    sight.roundTrip();
    const bool connected = !sight.lost();
    state->tell([watching, connected] { watching(connected); });
    if (!connected)
        return;
    for (;;) {
        // A lost connection sends nothing more: only a nudge is waited for then.
        state->await(sight.lost() ? -1 : xcb_get_file_descriptor(x.get()));
        sight.read();
        std::deque<State::Ask> asks;
        {
            std::lock_guard lock(state->mutex);
            if (state->ended)
                return;
            asks.swap(state->asks);
        }
        for (State::Ask& ask : asks) {
            // What the server did up to the ask: its events are all in once a round trip is.
            sight.roundTrip();
            sight.read();
            Seen seen = sight.shown() ? Seen::shown : Seen::nothing;
            if (seen == Seen::nothing && ask.drawers)
                for (const pid_t pid : ask.drawers())
                    if (drawsElsewhere(environmentOf(pid), state->screen.display))
                        seen = Seen::perhapsElsewhere;
            state->tell([answer = std::move(ask.answer), seen] { answer(seen); });
        }
    }
}

std::optional<OthersWindows::Screen> OthersWindows::screen() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display() || !x11->connection())
        return std::nullopt;
    // The display the toolkit is on, whatever named it (DISPLAY, or a -display of the command line).
    const char* display = XDisplayString(x11->display());
    const xcb_setup_t* own = xcb_get_setup(x11->connection());
    if (!display || !own)
        return std::nullopt;
    return Screen{display, own->resource_id_base, own->resource_id_mask};
}

OthersWindows::OthersWindows(const Screen& screen, QObject* context, std::function<void(bool watching)> watching)
    : state_(std::make_shared<State>()) {
    state_->screen = screen;
    state_->context = context;
    // A thread of its own that ends by itself: a connection's start held up by a hung disk (the
    // authority file) holds nothing else up, and nobody waits for it past the question's bound.
    std::thread(run, state_, std::move(watching)).detach();
}

OthersWindows::~OthersWindows() {
    {
        std::lock_guard lock(state_->mutex);
        state_->ended = true;
        state_->asks.clear();
    }
    state_->nudge();
}

void OthersWindows::askSeen(std::function<std::vector<pid_t>()> drawers, std::function<void(Seen)> answer) {
    {
        std::lock_guard lock(state_->mutex);
        state_->asks.push_back({std::move(drawers), std::move(answer)});
    }
    state_->nudge();
}

} // namespace Platform::ViewKit
