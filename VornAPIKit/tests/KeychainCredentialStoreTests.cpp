/*
 * Runs KeychainCredentialStore against a real keyring daemon and checks the result from outside
 * with secret-tool, a second client on the same private bus. Each test first hands itself to a
 * process of its own; only there does the fixture start a keyring, so store and helper calls must
 * come after that guard. As each process gets a fresh keyring, the item counts start from zero.
 */
#include "KeyringSession.h"
#include "TestSupport.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/KeychainCredentialStore.h"

using namespace VornAPIKit;

namespace {

class KeyringTest : public OwnKeyringTest {
protected:
    KeyringTest() : OwnKeyringTest(OXB_TEST_TMP "/keyring-XXXXXX") {}

    // Needs the keyring that SetUp makes in the test's own process; in the parent the pointer is
    // null.
    QString secretTool(const QStringList &arguments, const QByteArray &input = {}) const { return keyring->secretTool(arguments, input); }
    // Finds an item by the two attributes the store files it under, account as "user" and service
    // as "server", and returns its secret.
    QString lookup(const QString &account) const
    {
        return secretTool({QStringLiteral("lookup"), QStringLiteral("user"), account, QStringLiteral("server"),
                           QStringLiteral("com.harbex.vorn")});
    }
    int itemCount(const QString &account) const
    {
        // Without --all the tool shows just one match, which would hide duplicates. Each match
        // prints one "secret = " line, and those are counted.
        const QString listing = secretTool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("user"), account,
                                            QStringLiteral("server"), QStringLiteral("com.harbex.vorn")});
        return int(listing.count(QStringLiteral("secret = ")));
    }
};

TEST_F(KeyringTest, SavesThePairAndItsMirrorWhereOtherClientsFindThem)
{
    // The return is needed here: a skip inside runOnItsOwn leaves only that function, and the rest
    // of this body would then run without a keyring.
    if (!inItsOwnProgram())
        return runOnItsOwn();
    KeychainCredentialStore store = KeychainCredentialStore::sharedWithShippingClients();
    EXPECT_EQ(store.service(), QStringLiteral("com.harbex.vorn"));
    const VornTokens tokens{"access-1", "refresh-1", 1700000000};
    EXPECT_EQ(store.saveReporting(tokens), CredentialSaveResult::saved());
    EXPECT_EQ(store.load(), tokens);
    EXPECT_EQ(JSONDecoder::decode<VornTokens>(lookup(QStringLiteral("auth_tokens")).toUtf8()), tokens);
    // The mirror holds the bare access token, not the JSON that the pair's item holds.
    EXPECT_EQ(lookup(QStringLiteral("access_token")), QStringLiteral("access-1"));
}

TEST_F(KeyringTest, SavingAgainReplacesTheItemsInsteadOfAddingMore)
{
    if (!inItsOwnProgram())
        return runOnItsOwn();
    KeychainCredentialStore store = KeychainCredentialStore::sharedWithShippingClients();
    ASSERT_TRUE(store.saveReporting(VornTokens{"a1", "r1", 1}).isSaved());
    ASSERT_TRUE(store.saveReporting(VornTokens{"a2", "r2", 2}).isSaved());
    // The parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(store.load(), (VornTokens{"a2", "r2", 2}));
    EXPECT_EQ(itemCount(QStringLiteral("auth_tokens")), 1);
    EXPECT_EQ(itemCount(QStringLiteral("access_token")), 1);
    EXPECT_EQ(lookup(QStringLiteral("access_token")), QStringLiteral("a2"));
}

TEST_F(KeyringTest, ClearRemovesBothItems)
{
    if (!inItsOwnProgram())
        return runOnItsOwn();
    KeychainCredentialStore store = KeychainCredentialStore::sharedWithShippingClients();
    ASSERT_TRUE(store.saveReporting(VornTokens{"a", "r", 1}).isSaved());
    store.clear();
    EXPECT_FALSE(store.load());
    EXPECT_EQ(itemCount(QStringLiteral("auth_tokens")), 0);
    EXPECT_EQ(itemCount(QStringLiteral("access_token")), 0);
    // Clearing an already empty keyring must pass quietly, and loading still gives nothing.
    store.clear();
    EXPECT_FALSE(store.load());
}

TEST_F(KeyringTest, AStoreWithoutMirrorTouchesOnlyThePair)
{
    if (!inItsOwnProgram())
        return runOnItsOwn();
    // Service and account are those of the shared store, so a mirror written by mistake would turn
    // up in the count below.
    KeychainCredentialStore store(QStringLiteral("com.harbex.vorn"), QStringLiteral("auth_tokens"), std::nullopt);
    ASSERT_TRUE(store.saveReporting(VornTokens{"a", "r", 1}).isSaved());
    EXPECT_EQ(itemCount(QStringLiteral("access_token")), 0);
}

TEST_F(KeyringTest, AnItemWrittenBySomethingElseLoadsAsNothing)
{
    if (!inItsOwnProgram())
        return runOnItsOwn();
    secretTool({QStringLiteral("store"), QStringLiteral("--label=other"), QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain"),
                QStringLiteral("user"), QStringLiteral("auth_tokens"), QStringLiteral("server"), QStringLiteral("com.harbex.vorn"),
                QStringLiteral("type"), QStringLiteral("plaintext")},
               R"({"access_token":"a"})");
    // Shows that the item is there under the store's account and service, so the empty load below
    // is not down to a missing item. Its JSON has an access token but no refresh token.
    ASSERT_EQ(itemCount(QStringLiteral("auth_tokens")), 1);
    EXPECT_FALSE(KeychainCredentialStore::sharedWithShippingClients().load());
}

TEST_F(KeyringTest, ARefusedSaveIsReportedAndKeepsTheEarlierSignIn)
{
    if (!inItsOwnProgram())
        return runOnItsOwn();
    KeychainCredentialStore store = KeychainCredentialStore::sharedWithShippingClients();
    ASSERT_TRUE(store.saveReporting(VornTokens{"kept", "kept-r", 1}).isSaved());
    // A locked keyring refuses new items (no one can answer the unlock prompt here).
    secretTool({QStringLiteral("lock"), QStringLiteral("--collection=login")});
    const CredentialSaveResult result = store.saveReporting(VornTokens{"lost", "lost-r", 2});
    EXPECT_FALSE(result.isSaved());
    // A refusal must not look like a missing item, which has a status of its own.
    EXPECT_NE(result.failureStatus(), KeychainCredentialStore::itemNotFoundStatus);

    // The secrets cannot be read while the keyring is locked, so it is unlocked before the checks.
    ASSERT_TRUE(keyring->unlockAgain());
    // Read through secret-tool and not through the store: the daemon has been replaced and no
    // longer knows the session this process opened, while each run of the tool opens a new one.
    EXPECT_EQ(JSONDecoder::decode<VornTokens>(lookup(QStringLiteral("auth_tokens")).toUtf8()), (VornTokens{"kept", "kept-r", 1}));
    EXPECT_EQ(lookup(QStringLiteral("access_token")), QStringLiteral("kept"));
}

} // namespace
