#include "TestSupport.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/KeychainCredentialStore.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

using namespace VornAPIKit;

namespace {

// A real gnome-keyring-daemon on a private session bus (dbus-run-session), with its home, data and
// runtime folders in a temporary folder: the user's own keyring is never reached.
class KeyringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir(QStringLiteral(OXB_TEST_TMP "/keyring-XXXXXX"));
        session = new QProcess;
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty()) {
            problem = "dbus-run-session, gnome-keyring-daemon or secret-tool is not installed";
            return;
        }
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home->filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home->filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("KEYRING_TEST_PASSWORD"), QStringLiteral("test-password"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        session->setProcessEnvironment(environment);
        session->setProcessChannelMode(QProcess::SeparateChannels);
        session->start(QStringLiteral("dbus-run-session"),
                       {QStringLiteral("--"), QStringLiteral("bash"),
                        QStringLiteral(OXB_SOURCE_DIR "/VornAPIKit/tests/server/keyring_session.sh")});
        // No time limit: the bus and the daemon take seconds to start on a busy machine, and a limit
        // would turn the keyring tests into skips there. The session either prints its bus or ends.
        QByteArray line;
        while (!line.contains('\n') && session->waitForReadyRead(-1))
            line += session->readAllStandardOutput();
        if (!line.startsWith("BUS ")) {
            problem = "the keyring daemon did not start headless: " + session->readAllStandardError().toStdString();
            return;
        }
        const QByteArray address = line.mid(4).trimmed();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
        // Before the first keyring call of this process: libsecret connects to this bus only.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
        ready = true;
    }
    static void TearDownTestSuite()
    {
        session->closeWriteChannel();
        if (!session->waitForFinished(5000)) {
            session->kill();
            session->waitForFinished(3000);
        }
        delete session;
        delete home;
    }
    void SetUp() override
    {
        if (!ready)
            GTEST_SKIP() << "keyring test skipped: " << problem;
        KeychainCredentialStore(QStringLiteral("com.harbex.vorn"), QStringLiteral("auth_tokens"),
                                KeychainCredentialStore::shippingClientsMirrorAccount)
            .clear();
    }

    // secret-tool on the same private bus.
    static QString secretTool(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("secret-tool"), arguments);
        tool.write(input);
        tool.closeWriteChannel();
        tool.waitForFinished(-1); // the tool always ends; on a busy machine it may take seconds
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    static QString lookup(const QString &account)
    {
        return secretTool({QStringLiteral("lookup"), QStringLiteral("user"), account, QStringLiteral("server"),
                           QStringLiteral("com.harbex.vorn")});
    }
    static int itemCount(const QString &account)
    {
        const QString listing = secretTool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("user"), account,
                                            QStringLiteral("server"), QStringLiteral("com.harbex.vorn")});
        return int(listing.count(QStringLiteral("secret = ")));
    }

    static inline QTemporaryDir *home = nullptr;
    static inline QProcess *session = nullptr;
    static inline QProcessEnvironment environment;
    static inline bool ready = false;
    static inline std::string problem;
};

TEST_F(KeyringTest, SavesThePairAndItsMirrorWhereOtherClientsFindThem)
{
    KeychainCredentialStore store = KeychainCredentialStore::sharedWithShippingClients();
    EXPECT_EQ(store.service(), QStringLiteral("com.harbex.vorn"));
    const VornTokens tokens{"access-1", "refresh-1", 1700000000};
    EXPECT_EQ(store.saveReporting(tokens), CredentialSaveResult::saved());
    EXPECT_EQ(store.load(), tokens);
    EXPECT_EQ(JSONDecoder::decode<VornTokens>(lookup(QStringLiteral("auth_tokens")).toUtf8()), tokens);
    EXPECT_EQ(lookup(QStringLiteral("access_token")), QStringLiteral("access-1"));
}

