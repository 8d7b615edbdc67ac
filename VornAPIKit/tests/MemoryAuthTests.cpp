/*
 * Exercises sign-in, codes, passkeys, consent and workspaces over an in-memory backend, first
 * through the auth service and then through a whole session. The fixture ties a credential store,
 * a backend and its auth service together; being signed in means the store holds a token pair. A
 * test that needs another seed builds a new backend and must fetch auth from it again, while the
 * store, and so any sign-in, carries over. The store can also report failed saves, which lets the
 * tests tell a lost session from a mere warning.
 */
#include "CapturedMessages.h"
#include "SessionSequences.h"
#include "TestSupport.h"

#include "VornAPIKit/Core/Base64URL.h"
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/DemoSecrets.h"
#include "VornAPIKit/Memory/MemoryAuthService.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Session/VornSession.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Handed to the seed explicitly, so the expected answers do not depend on the settings or on the
// defaults of DemoSecrets.
const DemoSecrets demo{"brine-42", "000111", "JBFHX9CSUMMI2IFV"};

// A store whose saves can be made to fail with a given status.
class FlakyStore final : public MemoryCredentialStore {
public:
    std::optional<int32_t> failWith;
    CredentialSaveResult saveReporting(const VornTokens &tokens) override
    {
        // The tokens are kept even when a failure is about to be reported. Tests can therefore
        // check that a session goes on while the save result says otherwise.
        save(tokens);
        return failWith ? CredentialSaveResult::failed(*failWith) : CredentialSaveResult::saved();
    }
};

class MemoryAuthTest : public ::testing::Test {
protected:
    // The declaration order matters: makeBackend runs while the members are being initialised and
    // reads store, and auth is taken from backend. The store starts empty, so each test begins
    // signed out.
    std::shared_ptr<FlakyStore> store = std::make_shared<FlakyStore>();
    std::shared_ptr<MemoryBackend> backend = makeBackend(MemorySeed::makeDefault(demo));
    std::shared_ptr<AuthService> auth = backend->auth();

    std::shared_ptr<MemoryBackend> makeBackend(MemorySeed seed)
    {
        // Every backend gets a state of its own but the same store. The host of this URL is what
        // the passkey challenges name as the relying party.
        return std::make_shared<MemoryBackend>(std::move(seed), store, QUrl("https://harbex.test"));
    }
    void signIn() { run(auth->login(DemoPeople::userEmail, demo.password)); }
    // Reads the number behind the dash of a fresh id, so x-107 would give 107. Asking uses up a
    // number itself, which callers must count in.
    int64_t counter() { return backend->state()->nextId("x").section(u'-', 1).toLongLong(); }
};

} // namespace

// The table covers the e-mail in another case, a leading blank, a password in the wrong case, the
// username instead of the e-mail, and empty input; just the first two rows sign in.
TEST_F(MemoryAuthTest, PasswordSignInMatchesTheEmailInAnyCaseAndThePasswordExactly)
{
    const struct {
        QString email;
        QString password;
        bool signsIn;
    } cases[] = {
        {DemoPeople::userEmail, demo.password, true},
        {DemoPeople::userEmail.toUpper(), demo.password, true},
        {" " + DemoPeople::userEmail, demo.password, false},
        {DemoPeople::userEmail, demo.password.toUpper(), false},
        {"mara", demo.password, false},
        {"", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.email.toStdString());
        // Without this, the pair from an earlier successful row would still be stored and the
        // check for no session would fail.
        store->clear();
        if (c.signsIn) {
            const LoginOutcome outcome = run(auth->login(c.email, c.password));
            ASSERT_TRUE(outcome.tokens());
            EXPECT_EQ(store->load(), *outcome.tokens());
        } else {
            EXPECT_EQ(errorOf(auth->login(c.email, c.password)), VornError::rejected(401, "invalid_credentials"));
            EXPECT_FALSE(auth->hasStoredSession());
        }
    }

    // Two accounts of one e-mail: either password; every sign-in mints a new pair, two counts on.
    MemorySeed seed = MemorySeed::makeDefault(demo);
    // The addresses differ only in case, so they count as one e-mail. Signing in with the second
    // password works only if the search goes on past the first matching account.
    seed.accounts = {{"a@x", "one"}, {"A@X", "two"}};
    backend = makeBackend(seed);
    auth = backend->auth();
    // If this probe returns 100, the two sign-ins take 101 to 104 and the second probe gets 105,
    // hence the difference of 5.
    const int64_t before = counter();
    const auto first = run(auth->login("a@x", "two"));
    const auto second = run(auth->login("a@x", "one"));
    EXPECT_NE(*first.tokens(), *second.tokens());
    EXPECT_EQ(counter(), before + 5); // two pairs, then the probe's own id
    // A separate service over the same state: a password that neither account has is refused there
    // as well.
    EXPECT_EQ(errorOf(MemoryAuthService(backend->state(), store, std::make_shared<CredentialSaveLog>(), "h")
                          .login("a@x", "three")),
              VornError::rejected(401, "invalid_credentials"));
}

