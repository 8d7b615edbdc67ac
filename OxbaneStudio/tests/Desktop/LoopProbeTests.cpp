// The probe that times the studio's window, against a window whose thread is known to work or to
// sleep before it answers: what the probe says of a long wait is what the thread did meanwhile.

#include "LoopProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sched.h>
#include <sys/socket.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace OxbaneStudioDesktop;
using namespace std::chrono_literals;

namespace {

constexpr auto stall = 300ms;
// Round trips to a starved server are timed over a longer stall: what the probe can tell of them is
// what its readings catch between the server's turns on its core.
constexpr auto serverStall = 3 * stall;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::chrono::nanoseconds threadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Runs only when started by the tests below, on its main thread: a window that answers each ping as
// Qt does, and before the first ping after a byte on its standard input works (`w`), sleeps (`s`) or
// makes round trips to the X server (`x`) for the stall. It writes its window's id on its standard
// output, and a `d` after each stalled answer.
TEST(LoopProbeChild, AnswersPings)
{
    if (!std::getenv("OXB_LOOP_PROBE_CHILD"))
        GTEST_SKIP() << "helper of LoopProbe's tests";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t protocols = atomNamed(connection, "WM_PROTOCOLS"), ping = atomNamed(connection, "_NET_WM_PING");
    const std::string id = std::to_string(window) + "\n";
    ASSERT_EQ(::write(STDOUT_FILENO, id.data(), id.size()), ssize_t(id.size()));
    ::fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == protocols &&
            message->data.data32[0] == ping) {
            char asked = 0;
            if (::read(STDIN_FILENO, &asked, 1) == 1 && asked == 'w') {
                const auto until = threadTime() + stall;
                while (threadTime() < until) {
                }
            } else if (asked == 's') {
                std::this_thread::sleep_for(stall);
            } else if (asked == 'x') {
                for (const auto until = std::chrono::steady_clock::now() + serverStall; std::chrono::steady_clock::now() < until;)
                    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            }
            message->response_type = XCB_CLIENT_MESSAGE;
            message->window = screen->root;
            xcb_send_event(connection, 0, screen->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(message));
            // A round trip, as a toolkit's window makes them all the time: the server hands on its
            // record of requests when it next writes to its clients.
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            if (asked == 'w' || asked == 's' || asked == 'x') {
                ASSERT_EQ(::write(STDOUT_FILENO, "d", 1), 1);
            }
        }
        std::free(event);
    }
}

// The probe's figures of one stall, for the log.
std::string figures(const LoopProbe::Waits& waits)
{
    return std::to_string(waits.longest.count()) + " ms by the clock, " + std::to_string(waits.longestOwn.count()) +
           " of its own, " + std::to_string(waits.longestOwnOnCore.count()) + " on a core, " +
           std::to_string(waits.longestOwnXReady.count()) + " the X threads' taken off";
}

class LoopProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int in[2], out[2];
        ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        child_ = fork();
        if (child_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            setenv("OXB_LOOP_PROBE_CHILD", "1", 1);
            execl("/proc/self/exe", "loop-probe-child", "--gtest_filter=LoopProbeChild.AnswersPings",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        asking_ = in[1];
        // The child's window, once it stands: the line of digits among gtest's own lines.
        std::string line;
        char c = 0;
        while (window_ == 0 && ::read(out[0], &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                window_ = xcb_window_t(std::strtoul(line.c_str(), nullptr, 10));
            line.clear();
        }
        told_ = out[0];
        ASSERT_NE(window_, 0u) << "the child made no window";
    }

    void TearDown() override
    {
        if (asking_ >= 0)
            ::close(asking_);
        if (told_ >= 0)
            ::close(told_);
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }

    // The probe's longest wait while the child does `what` once: from before it is asked until a few
    // rounds after its stalled answer (however long a busy machine makes the stall).
    LoopProbe::Waits stalled(LoopProbe& probe, char what)
    {
        probe.take();
        EXPECT_EQ(::write(asking_, &what, 1), 1);
        char done = 0;
        pollfd answered{told_, POLLIN, 0};
        while (done != 'd' && ::poll(&answered, 1, 60'000) == 1 && ::read(told_, &done, 1) == 1) {
        }
        EXPECT_EQ(done, 'd') << "the child never answered its stalled ping";
        std::this_thread::sleep_for(4 * LoopProbe::interval);
        return probe.take();
    }

    pid_t child_ = -1;
    int asking_ = -1, told_ = -1;
    xcb_window_t window_ = 0;
};

TEST_F(LoopProbeTest, TellsAWaitTheThreadWorkedFromOneItSlept)
{
    LoopProbe probe(window_, child_);
    ASSERT_TRUE(probe.connected());
    std::this_thread::sleep_for(5 * LoopProbe::interval);
    ASSERT_GT(probe.take().answered, 0) << "the child answered no ping";

    // Its 300 ms of work is counted whole on a core however long the machine kept it waiting.
    const LoopProbe::Waits worked = stalled(probe, 'w');
    EXPECT_GE(worked.longestOwn, stall - 20ms) << worked.longest.count() << " ms by the clock";
    EXPECT_GE(worked.longestOwnOnCore, stall - 20ms);
    EXPECT_LE(worked.longestOwnOnCore, worked.longestOwn + 10ms);

    // Asleep, the wait is the studio's own all the same, and none of it on a core; the X server, which
    // had the cores it wanted, has no share in it.
    const LoopProbe::Waits slept = stalled(probe, 's');
    EXPECT_GE(slept.longestOwn, stall - 20ms) << slept.longest.count() << " ms by the clock";
    EXPECT_LE(slept.longestOwnOnCore, 50ms);
    EXPECT_LE(slept.longestOwnXReady, 20ms);
    std::printf("worked: %s; slept: %s\n", figures(worked).c_str(), figures(slept).c_str());
}

// The X server kept from every core for the life of this: it is moved to one core of this process's
// with busy threads enough there that it stands in the run queue nearly all the time. The window's
// process goes to the other cores, where there are any.
class StarvedServer {
public:
    StarvedServer(pid_t server, pid_t window)
        : server_(server)
    {
        cpu_set_t mine;
        if (server_ <= 0 || sched_getaffinity(0, sizeof mine, &mine) != 0 || sched_getaffinity(server_, sizeof before_, &before_) != 0)
            return;
        int core = -1;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &mine))
                core = cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        if (sched_setaffinity(server_, sizeof one, &one) != 0)
            return;
        moved_ = true;
        cpu_set_t others = mine;
        CPU_CLR(core, &others);
        apart_ = CPU_COUNT(&others) > 0 && sched_setaffinity(window, sizeof others, &others) == 0;
        // So do this process's threads, the probe's among them: readings taken on the starved core
        // would come too seldom to tell anything.
        if (apart_)
            eachThread([&](pid_t thread) { sched_setaffinity(thread, sizeof others, &others); });
        mine_ = mine;
        for (int i = 0; i < busyThreads; ++i)
            busy_.emplace_back([this, one] {
                sched_setaffinity(0, sizeof one, &one);
                while (!stopping_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~StarvedServer()
    {
        stopping_ = true;
        for (std::thread& thread : busy_)
            thread.join();
        if (moved_)
            sched_setaffinity(server_, sizeof before_, &before_);
        if (apart_)
            eachThread([&](pid_t thread) { sched_setaffinity(thread, sizeof mine_, &mine_); });
    }
    bool starved() const { return moved_; }
    // The window runs on cores the server's busy threads leave alone.
    bool apart() const { return apart_; }

private:
    template <class Act>
    static void eachThread(Act act)
    {
        if (DIR* threads = ::opendir("/proc/self/task")) {
            while (const dirent* entry = ::readdir(threads))
                if (entry->d_name[0] != '.')
                    act(pid_t(std::atoi(entry->d_name)));
            ::closedir(threads);
        }
    }

    // Against twenty threads that never sleep, the server gets a twenty-first of its core.
    static constexpr int busyThreads = 20;
    pid_t server_;
    cpu_set_t before_{}, mine_{};
    bool moved_ = false, apart_ = false;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> busy_;
};

// The X server's process, as the probe finds it: the peer of a connection's socket.
pid_t serverProcess()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ucred peer{};
    socklen_t length = sizeof peer;
    const bool known = !xcb_connection_has_error(connection) &&
                       ::getsockopt(xcb_get_file_descriptor(connection), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0;
    xcb_disconnect(connection);
    return known ? peer.pid : 0;
}

TEST_F(LoopProbeTest, TakesOffWhatTheThreadSleptOnAServerThatNoCoreRan)
{
    LoopProbe probe(window_, child_);
    ASSERT_TRUE(probe.connected());
    std::this_thread::sleep_for(5 * LoopProbe::interval);
    ASSERT_GT(probe.take().answered, 0) << "the child answered no ping";

    // Round trips to a server that stands ready the while: the wait is long by the clock, and the
    // server's, not the window's.
    LoopProbe::Waits onTheServer;
    bool apart = false;
    {
        StarvedServer server(serverProcess(), child_);
        ASSERT_TRUE(server.starved()) << "the X server could not be moved to one core";
        apart = server.apart();
        onTheServer = stalled(probe, 'x');
    }
    EXPECT_GE(onTheServer.longest, serverStall) << "the round trips took less than the stall";
    // On a machine of one core the window stands ready beside the server, and that is taken off as
    // its own ready time. A sixth of the stall at least: on a loaded machine the probe's readings come
    // seldom, and a stretch between two of them in which the server ran at all tells nothing.
    if (apart) {
        EXPECT_GE(onTheServer.longestOwnXReady, serverStall / 6) << figures(onTheServer);
    }
    std::printf("round trips: %s\n", figures(onTheServer).c_str());
}

} // namespace
