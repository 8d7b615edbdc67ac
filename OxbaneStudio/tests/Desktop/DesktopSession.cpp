#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace OxbaneStudioDesktop {

namespace {

struct RunScratch {
    fs::path folder;
    RunScratch()
    {
        std::error_code ignored;
        fs::create_directories(OXB_TEST_TMP_BASE, ignored);
        std::string pattern = std::string(OXB_TEST_TMP_BASE) + "/run-" + std::to_string(getpid()) + "-XXXXXX";
        if (::mkdtemp(pattern.data()))
            folder = pattern;
        else
            std::fprintf(stderr, "No folder of this run's own could be made in %s: %s\n", OXB_TEST_TMP_BASE,
                         std::strerror(errno));
    }
    ~RunScratch()
    {
        if (folder.empty())
            return;
        if (::testing::UnitTest::GetInstance()->Passed()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        } else {
            std::fprintf(stderr, "This run's files are kept in %s\n", folder.c_str());
        }
    }
};

} // namespace

const fs::path& scratch()
{
    static const RunScratch run;
    return run.folder;
}

std::string studioExecutable()
{
    if (const char* named = std::getenv("OXB_RUN_STUDIO"); named && *named)
        return named;
    return OXB_STUDIO_EXE;
}

XWatch::XWatch()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    // Every window made on the root, and every map of one, reaches this connection from now on.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

XWatch::~XWatch()
{
    if (connection_)
        xcb_disconnect(connection_);
}

std::string XWatch::title(xcb_window_t window)
{
    // Qt writes the title both as WM_NAME and as _NET_WM_NAME (UTF-8); the latter is the one to read.
    const char netName[] = "_NET_WM_NAME";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 1, sizeof netName - 1, netName), nullptr),
        &std::free);
    for (xcb_atom_t property : {atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        if (property == XCB_ATOM_NONE)
            continue;
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                   nullptr),
            &std::free);
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               size_t(xcb_get_property_value_length(reply.get())));
    }
    return {};
}

bool XWatch::isMappedTitled(xcb_window_t window, const std::string& wanted)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr), &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && title(window) == wanted;
}

std::optional<xcb_window_t> XWatch::mappedTitledIn(xcb_window_t window, const std::string& wanted)
{
    if (isMappedTitled(window, wanted))
        return window;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (isMappedTitled(children[i], wanted))
            return children[i];
    return std::nullopt;
}

void XWatch::watchFrame(xcb_window_t window)
{
    // A window manager's frame holds the client it reparented: its maps reach this connection too.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

std::vector<xcb_window_t> XWatch::mappedPopups()
{
    std::vector<xcb_window_t> popups;
    if (!connection_)
        return popups;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr), &std::free);
    if (!tree)
        return popups;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr),
            &std::free);
        if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            popups.push_back(children[i]);
    }
    return popups;
}

std::vector<std::string> XWatch::windowTypes(xcb_window_t window)
{
    std::vector<std::string> names;
    if (!connection_)
        return names;
    const char property[] = "_NET_WM_WINDOW_TYPE";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 1, sizeof property - 1, property), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return names;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, atom->atom, XCB_ATOM_ATOM, 0, 32),
                               nullptr),
        &std::free);
    if (!reply)
        return names;
    const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, types[i]), nullptr), &std::free);
        if (name)
            names.emplace_back(xcb_get_atom_name_name(name.get()), size_t(xcb_get_atom_name_name_length(name.get())));
    }
    return names;
}

std::optional<xcb_window_t> XWatch::waitForMenuOver(const std::vector<xcb_window_t>& before, int x, int y,
                                                    std::chrono::milliseconds limit)
{
    // A menu says it is one, or says it is a plain window (what Qt says of a popup of its own, and
    // the kind it lists last after any other); a tooltip, a notification or a drag's icon says what
    // it is.
    const auto menuKind = [](const std::string& type) {
        return type == "_NET_WM_WINDOW_TYPE_POPUP_MENU" || type == "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU" ||
               type == "_NET_WM_WINDOW_TYPE_COMBO" || type == "_NET_WM_WINDOW_TYPE_NORMAL" ||
               type == "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE";
    };
    std::optional<xcb_window_t> menu;
    // The root's structure events (a map, a move, an unmap of its children) wake the wait.
    const bool stood = waitOnWindow(root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, limit, [&] {
        for (const xcb_window_t popup : mappedPopups()) {
            if (std::find(before.begin(), before.end(), popup) != before.end())
                continue;
            const std::vector<std::string> types = windowTypes(popup);
            if (!std::all_of(types.begin(), types.end(), menuKind))
                continue;
            const std::optional<ScreenBox> box = frame(popup);
            if (box && x >= box->x && x < box->x + box->width && y >= box->y && y < box->y + box->height) {
                menu = popup;
                return true;
            }
        }
        return false;
    });
    return stood ? menu : std::nullopt;
}

