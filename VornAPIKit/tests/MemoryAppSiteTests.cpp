#include "CapturedMessages.h"
#include "TestSupport.h"
#include "WireChecks.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryAppDataService.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/PasswordDigest.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The owner's service and sessions over one state, with quick password hashes and a fixed clock.
struct SiteWorld {
    std::shared_ptr<MemoryCredentialStore> tokens = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    MemoryAppDataService owner{state, tokens};

    SiteWorld()
    {
        state->transact([](MemoryState::Turn &turn) {
            turn.fields.appData.passwordRounds = 1000;
            turn.fields.appData.verifyCode = QStringLiteral("580274");
            turn.fields.appDataClock = [] { return QDateTime(QDate(2026, 10, 1), QTime(8, 0), Qt::UTC); };
        });
    }
    std::shared_ptr<AppSiteSession> site(const char *origin = "https://a-3.sites.test") { return owner.site(QUrl(QString::fromLatin1(origin))); }
    QList<MemoryAppPerson> people()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.appData.backends.at("a-3").people; });
    }
};

JSONValue fromJson(const char *text)
{
    return JSONValue::parse(QByteArray(text));
}

VornError siteRefusal(int status, const char *code)
{
    return VornError::rejected(status, QString::fromLatin1(code));
}

} // namespace

TEST(MemoryAppSite, RegisterVerifySignInAndOut)
{
    SiteWorld world;
    const std::shared_ptr<AppSiteSession> site = world.site();
    const AppUser made = run(site->registerUser(QStringLiteral("  Surfer@Example.ORG "), QStringLiteral("longboard")));
    EXPECT_EQ(made, (AppUser{"au-101", "a-3", "surfer@example.org", false, QStringLiteral("2026-10-01T08:00:00Z")}));
    EXPECT_EQ(run(site->me()).user, made);
    // The next row takes the next number of the same counter.
    EXPECT_EQ(*run(site->create(QStringLiteral("Report"), fromJson(R"({"spot": "A", "height": 1, "date": "d"})")))[QStringLiteral("id")],
              JSONValue("report-102"));
    for (const char *again : {"surfer@example.org", " SURFER@example.org"})
        EXPECT_EQ(errorOf(world.site()->registerUser(QString::fromLatin1(again), QStringLiteral("other-pass"))), siteRefusal(409, "email_taken"));
    EXPECT_EQ(errorOf(site->registerUser(QStringLiteral("nope"), QStringLiteral("x"))), siteRefusal(400, "email_invalid"));
    EXPECT_EQ(run(site->me()).user, made); // a refused call keeps who is signed in

    // The password is kept only as its salted hash.
    const QList<MemoryAppPerson> people = world.people();
    ASSERT_EQ(people.size(), 1);
    EXPECT_FALSE(people[0].verifier.contains(QStringLiteral("longboard")));
    EXPECT_TRUE(PasswordDigest::verifies(QStringLiteral("longboard"), people[0].verifier));

    EXPECT_EQ(errorOf(site->verify(QStringLiteral("123456"))), siteRefusal(400, "code_invalid"));
    EXPECT_EQ(errorOf(site->verify(QStringLiteral("58 274"))), siteRefusal(400, "code_invalid"));
    EXPECT_TRUE(run(site->verify(QStringLiteral(" 580274 "))).verified);
    EXPECT_TRUE(run(site->resendCode()));

    run(site->signOut());
    run(site->signOut()); // signing out twice is fine
    EXPECT_EQ(errorOf(site->me()), VornError::unauthorized());
    EXPECT_EQ(errorOf(site->resendCode()), siteRefusal(401, "sign_in_required"));
    EXPECT_EQ(errorOf(site->verify(QStringLiteral("580274"))), siteRefusal(401, "sign_in_required"));
    EXPECT_EQ(errorOf(site->signIn(QStringLiteral("surfer@example.org"), QStringLiteral("longboard "))), siteRefusal(401, "invalid_credentials"));
    const AppUser back = run(site->signIn(QStringLiteral("SURFER@example.org"), QStringLiteral("longboard")));
    EXPECT_TRUE(back.verified);
    EXPECT_EQ(errorOf(world.site("https://a-9.sites.test")->signIn(QStringLiteral("surfer@example.org"), QStringLiteral("longboard"))),
              siteRefusal(401, "invalid_credentials"));
}

