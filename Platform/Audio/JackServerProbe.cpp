#include "Platform/Audio/JackServerProbe.h"

#include "Platform/Audio/AudioBuffers.h"
#include "Platform/Audio/AudioEnvironment.h"
#include "Platform/Audio/ServerCalls.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <atomic>
#include <utility>

namespace Platform::Audio {

namespace {

// How often a waiting caller is asked whether it still wants the answer.
constexpr int askEveryMs = 10;
// A whole answer is a few lines per port and at most OXB_AUDIO_MAX_BUFFERS ports a side are kept;
// a server with more prints more, which is read up to this and no further.
constexpr size_t longestAnswer = 256 * 1024;
// A probe that has no whole answer out by then is killed, whoever waits for it: a server that is
// stopped or hung keeps a new client's open until it goes on, or for ever, and a probe held so (or
// one that hangs for a reason of its own) would hold the look at the server with it, and every look
// after it. A server that runs answers in milliseconds, the probe's start included, and within a
// second on a machine whose every core is busy.
constexpr auto answersWithin = std::chrono::seconds(5);
// Once its answer is whole the probe's client closes, which a server that stops just then keeps: the
// probe is given this long to end before it is killed (a client killed on the server is taken out
// through its deactivation, which a server whose graph does not switch, one quitting, waits out).
constexpr auto closesWithin = std::chrono::seconds(1);

bool number(const std::string& text, uint32_t& out)
{
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end;
}

// Whole once its last line is "end" (a port's name may end in "end" too), or it is "none".
bool complete(const std::string& printed)
{
    return printed == "none\n" || printed.ends_with("\nend\n");
}

void ends(pid_t child)
{
    // The probe and anything it started: a process group of its own.
    ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// A test's stand-in, under its lock; both never destroyed, as `found` below.
std::mutex& standInLock()
{
    static std::mutex& lock = *new std::mutex;
    return lock;
}

std::filesystem::path& standIn()
{
    static std::filesystem::path& program = *new std::filesystem::path;
    return program;
}

} // namespace

void standInJackProbe(const std::filesystem::path& program)
{
    const std::lock_guard guard(standInLock());
    standIn() = program;
}

std::filesystem::path jackProbeProgram()
{
    {
        const std::lock_guard guard(standInLock());
        if (!standIn().empty())
            return standIn();
    }
    // Never destroyed: a look at a server may still run on its own thread as the process ends.
    static const std::filesystem::path& found = *new std::filesystem::path([] {
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            const std::filesystem::path beside = self.parent_path() / "oxb-jack-probe";
            if (::access(beside.c_str(), X_OK) == 0)
                return beside;
        }
#ifdef OXB_JACK_PROBE
        if (::access(OXB_JACK_PROBE, X_OK) == 0)
            return std::filesystem::path(OXB_JACK_PROBE);
#endif
        return std::filesystem::path();
    }());
    return found;
}

std::optional<std::optional<JackServerInfo>> readJackProbeAnswer(const std::string& printed, const std::string& server)
{
    if (printed == "none\n")
        return std::optional<JackServerInfo>();
    JackServerInfo info;
    info.server = server;
    bool rate = false, frames = false, ended = false;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        if (ended)
            return std::nullopt;
        const size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        uint32_t value = 0;
        if (word == "end" && rest.empty())
            ended = true;
        else if (word == "capture" || word == "playback") {
            if (rest.empty())
                return std::nullopt;
            auto& ports = word == "capture" ? info.capture : info.playback;
            if (ports.size() < OXB_AUDIO_MAX_BUFFERS)
                ports.push_back(rest);
        } else if (!number(rest, value))
            return std::nullopt;
        else if (word == "rate" && value > 0) {
            info.rate = value;
            rate = true;
        } else if (word == "frames" && value > 0) {
            info.bufferFrames = value;
            frames = true;
        } else if (word == "capture-latency")
            info.captureLatency = value;
        else if (word == "playback-latency")
            info.playbackLatency = value;
        else
            return std::nullopt;
    }
    if (!ended || !rate || !frames)
        return std::nullopt;
    return std::optional<JackServerInfo>(std::move(info));
}

JackProbeAnswer probeJackServer(const std::string& server)
{
    const std::filesystem::path program = jackProbeProgram();
    if (program.empty()) {
        static std::atomic<bool> said{false};
        if (!said.exchange(true))
            std::fprintf(stderr, "oxbane: the JACK probe program (oxb-jack-probe) is not beside the studio: no JACK server is listed\n");
        return {true, std::nullopt};
    }
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {true, std::nullopt};
    const std::string path = program.string(), parent = std::to_string(::getpid());
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(parent.c_str()),
                    const_cast<char*>(server.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Signals as a program started afresh has them (the studio blocks or ignores some on its threads).
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t child = 0;
    // The process's own environment: the server it joins is the one JACK_DEFAULT_SERVER names now.
    std::vector<std::string> environment = AudioEnvironment::all();
    std::vector<char*> block;
    for (std::string& each : environment)
        block.push_back(each.data());
    block.push_back(nullptr);
    const int spawned = posix_spawn(&child, path.c_str(), &actions, &attributes, argv, block.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        return {true, std::nullopt};
    }

    // The answer is whole once its last line is there; after it nothing more is read, and the probe's
    // end is waited for only as long as its client's close may take.
    std::string printed;
    bool wanted = true, silent = false;
    const auto deadline = std::chrono::steady_clock::now() + answersWithin;
    std::optional<std::chrono::steady_clock::time_point> endsBy; // once the answer is whole
    for (;;) {
        pollfd wait{pipe[0], POLLIN, 0};
        if (::poll(&wait, 1, askEveryMs) > 0) {
            char chunk[4096];
            const ssize_t got = ::read(pipe[0], chunk, sizeof chunk);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
                break; // the probe ended
            if (got > 0 && !endsBy) {
                printed.append(chunk, size_t(got));
                // "none" had no client to close.
                if (complete(printed))
                    endsBy = std::chrono::steady_clock::now() + (printed == "none\n" ? std::chrono::seconds(0) : closesWithin);
                else if (printed.size() > longestAnswer)
                    break;
            }
        }
        if (!ServerCalls::WaitWhile::wanted()) {
            wanted = false;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (endsBy ? now >= *endsBy : now >= deadline) {
            silent = !endsBy;
            break;
        }
    }
    ends(child);
    ::close(pipe[0]);
    if (!wanted)
        return {};
    if (silent)
        return {false, std::nullopt, true};
    const auto answer = readJackProbeAnswer(printed, server);
    return {true, answer ? *answer : std::nullopt};
}

} // namespace Platform::Audio
