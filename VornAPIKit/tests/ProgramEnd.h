#pragma once
// How a program that a test started came to its end, or why it did not: for the tests of programs
// that must end by themselves, on a busy machine too.
#include "VornAPIKit/tests/programs/ThreadStates.h"

#include <QProcess>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

namespace VornAPIKit::Testing {

struct ProgramEnd {
    enum class How { Exited, Crashed, NotStarted, Hung, TooLong };
    How how = How::NotStarted;
    int status = 0;     // the exit status, or the signal that ended it
    std::string seen;   // why it did not start, or what its threads were doing when it was given up
    std::string said;   // what it wrote to its standard error

    bool clean() const { return how == How::Exited && status == 0; }

    std::string text() const
    {
        std::string what;
        switch (how) {
        case How::Exited:
            what = "it exited with " + std::to_string(status);
            break;
        case How::Crashed:
            what = "it crashed (signal " + std::to_string(status) + ")";
            break;
        case How::NotStarted:
            what = "it did not start: " + seen;
            break;
        case How::Hung:
        case How::TooLong:
            what = seen;
            break;
        }
        return what + "; it said: " + said;
    }
};

// What of a process moves while it runs: its processor time and the pages it waited to have read
// back from disk. Nothing moves in a process that sleeps.
inline std::string progressOf(long long pid)
{
    std::istringstream fields(std::string(statFields(firstLine("/proc/" + std::to_string(pid) + "/stat"))));
    std::string field, majorFaults, user, system;
    for (int index = 0; index <= 12 && fields >> field; ++index) {
        if (index == 9)
            majorFaults = field;
        else if (index == 11)
            user = field;
        else if (index == 12)
            system = field;
    }
    return user + " " + system + " " + majorFaults;
}

// Waits for a started `program` to end. It is given up as hung only once it has slept for `asleepFor`
// on end: every thread asleep, no processor time gained, no page read back. A program that a busy
// machine keeps from running (threads waiting for a processor or for the disk, or stopped) has not
// hung, however long that lasts; `atMost` bounds even that. A program given up is killed.
inline ProgramEnd waitForEnd(QProcess &program, std::chrono::milliseconds asleepFor, std::chrono::milliseconds atMost)
{
    using Clock = std::chrono::steady_clock;
    const auto begun = Clock::now();
    auto lastMoved = begun;
    std::string lastProgress;
    ProgramEnd end;
    const auto seconds = [](Clock::duration span) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(span).count());
        return std::string(text);
    };
    for (;;) {
        if (program.waitForFinished(250)) {
            end.how = program.exitStatus() == QProcess::CrashExit ? ProgramEnd::How::Crashed : ProgramEnd::How::Exited;
            end.status = program.exitCode();
            break;
        }
        if (program.state() == QProcess::NotRunning) {
            // Only a program that never started stops running without having finished.
            end.how = ProgramEnd::How::NotStarted;
            end.seen = program.errorString().toStdString();
            break;
        }
        const long long pid = program.processId();
        const auto threads = threadsOf("/proc/" + std::to_string(pid) + "/task");
        const std::string progress = progressOf(pid);
        const auto now = Clock::now();
        if (progress != lastProgress || !allAsleep(threads)) {
            lastProgress = progress;
            lastMoved = now;
        }
        const bool hung = now - lastMoved >= asleepFor;
        if (hung || now - begun >= atMost) {
            end.how = hung ? ProgramEnd::How::Hung : ProgramEnd::How::TooLong;
            end.seen = (hung ? "it slept " + seconds(now - lastMoved) + " on end, " + seconds(now - begun) + " after it started"
                             : "it was still on its way " + seconds(now - begun) + " after it started") +
                       " (processor ticks user, system and pages read back: " + progress + "); its threads: " + describe(threads);
            program.kill();
            program.waitForFinished(-1);
            break;
        }
    }
    end.said = QString::fromLocal8Bit(program.readAllStandardError()).toStdString();
    return end;
}

} // namespace VornAPIKit::Testing
