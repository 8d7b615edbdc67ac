#pragma once

// A private JACK server for the tests that need one: jackd with the dummy driver under a server name
// of the test's own. Every test program runs with a /dev/shm of its own (tools/testing/PrivateShm.h),
// where JACK keeps its registry, sockets and shared memory, so a test never meets the user's server
// nor another run's, and servers of two tests at once never share a registry. Where the kernel gave
// the program no /dev/shm of its own, the machine's is shared, and a server holds a lock on the whole
// machine while it runs, so that the tests that start servers then run one at a time. Give a server
// the same name in every run: a shared registry (eight places for the whole machine) keeps the place
// of a server that died without signing out, and only a server of the same name takes it back.
//
// jackd runs in a session of its own, so a signal to the test's process group does not reach it half
// way, and the kernel ends it with the test that started it, however that test ends.
//
// jackd is one of the packages the project installs (tools/debian-test-packages.txt): a server that
// cannot start is a fault of the machine the tests run on, and the test fails with what jackd said
// instead of passing without having run.

#include "Platform/Audio/JackDevice.h"
#include "Platform/Audio/JackServerProbe.h"
#include "tools/testing/PrivateShm.h"

#include <jack/jack.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Audio::Test {

class JackTestServer {
public:
    // The lock every user's test runs share on the machine: opened for reading only (a lock needs no
    // more), made readable and writable by all whatever the umask, and opened without O_CREAT once another user made
    // it (a kernel protecting regular files in sticky folders refuses that to everyone else).
    static int machineWideLock(const char* path)
    {
        for (int tries = 0; tries < 3; ++tries) {
            const int held = ::open(path, O_RDONLY | O_CLOEXEC);
            if (held >= 0 || errno != ENOENT)
                return held;
            const int made = ::open(path, O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (made >= 0) {
                // Writable too, for the runs of an older checkout that open it for writing.
                ::fchmod(made, 0666);
                return made;
            }
            if (errno != EEXIST)
                return -1;
        }
        return -1;
    }

    // Starts `jackd <options> -n <name> -d dummy <driver>`, all it prints into `log`.
    JackTestServer(std::string name, const std::vector<std::string>& options, const std::vector<std::string>& driver,
                   std::filesystem::path log)
        : name_(std::move(name)), log_(std::move(log))
    {
        if (!OxbTesting::hasPrivateShm()) {
            machineLock_ = machineWideLock("/tmp/oxb-test-jackd.lock");
            if (machineLock_ >= 0)
                ::flock(machineLock_, LOCK_EX);
            else
                std::fprintf(stderr, "No lock on the machine's JACK servers (/tmp/oxb-test-jackd.lock): %s\n", std::strerror(errno));
        }
        std::vector<std::string> words{"jackd"};
        words.insert(words.end(), options.begin(), options.end());
        words.insert(words.end(), {"-n", name_, "-d", "dummy"});
        words.insert(words.end(), driver.begin(), driver.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // Only one core of the test's own (a measurement pins the studio to one): the server keeps
        // every other core. Otherwise the server runs where the test runs.
        cpu_set_t mine;
        CPU_ZERO(&mine);
        const bool pinnedToOne = sched_getaffinity(0, sizeof mine, &mine) == 0 && CPU_COUNT(&mine) == 1;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            const int devnull = open("/dev/null", O_WRONLY);
            const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out >= 0 ? out : devnull, 1);
            dup2(out >= 0 ? out : devnull, 2);
            if (pinnedToOne) {
                cpu_set_t every;
                CPU_ZERO(&every);
                for (int core = 0; core < CPU_SETSIZE; ++core)
                    CPU_SET(core, &every);
                sched_setaffinity(0, sizeof every, &every);
            }
            execvp("jackd", argv.data());
            static const char why[] = "jackd could not be run (is it installed?)\n";
            [[maybe_unused]] const ssize_t told = write(2, why, sizeof why - 1);
            _exit(127);
        }
    }

    ~JackTestServer()
    {
        stop();
        if (machineLock_ >= 0)
            ::close(machineLock_);
    }

