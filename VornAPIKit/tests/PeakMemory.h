#pragma once
// The process's resident memory and its peak, for tests that bound what a reader holds at its worst.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace PeakMemory {

// Under AddressSanitizer every block also carries redzones and the sanitizer's shadow: a peak there
// is mostly the sanitizer's, so a bound on it is checked only in a build without it (there, the run
// is checked for what it leaves behind instead).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool peaksAreTheProgramsOwn = false;
#else
inline constexpr bool peaksAreTheProgramsOwn = true;
#endif

// A size in KiB from /proc/self/status ("VmHWM:", "RssAnon:"), or -1 where the kernel does not say.
inline qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak resident memory in KiB since the last reset.
inline qint64 peakKiB() { return statusKiB("VmHWM:"); }

// Starts a new peak from the memory held now; false where the kernel does not let it (then the
// peak is the process's whole life's).
inline bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The peak of the process's anonymous memory (heap, stacks: where a reader's buffers live) from its
// making until `grownKiB`, over what it held at the start, read every millisecond. VmHWM counts the
// pages of the program's code and libraries too: on a machine short of memory those are dropped and
// read in again while a test runs, which is growth of no buffer's. The reading thread allocates
// nothing, so that it adds no arena of its own to what it reads.
class AnonymousPeak {
public:
    AnonymousPeak() : start_(anonymousKiB()), peak_(start_), reader_([this] {
        while (!done_.load(std::memory_order_acquire)) {
            peak_.store(std::max(peak_.load(std::memory_order_relaxed), anonymousKiB()), std::memory_order_relaxed);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    })
    {
    }
    ~AnonymousPeak() { stop(); }
    AnonymousPeak(const AnonymousPeak &) = delete;
    AnonymousPeak &operator=(const AnonymousPeak &) = delete;

    qint64 grownKiB()
    {
        stop();
        return std::max(peak_.load(), anonymousKiB()) - start_;
    }

private:
    // RssAnon from /proc/self/status, read into a buffer on the stack.
    static qint64 anonymousKiB()
    {
        char text[8192];
        const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        const ssize_t size = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (size <= 0)
            return -1;
        text[size] = 0;
        const char *line = std::strstr(text, "RssAnon:");
        return line ? std::strtoll(line + 8, nullptr, 10) : -1;
    }
    void stop()
    {
        done_.store(true, std::memory_order_release);
        if (reader_.joinable())
            reader_.join();
    }

    const qint64 start_;
    std::atomic<qint64> peak_;
    std::atomic<bool> done_{false};
    std::thread reader_;
};

} // namespace PeakMemory
