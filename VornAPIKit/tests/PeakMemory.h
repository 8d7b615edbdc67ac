#pragma once
// The process's resident memory and its peak, for tests that bound what a reader holds at its worst.

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace PeakMemory