TEST_F(MemoryAuthTest, OperationsOnTheUsersBehalfNeedASignIn)
{
    // An empty credential id is refused with 400 once signed in; here the missing sign-in has to
    // win.
    const PasskeyAttestationPayload noId{"", "att", "cd"};
    const struct {
        const char *name;
        std::function<VornError()> call;
    } gated[] = {
        {"me", [&] { return errorOf(auth->me()); }},
        {"workspaces", [&] { return errorOf(auth->workspaces()); }},
        {"switchWorkspace", [&] { return errorOf(auth->switchWorkspace("ws-personal")); }},
        {"renameWorkspace", [&] { return errorOf(auth->renameWorkspace("ws-harbex", "x")); }},
        {"refresh", [&] { return errorOf(auth->refresh()); }},
        {"passkeyRegisterStart", [&] { return errorOf(auth->passkeyRegisterStart()); }},
        {"passkeyRegisterFinish", [&] { return errorOf(auth->passkeyRegisterFinish(noId, std::nullopt)); }},
        {"totpEnrollStart", [&] { return errorOf(auth->totpEnrollStart()); }},
        {"totpEnrollVerify", [&] { return errorOf(auth->totpEnrollVerify(demo.code)); }},
        {"consentStatus", [&] { return errorOf(auth->consentStatus()); }},
        {"acceptConsent", [&] { return errorOf(auth->acceptConsent()); }},
        {"declineConsent", [&] { return errorOf(auth->declineConsent()); }},
    };
    for (const auto &c : gated)
        EXPECT_EQ(c.call(), VornError::unauthorized()) << c.name;

    // Open operations work signed out.
    EXPECT_NO_THROW(run(auth->requestPasswordReset("nobody@x")));
    EXPECT_TRUE(run(auth->usernameAvailable("abc")).available);
    EXPECT_EQ(run(auth->passkeyLoginStart()).challenge, MemoryAuthService::passkeyChallenge());
    EXPECT_NO_THROW(run(auth->register_("", "", "", "")));
    // Sign-ins store a pair. Emptying the store between these calls means the final check can only
    // see what passkeyLoginFinish saved.
    store->clear();
    EXPECT_NO_THROW(run(auth->verifyTOTP("", demo.code)));
    store->clear();
    EXPECT_NO_THROW(run(auth->passkeyLoginFinish({"cred", "ad", "sig", "", "cd"})));
    EXPECT_TRUE(auth->hasStoredSession());
}

