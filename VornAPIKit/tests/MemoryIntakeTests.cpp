// A new in-memory app from a sentence: the suggestion the words give, and the app made from it.
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/AppRecords.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The demo with the onboarding under way, or with no onboarding record at all.
MemorySeed onboarding(std::optional<TutorialState> tutorial)
{
    // The default seed comes with an onboarding that has already ended, so the tests that need
    // another state replace it here; an empty value removes the record.
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    seed.profile.tutorial = std::move(tutorial);
    return seed;
}

// The conversation and the start time must outlive the creation, while the choice "chat" has to
// turn into "app" and the empty artifact fields get filled.
const TutorialState underWay{"in_progress", "chat", "c-intro", std::nullopt, std::nullopt, std::nullopt, "Sep 1, 2026 09:00",
                             std::nullopt, true};

// The service is built from state and store, so it must stay declared after them; the
// constructor's own list does not change that order.
struct IntakeWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state;
    MemoryAppsService apps;

    explicit IntakeWorld(MemorySeed seed = onboarding(underWay)) : state(MemoryState::create(std::move(seed))), apps(state, store) {}

    MemorySeed seed()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    }
};

// With the name left empty, createSite makes one from the title. The fixed description turns up
// again in the starter site that the creation test expects.
AppIntake intakeOf(QString title, QString color, QString name = {})
{
    AppIntake intake;
    intake.name = std::move(name);
    intake.title = std::move(title);
    intake.description = QStringLiteral("Fresh.");
    intake.color = std::move(color);
    return intake;
}

} // namespace

TEST(MemoryIntake, WordsGiveTheTitleColourIconAndName)
{
    // A quoted phrase wins over "named", and empty quotes are skipped. After "called" or "named"
    // the title stops at the comma or semicolon, and a capitalised "Called" is not such a marker.
    // Otherwise three words are taken after a leading "a", so "a site for my dog" gives "Site For
    // My".
    const struct {
        QString text;
        QString title, color, icon, name;
    } cases[] = {
        {"a shop called Bella Vista Pizza, open late", "Bella Vista Pizza", "blue-cyan", "cart", "bella-vista-pizza"},
        {"\"Tide Log\" for Surfers", "Tide Log", "blue-cyan", "apps", "tide-log"},
        {QString::fromUtf16(u"\"\" then \u201cCurly Name\u201d named Other"), "Curly Name", "blue-cyan", "apps", "curly-name"},
        {"a site for my dog", "Site For My", "blue-cyan", "dog", "site-for-my"},
        {"A shop Called Nope", "Shop Called Nope", "blue-cyan", "cart", "shop-called-nope"},
        {"shared notes for the team", "Shared Notes For", "red-pink", "apps", "shared-notes-for"},
        {"a pet shop in teal", "Pet Shop In", "teal-green", "dog", "pet-shop-in"},
        {"booking page named 42 Lanes; bowling", "42 Lanes", "blue-cyan", "calendar", "42-lanes"},
        {"make me a", "", "blue-cyan", "apps", "app"},
        {"\"!!! ???\"", "!!! ???", "blue-cyan", "apps", "app"},
        {"\"Caf\u00e9 -- Bar!!\" or a cafe", QString::fromUtf16(u"Caf\u00e9 -- Bar!!"), "blue-cyan", "coffee", QString::fromUtf16(u"caf\u00e9-bar")},
    };
    for (const auto &c : cases) {
        const AppIntake intake = MemoryAppsService::intakeFromWords(c.text);
        EXPECT_EQ(intake.title, c.title) << c.text.toStdString();
        EXPECT_EQ(intake.color, c.color) << c.text.toStdString();
        EXPECT_EQ(intake.icon, c.icon) << c.text.toStdString();
        EXPECT_EQ(intake.name, c.name) << c.text.toStdString();
    }
    // Dots are stripped at the two ends, while the one after "tide" stays.
    EXPECT_EQ(MemoryAppsService::intakeFromWords("...a tide. log...").description, "a tide. log");

    IntakeWorld world;
    EXPECT_EQ(errorOf(world.apps.intake(" \n\t ")), VornError::rejected(400, "text_required"));
    EXPECT_EQ(run(world.apps.intake("  a site for my dog\n")).title, "Site For My");
    // intakeFromWords above works without any credentials, but the service call needs the stored
    // tokens and fails once they are cleared.
    world.store->clear();
    EXPECT_EQ(errorOf(world.apps.intake("a dog app")).kind(), VornError::Kind::unauthorized);
}

