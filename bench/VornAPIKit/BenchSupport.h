#pragma once
// What the client benchmarks share: one Qt application, a coroutine run to its end on an event
// loop, the tests' loopback servers started on the interpreter, and the process's memory figures.
#include "bench/BenchApplication.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include <optional>

#include <sched.h>
#include <ctime>
#include <cstdlib>

namespace VornBench {

template<typename T>
T run(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::optional<T> result;
    auto wrapper = [](QCoro::Task<T> task, std::optional<T> *out, QEventLoop *loop) -> QCoro::Task<> {
        *out = co_await task;
        loop->quit();
    }(std::move(task), &result, &loop);
    if (!result)
        loop.exec();
    return std::move(*result);
}

// One of the tests' scripted servers, started once for the whole run; the words of its first line
// ("PORT 1234" or "PORTS 1234 5678"). OXB_BENCH_SERVER_CPU runs the server on the cores it lists,
// as taskset's -c does ("4", "4-14", "4,6-8"), so that a run pinned to one core (`taskset -c 3`)
// measures the client and curl, not their share of the core with the interpreter.
inline QStringList startServer(const char *script)
{
    OxbaneBench::application();
    auto *process = new QProcess; // lives as long as the run
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (const char *cpus = std::getenv("OXB_BENCH_SERVER_CPU"); cpus && *cpus) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const QByteArray &range : QByteArray(cpus).split(',')) {
            const QList<QByteArray> ends = range.split('-');
            const int first = ends.value(0).trimmed().toInt();
            const int last = ends.size() > 1 ? ends.value(1).trimmed().toInt() : first;
            for (int core = first; core <= last && core < CPU_SETSIZE; ++core)
                CPU_SET(core, &set);
        }
        process->setChildProcessModifier([set] { sched_setaffinity(0, sizeof set, &set); });
    }
    process->start(QStringLiteral(OXB_BENCH_PYTHON),
                   {QStringLiteral(OXB_SOURCE_DIR "/VornAPIKit/tests/server/") + QString::fromLatin1(script)});
    process->waitForStarted(-1);
    QByteArray line;
    while (!line.contains('\n') && process->waitForReadyRead(-1))
        line += process->readAllStandardOutput();
    return QString::fromLatin1(line.trimmed()).split(u' ');
}

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
inline qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// CPU time of the whole process (all its threads: Qt's network thread too), in seconds.
inline double processCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The peak resident size starts again from the present.
inline void resetPeak()
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
}

// What curl measures of one answer, body thrown away as it arrives: `-w` format words such as
// "%{speed_download}" or "%{size_download}". `extra` goes before the address (a method, a body).
inline double curlFigure(const QUrl &url, const char *figure, const QStringList &extra = {})
{
    QProcess curl;
    QStringList arguments{QStringLiteral("-sN"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
                          QString::fromLatin1(figure)};
    arguments << extra << url.toString();
    curl.start(QStringLiteral("curl"), arguments);
    curl.waitForFinished(-1);
    return curl.readAllStandardOutput().trimmed().toDouble();
}

// curl's own bytes per second for the answer.
inline double curlBytesPerSecond(const QUrl &url, const QStringList &extra = {})
{
    return curlFigure(url, "%{speed_download}", extra);
}

// The answer's body size as curl read it.
inline qint64 curlBytes(const QUrl &url, const QStringList &extra = {})
{
    return qint64(curlFigure(url, "%{size_download}", extra));
}

} // namespace VornBench
