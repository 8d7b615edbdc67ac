/*
 * Checks how links and files leave the program: which texts are handed on, which service is
 * current, and what a started opener receives. The first two cases install a recording service for
 * a scope, so no browser starts. The last goes through the desktop service and the presenter to a
 * shell script named xdg-open, which reports back through files. It depends on the order of its
 * environment changes: what is set before keepUserEnvironment() is expected in the opener, what is
 * set after it is not.
 */
#include "Platform/Process/UserEnvironment.h"
#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "TestApp.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Platform::ViewKit;

namespace {

TEST(LinkService, OnlyWebAndMailAddressesReachTheService) {
    struct Case {
        const char* text;
        const char* opened;  // null: inert
    };
    // Spaces around an address are dropped, and scheme and host come out in lower case. An
    // accepted scheme is not enough: "http:no-host" and "mailto:" name nobody to reach and stay
    // inert.
    const Case cases[] = {
        {"https://example.com/a?b=1#c", "https://example.com/a?b=1#c"},
        {"  http://example.com\t", "http://example.com"},
        {"HTTPS://Example.com/", "https://example.com/"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"smb://server/share", nullptr},
        {"vscode://open?x=1", nullptr},
        {"ftp://example.com/file", nullptr},
        {"docs/guide.md", nullptr},
        {"/guide", nullptr},
        {"http:no-host", nullptr},
        {"mailto:", nullptr},
        {"https://exa mple.com", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    auto recording = std::make_shared<RecordingLinkService>();
    ScopedLinkService scope(recording);
    for (const auto& c : cases) {
        recording->opened.clear();
        const bool handed = LinkService::openIfAllowed(QString::fromUtf8(c.text));
        EXPECT_EQ(handed, c.opened != nullptr) << c.text;
        // Asked before the count below, so a count of 1 also shows that openable() only judges and
        // hands nothing over.
        EXPECT_EQ(LinkService::openable(QString::fromUtf8(c.text)).has_value(), c.opened != nullptr) << c.text;
        if (c.opened) {
            ASSERT_EQ(recording->opened.size(), 1) << c.text;
            EXPECT_EQ(recording->opened[0].toString(), QString::fromUtf8(c.opened)) << c.text;
        } else {
            EXPECT_TRUE(recording->opened.isEmpty()) << c.text;
        }
    }
}

TEST(LinkService, InstallingNullRestoresTheDesktopService) {
    auto recording = std::make_shared<RecordingLinkService>();
    {
        ScopedLinkService scope(recording);
        EXPECT_EQ(&LinkService::current(), recording.get());
    }
    // The test still holds the recording service here, so its address cannot have been reused by
    // another object and the comparison is sound.
    EXPECT_NE(&LinkService::current(), recording.get());
}

// The programs the desktop's doors start (the browser for a link, the file manager for a file or its
// folder) get the environment the program was started with, not what it set for itself afterwards (a
// scratch TMPDIR, a driver's variable). The stand-in opener is on the user's PATH only, and writes
// down its argument and its environment.
TEST(DesktopOpener, ProgramsStartWithTheEnvironmentTheUserStartedWith) {
    testApp();
    QTemporaryDir bin, files;
    ASSERT_TRUE(bin.isValid() && files.isValid());
    const QString calls = bin.filePath(QStringLiteral("calls"));
    ASSERT_TRUE(QDir().mkpath(calls));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The record is written under a temporary name and renamed to .done when complete, so the
    // waiting loop cannot read half of it. Each start gets its own file, so a door that started
    // the opener twice would give two records and fail the count. The folder is passed to mktemp
    // with -p, which keeps the record's place independent of the TMPDIR under test.
    script.write("#!/bin/sh\nf=$(mktemp -p '" + calls.toUtf8() +
                 "' call.XXXXXX)\n{ printf 'ARG=%s\\n' \"$1\"; env; } > \"$f\"\nmv \"$f\" \"$f.done\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QByteArray path = qgetenv("PATH");
    // The script's folder goes in front, with the old path kept behind it, because the script
    // itself needs mktemp, env and mv.
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    qputenv("OXB_STARTED_AS", "user");
    qputenv("TMPDIR", files.path().toUtf8());
    // Absent when the environment is kept, so finding it in the opener later can only mean that
    // the program's own value leaked through.
    qunsetenv("MESA_SHADER_CACHE_DISABLE");
    for (const char* name : {"BROWSER", "DEFAULT_BROWSER"}) qunsetenv(name);
    Platform::Process::keepUserEnvironment();
    // What the program sets for itself from here on.
    qputenv("PATH", path);
    qputenv("OXB_STARTED_AS", "program");
    qputenv("TMPDIR", "/nowhere/scratch");
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");

    const QString song = files.filePath(QStringLiteral("Dusk.talvek"));
    // Leaves an empty file behind: the temporary QFile closes it at the end of the statement.
    QFile(song).open(QIODevice::WriteOnly);
    struct Door {
        const char* name;
        std::function<void()> open;
        // The argument the opener must receive, as a URL. For reveal it is the folder's URL, not
        // the file's.
        QString handed;
    };
    WidgetPresenter presenter;
    const Door doors[] = {
        {"a link", [] { LinkService::current().open(QUrl(QStringLiteral("https://example.com/a"))); },
         QStringLiteral("https://example.com/a")},
        {"a file", [&] { presenter.open(song); }, QUrl::fromLocalFile(song).toString()},
        {"the folder of a file", [&] { presenter.reveal(song); }, QUrl::fromLocalFile(files.path()).toString()},
    };
    for (const Door& door : doors) {
        // Emptied for each door, so a record from the one before cannot satisfy this one's wait.
        QDir(calls).removeRecursively();
        QDir().mkpath(calls);
        door.open();
        QStringList done;
        // When 30 seconds pass without a record the loop ends with an empty list, and the count
        // below reports the door by name.
        QDeadlineTimer deadline(30'000);
        // With the loop turning: the file manager's answer, or its absence, comes through it.
        while ((done = QDir(calls).entryList({QStringLiteral("*.done")})).isEmpty() && !deadline.hasExpired())
            QTest::qWait(20);
        ASSERT_EQ(done.size(), 1) << door.name << ": the opener did not start";
        QFile said(QDir(calls).filePath(done.front()));
        ASSERT_TRUE(said.open(QIODevice::ReadOnly));
        // Whole lines are compared, so a longer value that merely starts with the expected one
        // does not match.
        const QStringList lines = QString::fromUtf8(said.readAll()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(lines.contains(QStringLiteral("ARG=") + door.handed)) << door.name << ": " << lines.join(u' ').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("OXB_STARTED_AS=user"))) << door.name;
        EXPECT_TRUE(lines.contains(QStringLiteral("TMPDIR=") + files.path())) << door.name;
        // Matched by name up to the equals sign, so the variable fails the check whatever its
        // value.
        EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^MESA_SHADER_CACHE_DISABLE="))).size()) << door.name;
    }
    qunsetenv("OXB_STARTED_AS");
    qunsetenv("MESA_SHADER_CACHE_DISABLE");
}

}  // namespace