TEST(MemoryIntake, CreatingAddsTheAppWithItsStarterSiteAndEndsTheOnboarding)
{
    IntakeWorld world;
    const MemorySeed before = world.seed();
    // A title of blanks is refused, the wide Unicode space included. The colour must match
    // exactly: " teal-green" fails here, although setIdentity trims its colour.
    for (const AppIntake &bad : {intakeOf(" \t", "teal-green"), intakeOf(QString::fromUtf16(u"\u2003"), "teal-green"),
                                 intakeOf("Surf", "Teal-Green"), intakeOf("Surf", " teal-green")})
        EXPECT_EQ(errorOf(world.apps.createSite(bad)), VornError::rejected(400, "create_failed")) << bad.toWire().dump();
    world.store->clear();
    EXPECT_EQ(errorOf(world.apps.createSite(intakeOf("Surf", "teal-green"))).kind(), VornError::Kind::unauthorized);
    // The tokens have to come back before the creations below. Comparing the whole seed then shows
    // that none of the five refused calls left anything behind.
    world.store->save(VornTokens{"a", "r", 1});
    EXPECT_EQ(world.seed(), before);

    // The title is trimmed and gives the name "surf-log". Four apps are seeded, so the next id is
    // "a-5", and the document and site ids are built from it.
    const AppSiteCreated made = run(world.apps.createSite(intakeOf("  Surf Log ", "teal-green")));
    EXPECT_EQ(made.appId, "a-5");
    EXPECT_EQ(made.name, "surf-log");
    EXPECT_EQ(made.title, "Surf Log");
    EXPECT_EQ(made.webDocId, "site-a-5");
    EXPECT_EQ(made.siteId, "site-row-a-5");
    EXPECT_EQ(made.version, 1);
    EXPECT_EQ(made.template_, "landing-v1");
    EXPECT_TRUE(made.created);
    const MemorySeed seed = world.seed();
    ASSERT_EQ(seed.apps.size(), 5);
    EXPECT_EQ(seed.apps.last().displayName, "Surf Log");
    EXPECT_EQ(seed.apps.last().targets, QStringList{"web"});
    // The starter site is built from the trimmed title, the description and the accent that
    // "teal-green" stands for. Its document goes to the front of the list with one history entry.
    EXPECT_EQ(seed.appSites.at("a-5"), MemorySeed::standInSite("Surf Log", "Fresh.", "#14b8a6"));
    EXPECT_EQ(seed.docs.first().id, "site-a-5");
    EXPECT_EQ(seed.docHistory.at("site-a-5").size(), 1);
    const TutorialState done = *seed.profile.tutorial;
    EXPECT_EQ(done.state, "completed");
    EXPECT_EQ(done.choice, "app");
    EXPECT_EQ(done.conversationId, "c-intro");
    EXPECT_EQ(done.artifactKind, "app");
    EXPECT_EQ(done.artifactId, "a-5");
    EXPECT_FALSE(done.artifactUrl);
    EXPECT_EQ(done.startedAt, "Sep 1, 2026 09:00");
    EXPECT_TRUE(done.completedAt && !done.completedAt->isEmpty());
    EXPECT_EQ(done.isRequiredFlag, false);

    // The same name answers the app that has it; the onboarding stays as the first creation left it.
    const AppSiteCreated again = run(world.apps.createSite(intakeOf("Other", "red-pink", "surf-log"), QString("blog")));
    // The given name "surf-log" decides, not the title "Other", so no sixth app appears. The
    // template that was asked for is still echoed back.
    EXPECT_EQ(again.appId, "a-5");
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.template_, "blog");
    EXPECT_EQ(world.seed().apps.size(), 5);
    run(world.apps.createSite(intakeOf("Third", "red-pink")));
    EXPECT_EQ(world.seed().profile.tutorial, done);

    // Without a record the onboarding starts and ends at the creation; an ended one stays ended.
    IntakeWorld fresh(onboarding(std::nullopt));
    run(fresh.apps.createSite(intakeOf("Surf Log", "teal-green")));
    const TutorialState started = *fresh.seed().profile.tutorial;
    EXPECT_EQ(started.artifactId, "a-5");
    EXPECT_FALSE(started.conversationId);
    // Both times are the same stamp because the record is opened and closed by one creation, and
    // no conversation belongs to it.
    EXPECT_EQ(started.startedAt, started.completedAt);
    IntakeWorld ended(MemorySeed::makeDefault(DemoSecrets{}));
    const std::optional<TutorialState> endedBefore = ended.seed().profile.tutorial;
    run(ended.apps.createSite(intakeOf("Surf Log", "teal-green")));
    EXPECT_EQ(ended.seed().profile.tutorial, endedBefore);
}

TEST(MemoryIntake, AppsMadeAtOnceOrAfterAMoveNeverShareAnId)
{
    IntakeWorld world;
    // An app that left the home list still holds its id elsewhere.
    world.state->transact([](MemoryState::Turn &turn) {
        // This moves "a-4" out of the home list. An id counted from the three apps left there
        // would be "a-4" again, so the next one has to take the other lists into account.
        turn.fields.seed.otherApps["ws-elsewhere"].append(turn.fields.seed.apps.takeLast());
    });
    EXPECT_EQ(run(world.apps.createSite(intakeOf("Moved Gap", "blue-cyan"))).appId, "a-5");

    // Each thread fills its own list, sized beforehand. The titles differ by thread and number
    // because a repeated name would answer the existing app and its id.
    constexpr int threads = 8;
    std::vector<std::vector<QString>> ids(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int n = 0; n < 25; ++n)
                ids[t].push_back(run(world.apps.createSite(intakeOf(QStringLiteral("App %1 %2").arg(t).arg(n), "blue-cyan"))).appId);
        });
    for (std::thread &worker : workers)
        worker.join();
    // The set starts with the five ids already taken and drops duplicates, so it reaches 5 + 8 ×
    // 25 = 205 only if the 200 new ids differ from these and from one another.
    std::set<QString> distinct{"a-1", "a-2", "a-3", "a-4", "a-5"};
    for (const auto &list : ids)
        distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), size_t(5 + threads * 25));
}
