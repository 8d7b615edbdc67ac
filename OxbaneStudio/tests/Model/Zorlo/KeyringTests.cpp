// The workspace key in a real keyring (a private gnome-keyring-daemon), and with no keyring at all.
#include "ZorloTestSupport.h"

#include "VornAPIKit/tests/KeyringSession.h"

#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeychain.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QSettings>
#include <QTest>

using namespace OxbaneStudio;

namespace {

// Does two jobs in the child's environment: its presence marks the process as the child, and its
// value is the home folder to use.
const char *const keyringChildSwitch = "ZORLO_NO_KEYRING_CHILD";

// Turns this thread's events until the keyring has answered every change asked of it.
bool answered(const ZorloConnection &connection)
{
    // Keeps the event loop turning while it waits, and gives false after 30 seconds; callers
    // assert on it so a stuck keyring fails the test.
    return QTest::qWaitFor([&] { return !connection.keyringBusy(); }, 30000);
}

// Every file under `folder` whose bytes hold `secret`.
QStringList filesHolding(const QString &folder, const QByteArray &secret)
{
    QStringList found;
    // Hidden files are included because settings and caches often sit under names that begin with
    // a dot.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened is passed over and does not count as holding the secret.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
            found << file.fileName();
    }
    return found;
}

// Each test starts with its own settings file, and looks at the keyring from outside
// ZorloConnection to see what was really stored.
class ZorloKeyring : public OwnKeyringTest {
protected:
    ZorloKeyring() : OwnKeyringTest(OXB_TEST_TMP "/zorlo-keyring-XXXXXX") {}
    QString lookup() const
    {
        // Asks by the same server and user attributes the connection's key is filed under. An
        // empty answer means no such item, which the test of clearing the key relies on.
        return keyring->secretTool({"lookup", "server", ZorloConnection::keychainService, "user", ZorloConnection::keychainAccount});
    }
    int itemCount() const
    {
        // The listing has one "secret = " line for each item found, so counting them counts the
        // items.
        return int(keyring->secretTool({"search", "--all", "server", ZorloConnection::keychainService, "user", ZorloConnection::keychainAccount})
                       .count("secret = "));
    }

    // Declared before `settings`, whose path is made from it. Members are destroyed in reverse, so
    // the settings are gone before the folder is removed.
    QTemporaryDir folder{QStringLiteral(OXB_TEST_TMP "/zorlo-settings-XXXXXX")};
    Platform::Settings::SettingsStore settings{folder.filePath("settings.ini"), QSettings::IniFormat};
};

TEST_F(ZorloKeyring, TheKeyLivesInTheKeyringOnlyAndOtherClientsReadIt)
{
    // The outer run only starts the test in a program of its own and returns; the steps below run
    // inside that program.
    if (!inItsOwnProgram())
        return runOnItsOwn();
    {
        ZorloConnection first(settings, std::make_shared<SecretServiceKeychain>());
        // The spaces and the line break are trimmed before storing, as the lookup below shows.
        first.setToken("  sk-first-71\n");
        ASSERT_TRUE(answered(first));
        EXPECT_EQ(lookup(), "sk-first-71");
        first.setToken("sk-second-72");
        ASSERT_TRUE(answered(first));
        EXPECT_EQ(lookup(), "sk-second-72");
        EXPECT_EQ(first.keyringNote(), std::nullopt) << "a change that landed leaves the status line as it is";
        // The second key replaced the first instead of being filed beside it.
        EXPECT_EQ(itemCount(), 1);
        first.setHost("https://vorn.example");
    }
    // The first connection is gone by now, so the next one has to get the key from the keyring.
    // The flush puts the settings on disk, where filesHolding can search them.
    settings.flush();
    ZorloConnection next(settings, std::make_shared<SecretServiceKeychain>());
    EXPECT_EQ(next.token(), QString("sk-second-72"));
    EXPECT_EQ(next.summary(), "Signed in to vorn.example");
    EXPECT_TRUE(filesHolding(folder.path(), "sk-second-72").isEmpty());
    // A key of blanks trims to nothing, and that removes the item from the keyring.
    next.setToken(" ");
    ASSERT_TRUE(answered(next));
    EXPECT_EQ(next.keyringNote(), std::nullopt);
    EXPECT_EQ(lookup(), "");
    EXPECT_EQ(ZorloConnection(settings, std::make_shared<SecretServiceKeychain>()).token(), std::nullopt);
}

