#include "DesktopInput.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace OxbaneStudioDesktop {

namespace {

pid_t spawn(const std::vector<std::string>& argv, int outputFd = -1)
{
    std::vector<char*> args;
    for (const std::string& argument : argv)
        args.push_back(const_cast<char*>(argument.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

Ran run(const std::vector<std::string>& argv, std::chrono::milliseconds limit)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = spawn(argv, pipeFds[1]);
    ::close(pipeFds[1]);
    Ran ran;
    if (pid <= 0) {
        ::close(pipeFds[0]);
        return ran;
    }
    // Read until the program closes its output (it ends), within the limit; both are events.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{pipeFds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) <= 0)
            break;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0)
            ran.output.append(buffer, size_t(n));
        else
            ended = true;
    }
    ::close(pipeFds[0]);
    if (!ended)
        kill(pid, SIGKILL);
    // A program that closed its output is ending: its status follows.
    int status = 0;
    waitpid(pid, &status, 0);
    if (ended)
        ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ran;
}

namespace {

// A connection of its own to the display's default screen, and that screen's root; no connection when
// the server refused one.
struct ScreenConnection {
    ScreenConnection()
    {
        int screenNumber = 0;
        connection.reset(xcb_connect(nullptr, &screenNumber));
        if (xcb_connection_has_error(connection.get())) {
            connection.reset();
            return;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        root = screens.data->root;
    }
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection{nullptr, &xcb_disconnect};
    xcb_window_t root = 0;
};

} // namespace

WindowManager::WindowManager() { pid_ = spawn({OXB_OPENBOX, "--sm-disable"}); }

WindowManager::~WindowManager() { stop(pid_); }

bool WindowManager::ready(std::chrono::milliseconds limit)
{
    if (pid_ <= 0)
        return false;
    const ScreenConnection screen;
    if (!screen.connection)
        return false;
    xcb_connection_t* connection = screen.connection.get();
    const xcb_window_t root = screen.root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr), &std::free);
    if (!atom)
        return false;
    const auto announced = [&] {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
            &std::free);
        return reply && xcb_get_property_value_length(reply.get()) > 0;
    };
    // Each change of a root property is a reason to look again, within the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!announced()) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            std::free(event);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return false;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&readable, 1, int(left.count()));
    }
    // A person's desktop has had its keyboard since before the window manager; this one gets it here
    // (see settled), before any window is there.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return run({OXB_XDOTOOL, "key", "shift"}, left).status == 0 && settled(connection, root, deadline);
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The first key the test's input device sends after the window manager started makes the server
// hand the core keyboard a new map, and the manager then lets go of every key it binds and grabs
// each again, some two hundred requests; right after its start it may not have bound them yet. A key
// pressed meanwhile reaches the focused window instead (Alt+F4 then closed nothing: the studio had
// F4 itself). The manager's frame extents for a window of ours come only after it handled what it
// was told before (its events are handled in turn), so its keys are bound when the answer comes.
bool WindowManager::settled(std::chrono::milliseconds limit)
{
    const ScreenConnection screen;
    return screen.connection && settled(screen.connection.get(), screen.root, std::chrono::steady_clock::now() + limit);
}

bool WindowManager::settled(xcb_connection_t* connection, xcb_window_t root, std::chrono::steady_clock::time_point deadline)
{
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    };
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return false;
    const xcb_window_t asking = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, asking, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = asking;
    message.type = request;
    // A request that reaches the manager while it is still starting goes unanswered (it binds its
    // keys then), so it is asked again until it answers: any answer comes after what it was told
    // before that request.
    constexpr auto askedAgainAfter = std::chrono::milliseconds(100);
    bool answered = false;
    while (!answered && left().count() > 0 && !xcb_connection_has_error(connection)) {
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        const auto askedAgain = std::chrono::steady_clock::now() + askedAgainAfter;
        while (!answered && std::chrono::steady_clock::now() < askedAgain) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                answered = answered || ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                        changed->window == asking && changed->atom == extents);
                std::free(event);
            }
            const auto wait = std::min(left(), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   askedAgain - std::chrono::steady_clock::now()));
            if (answered || wait.count() <= 0)
                break;
            pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&readable, 1, int(wait.count()));
        }
    }
    xcb_destroy_window(connection, asking);
    xcb_flush(connection);
    return answered;
}

