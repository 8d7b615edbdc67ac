#include "VornAPIKit/tests/ProgramEnd.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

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
    // The program leaves its requests' coroutines suspended on purpose, and what they hold with
    // them: a leak check at its end would say so, and its status is not the one this test reads.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    for (const auto &c : cases) {
        for (int run = 0; run < runs; ++run) {
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(OXB_REQUEST_IN_FLIGHT_AT_EXIT), {QString::fromLatin1(c.stage), QString::fromLatin1(c.call)});
            // The program gives up by itself when the requests never go out (after two minutes) or
            // a network thread sleeps on after the application (half a minute): asleep longer than
            // that, it is hung. A machine too busy to run it, even for minutes, is waited for.
            const auto end = VornAPIKit::Testing::waitForEnd(program, 150s, 15min);
            ASSERT_TRUE(end.clean()) << c.stage << " " << c.call << ", run " << run + 1 << ": " << end.text();
        }
    }
}

} // namespace
