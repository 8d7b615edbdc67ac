#pragma once

// A sound server the tests run as a process of their own: started in a session of its own with only
// the environment it is given (no display, no bus of the user's), all it prints in one log, up once
// its socket takes a connection. The kernel ends it with the test that started it, however that
// test ends; its destructor asks it to end first.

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
#include <vector>

namespace CycleResidency {

class SoundServerProcess {
public:
    ~SoundServerProcess()
    {
        if (pid_ <= 0 || ended())
            return;
        // One a test left stopped ends too.
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ended() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!ended()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
    }

    SoundServerProcess(const SoundServerProcess&) = delete;
    SoundServerProcess& operator=(const SoundServerProcess&) = delete;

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

    // Stops the server (SIGSTOP) as a hung one is, and lets it go on (SIGCONT).
    void pause() const
    {
        if (pid_ > 0 && !reaped_)
            ::kill(pid_, SIGSTOP);
    }
    void resume() const
    {
        if (pid_ > 0 && !reaped_)
            ::kill(pid_, SIGCONT);
    }

    // How the server ended, or that it runs, and what it said, for a message.
    std::string account()
    {
        std::string how = pid_ <= 0 ? program_ + " could not be forked" : program_ + " is running but its socket takes no connection";
        if (ended() && pid_ > 0)
            how = WIFEXITED(status_)     ? program_ + " exited with " + std::to_string(WEXITSTATUS(status_))
                  : WIFSIGNALED(status_) ? program_ + " was killed by signal " + std::to_string(WTERMSIG(status_))
                                         : program_ + " ended";
        std::ifstream in(log_);
        return how + "; it said: " + std::string(std::istreambuf_iterator<char>(in), {});
    }

protected:
    // The server is to listen on `socket`; what it prints goes to `log`.
    SoundServerProcess(std::string program, std::string socket, std::filesystem::path log)
        : program_(std::move(program)), socket_(std::move(socket)), log_(std::move(log))
    {
    }

    // Runs the program (found on PATH) with `words` after its name and only `environment`.
    void start(std::vector<std::string> words, std::vector<std::string> environment)
    {
        words.insert(words.begin(), program_);
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string cannotRun = program_ + " could not be run (is it installed?)\n";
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
            ::execvpe(argv[0], argv.data(), envp.data());
            [[maybe_unused]] const ssize_t told = ::write(2, cannotRun.data(), cannotRun.size());
            ::_exit(127);
        }
    }

    const std::string& socket() const { return socket_; }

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

    std::string program_;
    std::string socket_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

} // namespace CycleResidency