namespace {

std::optional<ScreenBox> boxFound(std::vector<std::string> arguments, std::chrono::seconds limit)
{
    // The helper waits for the control itself; the process limit here only guards against a hang.
    arguments.insert(arguments.begin(), {OXB_SYSTEM_PYTHON, OXB_FIND_ACCESSIBLE});
    const Ran ran = run(arguments, limit + std::chrono::seconds(60));
    if (ran.status != 0)
        return std::nullopt;
    ScreenBox box;
    const auto field = [&](const char* key) {
        const std::string quoted = std::string("\"") + key + "\": ";
        const size_t at = ran.output.find(quoted);
        return at == std::string::npos ? 0 : std::atoi(ran.output.c_str() + at + quoted.size());
    };
    box.x = field("x");
    box.y = field("y");
    box.width = field("width");
    box.height = field("height");
    if (box.width <= 0 || box.height <= 0)
        return std::nullopt;
    return box;
}

} // namespace

std::optional<ScreenBox> accessibleBox(pid_t pid, const std::string& name, std::chrono::seconds limit)
{
    return boxFound({std::to_string(pid), name, std::to_string(limit.count())}, limit);
}

std::optional<ScreenBox> accessibleBoxAfterClick(pid_t pid, int x, int y, const std::string& name,
                                                 std::chrono::seconds limit)
{
    return boxFound({std::to_string(pid), name, std::to_string(limit.count()), "--after-click", OXB_XDOTOOL,
                     std::to_string(x), std::to_string(y)},
                    limit);
}

bool accessibleGone(pid_t pid, const std::string& name, std::chrono::seconds limit)
{
    return run({OXB_SYSTEM_PYTHON, OXB_FIND_ACCESSIBLE, std::to_string(pid), name, std::to_string(limit.count()), "--gone"},
               limit + std::chrono::seconds(60))
               .status == 0;
}

bool accessiblePress(pid_t pid, const std::string& name, std::chrono::seconds limit)
{
    const Ran ran = run({OXB_SYSTEM_PYTHON, OXB_FIND_ACCESSIBLE, std::to_string(pid), name, std::to_string(limit.count()),
                         "--press"},
                        limit + std::chrono::seconds(60));
    return ran.status == 0 && ran.output.find("\"pressed\": true") != std::string::npos;
}

bool accessibleFocused(pid_t pid, const std::string& name, const std::optional<std::string>& text,
                       std::chrono::seconds limit)
{
    std::vector<std::string> arguments = {std::to_string(pid), name, std::to_string(limit.count()), "--focused"};
    if (text)
        arguments.insert(arguments.end(), {"--text", *text});
    return boxFound(std::move(arguments), limit).has_value();
}

bool accessibleFocusedAndSelected(pid_t pid, const std::string& name, bool selected, std::chrono::seconds limit)
{
    return boxFound({std::to_string(pid), name, std::to_string(limit.count()), "--focused",
                     selected ? "--selected" : "--unselected"},
                    limit)
        .has_value();
}

bool accessibleBusy(pid_t pid, const std::string& name, bool busy, const std::string& description,
                    std::chrono::seconds limit)
{
    return boxFound({std::to_string(pid), name, std::to_string(limit.count()), busy ? "--busy" : "--idle",
                     "--description", description},
                    limit)
        .has_value();
}

namespace {

constexpr auto inputLimit = std::chrono::seconds(60);

bool xdotool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), OXB_XDOTOOL);
    return run(arguments, inputLimit).status == 0;
}

} // namespace

// --sync waits for the pointer to have arrived before the click.
bool clickAt(int x, int y) { return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}); }
bool rightClickAt(int x, int y) { return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "3"}); }
bool typeText(const std::string& text) { return xdotool({"type", "--delay", "40", text}); }
bool pressKey(const std::string& keysym) { return xdotool({"key", keysym}); }
// Button 5 is the wheel turned down.
bool wheelDown(int x, int y, int notches)
{
    return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "--repeat",
                    std::to_string(notches), "--delay", "30", "5"});
}

bool dragFrom(int x, int y, int toX, int toY, int button)
{
    const std::string held = std::to_string(button);
    return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", held, "sleep", "0.2",
                    "mousemove", "--sync", std::to_string(toX), std::to_string(toY), "sleep", "0.2", "mouseup", held});
}

} // namespace OxbaneStudioDesktop