std::optional<xcb_window_t> XWatch::waitForMappedWindow(const std::string& wanted, std::chrono::milliseconds limit,
                                                        int endedFd)
{
    if (!connection_)
        return std::nullopt;
    // Without a window manager the studio's window is a child of the root; under one (which
    // reparents) it is a child of its frame, one level below. A window mapped before the watch began
    // is already there.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr), &std::free);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            watchFrame(children[i]);
            if (const auto found = mappedTitledIn(children[i], wanted))
                return found;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd descriptors[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {endedFd, POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> held(event, &std::free);
            const uint8_t type = event->response_type & ~0x80;
            if (type == XCB_CREATE_NOTIFY) {
                // A new frame (or top-level window): its client's map is announced on it. Whatever
                // it mapped before this watch took hold is read when the frame itself maps.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (created->parent == root_)
                    watchFrame(created->window);
                continue;
            }
            if (type != XCB_MAP_NOTIFY)
                continue;
            // The map of the window itself, or of the frame around an already mapped client.
            if (const auto found = mappedTitledIn(reinterpret_cast<xcb_map_notify_event_t*>(event)->window, wanted))
                return found;
        }
        if (xcb_connection_has_error(connection_))
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        poll(descriptors, endedFd >= 0 ? 2 : 1, int(left.count()));
        if (endedFd >= 0 && (descriptors[1].revents & POLLIN))
            return std::nullopt;
    }
}

bool XWatch::waitOnWindow(xcb_window_t window, uint32_t mask, std::chrono::milliseconds limit,
                          const std::function<bool()>& holds)
{
    if (!connection_)
        return false;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
        if (holds())
            return true;
        if (xcb_connection_has_error(connection_))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // An event read while `holds` waited for its replies lies in the connection's queue, where
        // poll does not see it: it is looked at now, not when the limit runs out.
        if (xcb_generic_event_t* queued = xcb_poll_for_queued_event(connection_)) {
            std::free(queued);
            continue;
        }
        pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&readable, 1, int(left.count()));
    }
}

bool XWatch::waitForUnmapped(xcb_window_t window, std::chrono::milliseconds limit)
{
    // The window's own structure events (unmap, destroy) wake the wait.
    return waitOnWindow(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, limit, [&] {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr),
            &std::free);
        return !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE;
    });
}

bool XWatch::waitForDestroyed(xcb_window_t window, std::chrono::milliseconds limit)
{
    return waitOnWindow(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, limit, [&] {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr),
            &std::free);
        return !attributes;
    });
}

bool XWatch::waitForFocus(xcb_window_t window, std::chrono::milliseconds limit)
{
    // The window's focus events wake the wait (its structure events still reach an unmapped wait).
    return waitOnWindow(window, XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY, limit, [&] {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &std::free);
        return focus && focus->focus == window;
    });
}

