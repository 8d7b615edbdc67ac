/*
 * Tests billing credits and storage figures at three layers. The first tests call BillingCredits
 * and MemoryStorage directly with hand-made values, which pins the rounding and the thresholds.
 * LiveBillingTest then goes through LiveBackend to a scripted server and checks both the request
 * sent and how the reply decodes. The last test runs MemoryBillingService over a state and a
 * credential store it shares with the test, and uses MemoryStorage::usage as the yardstick.
 */
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryBillingService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/MemoryStorage.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Services/BillingService.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

constexpr int64_t MiB = 1048576;
constexpr int64_t GiB = 1073741824;

StoredFile storedFile(const QString &id, int64_t bytes, const QString &createdAt = "2026-01-01T00:00:00Z",
                      std::optional<QString> name = QString("file.bin"))
{
    StoredFile file;
    file.id = id;
    file.sizeBytes = bytes;
    file.createdAt = createdAt;
    file.originalFilename = std::move(name);
    return file;
}

// Pins the default locale for one test: the report's words must not follow it.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(previous); }
    // Default-constructed before the constructor body runs, so it holds the default locale from
    // before the switch. Reading it after setDefault would save the new locale, and the destructor
    // would leave that in place for later tests.
    QLocale previous;
};

} // namespace

// A balance of zero or less is hardcap whatever the threshold: 0 against -1 is above the threshold
// and still hardcap. Otherwise a balance up to and including the threshold is throttle, so 150 of
// 150 throttles and 151 is ok.
TEST(BillingCredits, TheStateWordFollowsTheBalance)
{
    const struct {
        int64_t balance;
        int64_t threshold;
        const char *state;
    } cases[] = {
        {0, 150, "hardcap"}, {-5, 150, "hardcap"}, {150, 150, "throttle"}, {1, 150, "throttle"},
        {151, 150, "ok"},    {1, 0, "ok"},         {0, -1, "hardcap"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BillingCredits::stateFor(c.balance, c.threshold), c.state) << c.balance << " / " << c.threshold;
}

TEST(BillingCredits, EveryMemberIsRequiredAndTheStateIsKeptAsSent)
{
    const char *whole = R"({"balance": 12, "allotment": 1500, "reset_at": "soon", "throttle_threshold": 150, "state": "frozen", "plan": "pro"})";
    // A balance of 12 under a threshold of 150 would compute to throttle, so getting "frozen" back
    // shows that decoding hands the sent word through.
    const BillingCredits credits = JSONDecoder::decode<BillingCredits>(whole);
    EXPECT_EQ(credits, (BillingCredits{12, 1500, "soon", 150, "frozen", "pro"}));
    EXPECT_EQ(QString::fromStdString(credits.toWire().dump()),
              R"({"balance":12,"allotment":1500,"state":"frozen","plan":"pro","reset_at":"soon","throttle_threshold":150})");

    const char *broken[] = {
        R"({"allotment": 1, "reset_at": "r", "throttle_threshold": 1, "state": "ok", "plan": "p"})",
        R"({"balance": 1, "allotment": 1, "reset_at": "r", "throttle_threshold": 1, "state": "ok"})",
        R"({"balance": "1", "allotment": 1, "reset_at": "r", "throttle_threshold": 1, "state": "ok", "plan": "p"})",
        R"({"balance": 1.5, "allotment": 1, "reset_at": "r", "throttle_threshold": 1, "state": "ok", "plan": "p"})",
        R"({"balance": 1, "allotment": 1, "reset_at": 3, "throttle_threshold": 1, "state": "ok", "plan": "p"})",
        R"({"balance": 1, "allotment": 1, "reset_at": "r", "throttle_threshold": null, "state": "ok", "plan": "p"})",
    };
    for (const char *json : broken)
        EXPECT_THROW(JSONDecoder::decode<BillingCredits>(json), DecodingError) << json;
}

TEST(MemoryStorage, BytesAsWords)
{
    // Below 1 GiB the figure is cut to whole MiB, so one byte short of it reads 1023 MiB. From
    // there on an exact multiple has no decimals and other sizes are rounded to one: 10 GiB less 1
    // MiB is about 9.999 and gives 10.0. GiB is the largest unit tested, even for 1024 of them.
    const struct {
        int64_t bytes;
        const char *words;
    } cases[] = {
        {0, "0 MiB"},           {MiB - 1, "0 MiB"},          {204 * MiB + 1, "204 MiB"}, {GiB - 1, "1023 MiB"},
        {GiB, "1 GiB"},         {GiB + GiB / 2, "1.5 GiB"},  {GiB + 1, "1.0 GiB"},   {1024 * GiB, "1024 GiB"},
        {10 * GiB - MiB, "10.0 GiB"},
    };
    // German writes a decimal comma, so formatting through the default locale would give 1,5 here.
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    for (const auto &c : cases)
        EXPECT_EQ(MemoryStorage::words(c.bytes), c.words) << c.bytes;
}

TEST(MemoryStorage, FreePlanWarningsAtTheirBoundaries)
{
    // The sentences are the platform's: a comma locale changes none of them.
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        const DefaultLocale pinned(locale);
        // The limits are exact shares of 1073741824 bytes: 80 % is 858993459.2, so 858993460 is
        // the first count to warn, and 95 % is 1020054732.8, so 1020054733 starts the next step.
        // The sentence names the step reached, not the actual share: 1020054732 still reads 80 %.
        // Free space is cut to whole MiB, as 204.8 becomes 204.
        const struct {
            int64_t used;
            const char *code;
            QString message;
        } cases[] = {
            {858993459, nullptr, {}},
            {858993460, "storage_80", QString::fromUtf8("This workspace has used 80 % of the Free plan's 1 GiB — 204 MiB free.")},
            {1020054732, "storage_80", QString::fromUtf8("This workspace has used 80 % of the Free plan's 1 GiB — 51 MiB free.")},
            {1020054733, "storage_95",
             QString::fromUtf8("This workspace has used 95 % of the Free plan's 1 GiB — 51 MiB free. Delete what you no "
                               "longer need, or upgrade your plan for more space.")},
            {GiB, "storage_full",
             QString::fromUtf8("This workspace's storage is full — 1 GiB of the Free plan's 1 GiB. Uploads stop until "
                               "something is deleted or the plan is upgraded.")},
            {GiB + GiB / 2, "storage_full",
             QString::fromUtf8("This workspace's storage is full — 1.5 GiB of the Free plan's 1 GiB. Uploads stop until "
                               "something is deleted or the plan is upgraded.")},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.used);
            const StorageUsage report = MemoryStorage::usage({storedFile("f-1", c.used)}, "free");
            if (!c.code) {
                EXPECT_TRUE(report.warnings.isEmpty());
                continue;
            }
            // Ends the test on an empty list, as the next lines index it. A size of one also shows
            // that a higher step replaces the lower one instead of adding to it.
            ASSERT_EQ(report.warnings.size(), 1);
            EXPECT_EQ(report.warnings[0].code, c.code);
            EXPECT_EQ(report.warnings[0].level, report.level());
            EXPECT_EQ(report.warnings[0].message, c.message);
        }
    }
}

