/*
 * Publishes sites and takes them down in an in-memory state, and checks the addresses, slugs and
 * refusals that come back. A test calls the service through SitesWorld, then reads the sites
 * straight from the shared state to see what was stored. The tokens in the store decide whether a
 * call is let in, so clearing them amounts to signing out. The last test does without that fixture
 * and reads the public origin from settings, then from a whole backend.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySitesService.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppRecords.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

const QString origin = QStringLiteral("https://sites.test");

struct SitesWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state;
    MemorySitesService sites;

    // The origin is passed with a slash at its end, yet the expected addresses have a single slash
    // after the host, so the service has to drop it. The state is declared before sites because
    // sites is built from it.
    explicit SitesWorld(MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{}))
        : state(MemoryState::create(std::move(seed))), sites(state, store, origin + "/")
    {
    }
    QList<VornSite> stored()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.sites; });
    }
    // An unknown id gives a default-made site rather than a failure.
    VornSite site(const QString &id)
    {
        for (const VornSite &site : stored())
            if (site.id == id)
                return site;
        return {};
    }
};

} // namespace

TEST(MemorySitesService, PublishingAnswersTheAddressesOnThePublicOrigin)
{
    SitesWorld world;
    EXPECT_EQ(run(world.sites.list()), world.stored());
    EXPECT_EQ(run(world.sites.publish("site-1")),
              (SiteUrls{"site-1", "harbex", "https://sites.test/s/harbex", "https://sites.test/sites/site-1/preview"}));

    // A site without a slug takes one from its name, one dash for each character that is no
    // letter or number, and keeps it when it goes off line.
    const SiteUrls launch = run(world.sites.publish("site-2"));
    EXPECT_EQ(launch.publicSlug, "launch-page");
    EXPECT_EQ(launch.publicUrl, "https://sites.test/s/launch-page");
    EXPECT_TRUE(world.site("site-2").published);
    EXPECT_FALSE(run(world.sites.unpublish("site-2")).published);
    EXPECT_EQ(world.site("site-2").publicSlug, "launch-page");
    EXPECT_FALSE(run(world.sites.unpublish("site-2")).published); // already off line

    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    // Letters are lower-cased but keep their accents, and dashes are not merged: two spaces give
    // two dashes and the slash gives one, hence café--zürich-2.
    seed.sites[1].name = QString::fromUtf8("Café  Zürich/2");
    SitesWorld named(seed);
    EXPECT_EQ(run(named.sites.publish("site-2")).publicSlug, QString::fromUtf8("café--zürich-2"));
}

TEST(MemorySitesService, RefusalsChangeNothing)
{
    const struct {
        const char *label;
        bool signedIn;
        // Takes the service as an argument because the world it belongs to is made later, inside
        // the loop.
        std::function<VornError(MemorySitesService &)> call;
        VornError error;
    } cases[] = {
        {"no such site", true, [](auto &s) { return errorOf(s.publish("site-none")); }, VornError::rejected(404, "not_found")},
        {"no such site off line", true, [](auto &s) { return errorOf(s.unpublish("site-none")); }, VornError::rejected(404, "not_found")},
        {"no pages", true, [](auto &s) { return errorOf(s.publish("site-empty")); }, VornError::rejected(422, "no_pages")},
        {"signed out, list", false, [](auto &s) { return errorOf(s.list()); }, VornError::unauthorized()},
        {"signed out, publish", false, [](auto &s) { return errorOf(s.publish("site-2")); }, VornError::unauthorized()},
        {"signed out, unpublish", false, [](auto &s) { return errorOf(s.unpublish("site-1")); }, VornError::unauthorized()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Each row gets a new world, so a cleared store or an earlier call can't affect the next
        // row.
        SitesWorld world;
        if (!c.signedIn)
            world.store->clear();
        // The whole list is compared afterwards, so a slug handed out before the refusal would
        // show up as well.
        const QList<VornSite> before = world.stored();
        EXPECT_EQ(c.call(world.sites), c.error);
        EXPECT_EQ(world.stored(), before);
    }

    // A site without pages may still be taken off line.
    SitesWorld world;
    EXPECT_FALSE(run(world.sites.unpublish("site-empty")).published);
    EXPECT_EQ(world.site("site-empty").publicSlug, "untitled");
}

TEST(MemorySitesService, ThePublicOriginIsASetting)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Platform::Settings::SettingsStore settings(folder.filePath("sites.ini"), QSettings::IniFormat);
    EXPECT_EQ(MemorySitesService::originFromSettings(&settings), "https://sites.vorn.example.com");
    // A value of blanks counts as unset, so the default origin is used.
    settings.setValue(MemorySitesService::originKey, "  ");
    EXPECT_EQ(MemorySitesService::originFromSettings(&settings), "https://sites.vorn.example.com");
    settings.setValue(MemorySitesService::originKey, "https://pages.example.org");
    EXPECT_EQ(MemorySitesService::originFromSettings(&settings), "https://pages.example.org");

    // Not the backend's own web origin.
    auto backend = std::make_shared<MemoryBackend>(MemorySeed::makeDefault(DemoSecrets{}),
                                                   std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}),
                                                   QUrl("https://harbex.test"));
    // The backend was given another web address and no sites origin, so the site's address is
    // built on the default one.
    EXPECT_EQ(run(backend->sites()->publish("site-1")).publicUrl, "https://sites.vorn.example.com/s/harbex");
}
