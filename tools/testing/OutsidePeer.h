#pragma once
// An outside program a test runs as its peer (an office converting a file, Node reading Mermaid): in
// a session and process group of its own, so a terminal's or a runner's signal to the test's group
// does not reach it half way, and ended with its test whatever happens to the test. Its own children
// go with it: the peer runs under a small shell that the kernel tells when the test is gone (the
// parent-death signal), and that shell ends the whole group. Everything the peer prints, on either
// stream, comes back for the failure's message. POSIX and Linux calls only, for every module's tests.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace OxbTesting {

class OutsidePeer {
public:
    struct Outcome {
        bool ended = false;  // false: it was still running at the limit, and was ended then
        int status = -1;     // the exit code, 128 + the signal for a peer killed by one
        std::string output;  // its standard output
        std::string errors;  // its standard error
        std::string account() const
        {
            const std::string how = !ended      ? "the peer did not end within its limit and was killed"
                                    : status < 0 ? "the peer could not be started"
                                                 : "the peer ended with " + std::to_string(status);
            return how + "; on its standard error it said:\n" + errors + "\non its standard output:\n" + output;
        }
        bool succeeded() const { return ended && status == 0; }
    };

    // Starts `words` (a program found on PATH and its arguments) with `environment` ("NAME=value")
    // added to the test's own.
    explicit OutsidePeer(std::vector<std::string> words, std::vector<std::string> environment = {})
    {
        int outEnds[2];
        int errorEnds[2];
        if (::pipe2(outEnds, O_CLOEXEC) != 0)
            return;
        if (::pipe2(errorEnds, O_CLOEXEC) != 0) {
            ::close(outEnds[0]);
            ::close(outEnds[1]);
            return;
        }
        const pid_t parent = ::getpid();
        // Everything the child needs is made before the fork: the child only calls what is safe there.
        std::vector<std::string> argvWords{"/bin/sh", "-c",
                                           // The peer runs in the background so that the shell takes
                                           // the parent-death signal at once, and ends the group.
                                           "trap 'kill -KILL 0' TERM HUP; \"$@\" </dev/null & wait $!", "sh"};
        argvWords.insert(argvWords.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : argvWords)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // The test's environment with `environment`'s settings in place of any of the same name: the
        // child's only call with it is execve, as putenv's copy of the table may allocate, which a
        // child of a threaded parent must not (another thread may hold the allocator's lock at the fork).
        std::vector<std::string> settings;
        const auto nameOf = [](const std::string& setting) { return setting.substr(0, setting.find('=')); };
        for (char** entry = environ; *entry; ++entry) {
            const std::string setting = *entry;
            if (std::none_of(environment.begin(), environment.end(),
                             [&](const std::string& added) { return nameOf(added) == nameOf(setting); }))
                settings.push_back(setting);
        }
        settings.insert(settings.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (std::string& setting : settings)
            envp.push_back(setting.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(127);
            ::dup2(outEnds[1], 1);
            ::dup2(errorEnds[1], 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(outEnds[1]);
        ::close(errorEnds[1]);
        streams_[0] = outEnds[0];
        streams_[1] = errorEnds[0];
        if (pid_ < 0)
            closeStreams();
    }

    ~OutsidePeer() { end(); }

    OutsidePeer(const OutsidePeer&) = delete;
    OutsidePeer& operator=(const OutsidePeer&) = delete;

    // Reads what the peer says until it ends, or until `limit` has passed (then it is ended).
    Outcome finishWithin(std::chrono::milliseconds limit)
    {
        if (pid_ <= 0)
            return outcome_;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string* into[2] = {&outcome_.output, &outcome_.errors};
        while (streams_[0] >= 0 || streams_[1] >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd wanted[2] = {{streams_[0], POLLIN, 0}, {streams_[1], POLLIN, 0}};
            const int ready = ::poll(wanted, 2, int(std::min<long long>(left.count(), 1000)));
            if (ready < 0 && errno != EINTR)
                break;
            for (int stream = 0; ready > 0 && stream < 2; ++stream) {
                if (streams_[stream] < 0 || wanted[stream].revents == 0)
                    continue;
                char buffer[8192];
                const ssize_t got = ::read(streams_[stream], buffer, sizeof buffer);
                if (got > 0) {
                    into[stream]->append(buffer, std::size_t(got));
                } else if (got == 0 || errno != EINTR) {
                    ::close(streams_[stream]);
                    streams_[stream] = -1;
                }
            }
        }
        // Every writer has closed its ends (or the time is up): the peer has ended, or is ended now.
        outcome_.ended = streams_[0] < 0 && streams_[1] < 0;
        end();
        return outcome_;
    }

private:
    void end()
    {
        if (pid_ <= 0)
            return;
        if (!outcome_.ended)
            ::kill(-pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // The group goes with its leader's end: nothing the peer started outlives the test.
        ::kill(-pid_, SIGKILL);
        outcome_.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        pid_ = -1;
        closeStreams();
    }

    void closeStreams()
    {
        for (int& stream : streams_) {
            if (stream >= 0)
                ::close(stream);
            stream = -1;
        }
    }

    pid_t pid_ = -1;
    int streams_[2] = {-1, -1};
    Outcome outcome_;
};

} // namespace OxbTesting
