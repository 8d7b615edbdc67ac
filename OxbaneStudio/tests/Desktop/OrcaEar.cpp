#include "OrcaEar.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace OxbaneStudioDesktop {

namespace {

// Starts `argv` with exactly `environment`, its output and errors into `output`.
pid_t start(std::vector<std::string> argv, std::vector<std::string> environment, const fs::path& output)
{
    std::vector<char*> args, envp;
    for (std::string& argument : argv)
        args.push_back(argument.data());
    args.push_back(nullptr);
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const int outputFd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own, which end() takes whole: what it started goes with it.
        setpgid(0, 0);
        if (outputFd >= 0) {
            dup2(outputFd, STDOUT_FILENO);
            dup2(outputFd, STDERR_FILENO);
        }
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    if (pid > 0)
        setpgid(pid, pid);
    if (outputFd >= 0)
        ::close(outputFd);
    return pid;
}

// Ends the process and all of its group at once, and reaps it. Nothing of Orca's or of its speech
// server's is left to save (their files are the test's, written as they go), and Orca does not end
// on SIGTERM: its handler is Python's, run only once its main loop, waiting in GLib, next calls into
// Python, which on a quiet desktop is never.
void end(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string after(const std::string& line, const std::string& marker)
{
    const auto at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
}

// "[slider | Pan, track 1]" into its role and name.
void readElement(const std::string& element, std::string& role, std::string& name)
{
    const auto bar = element.find(" | ");
    if (element.size() < 2 || element.front() != '[' || bar == std::string::npos) {
        role = element;
        name.clear();
        return;
    }
    role = element.substr(1, bar - 1);
    const auto close = element.rfind(']');
    name = element.substr(bar + 3, (close == std::string::npos ? element.size() : close) - bar - 3);
}

} // namespace

std::string FocusStop::said() const
{
    std::string all;
    for (const std::string& w : words)
        all += (all.empty() ? "" : " ") + w;
    return all;
}

OrcaEar::OrcaEar(const fs::path& folder) : folder_(folder), log_(folder / "orca-debug.txt")
{
    fs::remove_all(folder_);
    for (const char* made : {"home", "speech", "speech/modules", "speech-log", "orca-settings"})
        fs::create_directories(folder_ / made);
    // The runtime folder holds the speech server's socket, whose path a socket's address keeps to
    // 107 bytes: in /tmp, not in the build's folder, however deep that lies.
    char runtime[] = "/tmp/oxb-orca-XXXXXX";
    if (::mkdtemp(runtime))
        runtime_ = runtime;
    // The dummy output module needs no synthesiser: Orca says what it says to a speech server that
    // takes it, as it would to a voice. What little the module plays goes to ALSA's null device, which
    // every machine has (the server gives up when its module has no sound device to open).
    std::ofstream(folder_ / "speech" / "speechd.conf") << "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
                                                          "DefaultModule dummy\n"
                                                          "AudioOutputMethod \"alsa\"\n"
                                                          "AudioALSADevice \"null\"\n";
    const fs::path socket = runtime_ / "speechd.sock";
    std::vector<std::string> environment = {
        "HOME=" + (folder_ / "home").string(),
        "XDG_CONFIG_HOME=" + (folder_ / "home" / "config").string(),
        "XDG_DATA_HOME=" + (folder_ / "home" / "data").string(),
        "XDG_CACHE_HOME=" + (folder_ / "home" / "cache").string(),
        "XDG_RUNTIME_DIR=" + runtime_.string(),
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "LANG=C.UTF-8",
        // Orca's settings of the desktop (GSettings) stay in its memory, not in the machine's.
        "GSETTINGS_BACKEND=memory",
        // The speech server's address, which Orca's speech library reads.
        "SPEECHD_ADDRESS=unix_socket:" + socket.string(),
    };
    for (const char* kept : {"DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "PULSE_SERVER", "PULSE_RUNTIME_PATH"})
        if (const char* value = std::getenv(kept))
            environment.push_back(std::string(kept) + "=" + value);
    speechServer_ = start({OXB_SPEECH_DISPATCHER, "--run-single", "--timeout", "0", "--communication-method",
                           "unix_socket", "--socket-path", socket.string(), "--config-dir",
                           (folder_ / "speech").string(), "--log-dir", (folder_ / "speech-log").string()},
                          environment, folder_ / "speech-dispatcher.txt");
    if (speechServer_ > 0)
        speechServerEnded_ = int(syscall(SYS_pidfd_open, speechServer_, 0));
    // Orca speaks to the server from its first words on: it starts once the server's socket is there.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(inotify_, runtime_.c_str(), IN_CREATE | IN_MOVED_TO);
    if (!waitUntil([&] { return fs::exists(socket); }, std::chrono::seconds(30))) {
        // Its program and the dummy module it speaks to both come with the package.
        complaint_ = "the speech server never made its socket" + (complaint_.empty() ? "" : " (" + complaint_ + ")") +
                     ": is the speech-dispatcher package installed? (tools/install-deps.sh --tests installs it)";
        return;
    }
    std::ofstream(log_).flush();
    logFd_ = ::open(log_.c_str(), O_RDONLY | O_CLOEXEC);
    inotify_add_watch(inotify_, log_.c_str(), IN_MODIFY);
    orca_ = start({OXB_SYSTEM_PYTHON, OXB_ORCA_SPEAKS, log_.string(), (folder_ / "orca-settings").string()},
                  environment, folder_ / "orca-output.txt");
    if (orca_ > 0)
        orcaEnded_ = int(syscall(SYS_pidfd_open, orca_, 0));
}

OrcaEar::~OrcaEar()
{
    end(orca_);
    end(speechServer_);
    for (const int fd : {logFd_, inotify_, speechServerEnded_, orcaEnded_})
        if (fd >= 0)
            ::close(fd);
    std::error_code ignored;
    if (!runtime_.empty())
        fs::remove_all(runtime_, ignored);
}

bool OrcaEar::waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        readMore();
        if (holds())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Orca's writes to its output (and the runtime folder's new entries) wake the wait, and so
        // does the end of Orca or of its speech server: what either would have done is then all done.
        pollfd events[] = {{inotify_, POLLIN, 0}, {orcaEnded_, POLLIN, 0}, {speechServerEnded_, POLLIN, 0}};
        ::poll(events, 3, int(left.count()));
        if (const char* gone = events[1].revents ? "Orca" : events[2].revents ? "the speech server" : nullptr) {
            readMore();
            if (holds())
                return true;
            complaint_ = std::string(gone) + " ended";
            return false;
        }
        alignas(inotify_event) char buffer[4096];
        while (::read(inotify_, buffer, sizeof buffer) > 0) {
        }
    }
}

