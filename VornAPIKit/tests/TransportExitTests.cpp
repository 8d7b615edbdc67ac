#include "VornAPIKit/tests/programs/ThreadStates.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A program that returns from main while its requests are still being connected or read ends with
// its own status: each transport's manager, and with it Qt's network thread, ends with the
// application instead of running on through the process's exit handlers (the program says so when a
// thread outlives the application, exit status 4). A thread left running crashed only some exits,
// most often on a loaded machine, so each case runs many times.
TEST(TransportAtExit, AProgramThatLeavesWithARequestInFlightEndsWithItsOwnStatus)
{
    const struct {
        const char *stage;
        const char *call;
    } cases[] = {{"connecting", "perform"}, {"reading", "perform"}, {"connecting", "stream"}, {"reading", "stream"}};
    constexpr int runs = 50;
    for (const auto &c : cases) {
        for (int run = 0; run < runs; ++run) {
            QProcess program;
            program.start(QStringLiteral(OXB_REQUEST_IN_FLIGHT_AT_EXIT), {QString::fromLatin1(c.stage), QString::fromLatin1(c.call)});
            // Only against a hang: the program gives up by itself after two minutes.
            const bool ended = program.waitForFinished(180'000);
            // A program that never ended is looked at before it goes: where its threads stand tells a
            // hang (all asleep, in what) from a machine too busy to run it (running, waiting for a core).
            const std::string threads = ended ? std::string() : VornAPIKit::Testing::threadStates("/proc/" + std::to_string(program.processId()) + "/task");
            if (!ended) {
                program.kill();
                program.waitForFinished(-1);
            }
            const QString said = QString::fromLocal8Bit(program.readAllStandardError());
            const bool clean = ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
            ASSERT_TRUE(clean) << c.stage << " " << c.call << ", run " << run + 1 << ": "
                               << (!ended ? "it did not end within 180 s; its threads: " + threads
                                   : program.exitStatus() == QProcess::CrashExit
                                       ? "it crashed"
                                       : "it exited with " + std::to_string(program.exitCode()))
                               << "; it said: " << said.toStdString();
        }
    }
}

} // namespace