TEST_F(MemoryAuthTest, CodesRegistrationAndUsernames)
{
    // The code must match exactly; a trailing blank is enough to refuse it, and nothing is stored
    // then.
    EXPECT_EQ(errorOf(auth->verifyTOTP("m", demo.code + " ")), VornError::rejected(401, "invalid_code"));
    EXPECT_FALSE(auth->hasStoredSession());
    // The first argument may be empty: the code alone decides, and the new pair is both returned
    // and stored.
    const VornTokens fromCode = run(auth->verifyTOTP("", demo.code));
    EXPECT_EQ(store->load(), fromCode);

    const UserProfile before = run(auth->me());
    run(auth->register_("", "", "", ""));
    // Registering leaves the seeded profile in place, even with every argument empty.
    EXPECT_EQ(run(auth->me()), before);

    const struct {
        QString name;
        bool available;
    } names[] = {{"ab", false}, {"abc", true}, {"   ", true}, {QString::fromUtf16(u"🎵🎵🎵"), true}, {QString::fromUtf16(u"👩‍💻👩‍💻"), false}, {QString::fromUtf16(u"e\u0301e\u0301"), false}};
    for (const auto &c : names) {
        const auto answer = run(auth->usernameAvailable(c.name));
        // A reason is given only with a refusal; an available name must leave it unset.
        EXPECT_EQ(answer, (UsernameAvailability{c.available, c.available ? std::nullopt : std::optional<QString>("too_short")}))
            << c.name.toStdString();
    }

    auth->signOut();
    // The code is the right one, so this shows that enrolment checks the sign-in before the code.
    EXPECT_EQ(errorOf(auth->totpEnrollVerify(demo.code)), VornError::unauthorized());
    signIn();
    EXPECT_EQ(errorOf(auth->totpEnrollVerify("000112")), VornError::rejected(401, "invalid_code"));
    EXPECT_NO_THROW(run(auth->totpEnrollVerify(demo.code)));
}

TEST_F(MemoryAuthTest, WorkspacesSwitchAndRename)
{
    signIn();
    EXPECT_EQ(run(auth->switchWorkspace("ws-personal")), (SwitchedWorkspace{"ws-personal", "Personal", "#10B981", {}}));
    // The active workspace is visible to callers as the profile's team id. The failed switch that
    // follows must leave it alone.
    EXPECT_EQ(run(auth->me()).teamId, "ws-personal");
    EXPECT_EQ(errorOf(auth->switchWorkspace("ws-nowhere")), VornError::rejected(404, "not_found"));
    EXPECT_EQ(run(auth->me()).teamId, "ws-personal");

    const QList<Workspace> listed = run(auth->workspaces());
    // Renaming an unknown workspace is no error, unlike switching to one; it simply changes
    // nothing.
    run(auth->renameWorkspace("ws-nowhere", "x"));
    EXPECT_EQ(run(auth->workspaces()), listed);
    // An empty name is stored as given. Comparing the complete list afterwards shows that only the
    // first entry, ws-harbex, was touched.
    run(auth->renameWorkspace("ws-harbex", ""));
    QList<Workspace> renamed = listed;
    renamed[0].name = "";
    EXPECT_EQ(run(auth->workspaces()), renamed);
}

TEST_F(MemoryAuthTest, Passkeys)
{
    const PasskeyLoginChallenge login = run(auth->passkeyLoginStart());
    // The list of allowed credentials is present but empty, which is not the same as being absent.
    EXPECT_EQ(login, (PasskeyLoginChallenge{Base64URL::encode("nfzjuh-nwybwuh-mqbpzhyan"), "harbex.test",
                                            QList<PasskeyLoginChallenge::AllowedCredential>{}, "preferred", 60000}));
    // Only the credential id and the signature are required: each is left empty in turn. The
    // sign-in below succeeds with every other part empty.
    for (const auto &answer : {PasskeyAssertionPayload{"", "ad", "sig", "", "cd"}, PasskeyAssertionPayload{"cred", "ad", "", "", "cd"}})
        EXPECT_EQ(errorOf(auth->passkeyLoginFinish(answer)), VornError::rejected(401, "invalid_assertion"));
    // Registration needs a signed-in user, so this pair also serves the rest of the test.
    const VornTokens fromPasskey = run(auth->passkeyLoginFinish({"cred", "", "sig", "", ""}));
    EXPECT_EQ(store->load(), fromPasskey);

    // The seeded profile has a username and a display name; one without either falls back.
    EXPECT_EQ(run(auth->passkeyRegisterStart()),
              (PasskeyRegistrationChallenge{MemoryAuthService::passkeyChallenge(), "harbex.test",
                                            Base64URL::encode(DemoPeople::userId.toUtf8()), "mara", DemoPeople::userName,
                                            QList<PasskeyLoginChallenge::AllowedCredential>{}, "preferred", 60000}));
    MemorySeed bare = MemorySeed::makeDefault(demo);
    bare.profile.username.reset();
    bare.profile.displayName.reset();
    backend = makeBackend(bare);
    // The new backend reads the same store, so the user is still signed in and can start a
    // registration at once.
    auth = backend->auth();
    const auto challenge = run(auth->passkeyRegisterStart());
    // The user name falls back to the e-mail, while the display name has no substitute and stays
    // unset.
    EXPECT_EQ(challenge.userName, DemoPeople::userEmail);
    EXPECT_EQ(challenge.userDisplayName, std::nullopt);

    // The credential id and the attestation are each required. The client data is not, as the loop
    // below registers with it empty.
    EXPECT_EQ(errorOf(auth->passkeyRegisterFinish({"", "att", "cd"}, "Key")), VornError::rejected(400, "invalid_attestation"));
    EXPECT_EQ(errorOf(auth->passkeyRegisterFinish({"cred", "", "cd"}, "Key")), VornError::rejected(400, "invalid_attestation"));
    for (const auto &nickname : {std::optional<QString>(), std::optional<QString>("Laptop"), std::optional<QString>("Laptop"),
                                 std::optional<QString>("")})
        run(auth->passkeyRegisterFinish({"cred", "att", ""}, nickname));
    // One entry per successful registration, in order and with duplicates kept. A missing nickname
    // is recorded as an empty string, and the refused Key attempts left no trace.
    EXPECT_EQ(backend->state()->transact([](MemoryState::Turn &turn) { return turn.fields.enrolledPasskeys; }),
              (QStringList{"", "Laptop", "Laptop", ""}));
}

