#pragma once
// The process's peak resident memory, for tests that bound what a reader holds at its worst.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace PeakMemory {

// The peak resident memory in KiB since the last reset (VmHWM), or -1 where the kernel does not say.
inline qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak from the memory held now.
inline void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace PeakMemory
