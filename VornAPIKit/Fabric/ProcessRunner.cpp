#include "VornAPIKit/Fabric/ProcessRunner.h"

#include "VornAPIKit/Core/Sleeper.h"
#include "VornAPIKit/Fabric/ShellScript.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace VornAPIKit::ProcessRunner {

namespace {

// A pipe end that closes itself.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }
    void reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

bool makePipe(Descriptor &readEnd, Descriptor &writeEnd)
{
    int fds[2];
    // Close-on-exec: a child started by another run at the same moment must not inherit this
    // pipe, or this run's reader would wait for that stranger to end.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    readEnd.fd = fds[0];
    writeEnd.fd = fds[1];
    return true;
}

// The bytes one reader keeps: the newest `ceiling` of them.
struct OutputBuffer {
    std::mutex lock;
    QByteArray data;
    bool finished = false;
    qsizetype ceiling = 0;

    QByteArray copy()
    {
        std::lock_guard guard(lock);
        return data;
    }
    bool isFinished()
    {
        std::lock_guard guard(lock);
        return finished;
    }
};

// One pipe drained on its own thread until its end, a read error or the runner's wake-up.
class PipeReader {
public:
    PipeReader(Descriptor &&pipe, qsizetype ceiling, const char *threadName) : buffer_(std::make_shared<OutputBuffer>())
    {
        buffer_->ceiling = ceiling;
        pipe_.fd = std::exchange(pipe.fd, -1);
        Descriptor wakeWrite;
        if (!makePipe(wakeRead_, wakeWrite)) {
            std::lock_guard guard(buffer_->lock);
            buffer_->finished = true;
            return;
        }
        wakeWrite_.fd = std::exchange(wakeWrite.fd, -1);
        thread_ = std::thread([this, threadName] {
            pthread_setname_np(pthread_self(), threadName);
            drain();
        });
    }
    ~PipeReader() { stop(); }

    const std::shared_ptr<OutputBuffer> &buffer() const { return buffer_; }

    // Bytes written to the pipe that this reader has not taken yet: a reader scheduled late on a
    // busy machine still has them waiting after the child ended.
    bool hasUnread() const
    {
        int count = 0;
        return pipe_.fd >= 0 && ::ioctl(pipe_.fd, FIONREAD, &count) == 0 && count > 0;
    }

    // Wakes a reader still waiting and joins it; its pipe is closed only after it returned, so it
    // can never read a descriptor number that meanwhile went to someone else.
    void stop()
    {
        if (thread_.joinable()) {
            const char byte = 1;
            while (::write(wakeWrite_.fd, &byte, 1) < 0 && errno == EINTR) {
            }
            thread_.join();
        }
        pipe_.reset();
        wakeRead_.reset();
        wakeWrite_.reset();
    }

private:
    void drain()
    {
        std::vector<char> block(65536);
        for (;;) {
            pollfd watched[2] = {{pipe_.fd, POLLIN, 0}, {wakeRead_.fd, POLLIN, 0}};
            const int ready = ::poll(watched, 2, -1);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (watched[1].revents)
                break; // given up: what arrives later is not reported
            const ssize_t got = ::read(pipe_.fd, block.data(), block.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            std::lock_guard guard(buffer_->lock);
            buffer_->data.append(block.data(), qsizetype(got));
            if (buffer_->data.size() > buffer_->ceiling)
                buffer_->data.remove(0, buffer_->data.size() - buffer_->ceiling);
        }
        std::lock_guard guard(buffer_->lock);
        buffer_->finished = true;
    }

    std::shared_ptr<OutputBuffer> buffer_;
    Descriptor pipe_;
    Descriptor wakeRead_;
    Descriptor wakeWrite_;
    std::thread thread_;
};

std::optional<int> reap(pid_t pid)
{
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0)
        return std::nullopt;
    if (done < 0)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return WTERMSIG(status);
    return -1;
}

// Polls until the child ended or `seconds` passed.
QCoro::Task<std::optional<int>> waitEnded(pid_t pid, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (const std::optional<int> status = reap(pid))
            co_return status;
        if (clock.elapsed() >= qint64(seconds * 1000))
            co_return std::nullopt;
        auto pause = sleepFor(0.02, {});
        co_await pause;
    }
}