TEST_F(MemoryAuthTest, ConsentAndSignOut)
{
    MemorySeed seed = MemorySeed::makeDefault(demo);
    // Has to be set before the backend is built, because makeBackend takes the seed by value.
    seed.needsReconsent = true;
    backend = makeBackend(seed);
    auth = backend->auth();
    signIn();
    EXPECT_EQ(run(auth->consentStatus()), (ConsentStatus{true, "2026-07-06", "2026-07-06"}));
    run(auth->declineConsent());
    // Declining is not remembered as an answer: consent is still asked for until it is accepted.
    EXPECT_TRUE(run(auth->consentStatus()).needsReconsent);
    run(auth->acceptConsent());
    EXPECT_FALSE(run(auth->consentStatus()).needsReconsent);

    store->failWith = -50;
    const VornTokens refreshed = run(auth->refresh());
    EXPECT_EQ(store->load(), refreshed); // answered (and kept) although the save reported a failure
    EXPECT_EQ(auth->lastCredentialSave(), CredentialSaveResult::failed(-50));
    auth->signOut();
    EXPECT_FALSE(auth->hasStoredSession());
    EXPECT_EQ(auth->storedTokens(), std::nullopt);
    // Signing out is not a save, so the result of the last one stays readable after the tokens are
    // gone.
    EXPECT_EQ(auth->lastCredentialSave(), CredentialSaveResult::failed(-50));
    EXPECT_EQ(auth->authCookieJar(), nullptr);

    // Lifted before adopting tokens, which goes through the same reporting save and would
    // otherwise record the failure again.
    store->failWith.reset();
    auth->adoptTokens({"a", "r", 5});
    EXPECT_EQ(auth->storedTokens(), (VornTokens{"a", "r", 5}));
    EXPECT_EQ(auth->lastCredentialSave(), CredentialSaveResult::saved());
}

