// The binding against stand-ins of its two libraries, in child processes: contract checks, statuses,
// the operations that stop the process, what crosses as arguments, and that every buffer the
// libraries hand out goes back once.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

struct ChildRun {
    bool stopped = false;  // ended by the binding (abort), not by returning from main
    QString out;
    QStringList fakeLines;  // what the stand-ins logged
    QString err;
};

// Runs the driver once, with the operations as its arguments, and waits for it to end. Each call
// is a new process, so nothing the binding remembers, such as a contract check already made,
// carries over to the next case, and an abort ends the child and not the test run.
ChildRun drive(const std::map<QString, QString>& environment, const QStringList& operations)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH", OXB_FAKE_LIBRARIES);
    for (const auto& [name, value] : environment) env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(OXB_FAKE_DRIVER, operations);
    // Generous: only a hung child ever waits this long.
    EXPECT_TRUE(process.waitForFinished(120000));
    ChildRun run;
    // On Unix, CrashExit means that a signal ended the child, as abort() does. A non-zero return
    // from main is a normal exit and is caught by the exit code check below.
    run.stopped = process.exitStatus() == QProcess::CrashExit;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    for (const QString& line : run.err.split('\n'))
        if (line.startsWith("fake: ")) run.fakeLines << line.mid(6);
    // An exit code only has a meaning after a normal exit, so a stopped child is left to the
    // caller's own expectations.
    if (!run.stopped) {
        EXPECT_EQ(process.exitCode(), 0) << run.err.toStdString();
    }
    return run;
}

// Returns the rest of each matching log line, in the order logged. A prefix ending in a space
// leaves the bare value: "lowered " turns "lowered 78" into "78".
QStringList linesStarting(const ChildRun& run, const QString& prefix)
{
    QStringList found;
    for (const QString& line : run.fakeLines)
        if (line.startsWith(prefix)) found << line.mid(prefix.size());
    return found;
}

// Every buffer went back exactly once (a second release aborts the stand-in).
void expectEveryBufferBack(const ChildRun& run, const std::string& what)
{
    const QStringList reports = linesStarting(run, "buffers created ");
    // Without this check a child that logged no report would pass, as the loop below would have
    // nothing to look at.
    EXPECT_FALSE(reports.isEmpty()) << what;
    // The comma and words before the zero matter: a line ending in "still out 10" also ends in 0
    // but does not match.
    for (const QString& report : reports) EXPECT_TRUE(report.endsWith(", still out 0")) << what << ": " << report.toStdString();
}

// A declared error as the library serialises it: the case index 2 in four bytes, the message
// length 3 in four bytes, then the three bytes of "bad".
const QString frontmatterBad = "00 00 00 02 00 00 00 03 62 61 64";

TEST(FakeLibraries, ThrowingOperationsReportEachStatus)
{
    struct Case {
        const char* name;
        std::map<QString, QString> environment;
        const char* operation;
        // Compared as a prefix of standard output, so the driver may print more after it.
        QString expected;
    };
    // The two cases with one byte too many show that a value must use up its buffer: an empty
    // block list is four zero bytes, and a fifth gives incompleteData instead of being ignored.
    const Case cases[] = {
        {"success", {{"FAKE_RESULT_HEX", "00 00 00 00"}}, "parse", "result 0 blocks"},
        {"declared error, index 2", {{"FAKE_STATUS", "1"}, {"FAKE_ERROR_HEX", frontmatterBad}}, "parse",
         "VornDocError VorndocRender.VornDocError.FrontmatterInvalid(msg: \"bad\")"},
        {"declared error, index 4", {{"FAKE_STATUS", "1"}, {"FAKE_ERROR_HEX", "00 00 00 04 00 00 00 00"}}, "doc",
         "BindingInternalError unexpectedEnumCase"},
        {"declared error and one byte more", {{"FAKE_STATUS", "1"}, {"FAKE_ERROR_HEX", frontmatterBad + " 00"}}, "edit",
         "BindingInternalError incompleteData"},
        {"panic with a message", {{"FAKE_STATUS", "2"}, {"FAKE_ERROR_HEX", "62 6F 6F 6D"}}, "styled",
         "BindingInternalError foreignPanic boom"},
        {"panic without a message", {{"FAKE_STATUS", "2"}}, "parse",
         "BindingInternalError foreignPanic The library panicked without a message"},
        {"code 7", {{"FAKE_STATUS", "7"}}, "parse", "BindingInternalError unexpectedForeignCallStatusCode"},
        {"a block list one byte long", {{"FAKE_RESULT_HEX", "00 00 00 00 00"}}, "parse",
         "BindingInternalError incompleteData"},
    };
    for (const Case& c : cases) {
        const ChildRun run = drive(c.environment, {c.operation});
        EXPECT_FALSE(run.stopped) << c.name << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(c.expected)) << c.name << ": " << run.out.toStdString();
        // Holds for the failing cases too: a buffer that carried an error or a panic message has
        // to be released like one that carried a result.
        expectEveryBufferBack(run, c.name);
    }
}