TEST(MemoryStorage, TheReportOverStoredFiles)
{
    const StorageUsage none = MemoryStorage::usage({}, "pro");
    EXPECT_EQ(none.used, 0);
    EXPECT_EQ(none.free, 10 * GiB);
    EXPECT_EQ(none.perFile, 5 * GiB);
    EXPECT_EQ(none.plan, "Pro");
    EXPECT_EQ(none.planKey, "pro");
    EXPECT_TRUE(none.top.isEmpty());
    EXPECT_TRUE(none.warnings.isEmpty());
    EXPECT_EQ(none.upgradeURL, "/settings/billing");

    // Plan keys match with case, so "Pro" is as unknown as "team". An unknown key is reported as
    // the free plan, not as an error.
    for (const char *key : {"Pro", "team", ""}) {
        const StorageUsage fallback = MemoryStorage::usage({}, key);
        EXPECT_EQ(fallback.included, GiB) << key;
        EXPECT_EQ(fallback.planKey, "free") << key;
        EXPECT_EQ(fallback.plan, "Free") << key;
    }

    // Thirteen files: the ten largest stay, equal sizes newest first, then by id.
    QList<StoredFile> files;
    for (int index = 1; index <= 10; ++index)
        files.append(storedFile(QString("f-%1").arg(index, 2, 10, QChar('0')), index * MiB));
    files.append(storedFile("f-b", 20 * MiB, "2026-03-01T00:00:00Z", std::nullopt));
    files.append(storedFile("f-a", 20 * MiB, "2026-02-01T00:00:00Z"));
    files.append(storedFile("f-c", 20 * MiB, "2026-02-01T00:00:00Z"));
    const StorageUsage report = MemoryStorage::usage(files, "ultra");
    QStringList order;
    for (const StorageTopRow &row : report.top)
        order << row.id;
    // f-b leads by its later date; f-a and f-c share size and date, so the id decides. The three
    // 20 MiB files push out f-03, f-02 and f-01.
    EXPECT_EQ(order, (QStringList{"f-b", "f-a", "f-c", "f-10", "f-09", "f-08", "f-07", "f-06", "f-05", "f-04"}));
    EXPECT_EQ(report.top[0], (StorageTopRow{"file", "f-b", "Untitled file", 20 * MiB, "2026-03-01T00:00:00Z"}));
    // The total also counts the files cut from the top list: 55 MiB for the ten numbered files
    // plus 60 for the other three. The listed rows alone add up to 109.
    EXPECT_EQ(report.used, 115 * MiB);
    EXPECT_EQ(report.youUsed, report.used);
    EXPECT_EQ(report.bytes(StorageBucket::files), 115 * MiB);
    EXPECT_EQ(report.bytes(StorageBucket::images), 0);
    EXPECT_EQ(report.buckets, report.youBuckets);
    EXPECT_EQ(report.included, 214748364800);
    EXPECT_EQ(report.perFile, 21474836480);
    EXPECT_EQ(report.boost, std::nullopt);
    EXPECT_FALSE(report.unlimited);
}