// The enrolment secret is a setting read when the default seed is built; it and the demo password
// and code stay in the in-memory state: no log line and no file under the test's folders holds them.
TEST_F(MemoryAuthTest, TheEnrolmentSecretComesFromTheSettingsAndNothingLeaksTheSecrets)
{
    const QString secret = QStringLiteral("MZOG6QWPJM0IQYKO");
    // This store is shared by the whole process, so the values must be taken out again or later
    // tests would pick them up.
    Platform::Settings::SettingsStore &settings = Platform::Settings::SettingsStore::shared();
    settings.setValue(DemoSecrets::enrollmentSecretKey, secret);
    settings.setValue(DemoSecrets::passwordKey, "tidal-77");
    // Capturing starts before the backend is built, so messages logged while the seed reads the
    // settings are searched too.
    CapturedMessages messages;
    backend = makeBackend(MemorySeed::makeDefault());
    auth = backend->auth();
    // Removing the keys right after the build also shows that the seed holds its own copy: the
    // enrolment further down still returns the secret.
    settings.remove(DemoSecrets::enrollmentSecretKey);
    settings.remove(DemoSecrets::passwordKey);
    // The settings' writer may have written them meanwhile: they are out of the file again.
    settings.flush();
    EXPECT_EQ(DemoSecrets::fromSettings().enrollmentSecret, DemoSecrets{}.enrollmentSecret);

    // A whole session over the in-memory backend, failures included.
    VornSession session(backend);
    // The refused attempt matters as much as the good one, since error paths are a likely place
    // for a password to be logged.
    run(session.signIn(DemoPeople::userEmail, "wrong"));
    run(session.signIn(DemoPeople::userEmail, "tidal-77"));
    ASSERT_TRUE(session.state().isSignedIn());
    // This works without a sign-in through auth itself, because the session and auth share one
    // backend and one store.
    const TOTPEnrollment enrollment = run(auth->totpEnrollStart());
    EXPECT_EQ(enrollment, (TOTPEnrollment{secret, "otpauth://totp/Harbex:" + DemoPeople::userEmail + "?secret=" + secret +
                                                      "&issuer=Harbex"}));
    EXPECT_EQ(errorOf(auth->verifyTOTP("m", "1")), VornError::rejected(401, "invalid_code"));
    run(session.restore());
    // Copied before signing out, which clears the store; the token texts are needed for the search
    // below.
    const VornTokens tokens = *auth->storedTokens();
    session.signOutNow();

    // The default code is listed beside the fixture's, because this backend was built from the
    // settings and not from the fixture's secrets.
    const QStringList leaks{secret, "tidal-77", demo.code, DemoSecrets{}.code, tokens.accessToken, tokens.refreshToken};
    for (const QString &line : messages.take()) {
        for (const QString &leak : leaks)
            EXPECT_FALSE(line.contains(leak)) << line.toStdString();
    }
    EXPECT_EQ(filesHolding(leaks), QStringList{});
}

// The session's published values over the in-memory backend, in the order the steps set them.
TEST_F(MemoryAuthTest, ASessionOverTheInMemoryBackend)
{
    VornSession session(backend);
    QStringList published;
    // Attached before the first step, so that no published value is missed in the sequence
    // compared at the end.
    recordPublications(session, published);

    run(session.restore());
    // The store is empty, so restoring settles on signed out.
    EXPECT_EQ(session.state(), SessionState::signedOut());
    run(session.signIn(DemoPeople::userEmail, "wrong"));
    EXPECT_EQ(session.lastError(), VornError::rejected(401, "invalid_credentials"));
    store->failWith = -50;
    run(session.signIn(DemoPeople::userEmail, demo.password));
    // The sign-in completes although the save reported a failure; the session turns that into a
    // warning and not an error.
    EXPECT_EQ(session.workspaceId(), "ws-harbex");
    EXPECT_EQ(session.workspace()->name, "Harbex");
    EXPECT_TRUE(session.credentialWarning()->endsWith("(status -50)"));
    // Clears only the store's fault. The warning is expected to stay, as nothing has been saved
    // since.
    store->failWith.reset();
    run(session.switchWorkspace("ws-personal"));
    EXPECT_EQ(session.workspaceId(), "ws-personal");
    // A switch saves nothing: the warning still tells of the last save, until one succeeds.
    EXPECT_TRUE(session.credentialWarning()->endsWith("(status -50)"));
    run(session.switchWorkspace("ws-nowhere"));
    EXPECT_EQ(session.lastError(), VornError::rejected(404, "not_found"));
    session.signOutNow();
    EXPECT_FALSE(backend->auth()->hasStoredSession());
    // The list covers the whole run, so an added, missing or reordered publication in any step
    // above fails here.
    EXPECT_EQ(published, signInSwitchAndSignOut);                // sign-out
}
