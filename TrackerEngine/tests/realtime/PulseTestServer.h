#pragma once

// A private PulseAudio server for the tests that open ALSA's pulse pcm, as a desktop's default pcm
// is: pulseaudio with one null sink and its native protocol on a socket in the test's folder, and
// nothing else (no default script, so no card, no bus, no X11 module). It runs with a home, a
// runtime folder and a configuration folder of the test's own, and without the user's session bus
// or display, so it never meets the user's server or session nor another run's. The test's clients
// reach it by its socket (PULSE_SERVER), with anonymous access, their cookie a file of the test's.
//
// pulseaudio runs in a session of its own, and the kernel ends it with the test that started it,
// however that test ends.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace CycleResidency {

class PulseTestServer {
public:
    // Starts the server in `folder` (made anew), all it prints into the folder's server.log.
    explicit PulseTestServer(const std::filesystem::path& folder)
        : folder_(folder), socket_((folder / "runtime" / "native").string()), log_(folder / "server.log")
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        for (const char* sub : {"home", "runtime", "config"})
            std::filesystem::create_directories(folder_ / sub, ignored);
        std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all, ignored);
        std::ofstream(folder_ / "client.conf") << "autospawn = no\n";
        const std::filesystem::path script = folder_ / "server.pa";
        std::ofstream(script) << "load-module module-null-sink sink_name=oxb_null\n"
                                 "load-module module-native-protocol-unix socket="
                              << socket_ << " auth-anonymous=1\n"
                                            "set-default-sink oxb_null\n";
        std::vector<std::string> words{"pulseaudio", "--daemonize=no", "--use-pid-file=no", "--system=no", "-n", "-F", script.string(),
                                       "--exit-idle-time=-1", "--log-target=stderr", "--log-level=info",
                                       // Ordinary scheduling: its threads take no priority over the
                                       // machine's other tests.
                                       "--realtime=no", "--high-priority=no"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // No display, and a session bus where none answers (a bus it finds would be the user's).
        std::vector<std::string> env{"PATH=/usr/bin:/bin",
                                     "HOME=" + (folder_ / "home").string(),
                                     "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
                                     "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                                     "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder_ / "no-bus").string()};
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
            const int devnull = ::open("/dev/null", O_RDWR);
            const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(devnull, 0);
            ::dup2(out >= 0 ? out : devnull, 1);
            ::dup2(out >= 0 ? out : devnull, 2);
            ::execvpe("pulseaudio", argv.data(), envp.data());
            static const char why[] = "pulseaudio could not be run (is it installed?)\n";
            [[maybe_unused]] const ssize_t told = ::write(2, why, sizeof why - 1);
            ::_exit(127);
        }
    }

    ~PulseTestServer()
    {
        if (pid_ <= 0 || ended())
            return;
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ended() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!ended()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
    }

    PulseTestServer(const PulseTestServer&) = delete;
    PulseTestServer& operator=(const PulseTestServer&) = delete;

    // What a client of this process is given to reach the server, and only it: its socket, a
    // configuration of its own (none of the user's), a cookie file in the test's folder.
    std::vector<std::pair<std::string, std::string>> clientEnvironment() const
    {
        return {{"PULSE_SERVER", "unix:" + socket_},
                {"PULSE_CLIENTCONFIG", (folder_ / "client.conf").string()},
                {"PULSE_COOKIE", (folder_ / "cookie").string()}};
    }

    // Until its socket takes a connection; false when the server ended first or `limit` passed.
    bool waitUntilUp(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (ended())
                return false;
            if (accepts())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Whether the server has ended (it is reaped then).
    bool ended()
    {
        if (pid_ <= 0 || reaped_)
            return true;
        reaped_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        return reaped_;
    }

    // How the server ended, or that it runs, and what it said, for a message.
    std::string account()
    {
        std::string how = pid_ <= 0 ? "pulseaudio could not be forked" : "pulseaudio is running but its socket takes no connection";
        if (ended() && pid_ > 0)
            how = WIFEXITED(status_)     ? "pulseaudio exited with " + std::to_string(WEXITSTATUS(status_))
                  : WIFSIGNALED(status_) ? "pulseaudio was killed by signal " + std::to_string(WTERMSIG(status_))
                                         : "pulseaudio ended";
        std::ifstream in(log_);
        return how + "; it said: " + std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    bool accepts() const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socket_.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, socket_.c_str(), socket_.size() + 1);
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        const bool connected = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(s);
        return connected;
    }

    std::filesystem::path folder_;
    std::string socket_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

} // namespace CycleResidency