void OrcaEar::readMore()
{
    if (logFd_ < 0)
        return;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(logFd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending_.append(buffer, size_t(n));
    }
    size_t start = 0;
    for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1)
        take(pending_.substr(start, end - start));
    pending_.erase(0, start);
}

void OrcaEar::take(const std::string& line)
{
    const size_t here = lines_++;
    // An utterance: "<time> - SPEECH OUTPUT: '<words>'<voice>", the voice a dictionary ("{'established':
    // False}") that may follow a note of the voice's kind.
    if (const std::string spoken = after(line, "SPEECH OUTPUT: '"); !spoken.empty()) {
        auto close = spoken.rfind("{'");
        close = spoken.rfind('\'', close == std::string::npos ? std::string::npos : close);
        said_.push_back({spoken.substr(0, close), here});
        return;
    }
    if (line.rfind("vvvvv PROCESS ", 0) == 0) {
        inEvent_ = true;
        eventPath_.clear();
        return;
    }
    if (line.rfind("^^^^^ PROCESS ", 0) == 0) {
        inEvent_ = false;
        // "^^^^^ PROCESS OBJECT EVENT window:activate ^^^^^"
        const std::string kind = after(line, "EVENT ");
        handled_.emplace_back(kind.substr(0, kind.find(' ')), here);
        for (Move& move : moves_)
            if (!move.done) {
                move.done = true;
                for (const Utterance& u : said_)
                    if (u.line > move.line)
                        move.stop.words.push_back(u.words);
            }
        return;
    }
    // The first element an event's account names is the event's source.
    if (inEvent_ && eventPath_.empty()) {
        if (const std::string path = after(line, "path="); !path.empty())
            eventPath_ = path;
    }
    if (const std::string moved = after(line, "ORCA: Changing locusOfFocus from "); !moved.empty()) {
        const auto to = moved.rfind(" to [");
        const auto notify = moved.rfind(". Notify:");
        if (to == std::string::npos)
            return;
        Move move{here, {}, !inEvent_};
        readElement(moved.substr(to + 4, (notify == std::string::npos ? moved.size() : notify) - to - 4), move.stop.role,
                    move.stop.name);
        move.stop.path = eventPath_;
        moves_.push_back(std::move(move));
    }
}

bool OrcaEar::ready(std::chrono::milliseconds limit)
{
    if (!complaint_.empty())
        return false;
    if (orca_ <= 0) {
        complaint_ = "Orca could not be started";
        return false;
    }
    if (!waitForWords(0, "Screen reader on.", limit)) {
        std::ifstream output(folder_ / "orca-output.txt");
        complaint_ = "Orca never said it was on" + (complaint_.empty() ? std::string() : " (" + complaint_ + ")") +
                     "; it wrote:\n" + std::string(std::istreambuf_iterator<char>(output), {});
        return false;
    }
    return true;
}

size_t OrcaEar::mark()
{
    readMore();
    return lines_;
}

std::vector<std::string> OrcaEar::saidSince(size_t mark)
{
    readMore();
    std::vector<std::string> words;
    for (const Utterance& u : said_)
        if (u.line >= mark)
            words.push_back(u.words);
    return words;
}

std::string OrcaEar::quotedSince(size_t mark)
{
    std::string all;
    for (const std::string& w : saidSince(mark))
        all += (all.empty() ? "\"" : " \"") + w + "\"";
    return all.empty() ? "(nothing)" : all;
}

bool OrcaEar::waitForWords(size_t mark, const std::string& wanted, std::chrono::milliseconds limit, bool holding)
{
    return waitUntil(
        [&] {
            for (const Utterance& u : said_)
                if (u.line >= mark && (holding ? u.words.find(wanted) != std::string::npos : u.words == wanted))
                    return true;
            return false;
        },
        limit);
}

bool OrcaEar::waitForEvent(size_t mark, const std::string& kind, std::chrono::milliseconds limit)
{
    return waitUntil(
        [&] {
            return std::any_of(handled_.begin(), handled_.end(),
                               [&](const auto& event) { return event.second >= mark && event.first == kind; });
        },
        limit);
}

size_t OrcaEar::eventsHandledBetween(size_t mark, size_t until)
{
    readMore();
    return size_t(std::count_if(handled_.begin(), handled_.end(),
                                [&](const auto& event) { return event.second >= mark && event.second < until; }));
}

std::optional<FocusStop> OrcaEar::waitForFocus(size_t mark, std::chrono::milliseconds limit)
{
    std::optional<FocusStop> found;
    waitUntil(
        [&] {
            for (const Move& move : moves_)
                if (move.line >= mark) {
                    if (move.done)
                        found = move.stop;
                    return move.done;
                }
            return false;
        },
        limit);
    return found;
}

} // namespace OxbaneStudioDesktop