namespace {

// A request of a pager or taskbar to the window manager about `window` (the user's own request).
void askWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, const char* request,
                      bool add = true)
{
    const xcb_atom_t atom = atomNamed(connection, request);
    if (atom == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom;
    const bool closing = std::strcmp(request, "_NET_CLOSE_WINDOW") == 0;
    const bool state = std::strcmp(request, "_NET_WM_STATE") == 0;
    // _NET_CLOSE_WINDOW: a time, then the source; _NET_ACTIVE_WINDOW: the source, then a time;
    // _NET_WM_STATE: add (1) or remove (0), the two states of a maximised window, then the source.
    if (state) {
        message.data.data32[0] = add ? 1 : 0;
        message.data.data32[1] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
        message.data.data32[2] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
        message.data.data32[3] = 2;
    } else {
        message.data.data32[closing ? 1 : 0] = 2;
    }
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace

void XWatch::closeByWindowManager(xcb_window_t window) { askWindowManager(connection_, root_, window, "_NET_CLOSE_WINDOW"); }

void XWatch::activateByWindowManager(xcb_window_t window)
{
    askWindowManager(connection_, root_, window, "_NET_ACTIVE_WINDOW");
}

void XWatch::maximizeByWindowManager(xcb_window_t window, bool maximized)
{
    askWindowManager(connection_, root_, window, "_NET_WM_STATE", maximized);
}

namespace {

std::optional<ScreenBox> geometryOf(xcb_connection_t* connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry)
        return std::nullopt;
    const int border = geometry->border_width;
    return ScreenBox{geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

// The child of the root that holds `window` (or is it), 0 when the window is gone.
xcb_window_t outermost(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window)
{
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
        if (!tree)
            return 0;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
}

} // namespace

ScreenBox XWatch::screen() { return connection_ ? geometryOf(connection_, root_).value_or(ScreenBox{}) : ScreenBox{}; }

std::optional<ScreenBox> XWatch::frame(xcb_window_t window)
{
    if (!connection_)
        return std::nullopt;
    const xcb_window_t framing = outermost(connection_, root_, window);
    return framing ? geometryOf(connection_, framing) : std::nullopt;
}

bool XWatch::waitForFrame(xcb_window_t window, std::chrono::milliseconds limit,
                          const std::function<bool(const ScreenBox&)>& holds)
{
    const xcb_window_t framing = connection_ ? outermost(connection_, root_, window) : 0;
    if (!framing)
        return false;
    // The frame's own structure events (configure, unmap, destroy) wake the wait.
    return waitOnWindow(framing, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, limit, [&] {
        const auto box = frame(window);
        return box && holds(*box);
    });
}

bool XWatch::maximized(xcb_window_t window)
{
    const xcb_atom_t state = atomNamed(connection_, "_NET_WM_STATE");
    const xcb_atom_t vertical = atomNamed(connection_, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = atomNamed(connection_, "_NET_WM_STATE_MAXIMIZED_HORZ");
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr),
        &std::free);
    if (!reply)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    bool hasVertical = false, hasHorizontal = false;
    for (int i = 0; i < count; ++i) {
        hasVertical = hasVertical || atoms[i] == vertical;
        hasHorizontal = hasHorizontal || atoms[i] == horizontal;
    }
    return hasVertical && hasHorizontal;
}

bool XWatch::waitForMaximized(xcb_window_t window, bool maximized, std::chrono::milliseconds limit,
                              const std::function<bool(const ScreenBox&)>& holds)
{
    const xcb_window_t framing = connection_ ? outermost(connection_, root_, window) : 0;
    if (!framing)
        return false;
    // The frame's configure events and the window's state changes wake the wait.
    const uint32_t frameMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (framing != window)
        xcb_change_window_attributes(connection_, framing, XCB_CW_EVENT_MASK, &frameMask);
    return waitOnWindow(window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY, limit, [&] {
        const auto box = frame(window);
        return this->maximized(window) == maximized && box && holds(*box);
    });
}

StudioProcess::StudioProcess(const fs::path& home, std::vector<std::string> arguments, std::vector<std::string> added,
                             const std::string& settings, const std::vector<std::pair<fs::path, std::string>>& files)
    : home_(home), errorFile_(home.string() + ".stderr")
{
    fs::remove_all(home_);
    for (const char* folder : {"", "data", "config", "cache", "state", "runtime"})
        fs::create_directories(home_ / folder);
    fs::permissions(home_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    // An ALSA configuration that defines no device stands for a machine without a sound card, and a
    // JACK server name nobody runs for one without JACK, whatever the machine running the test has.
    const fs::path alsa = home_ / "alsa.conf";
    std::ofstream(alsa) << "# no sound card\n";
    if (!settings.empty()) {
        fs::create_directories(settingsFile().parent_path());
        std::ofstream(settingsFile()) << settings;
    }
    for (const auto& [path, text] : files) {
        fs::create_directories((settingsFile().parent_path() / path).parent_path());
        std::ofstream(settingsFile().parent_path() / path, std::ios::binary) << text;
    }

    std::vector<std::string> environment = {
        "HOME=" + home_.string(),
        "XDG_DATA_HOME=" + (home_ / "data").string(),
        "XDG_CONFIG_HOME=" + (home_ / "config").string(),
        "XDG_CACHE_HOME=" + (home_ / "cache").string(),
        "XDG_STATE_HOME=" + (home_ / "state").string(),
        "XDG_RUNTIME_DIR=" + (home_ / "runtime").string(),
        "ALSA_CONFIG_PATH=" + alsa.string(),
        "JACK_DEFAULT_SERVER=oxb-none-" + std::to_string(getpid()),
        "JACK_NO_START_SERVER=1",
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "LANG=C.UTF-8",
    };
    // The X server the test runs under: the studio finds it as a desktop session's programs do.
    for (const char* kept : {"DISPLAY", "XAUTHORITY"})
        if (const char* value = std::getenv(kept))
            environment.push_back(std::string(kept) + "=" + value);
    for (const std::string& entry : added) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(environment, [&](const std::string& kept) { return kept.starts_with(name); });
        environment.push_back(entry);
    }

    arguments.insert(arguments.begin(), studioExecutable());
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const int errorFd = ::open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    started_ = std::chrono::steady_clock::now();
    pid_ = fork();
    if (pid_ == 0) {
        if (errorFd >= 0)
            dup2(errorFd, STDERR_FILENO);
        chdir(home_.c_str());
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (errorFd >= 0)
        ::close(errorFd);
    if (pid_ > 0)
        pidfd_ = int(syscall(SYS_pidfd_open, pid_, 0));
}

StudioProcess::~StudioProcess()
{
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (pidfd_ >= 0)
        ::close(pidfd_);
}

bool StudioProcess::running()
{
    if (pid_ <= 0 || reaped_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return false;
    }
    return true;
}

int StudioProcess::terminate(std::chrono::milliseconds limit)
{
    if (pid_ <= 0 || reaped_)
        return -1;
    kill(pid_, SIGTERM);
    return waitForEnd(limit);
}

int StudioProcess::waitForEnd(std::chrono::milliseconds limit)
{
    if (pid_ <= 0 || reaped_)
        return -1;
    // The child's end is an event on its pidfd: wait for that, within a bound.
    if (pidfd_ >= 0) {
        pollfd ended{pidfd_, POLLIN, 0};
        poll(&ended, 1, int(limit.count()));
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return -1;
    reaped_ = true;
    return status;
}

namespace {

// Whether the kernel's table of file locks holds one taken by process `pid` ("1: FLOCK  ADVISORY  WRITE
// <pid> ..."; a waiter's line has "->" before its kind).
bool holdsAFileLock(pid_t pid)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access;
        long owner = 0;
        if (fields >> number >> kind >> mode >> access >> owner && kind != "->" && owner == pid)
            return true;
    }
    return false;
}

// Whether the process's first thread has ended (a zombie until the rest of it goes, or gone).
bool mainThreadEnded(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";
    std::ifstream in(path);
    std::string stat;
    if (!std::getline(in, stat))
        return true;
    const auto name = stat.rfind(')');
    return name == std::string::npos || name + 2 >= stat.size() || stat[name + 2] == 'Z' || stat[name + 2] == 'X';
}

} // namespace

std::string StudioProcess::waitForQuitSeen(XWatch& watch, xcb_window_t window, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (!watch.waitForDestroyed(window, limit))
        return "the window still stands";
    // The window goes the moment the process's main thread is about to end; no event says a thread of
    // a process ended, so its state is looked at until then (the process's own end wakes the wait).
    while (!mainThreadEnded(pid_)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return "the main thread still runs";
        pollfd ended{pidfd_, POLLIN, 0};
        poll(&ended, 1, 1);
    }
    // The main thread ends before its siblings have: the process's files, and the locks on them, go
    // with the last thread to end, a moment later on a busy machine. A lock still held when the bound
    // passes is one a thread of the studio kept (one stuck in a sync the quit did not let go of).
    while (!reaped_ && holdsAFileLock(pid_)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return "a file lock is still held";
        pollfd ended{pidfd_, POLLIN, 0};
        poll(&ended, 1, 1);
    }
    return {};
}

namespace {

std::string textOf(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string StudioProcess::standardError() const { return textOf(errorFile_); }

fs::path StudioProcess::settingsFile() const { return home_ / "config" / "Oxbane" / "Oxbane Studio.conf"; }

std::string StudioProcess::settings() const { return textOf(settingsFile()); }

} // namespace OxbaneStudioDesktop
