#pragma once
// A home of the test's own for local shells.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace VornAPIKit::Test {

// A local shell is a login shell: it runs the profile of the home it starts in. The machine's own
// profile is not the test's to run: one that calls pyenv waits up to 60 s for a lock another login
// shell holds, and a shell the test's time-out kills leaves that lock behind for the next one. The
// local shells' tests give them a home of their own with no profile, HOME put back after.
class LocalHome {
public:
    explicit LocalHome(const QTemporaryDir &scratch) : old_(qgetenv("HOME")), home_(scratch.filePath(QStringLiteral("home")))
    {
        EXPECT_TRUE(QDir().mkpath(home_));
        qputenv("HOME", QFile::encodeName(home_));
    }
    ~LocalHome() { qputenv("HOME", old_); }
    LocalHome(const LocalHome &) = delete;
    LocalHome &operator=(const LocalHome &) = delete;

private:
    QByteArray old_;
    QString home_;
};

} // namespace VornAPIKit::Test
