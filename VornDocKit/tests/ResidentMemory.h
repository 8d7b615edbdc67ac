#pragma once
// What the bounded tests measure: the resident set of this process, and the processor time it has
// spent, which other work on a busy machine does not stretch as it does the wall clock.
#include <QFile>

#include <ctime>
#include <unistd.h>

// The resident set of this process, in bytes.
inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The processor time of all this process's threads so far, in milliseconds.
inline qint64 processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}
