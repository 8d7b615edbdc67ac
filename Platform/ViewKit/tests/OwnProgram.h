#pragma once
// Runs the current test again in a program of its own: for a test that needs what only a program's
// start sets (a library preloaded, a session bus of its own, settings read afresh).
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>

namespace Platform::ViewKit::Testing {

// Runs the current test in a new program, with `added` in its environment and `runner` in front of
// it when given (a program and its arguments, "dbus-run-session --"), and passes when it passed there.
inline void runInAProgramOfItsOwn(const QProcessEnvironment& added, QStringList runner = {}) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : added.keys()) environment.insert(name, added.value(name));
    runner << QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string())
           << QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(runner.takeFirst(), runner);
    ASSERT_TRUE(child.waitForStarted(-1)) << child.errorString().toStdString();
    // Bounded: a child that hangs fails the test, and goes with it, rather than holding the run.
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished(10000);
        FAIL() << "the test's own program did not end in 5 minutes:\n" << QString::fromLocal8Bit(child.readAll()).toStdString();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << "it did not run there:\n" << output.toStdString();
}

}  // namespace Platform::ViewKit::Testing
