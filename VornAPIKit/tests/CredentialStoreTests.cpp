/*
 * Runs the token stores against real files in a temporary folder and checks both what they return
 * and what they leave on disk. The fixture writes raw bytes to the credentials path, lets the
 * store load, save or clear, then reads the file, its mode bits and its folder without going
 * through the store. Loading yields tokens or nothing, while saving yields a result that a caller
 * can test for failure. The last tests need no file: they cover the default path, the memory store
 * with its save log, and the expiry check.
 */
#include "VornAPIKit/Core/FileCredentialStore.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "tools/testing/PermissionsHold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

using namespace VornAPIKit;

namespace {

class FileStoreTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: path is built from dir and store
    // from path, so these three lines must keep their order. The vorn folder inside dir does not
    // exist yet, which leaves its creation to the first save.
    QTemporaryDir dir{QStringLiteral(OXB_TEST_TMP "/creds-XXXXXX")};
    QString path = dir.filePath(QStringLiteral("vorn/credentials.json"));
    FileCredentialStore store{path};

    // Puts bytes on disk without the store, so a test can plant content that a save would not
    // produce. The ASSERT returns from this helper only; the calling test runs on after a failure.
    void write(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Parses the whole file rather than the tokens, so that members outside VornTokens, such as
    // "user", can be compared too.
    JSONValue read()
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return JSONValue::parse(file.readAll());
    }
    static int modeOf(const QString &p)
    {
        // Zeroed first, so a path that cannot be examined gives mode 0 instead of stray memory.
        struct stat info {};
        ::stat(QFile::encodeName(p).constData(), &info);
        return int(info.st_mode & 0777);
    }
};

TEST_F(FileStoreTest, LoadsTheCommandLineToolsFileByItsOwnRules)
{
    struct Case {
        QByteArray file;
        std::optional<VornTokens> expected;
    };
    // Only the two token strings decide whether a load succeeds; the expiry is lenient. Fractions
    // are cut toward zero (1.9 gives 1, -1.9 gives -1), and a missing or quoted expiry gives 0. An
    // empty or non-string refresh token means no tokens.
    const std::vector<Case> cases{
        {R"({"access_token":"a","refresh_token":"r","expires_at":1.9})", VornTokens{"a", "r", 1}},
        {R"({"access_token":"a","refresh_token":"r","expires_at":-1.9})", VornTokens{"a", "r", -1}},
        {R"({"access_token":"a","refresh_token":"r","expires_at":"1700000000"})", VornTokens{"a", "r", 0}},
        {R"({"access_token":"a","refresh_token":"r"})", VornTokens{"a", "r", 0}},
        {R"({"access_token":"a","refresh_token":"","expires_at":5})", std::nullopt},
        {R"({"access_token":"a","refresh_token":7})", std::nullopt},
        {R"(["a","r"])", std::nullopt},
        {"{broken", std::nullopt},
        // 16,000 nested arrays in 32 kB: unreadable, not a crash.
        {QByteArray(16000, '[') + QByteArray(16000, ']'), std::nullopt},
    };
    for (const auto &c : cases) {
        write(c.file);
        EXPECT_EQ(store.load(), c.expected) << c.file.constData();
    }
}

TEST_F(FileStoreTest, SavesAtomicallyForTheOwnerOnlyAndKeepsOtherMembers)
{
    const VornTokens tokens{"acc", "ref", 1700000000};
    EXPECT_EQ(store.saveReporting(tokens), CredentialSaveResult::saved());
    EXPECT_EQ(store.load(), tokens);
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), 0700);
    // Hidden files are counted because the temporaries have names that begin with a dot.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";

    // The "user" member has no place in VornTokens, so it survives a save only if the store merges
    // into the existing object.
    write(R"({"access_token":"old","refresh_token":"old","expires_at":1,"user":{"id":"u1"}})");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    store.save(tokens);
    EXPECT_EQ(read(), JSONValue::parse(R"({"access_token":"acc","refresh_token":"ref","expires_at":1700000000,"user":{"id":"u1"}})"));
    EXPECT_EQ(modeOf(path), 0600) << "a replaced file is the owner's alone again";

    store.clear();
    // Clearing blanks the token members and keeps the file for the sake of the others. The empty
    // refresh token is what then makes load return nothing.
    EXPECT_EQ(read(), JSONValue::parse(R"({"access_token":"","refresh_token":"","expires_at":0,"user":{"id":"u1"}})"));
    EXPECT_FALSE(store.load());

    // This is valid JSON but not an object, so there are no members to carry over and the save
    // writes a fresh object.
    write("[1,2]");
    store.save(tokens);
    EXPECT_EQ(read(), JSONValue::parse(R"({"access_token":"acc","refresh_token":"ref","expires_at":1700000000})"));
}