TEST_F(ZorloKeyring, ALockedKeyringRefusesTheKeyWhichIsUsedForTheSessionAndTheStatusLineSaysSo)
{
    if (!inItsOwnProgram())
        return runOnItsOwn();
    ZorloConnection connection(settings, std::make_shared<SecretServiceKeychain>());
    // Stored while the keyring is still open, so the end of the test can show that the refused key
    // did not overwrite it.
    connection.setToken("sk-kept-1");
    ASSERT_TRUE(answered(connection));
    ASSERT_EQ(connection.keyringNote(), std::nullopt);
    keyring->secretTool({"lock", "--collection=login"});
    connection.setToken("sk-lost-2");
    ASSERT_TRUE(answered(connection));
    EXPECT_EQ(connection.token(), QString("sk-lost-2")) << "the refused key is used for the session";
    EXPECT_TRUE(connection.summary().startsWith("The keyring refused the key: ")) << connection.summary().toStdString();
    // The keyring has to be open again before the lookup can read what it kept.
    ASSERT_TRUE(keyring->unlockAgain());
    EXPECT_EQ(lookup(), "sk-kept-1");
    EXPECT_TRUE(filesHolding(folder.path(), "sk-lost-2").isEmpty());
}

// Without any keyring the refusal shows, the key is used for the session and written nowhere: run in a child process
// whose session bus does not exist and whose home is a fresh folder.
TEST(ZorloNoKeyring, TheRefusalShowsAndNoFileHoldsTheKey)
{
    QTemporaryDir home(QStringLiteral(OXB_TEST_TMP "/zorlo-nokeyring-XXXXXX"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Names a socket that nobody creates in the fresh home, so the child cannot reach the session
    // bus of whoever runs the tests.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
    environment.insert("HOME", home.path());
    // These would take precedence over HOME and lead the child to the user's own folders; without
    // them its files stay where the search below looks.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.remove(name);
    environment.insert(keyringChildSwitch, home.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same test program again, limited to the one child test.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ZorloNoKeyringChild.*"});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: it is also 0 when the child test is skipped or the filter
    // matches nothing. This line shows that one test ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    // Searched after the child has ended, so whatever it wrote on its way out is included.
    EXPECT_EQ(filesHolding(home.path(), "sk-nowhere-3"), QStringList());
}

TEST(ZorloNoKeyringChild, SetsAKeyWithoutAKeyring)
{
    const QByteArray home = qgetenv(keyringChildSwitch);
    // In an ordinary run of the whole program the variable is unset, and the test steps aside.
    if (home.isEmpty())
        GTEST_SKIP() << "runs only as the child of ZorloNoKeyring";
    Platform::Settings::SettingsStore settings(QString::fromUtf8(home) + "/settings.ini", QSettings::IniFormat);
    ZorloConnection connection(settings, std::make_shared<SecretServiceKeychain>());
    connection.setToken("sk-nowhere-3");
    ASSERT_TRUE(answered(connection));
    EXPECT_EQ(connection.token(), QString("sk-nowhere-3")) << "the refused key is used for the session";
    EXPECT_TRUE(connection.summary().startsWith("The keyring refused the key: ")) << connection.summary().toStdString();
    // Gives the settings file something to hold, so the parent's search has a written file to go
    // through.
    connection.setHost("https://vorn.example");
    settings.flush();
}

} // namespace