// --- Over HTTP ---

namespace {

class LiveBillingTest : public ScriptedServerTest {
protected:
    // Must stay declared before billing, whose initialiser uses it: members are initialised in
    // declaration order.
    std::shared_ptr<LiveBackend> backend = liveBackend();
    std::shared_ptr<BillingService> billing = backend->billing();
};

} // namespace

TEST_F(LiveBillingTest, CreditsAndUsageAreOneGetEach)
{
    scriptRoutes(*server, {{"/api/billing/credits",
                            {200, R"({"balance": 0, "allotment": 10, "reset_at": "r", "throttle_threshold": 1, "state": "hardcap", "plan": "free"})"}}});
    EXPECT_EQ(run(billing->credits()).state, "hardcap");
    EXPECT_EQ(sentLines(*server), QStringList{"GET /api/billing/credits "});

    // throttle_threshold is left out here, which surfaces as a decoding error even though the
    // status is 200.
    scriptRoutes(*server, {{"/api/billing/credits", {200, R"({"balance": 0, "allotment": 10, "reset_at": "r", "state": "ok", "plan": "free"})"}}});
    EXPECT_EQ(errorOf(billing->credits()).kind(), VornError::Kind::decoding);

    // Junk in the tolerant members falls back; the allowance itself is read.
    scriptRoutes(*server, {{"/api/billing/usage",
                            {200, R"({"included": 100, "per_file": 10, "used": "lots", "percent": "x", "buckets": 4, "plan": 7, "top": [1, {"kind": "file", "id": "f"}]})"}}});
    // No free figure is sent, so the 100 expected below is the included 100 less a used that fell
    // back to 0. The bare 1 in top is dropped, while the object beside it stays with just a kind
    // and an id.
    const StorageUsage usage = run(billing->usage());
    // The two credits requests from before are not in the list: scripting new routes starts a
    // fresh log.
    EXPECT_EQ(sentLines(*server), QStringList{"GET /api/billing/usage "});
    EXPECT_EQ(usage.used, 0);
    EXPECT_EQ(usage.free, 100);
    EXPECT_EQ(usage.percent, 0);
    EXPECT_EQ(usage.plan, std::nullopt);
    EXPECT_EQ(usage.bytes(StorageBucket::files), 0);
    ASSERT_EQ(usage.top.size(), 1);
    EXPECT_EQ(usage.top[0].id, "f");

    scriptRoutes(*server, {{"/api/billing/usage", {200, R"({"per_file": 10})"}}});
    EXPECT_EQ(errorOf(billing->usage()).kind(), VornError::Kind::decoding);
}

// --- In memory ---

TEST(MemoryBillingService, SeededCreditsAndUsageOnTheSeedsPlan)
{
    auto store = std::make_shared<MemoryCredentialStore>();
    auto state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    MemoryBillingService billing(state, store);
    // With no credential saved, both calls fail as unauthorized instead of giving figures.
    EXPECT_EQ(errorOf(billing.credits()), VornError::unauthorized());
    EXPECT_EQ(errorOf(billing.usage()), VornError::unauthorized());

    store->save({"a", "r", 1});
    EXPECT_EQ(run(billing.credits()), (BillingCredits{1500, 1500, "2026-10-01T00:00:00Z", 150, "ok", "ultra"}));
    const QList<StoredFile> files = state->transact([](MemoryState::Turn &turn) { return turn.fields.files; });
    EXPECT_EQ(run(billing.usage()), MemoryStorage::usage(files, "ultra"));

    // The report follows the files stored at the moment and the seed's plan key.
    state->transact([](MemoryState::Turn &turn) {
        turn.fields.files = {storedFile("f-1", GiB)};
        turn.fields.seed.credits.plan = "team";
    });
    const StorageUsage usage = run(billing.usage());
    EXPECT_EQ(usage.planKey, "free");
    // value(0) gives a default-constructed warning on an empty list, so a missing warning fails
    // the comparison instead of reading out of bounds. The code is expected because 1 GiB fills
    // the free plan that "team" falls back to.
    EXPECT_EQ(usage.warnings.value(0).code, "storage_full");
}