TEST(FakeLibraries, OperationsWithoutADeclaredErrorStopOnAnyFailure)
{
    struct Case {
        const char* name;
        std::map<QString, QString> environment;
        const char* operation;
        const char* message;
    };
    // Code 3 and a failed release stop even "parse", which reports its other failures as errors.
    // Code 7 stops "tablet" but is only reported by "parse" in the test above.
    const Case cases[] = {
        {"diagnostics, code 1", {{"FAKE_STATUS", "1"}, {"FAKE_ERROR_HEX", frontmatterBad}}, "diagnostics",
         "CALL_ERROR but no errorClass specified"},
        {"size class, panic", {{"FAKE_STATUS", "2"}, {"FAKE_ERROR_HEX", "62 6F 6F 6D"}}, "size", "boom"},
        {"tablet minimum, code 7", {{"FAKE_STATUS", "7"}}, "tablet", "call status code"},
        {"list, text that is not UTF-8", {{"FAKE_RESULT_HEX", "C3 28"}}, "list", "not valid UTF-8"},
        {"any operation, code 3", {{"FAKE_STATUS", "3"}}, "parse", "Cancellation not supported yet"},
        {"find, code 3", {{"FAKE_STATUS", "3"}}, "find", "Cancellation not supported yet"},
        {"a buffer the library will not take back", {{"FAKE_FREE_FAILS", "1"}, {"FAKE_RESULT_HEX", "00 00 00 00"}},
         "parse", "did not release a buffer: no release today"},
    };
    for (const Case& c : cases) {
        const ChildRun run = drive(c.environment, {c.operation});
        EXPECT_TRUE(run.stopped) << c.name << ": " << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
        // The stop has to come before the driver prints a result, so no value made from a failed
        // call gets out.
        EXPECT_FALSE(run.out.contains("result")) << c.name;
    }
}

TEST(FakeLibraries, AMismatchedContractStopsBeforeAnythingCrosses)
{
    const ChildRun old = drive({{"FAKE_CONTRACT", "25"}}, {"parse"});
    EXPECT_TRUE(old.stopped);
    EXPECT_TRUE(old.err.contains("contract version of libvorn-parse does not match")) << old.err.toStdString();
    // The contract version comes first: once it differs, no checksum is asked for, no argument is
    // lowered and no operation runs.
    EXPECT_TRUE(linesStarting(old, "checksum").isEmpty());
    EXPECT_TRUE(linesStarting(old, "lowered").isEmpty());
    EXPECT_TRUE(linesStarting(old, "operation").isEmpty());

    // The first five checksums match and the sixth does not, so the log shows both the order of
    // the checks and that they end at the first mismatch.
    const ChildRun sixth = drive({{"FAKE_BAD_CHECKSUM", "6"}}, {"diagnostics"});
    EXPECT_TRUE(sixth.stopped);
    EXPECT_TRUE(sixth.err.contains("API checksum of libvorn-parse does not match")) << sixth.err.toStdString();
    const QStringList asked = linesStarting(sixth, "checksum ");
    EXPECT_EQ(asked, (QStringList{"parse_vorndoc", "parse_to_native", "parse_to_native_styled", "resolve_size_class",
                                  "size_class_desktop_min", "size_class_tablet_min"}));
    EXPECT_TRUE(linesStarting(sixth, "lowered").isEmpty());
}

TEST(FakeLibraries, EachLibraryIsCheckedOnItsOwn)
{
    // The companion mismatched: parsing works, and the companion is not asked until its own call.
    const ChildRun parsing = drive({{"FAKE_COMPANION_CONTRACT", "25"}, {"FAKE_RESULT_HEX", "00 00 00 00"}}, {"parse", "parse"});
    EXPECT_FALSE(parsing.stopped);
    EXPECT_EQ(parsing.out.toStdString(), "result 0 blocks\nresult 0 blocks\n");
    // An empty list here means the companion's contract was never asked for, not merely that its
    // mismatch was tolerated.
    EXPECT_TRUE(linesStarting(parsing, "contract libvorndoc-render").isEmpty());
    expectEveryBufferBack(parsing, "parsing");

    // The same settings as above, but now the second operation needs the companion: the first
    // result is already printed when the process stops.
    const ChildRun then = drive({{"FAKE_COMPANION_CONTRACT", "25"}, {"FAKE_RESULT_HEX", "00 00 00 00"}}, {"parse", "version"});
    EXPECT_TRUE(then.stopped);
    EXPECT_TRUE(then.out.startsWith("result 0 blocks\n"));
    EXPECT_TRUE(then.err.contains("contract version of libvorndoc-render does not match")) << then.err.toStdString();

    const ChildRun wrongChecksum = drive({{"FAKE_COMPANION_BAD_CHECKSUM", "1"}}, {"version"});
    EXPECT_TRUE(wrongChecksum.stopped);
    EXPECT_TRUE(wrongChecksum.err.contains("API checksum of libvorndoc-render")) << wrongChecksum.err.toStdString();

    // And the reverse: a mismatched parser leaves the companion's version working.
    const ChildRun version = drive({{"FAKE_CONTRACT", "25"}}, {"version"});
    EXPECT_FALSE(version.stopped);
    EXPECT_EQ(version.out.toStdString(), "result 0.1.0\n");
    EXPECT_TRUE(linesStarting(version, "contract libvorn-parse").isEmpty());
    expectEveryBufferBack(version, "version");
}

TEST(FakeLibraries, ArgumentsCrossAsBareTextsAndOptionBuffers)
{
    // Both operations run in one child, so their arguments form one list. A bare text crosses
    // without a length, "x" being just 78. An optional one starts with 00 when absent, or with 01,
    // a four-byte length and the text when present: 01, then 00 00 00 04, then 23 33 33 33 for
    // "#333".
    const ChildRun styled = drive({{"FAKE_RESULT_HEX", "00 00 00 00"}}, {"styled", "find"});
    // "x"; no style pack; the accent "#333" with its count; no font. Then "x", "y" and no route.
    EXPECT_EQ(linesStarting(styled, "lowered ").join(" | ").toStdString(),
              "78 | 00 | 01 00 00 00 04 23 33 33 33 | 00 | 78 | 79 | 00");
    expectEveryBufferBack(styled, "styled");
}

} // namespace