    JackTestServer(const JackTestServer&) = delete;
    JackTestServer& operator=(const JackTestServer&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& log() const { return log_; }

    // Whether jackd has ended (it is reaped then).
    bool ended()
    {
        if (pid_ <= 0 || reaped_)
            return true;
        if (waitpid(pid_, &status_, WNOHANG) != pid_)
            return false;
        reaped_ = true;
        return true;
    }

    // Until a client can join; false when jackd ended first, or when no client could join within
    // `limit` (account() then says so, with what jackd printed). jackd prints nothing of its own when
    // it takes clients, so a probe asks: soon at first, then less often, every 50 ms at most. The
    // studio's probe program asks, in a child process: a client opened and closed in this one has
    // its notification thread cancelled by libjack wherever it stands, and one cancelled while
    // another client joined (the studio's, starting beside the test) left libjack's lock held, and
    // every later open and close of the program waiting on it.
    bool waitUntilUp(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        auto pause = std::chrono::milliseconds(5);
        for (;;) {
            if (ended())
                return false;
            if (Platform::Audio::probeJackServer(name_).server)
                return true;
            if (std::chrono::steady_clock::now() >= deadline) {
                waitedOut_ = limit;
                return false;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }

    // Asks jackd to quit, paused or not; reap() waits for it.
    void terminate() const
    {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGTERM);
            kill(pid_, SIGCONT);
        }
    }

    // Stops jackd where it stands (SIGSTOP), as a server that no longer answers, and lets it go on.
    void pause() const
    {
        if (pid_ > 0 && !reaped_)
            kill(pid_, SIGSTOP);
    }
    void resume() const
    {
        if (pid_ > 0 && !reaped_)
            kill(pid_, SIGCONT);
    }

    // Kills jackd where it stands (SIGKILL), as a server that vanishes, and reaps it.
    void killNow()
    {
        if (pid_ > 0 && !reaped_)
            kill(pid_, SIGKILL);
        reap();
    }

    // Waits until jackd has ended; another thread may wait so while this one asks it to quit.
    void reap()
    {
        if (pid_ > 0 && !reaped_ && waitpid(pid_, &status_, 0) == pid_)
            reaped_ = true;
    }

    // Lets this process's clients that are leaving leave (see letClientsLeave), then asks jackd to
    // quit and waits for its end.
    void stop()
    {
        letClientsLeave();
        terminate();
        const auto deadline = std::chrono::steady_clock::now() + quitsWithin;
        while (!ended() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A server whose graph stopped switching (seen after a SIGSTOP and SIGCONT on a loaded
        // machine, a killed probe's client leaving it) holds its quit for two client timeouts: it
        // is killed instead, and says so. Its registry and memory are in the test's own /dev/shm (where
        // the machine's is shared, the next server of its name takes its place back).
        if (!ended()) {
            std::fprintf(stderr, "jackd (%s) did not end within %lld s of being asked to quit: killed\n", name_.c_str(),
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(quitsWithin).count()));
            kill(pid_, SIGKILL);
        }
        reap();
    }

    // A client that leaves (deactivates, closes) has the server wait for the next switch of its
    // graph before it answers, and a server told to quit meanwhile waits for that answer first: with
    // its graph no longer switching it waits out its client timeout, twice (the deactivation's wait,
    // then the close's; two minutes on these servers), before it ends. So the calls this process gave
    // its JACK calls' thread (the devices the studio let go of at its end, a deactivation given while
    // the server was stopped) are done before jackd is asked to quit, the server let go on first.
    void letClientsLeave()
    {
        if (ended())
            return;
        resume();
        Platform::Audio::JackDevice::callsGivenEnd(clientsLeaveWithin);
    }

    // How jackd ended and what it said, for a failure's message.
    std::string account() const
    {
        std::string how = pid_ <= 0      ? "jackd could not be forked"
                          : waitedOut_ ? "jackd is running but took no client within " + std::to_string(waitedOut_->count()) + " s"
                                       : "jackd is running";
        if (reaped_)
            how = WIFEXITED(status_)     ? "jackd exited with " + std::to_string(WEXITSTATUS(status_))
                  : WIFSIGNALED(status_) ? "jackd was killed by signal " + std::to_string(WTERMSIG(status_))
                                         : "jackd ended";
        std::ifstream in(log_);
        return how + "; it said: " + std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    // Enough for a device's close on a loaded machine, where a server's cycle can be late by seconds.
    static constexpr std::chrono::milliseconds clientsLeaveWithin{10000};
    // Far more than a server with no client leaving takes to quit on a loaded machine (well under a second).
    static constexpr std::chrono::milliseconds quitsWithin{10000};

    std::string name_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    std::atomic<bool> reaped_{false};
    int status_ = 0;
    std::optional<std::chrono::seconds> waitedOut_;
    int machineLock_ = -1;
};

// Lets a paused server go on after `limit`, unless told first: a program that waits for the server
// gets its answer then, and the test ends with the wait measured rather than hanging on it. Any
// server a test pauses and resumes (a JACK server, a sound server of the test's own).
template <class Server>
class ResumeLater {
public:
    ResumeLater(Server& server, std::chrono::milliseconds limit)
        : thread_([this, &server, limit] {
              std::unique_lock lock(mutex_);
              told_.wait_for(lock, limit, [this] { return done_; });
              server.resume();
          })
    {
    }
    ~ResumeLater()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        told_.notify_all();
        thread_.join();
    }
    ResumeLater(const ResumeLater&) = delete;
    ResumeLater& operator=(const ResumeLater&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable told_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace Platform::Audio::Test