QString tailText(const QByteArray &bytes)
{
    constexpr qsizetype tail = ShellScript::tailBytes;
    if (bytes.size() <= tail)
        return QString::fromUtf8(bytes);
    return QStringLiteral("\u2026 output truncated to the last %1 bytes \u2026\n").arg(tail) + QString::fromUtf8(bytes.right(tail));
}

struct Spawned {
    pid_t pid = -1;
    int error = 0;
};

Spawned spawnChild(const QString &executable, const QStringList &arguments, const std::optional<QString> &cwd,
                   const std::optional<Environment> &environment, int outFd, int errFd)
{
    std::vector<QByteArray> argStore{QFile::encodeName(executable)};
    for (const QString &argument : arguments)
        argStore.push_back(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> envStore;
    std::vector<char *> envp;
    if (environment) {
        for (const auto &[name, value] : *environment)
            envStore.push_back((name + u'=' + value).toUtf8());
        for (QByteArray &e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    const QByteArray directory = cwd ? QFile::encodeName(*cwd) : QByteArray();
    if (cwd)
        posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling and an empty mask, whatever this process set.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    Spawned spawned;
    spawned.error = posix_spawn(&spawned.pid, argStore.front().constData(), &actions, &attributes, argv.data(),
                                environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return spawned;
}

} // namespace

Environment currentEnvironmentWithout(const QStringList &names)
{
    Environment out;
    for (char **entry = environ; entry && *entry; ++entry) {
        const QString text = QString::fromLocal8Bit(*entry);
        const qsizetype equals = text.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString name = text.left(equals);
        if (!names.contains(name))
            out.emplace(name, text.mid(equals + 1));
    }
    return out;
}

QCoro::Task<Outcome> run(QString executable, QStringList arguments, std::optional<QString> cwd, double timeout,
                         bool mergeStderr, std::optional<Environment> environment)
{
    Descriptor outRead, outWrite, errRead, errWrite;
    bool piped = makePipe(outRead, outWrite);
    if (piped && !mergeStderr)
        piped = makePipe(errRead, errWrite);
    Spawned child;
    if (!piped)
        child.error = errno;
    else
        child = spawnChild(executable, arguments, cwd, environment, outWrite.fd, mergeStderr ? outWrite.fd : errWrite.fd);
    // The write ends belong to the child now: a reader sees the end once it and its descendants closed theirs.
    outWrite.reset();
    errWrite.reset();
    if (child.error != 0) {
        co_return Outcome{QString(), QStringLiteral("could not start %1: %2").arg(executable, QString::fromLocal8Bit(std::strerror(child.error))),
                          -1, false};
    }

    PipeReader out(std::move(outRead), stdoutCeiling, "oxb-shell-out"); // full name: the shell's output reader
    std::unique_ptr<PipeReader> err;
    if (!mergeStderr)
        err = std::make_unique<PipeReader>(std::move(errRead), stderrCeiling, "oxb-shell-err"); // its error reader

    Outcome outcome;
    auto waiting = waitEnded(child.pid, std::max(timeout, 0.1));
    std::optional<int> status = co_await waiting;
    if (!status) {
        outcome.timedOut = true;
        ::kill(child.pid, SIGTERM);
        auto terminating = waitEnded(child.pid, 0.5);
        status = co_await terminating;
        if (!status) {
            ::kill(child.pid, SIGKILL);
            auto killing = waitEnded(child.pid, 2.0);
            status = co_await killing;
        }
    }

    // A descendant that keeps the pipe open keeps it at no end: after 1.5 s of nothing left to read
    // the run lets it go. Bytes still waiting in a pipe are the reader's to take first (up to 10 s),
    // so a busy machine's late reader loses nothing.
    QElapsedTimer settling;
    settling.start();
    while (!(out.buffer()->isFinished() && (!err || err->buffer()->isFinished()))) {
        const bool unread = out.hasUnread() || (err && err->hasUnread());
        if (settling.elapsed() >= (unread ? 10000 : 1500))
            break;
        auto pause = sleepFor(0.01, {});
        co_await pause;
    }
    out.stop();
    if (err)
        err->stop();

    outcome.stdoutText = tailText(out.buffer()->copy());
    outcome.stderrText = err ? QString::fromUtf8(err->buffer()->copy()) : QString();
    outcome.status = outcome.timedOut ? -1 : status.value_or(-1);
    co_return outcome;
}

} // namespace VornAPIKit::ProcessRunner