TEST_F(FileStoreTest, AnUnreadableFileIsKeptAsideNotReplaced)
{
    const QDir folder(QFileInfo(path).absolutePath());
    // The text starts with a "user" member that could matter to someone, but it cannot be parsed,
    // so a save has nothing to merge with. The final comparison is byte for byte.
    const QByteArray unreadable = "{\"user\":{\"id\":\"u1\"}," + QByteArray(16000, '[');
    write(unreadable);
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(folder.entryList({QStringLiteral("credentials.json.bad-*")}, QDir::Files).isEmpty()) << "loading moves nothing";

    const VornTokens tokens{"acc", "ref", 5};
    EXPECT_TRUE(store.saveReporting(tokens).isSaved());
    EXPECT_EQ(store.load(), tokens);
    const QStringList aside = folder.entryList({QStringLiteral("credentials.json.bad-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(folder.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), unreadable);
}

TEST_F(FileStoreTest, TemporariesOfSavesThatDiedAreRemoved)
{
    ASSERT_TRUE(store.saveReporting(VornTokens{"a", "r", 1}).isSaved());
    const QDir folder(QFileInfo(path).absolutePath());
    // What a save killed between creating its temporary file and renaming it leaves behind.
    for (const char *name : {".credentials.json.Ab3xYz", ".credentials.json.000000", ".credentials.json.q9Q9q9"}) {
        QFile leftover(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write(R"({"access_token":"secret")");
    }
    // A save in progress elsewhere holds a lock on its temporary file; it is left alone.
    const QString busy = folder.filePath(QStringLiteral(".credentials.json.Busy00"));
    QFile busyFile(busy);
    ASSERT_TRUE(busyFile.open(QIODevice::WriteOnly));
    // A flock belongs to the open file, not to the process, so this lock also holds against a
    // second open of the same file within this test.
    ASSERT_EQ(::flock(busyFile.handle(), LOCK_EX), 0);
    // Names of other files are not the store's.
    QFile other(folder.filePath(QStringLiteral(".credentials.json.toolong")));
    // The ending has seven characters where the temporaries above have six, so it must not be
    // taken for one of them.
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    FileCredentialStore fresh(path);
    EXPECT_EQ(fresh.load(), (VornTokens{"a", "r", 1}));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden),
              (QStringList{".credentials.json.Busy00", ".credentials.json.toolong", "credentials.json"}));

    // Closing the file drops the lock. The next save then treats the same file as a leftover and
    // removes it.
    busyFile.close();
    EXPECT_TRUE(fresh.saveReporting(VornTokens{"b", "r", 2}).isSaved());
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), (QStringList{".credentials.json.toolong", "credentials.json"}));
}

TEST_F(FileStoreTest, ClearCreatesNothing)
{
    store.clear();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(FileStoreTest, AFailedWriteIsReportedAndLosesNothing)
{
    // The test relies on mode bits refusing a write, which they do not do for root. A non-empty
    // problem skips it.
    const OxbTesting::PermissionsHold hold;
    if (!hold.problem().empty())
        GTEST_SKIP() << hold.problem();
    const VornTokens first{"a1", "r1", 1};
    ASSERT_TRUE(store.saveReporting(first).isSaved());
    // A folder the store may not write into: the save must say so and the old file must stay.
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0500), 0);
    // The result is kept and the mode restored before anything is checked, because load and the
    // removal of the temporary folder need a usable folder again.
    const CredentialSaveResult result = store.saveReporting(VornTokens{"a2", "r2", 2});
    ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0700);
    EXPECT_FALSE(result.isSaved());
    EXPECT_EQ(store.load(), first);
}

TEST_F(FileStoreTest, AFolderInTheWayIsReportedAsAFailure)
{
    // The credentials file's folder cannot be made where a plain file stands.
    write("x");
    // The path runs through credentials.json itself, which is a plain file here and so cannot
    // contain "inner".
    FileCredentialStore blocked(path + QStringLiteral("/inner/credentials.json"));
    EXPECT_FALSE(blocked.saveReporting(VornTokens{"a", "r", 1}).isSaved());
}

TEST(FileCredentialStore, DefaultFileLiesInTheVornFolderOfTheDataHome)
{
    // Only the ending is compared, since the part before it depends on the user's environment.
    EXPECT_TRUE(FileCredentialStore::vornspaceCLIDefault().endsWith(QStringLiteral("/vorn/credentials.json")));
}

TEST(CredentialStores, MemoryStoreAndSaveLog)
{
    MemoryCredentialStore memory;
    EXPECT_FALSE(memory.load());
    EXPECT_TRUE(memory.saveReporting(VornTokens{"a", "r", 1}).isSaved());
    EXPECT_EQ(memory.load(), (VornTokens{"a", "r", 1}));
    memory.clear();
    EXPECT_FALSE(memory.load());

    CredentialSaveLog log;
    EXPECT_FALSE(log.last());
    log.record(CredentialSaveResult::failed(-25300));
    EXPECT_EQ(log.last()->failureStatus(), -25300);
    log.reset();
    EXPECT_FALSE(log.last());
}

TEST(VornTokens, NearExpiryIncludesTheWindowsEdge)
{
    // At 900 there are 100 seconds left: a window of 100 counts as near, 99 does not. At 1001 the
    // tokens have already expired, which counts even with a window of 0.
    const VornTokens tokens{"a", "r", 1000};
    const QDateTime now = QDateTime::fromSecsSinceEpoch(900);
    EXPECT_TRUE(tokens.isNearExpiry(100, now));
    EXPECT_FALSE(tokens.isNearExpiry(99, now));
    EXPECT_TRUE(tokens.isNearExpiry(0, QDateTime::fromSecsSinceEpoch(1001)));
}

} // namespace
