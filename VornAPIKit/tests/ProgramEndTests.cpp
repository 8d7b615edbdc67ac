#include "VornAPIKit/tests/ProgramEnd.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using VornAPIKit::Testing::ProgramEnd;

// A program is given up only when it sleeps, never for the time a busy machine keeps it from running,
// and one that could not start says so, with the reason.
TEST(ProgramEnd, AProgramIsGivenUpOnlyWhenItSleepsAndOneThatCannotStartSaysWhy)
{
    const struct {
        const char *name;
        QString program;
        QStringList arguments;
        ProgramEnd::How how;
        const char *seen; // in what the wait saw
    } cases[] = {
        {"cannot start", QStringLiteral("/nonexistent/request-in-flight-at-exit"), {}, ProgramEnd::How::NotStarted, "No such file"},
        {"asleep", QStringLiteral("/bin/sleep"), {QStringLiteral("60")}, ProgramEnd::How::Hung, "(state S"},
        // Stopped twice as long as the wait gives a sleeper: what a machine short of processors or
        // memory does to a program, seen from outside. A helper of its own lets it go on, again and
        // again, so that it goes on however late the stop comes.
        {"kept from running",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("(sleep 2; while kill -CONT $$ 2>/dev/null; do sleep 0.2; done) & kill -STOP $$; exit 7")},
         ProgramEnd::How::Exited,
         ""},
    };
    for (const auto &c : cases) {
        QProcess program;
        program.start(c.program, c.arguments);
        const auto begun = std::chrono::steady_clock::now();
        const auto end = VornAPIKit::Testing::waitForEnd(program, 1s, 60s);
        const auto took = std::chrono::steady_clock::now() - begun;
        EXPECT_EQ(end.how, c.how) << c.name << ": " << end.text();
        EXPECT_NE(end.seen.find(c.seen), std::string::npos) << c.name << ": " << end.text();
        if (c.how == ProgramEnd::How::NotStarted)
            EXPECT_EQ(end.text().rfind("it did not start: ", 0), 0u) << end.text();
        if (c.how == ProgramEnd::How::Hung)
            EXPECT_LT(took, 30s) << c.name << ": a sleeper is given up soon after the wait's second";
        if (c.how == ProgramEnd::How::Exited)
            EXPECT_EQ(end.status, 7) << c.name;
        EXPECT_EQ(program.state(), QProcess::NotRunning) << c.name;
    }
}

} // namespace