TEST(MemoryAppSite, RowsUnderEndUserAndOwnerRights)
{
    SiteWorld world;
    const std::shared_ptr<AppSiteSession> site = world.site("https://a-3.sites.example.com:8443");
    EXPECT_EQ(run(site->query(QStringLiteral("Spot"))).rows.size(), 1); // public, read signed out
    EXPECT_EQ(errorOf(site->query(QStringLiteral("Report"))), siteRefusal(401, "sign_in_required"));
    EXPECT_EQ(errorOf(site->create(QStringLiteral("Spot"), fromJson(R"({"name": "x", "lat": 1, "lng": 2})"))),
              siteRefusal(401, "sign_in_required"));
    EXPECT_EQ(errorOf(world.site("https://other.sites.test")->query(QStringLiteral("Spot"))), siteRefusal(404, "no_backend"));

    const AppUser surfer = run(site->registerUser(QStringLiteral("surfer@example.org"), QStringLiteral("longboard")));
    const JSONValue spot = run(site->create(QStringLiteral("Spot"), fromJson(R"({"name": "Cove", "lat": 1, "lng": 2})")));
    EXPECT_EQ(*spot[QStringLiteral("owner_id")], JSONValue(surfer.id));
    const JSONValue report = run(site->create(QStringLiteral("Report"), fromJson(R"({"spot": "Cove", "height": 1, "date": "d"})")));
    const QString reportId = *(*report[QStringLiteral("id")]).stringValue();
    EXPECT_EQ(run(site->query(QStringLiteral("Report"))).rows, QList<JSONValue>{report});
    EXPECT_EQ(run(site->upsert(QStringLiteral("Report"), fromJson(R"({"notes": "Glassy."})")))[QStringLiteral("id")], JSONValue(reportId));
    EXPECT_EQ(run(site->compute(QStringLiteral("height * 2"), fromJson(R"({"height": 4.5})"))), JSONValue(9));

    // The owner sees the two seeded reports and not the end user's; another end user sees none.
    const AppDataPage ownerReports = run(world.owner.query(QStringLiteral("a-3"), QStringLiteral("Report")));
    EXPECT_EQ(ownerReports.rows.size(), 2);
    EXPECT_EQ(errorOf(world.owner.get(QStringLiteral("a-3"), QStringLiteral("Report"), reportId)), siteRefusal(404, "not_found"));
    const std::shared_ptr<AppSiteSession> other = world.site();
    run(other->registerUser(QStringLiteral("lurker@example.org"), QStringLiteral("shortboard")));
    EXPECT_TRUE(run(other->query(QStringLiteral("Report"))).rows.isEmpty());
    EXPECT_EQ(run(other->deleteAll(QStringLiteral("Spot"))), 0);
    EXPECT_EQ(run(site->deleteAll(QStringLiteral("Spot"))), 1);

    const AppAggregateRows summary = run(world.owner.aggregate(QStringLiteral("a-3"), QStringLiteral("Report"), QStringLiteral("summary")));
    EXPECT_EQ(*summary.rows.at(0)[QStringLiteral("count")], JSONValue(2));
}

TEST(MemoryAppSite, TheOwnersServiceNeedsPlatformTokensAndTheBackendHandsItOut)
{
    SiteWorld world;
    world.tokens->clear();
    EXPECT_EQ(errorOf(world.owner.query(QStringLiteral("a-3"), QStringLiteral("Spot"))), VornError::unauthorized());
    EXPECT_EQ(errorOf(world.owner.create(QStringLiteral("a-3"), QStringLiteral("Spot"), fromJson("{}"))), VornError::unauthorized());
    // A site session needs none.
    EXPECT_EQ(run(world.site()->query(QStringLiteral("Spot"))).rows.size(), 1);

    const auto backend = std::make_shared<MemoryBackend>(MemorySeed::makeDefault(DemoSecrets{}),
                                                         std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}),
                                                         QUrl(QStringLiteral("https://vorn.test")));
    EXPECT_EQ(run(backend->appData()->query(QStringLiteral("a-3"), QStringLiteral("Spot"))).rows.size(), 1);
}

TEST(MemoryAppSite, TwoSessionsKeepTheirOwnUsersAndNoSecretIsLogged)
{
    CapturedMessages messages;
    SiteWorld world;
    const std::shared_ptr<AppSiteSession> first = world.site();
    const std::shared_ptr<AppSiteSession> second = world.site();
    const AppUser surfer = run(first->registerUser(QStringLiteral("surfer@example.org"), QStringLiteral("longboard")));
    EXPECT_EQ(errorOf(second->me()), VornError::unauthorized());
    const AppUser lurker = run(second->registerUser(QStringLiteral("lurker@example.org"), QStringLiteral("shortboard")));
    EXPECT_EQ(run(first->me()).user, surfer);
    EXPECT_EQ(run(second->me()).user, lurker);
    EXPECT_TRUE(run(second->verify(QStringLiteral("580274"))).verified);
    EXPECT_FALSE(run(first->me()).user->verified);
    run(first->signOut());
    EXPECT_EQ(errorOf(first->me()), VornError::unauthorized());
    EXPECT_EQ(run(second->me()).user, (AppUser{lurker.id, "a-3", "lurker@example.org", true, lurker.createdAt}));
    EXPECT_EQ(run(first->signIn(QStringLiteral("lurker@example.org"), QStringLiteral("shortboard"))).id, lurker.id);

    // Each verifier is PBKDF2-HMAC-SHA256 as Python's hashlib computes it from the same salt.
    const QList<MemoryAppPerson> people = world.people();
    ASSERT_EQ(people.size(), 2);
    for (const auto &[person, password] : {std::pair{people[0], "longboard"}, std::pair{people[1], "shortboard"}}) {
        const QStringList parts = person.verifier.split(u'$');
        ASSERT_EQ(parts.size(), 4) << person.verifier.toStdString();
        EXPECT_EQ(parts[0], "pbkdf2-sha256");
        EXPECT_EQ(parts[1], "1000");
        EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
        QProcess python;
        python.start(QStringLiteral(OXB_TEST_PYTHON),
                     {QStringLiteral("-c"),
                      QStringLiteral("import base64, hashlib, sys\n"
                                     "print(base64.b64encode(hashlib.pbkdf2_hmac('sha256', sys.argv[1].encode(), "
                                     "base64.b64decode(sys.argv[2]), int(sys.argv[3]))).decode())"),
                      QString::fromLatin1(password), parts[2], parts[1]});
        ASSERT_TRUE(python.waitForFinished(-1));
        EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput().trimmed()), parts[3]) << password;
    }

    const QStringList logged = messages.take();
    for (const QString &secret : {QStringLiteral("longboard"), QStringLiteral("shortboard"), QStringLiteral("580274"),
                                  people[0].verifier, people[1].verifier})
        for (const QString &line : logged)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}
