#pragma once
// One test of this very program run again under strace, for the checks that drawing a document starts
// nothing, opens no network socket and touches none of the paths its text names. strace is one of the
// Debian packages the tests need, so a machine without it fails the check rather than skipping it.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

struct TracedRun {
    QString output;     // the traced program's own output
    int exitCode = -1;
    QStringList calls;  // one traced system call a line
    int programsStarted = 0;
};

// Runs `--gtest_filter=<test>` of this program under `strace -f`, tracing sockets, program starts and
// every way of opening or looking at a path.
inline TracedRun traceOneTest(const QString& test)
{
    TracedRun run;
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    EXPECT_FALSE(strace.isEmpty()) << "strace is not installed";
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    if (strace.isEmpty() || !dir.isValid()) return run;
    const QString log = dir.filePath(QStringLiteral("trace.txt"));
    QProcess traced;
    traced.setProcessChannelMode(QProcess::MergedChannels);
    // The leak check at a program's end stops its threads as a debugger does, which it cannot do
    // under strace: it would fail the traced run at its end. This program checks for leaks itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    traced.setProcessEnvironment(environment);
    traced.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                          QStringLiteral("trace=socket,connect,execve,execveat,open,openat,stat,newfstatat,statx,access,chdir"),
                          QStringLiteral("-o"), log, QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + test});
    EXPECT_TRUE(traced.waitForStarted());
    // The traced run draws one document; a loaded machine may take its time, so wait on the process alone.
    EXPECT_TRUE(traced.waitForFinished(-1));
    run.output = QString::fromLocal8Bit(traced.readAll());
    run.exitCode = traced.exitCode();
    QFile file(log);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        if (raw.isEmpty()) continue;
        run.calls << QString::fromUtf8(raw);
        if (raw.contains("execve")) ++run.programsStarted;
    }
    return run;
}

// The traced test passed, no call opened an internet socket, only the program itself was started, and no
// call named any of `authored` (each as a whole quoted path).
inline void expectNothingRan(const TracedRun& run, const QStringList& authored)
{
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    ASSERT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.output.toStdString();
    for (const QString& call : run.calls) {
        EXPECT_FALSE(call.contains(QStringLiteral("AF_INET"))) << call.toStdString();
        for (const QString& path : authored) EXPECT_FALSE(call.contains(u'"' + path + u'"')) << call.toStdString();
    }
    EXPECT_EQ(run.programsStarted, 1) << "only the test program itself is started";
    // A trace that saw nothing would pass everything above: it must have seen the program open its files.
    EXPECT_TRUE(std::any_of(run.calls.begin(), run.calls.end(), [](const QString& call) { return call.contains(QStringLiteral("openat(")); }));
}