TEST_F(KeyringTest, SavingAgainReplacesTheItemsInsteadOfAddingMore)
{
    KeychainCredentialStore store = KeychainCredentialStore::sharedWithShippingClients();
    ASSERT_TRUE(store.saveReporting(VornTokens{"a1", "r1", 1}).isSaved());
    ASSERT_TRUE(store.saveReporting(VornTokens{"a2", "r2", 2}).isSaved());
    EXPECT_EQ(store.load(), (VornTokens{"a2", "r2", 2}));
    EXPECT_EQ(itemCount(QStringLiteral("auth_tokens")), 1);
    EXPECT_EQ(itemCount(QStringLiteral("access_token")), 1);
    EXPECT_EQ(lookup(QStringLiteral("access_token")), QStringLiteral("a2"));
}

TEST_F(KeyringTest, ClearRemovesBothItems)
{
    KeychainCredentialStore store = KeychainCredentialStore::sharedWithShippingClients();
    ASSERT_TRUE(store.saveReporting(VornTokens{"a", "r", 1}).isSaved());
    store.clear();
    EXPECT_FALSE(store.load());
    EXPECT_EQ(itemCount(QStringLiteral("auth_tokens")), 0);
    EXPECT_EQ(itemCount(QStringLiteral("access_token")), 0);
    store.clear();
    EXPECT_FALSE(store.load());
}

TEST_F(KeyringTest, AStoreWithoutMirrorTouchesOnlyThePair)
{
    KeychainCredentialStore store(QStringLiteral("com.harbex.vorn"), QStringLiteral("auth_tokens"), std::nullopt);
    ASSERT_TRUE(store.saveReporting(VornTokens{"a", "r", 1}).isSaved());
    EXPECT_EQ(itemCount(QStringLiteral("access_token")), 0);
}

TEST_F(KeyringTest, AnItemWrittenBySomethingElseLoadsAsNothing)
{
    secretTool({QStringLiteral("store"), QStringLiteral("--label=other"), QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain"),
                QStringLiteral("user"), QStringLiteral("auth_tokens"), QStringLiteral("server"), QStringLiteral("com.harbex.vorn"),
                QStringLiteral("type"), QStringLiteral("plaintext")},
               R"({"access_token":"a"})");
    ASSERT_EQ(itemCount(QStringLiteral("auth_tokens")), 1);
    EXPECT_FALSE(KeychainCredentialStore::sharedWithShippingClients().load());
}

// Runs last in this suite: it restarts the keyring daemon.
TEST_F(KeyringTest, ARefusedSaveIsReportedAndKeepsTheEarlierSignIn)
{
    KeychainCredentialStore store = KeychainCredentialStore::sharedWithShippingClients();
    ASSERT_TRUE(store.saveReporting(VornTokens{"kept", "kept-r", 1}).isSaved());
    // A locked keyring refuses new items (no one can answer the unlock prompt here).
    secretTool({QStringLiteral("lock"), QStringLiteral("--collection=login")});
    const CredentialSaveResult result = store.saveReporting(VornTokens{"lost", "lost-r", 2});
    EXPECT_FALSE(result.isSaved());
    EXPECT_NE(result.failureStatus(), KeychainCredentialStore::itemNotFoundStatus);

    QProcess unlock;
    unlock.setProcessEnvironment(environment);
    unlock.start(QStringLiteral("gnome-keyring-daemon"),
                 {QStringLiteral("--unlock"), QStringLiteral("--replace"), QStringLiteral("--components=secrets")});
    unlock.write("test-password");
    unlock.closeWriteChannel();
    ASSERT_TRUE(unlock.waitForFinished(-1)); // false only when it could not run
    EXPECT_EQ(JSONDecoder::decode<VornTokens>(lookup(QStringLiteral("auth_tokens")).toUtf8()), (VornTokens{"kept", "kept-r", 1}));
    EXPECT_EQ(lookup(QStringLiteral("access_token")), QStringLiteral("kept"));
}

} // namespace
