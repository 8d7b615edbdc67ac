// The assistant's connection settings: the two addresses in the settings, the key in a keychain.
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"
#include "OxbaneStudio/Model/Zorlo/ZorloForgetMarker.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeychain.h"

#include "VornAPIKit/Config/VornEnvironment.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace OxbaneStudio;

namespace {

const QString service = ZorloConnection::keychainService;
const QString account = ZorloConnection::keychainAccount;

// A keychain that refuses every change, as a locked or missing keyring does.
class RefusingKeychain : public MemoryKeychain {
public:
    std::optional<QString> write(const QString &, const QString &, const QString &) override { return QStringLiteral("locked"); }
    std::optional<QString> remove(const QString &, const QString &) override { return QStringLiteral("locked"); }
};

// What a stalled keychain's call waits on until the test opens it, or `limit` passes.
class KeyringGate {
public:
    void wait(std::chrono::seconds limit)
    {
        std::unique_lock hold(lock_);
        opened_.wait_for(hold, limit, [this] { return open_; });
    }
    void open()
    {
        std::lock_guard hold(lock_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A keychain whose reads wait until the test lets them answer, as a keyring that is starting does
// (five seconds at most, so a read made on the test's own thread shows as a failure, not a hang).
class SlowKeychain : public MemoryKeychain {
public:
    // What the keyring held when the read began: a key set while it is under way is not in its answer.
    std::optional<QString> read(const QString &service, const QString &account) override
    {
        std::optional<QString> held = MemoryKeychain::read(service, account);
        began_ = true;
        gate_.wait(std::chrono::seconds(5));
        returned_ = true;
        return held;
    }
    bool began() const { return began_; }
    bool returned() const { return returned_; }
    void answer() { gate_.open(); }

private:
    KeyringGate gate_;
    std::atomic<bool> began_ = false, returned_ = false;
};

// A keychain that logs each change it is asked for, takes `firstDelay` over the first one and
// refuses every key that begins with "refused" (as a keyring that is locked meanwhile does).
class LoggingKeychain : public MemoryKeychain {
public:
    explicit LoggingKeychain(std::chrono::milliseconds firstDelay) : firstDelay_(firstDelay) {}
    std::optional<QString> write(const QString &service, const QString &account, const QString &text) override
    {
        if (wait("write " + text))
            return QStringLiteral("locked");
        return MemoryKeychain::write(service, account, text);
    }
    std::optional<QString> remove(const QString &service, const QString &account) override
    {
        wait("remove");
        return MemoryKeychain::remove(service, account);
    }
    QStringList log()
    {
        std::lock_guard hold(logLock_);
        return log_;
    }

private:
    // Whether the change is refused.
    bool wait(const QString &change)
    {
        bool first = false;
        {
            std::lock_guard hold(logLock_);
            first = !began_;
            began_ = true;
        }
        if (first)
            std::this_thread::sleep_for(firstDelay_);
        std::lock_guard hold(logLock_);
        log_ << change;
        return change.startsWith("write refused");
    }
    std::chrono::milliseconds firstDelay_;
    std::mutex logLock_;
    bool began_ = false;
    QStringList log_;
};

class Connection : public ::testing::Test {
protected:
    // Turns this thread's events until the keyring has answered every change asked of it.
    static bool answered(const ZorloConnection &connection)
    {
        return QTest::qWaitFor([&] { return !connection.keyringBusy(); }, 10000);
    }

    QTemporaryDir folder{QStringLiteral(OXB_TEST_TMP "/connection-XXXXXX")};
    Platform::Settings::SettingsStore settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    std::shared_ptr<MemoryKeychain> keychain = std::make_shared<MemoryKeychain>();
};

TEST_F(Connection, LoadsWhatIsStoredAndWritesNothingBack)
{
    settings.setValue(ZorloConnection::hostKey, "https://vorn.example");
    keychain->write(service, account, "k-1");
    ZorloConnection connection(settings, keychain);
    EXPECT_EQ(connection.host(), "https://vorn.example");
    EXPECT_EQ(connection.localModelServer(), "");
    EXPECT_EQ(connection.token(), QString("k-1"));
    EXPECT_EQ(connection.revision(), 0);
    EXPECT_FALSE(settings.contains(ZorloConnection::localModelServerKey));
}

// Read aside, the key comes after the connection stands: taken in with a new revision, so the
// assistant's screen applies it; or, when a key was set while the keyring had not answered yet, the
// late answer changes nothing. A keyring that holds no key changes nothing either.
TEST_F(Connection, AKeyReadAsideIsTakenInWhenItComesUnlessOneWasSetMeanwhile)
{
    struct Case {
        const char *stored;
        const char *setMeanwhile;
        std::optional<QString> held;
        int revisions;
    };
    const Case cases[] = {
        {"k-1", nullptr, QString("k-1"), 1},
        {"k-1", "k-2", QString("k-2"), 1},
        {nullptr, nullptr, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setMeanwhile ? c.setMeanwhile : c.stored ? c.stored : "none");
        auto slow = std::make_shared<SlowKeychain>();
        if (c.stored)
            slow->MemoryKeychain::write(service, account, c.stored);
        auto connection = std::make_unique<ZorloConnection>(settings, slow, nullptr, ZorloConnection::KeyRead::aside);
        ASSERT_TRUE(QTest::qWaitFor([&] { return slow->began(); }, 10000));
        EXPECT_EQ(connection->token(), std::nullopt) << "the key was read before the keyring answered";
        QSignalSpy revisions(connection.get(), &ZorloConnection::revisionChanged);
        if (c.setMeanwhile)
            connection->setToken(c.setMeanwhile);
        revisions.clear();
        slow->answer();
        // The answer is handed to this thread just after the read: once the read has returned, a
        // while of this thread's events takes it in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return slow->returned(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return connection->token() == c.held; }, 10000));
        QTest::qWait(100);
        EXPECT_EQ(connection->token(), c.held);
        EXPECT_EQ(revisions.count(), c.setMeanwhile ? 0 : c.revisions);
    }
}

TEST_F(Connection, KeysAreTrimmedKeptAndRemovedEachChangeCounting)
{
    ZorloConnection connection(settings, keychain);
    QSignalSpy tokenChanges(&connection, &ZorloConnection::tokenChanged);
    connection.setToken("  key-1 \n");
    ASSERT_TRUE(answered(connection));
    EXPECT_EQ(keychain->read(service, account), QString("key-1"));
    EXPECT_EQ(connection.token(), QString("key-1"));
    connection.setToken("key-2");
    ASSERT_TRUE(answered(connection));
    EXPECT_EQ(keychain->read(service, account), QString("key-2"));
    connection.setToken(" \t\n");
    ASSERT_TRUE(answered(connection));
    EXPECT_EQ(keychain->read(service, account), std::nullopt);
    EXPECT_EQ(connection.token(), std::nullopt);
    connection.setToken("");
    ASSERT_TRUE(answered(connection));
    EXPECT_EQ(connection.revision(), 4);
    EXPECT_EQ(tokenChanges.count(), 3);

    QSignalSpy hostChanges(&connection, &ZorloConnection::hostChanged);
    connection.setHost("https://a.example");
    connection.setHost("https://a.example");
    EXPECT_EQ(hostChanges.count(), 1);
    EXPECT_EQ(connection.revision(), 6);
    EXPECT_EQ(settings.value(ZorloConnection::hostKey).toString(), "https://a.example");
    connection.setLocalModelServer("http://box:8080");
    EXPECT_EQ(settings.value(ZorloConnection::localModelServerKey).toString(), "http://box:8080");
    EXPECT_EQ(connection.revision(), 7);
}

TEST_F(Connection, PlatformAddressAndSummary)
{
    const QUrl fallback = VornAPIKit::VornEnvironment::production().apiBaseURL;
    const QString dash = QString::fromUtf8("\u2014");
    struct Case {
        const char *host;
        std::optional<QString> token;
        const char *server;
        QUrl base;
        QString summary;
    };
    const std::vector<Case> cases{
        {"", std::nullopt, "", fallback, "No token and no model server " + dash + " Zorlo answers from the lab source."},
        {"vorn.example", std::nullopt, "   ", fallback, "No token and no model server " + dash + " Zorlo answers from the lab source."},
        {"  https://vorn.example/api ", QString("k"), "http://box:8080/v1/", QUrl("https://vorn.example/api"), "Signed in to vorn.example"},
        {"", QString(""), "http://box:8080/v1/", fallback, "No token " + dash + " the lab source, or the model server at box"},
        {"http://127.0.0.1:9000", QString("k"), "", QUrl("http://127.0.0.1:9000"), "Signed in to 127.0.0.1"},
        // A key is never sent in the clear to another computer: no platform source, and the line says why.
        {"http://vorn.example", QString("k"), "", QUrl("http://vorn.example"),
         "Not signed in: the key goes only to https addresses (plain http only on this computer), and http://vorn.example is not one."},
    };
    for (const Case &c : cases) {
        settings.setValue(ZorloConnection::hostKey, QString::fromUtf8(c.host));
        settings.setValue(ZorloConnection::localModelServerKey, QString::fromUtf8(c.server));
        ZorloConnection connection(settings, keychain);
        connection.assignToken(c.token);
        EXPECT_EQ(connection.apiBaseURL(), c.base) << c.host;
        EXPECT_EQ(connection.summary(), c.summary) << c.host;
        const bool keyTravels = c.token && !c.token->isEmpty() && c.summary.startsWith("Signed in");
        EXPECT_EQ(connection.platformToken().has_value(), keyTravels) << c.host;
    }
    EXPECT_TRUE(QUrl(fallback).scheme() == "https");
}

// A key the keyring refuses is used for the session, and the refusal is said beside the status
// line; the next start reads what the keyring holds. A removal it refuses still leaves no key.
TEST_F(Connection, ARefusedKeyIsUsedForTheSessionWithTheRefusalBesideTheStatusLine)
{
    auto refusing = std::make_shared<RefusingKeychain>();
    {
        ZorloConnection connection(settings, refusing);
        connection.setToken("key-1");
        ASSERT_TRUE(answered(connection));
        EXPECT_EQ(connection.token(), QString("key-1"));
        EXPECT_TRUE(connection.keyRefused());
        EXPECT_EQ(connection.revision(), 1) << "the key set once, and kept";
        EXPECT_EQ(connection.summary(), "The keyring refused the key: locked; it is used until the studio quits. Signed in to api.vorn.space");
    }
    EXPECT_EQ(ZorloConnection(settings, refusing).token(), std::nullopt) << "the next start";

    refusing->MemoryKeychain::write(service, account, "old");
    ZorloConnection holding(settings, refusing);
    holding.setToken("");
    ASSERT_TRUE(answered(holding));
    EXPECT_EQ(holding.token(), std::nullopt);
    EXPECT_EQ(holding.summary(), QString::fromUtf8("The keyring refused to remove the key: locked. No token and no model server \u2014 "
                                                   "Zorlo answers from the lab source."));
}

// A keychain whose removals wait until the test lets them go, as a stalled keyring does (ten
// seconds at most).
class StallingKeychain : public MemoryKeychain {
public:
    std::optional<QString> remove(const QString &service, const QString &account) override
    {
        gate_.wait(std::chrono::seconds(10));
        return MemoryKeychain::remove(service, account);
    }
    void release() { gate_.open(); }

private:
    KeyringGate gate_;
};

// A Forget is marked on the disk before the keyring is asked: with the keyring stalled, the mark
// stays, and the next start removes the key before reading it and says so (or, refused, uses no
// key). A removal or a newer key that landed takes the mark away.
TEST_F(Connection, AForgetTheKeyringHasNotDoneIsDoneAtTheNextStart)
{
    ZorloForgetMarker marker(folder.filePath("zorlo-key-forgotten"));
    auto stalled = std::make_shared<StallingKeychain>();
    stalled->MemoryKeychain::write(service, account, "k-old");
    {
        ZorloConnection connection(settings, stalled, nullptr, ZorloConnection::KeyRead::now, &marker);
        ASSERT_EQ(connection.token(), QString("k-old"));
        connection.setToken("");
        ASSERT_TRUE(ZorloForgetMarker::settle(std::chrono::seconds(10)));
        EXPECT_TRUE(marker.pending()) << "no mark while the keyring stalls";
        EXPECT_TRUE(connection.keyringBusy());
    }
    struct Row {
        const char *what;
        std::shared_ptr<MemoryKeychain> keyring;
        QString note;
        bool markStays;
    };
    const Row rows[] = {
        {"a keyring that refuses", std::make_shared<RefusingKeychain>(),
         "The keyring refused to remove the key forgotten before the last quit: locked; it is not used.", true},
        {"a keyring that removes it", std::make_shared<MemoryKeychain>(),
         "The key forgotten before the last quit was removed from the keyring.", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        row.keyring->MemoryKeychain::write(service, account, "k-old");
        ASSERT_TRUE(marker.pending());
        ZorloConnection next(settings, row.keyring, nullptr, ZorloConnection::KeyRead::now, &marker);
        EXPECT_EQ(next.token(), std::nullopt) << "the forgotten key was read";
        EXPECT_EQ(next.keyringNote(), row.note);
        EXPECT_TRUE(next.summary().startsWith(row.note + u' ')) << next.summary().toStdString();
        EXPECT_EQ(row.keyring->MemoryKeychain::read(service, account), row.markStays ? std::optional<QString>("k-old") : std::nullopt);
        ASSERT_TRUE(ZorloForgetMarker::settle(std::chrono::seconds(10)));
        EXPECT_EQ(marker.pending(), row.markStays);
    }
    stalled->release();

    // Landed: a Forget, and a Forget followed by a newer key.
    for (const QStringList &changes : {QStringList{""}, QStringList{"", "k-new"}}) {
        SCOPED_TRACE(changes.join(", ").toStdString());
        ZorloConnection connection(settings, keychain, nullptr, ZorloConnection::KeyRead::now, &marker);
        for (const QString &change : changes)
            connection.setToken(change);
        ASSERT_TRUE(answered(connection));
        ASSERT_TRUE(ZorloForgetMarker::settle(std::chrono::seconds(10)));
        EXPECT_FALSE(marker.pending());
        EXPECT_EQ(connection.keyringNote(), std::nullopt) << "a change that landed is not said";
    }
}

// Changes reach the keyring one after the other in the order they were made, however long each
// takes, while the connection uses the newest key at once and goes on using it; once the keyring
// has answered the last, the status line says only a refusal.
TEST_F(Connection, KeyChangesReachTheKeyringInTheirOrderAndTheNewestIsUsedMeanwhile)
{
    const QString removed = QString::fromUtf8("No token and no model server \u2014 Zorlo answers from the lab source.");
    const QString refused = "The keyring refused the key: locked; it is used until the studio quits. Signed in to api.vorn.space";
    struct Case {
        const char *stored;
        QStringList changes;
        QStringList reached;
        std::optional<QString> held;
        QString summary;
    };
    const Case cases[] = {
        {nullptr, {"k-1", ""}, {"write k-1", "remove"}, std::nullopt, removed},
        {nullptr, {" k-1", "k-2 "}, {"write k-1", "write k-2"}, QString("k-2"), "Signed in to api.vorn.space"},
        {"k-0", {"k-1", "refused-2"}, {"write k-1", "write refused-2"}, QString("k-1"), refused},
        {"k-0", {"refused-1", "k-2"}, {"write refused-1", "write k-2"}, QString("k-2"), "Signed in to api.vorn.space"},
        {"k-0", {"refused-1"}, {"write refused-1"}, QString("k-0"), refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.changes.join(", ").toStdString());
        // The first change takes longest: a keyring that took them on threads of their own would end
        // with the first.
        auto logging = std::make_shared<LoggingKeychain>(std::chrono::milliseconds(300));
        if (c.stored)
            logging->MemoryKeychain::write(service, account, c.stored);
        ZorloConnection connection(settings, logging);
        for (const QString &change : c.changes) {
            connection.setToken(change);
            const QString newest = change.trimmed();
            EXPECT_EQ(connection.token(), newest.isEmpty() ? std::nullopt : std::optional<QString>(newest));
            EXPECT_TRUE(connection.keyringBusy());
            EXPECT_TRUE(connection.summary().startsWith(newest.isEmpty() ? QString::fromUtf8("Removing the key from the keyring\u2026 ")
                                                                          : QString::fromUtf8("Saving the key in the keyring\u2026 ")))
                << connection.summary().toStdString();
        }
        ASSERT_TRUE(answered(connection));
        EXPECT_EQ(logging->log(), c.reached);
        EXPECT_EQ(logging->read(service, account), c.held);
        // The newest key stays in use, kept or refused.
        const QString newest = c.changes.last().trimmed();
        EXPECT_EQ(connection.token(), newest.isEmpty() ? std::nullopt : std::optional<QString>(newest));
        EXPECT_EQ(connection.summary(), c.summary);
    }
}

} // namespace
