/*
 * Checks media listing, paging and search and the game catalogue on a freshly seeded state, and
 * then how both refuse. A MediaWorld ties three services to one MemoryState and one credential
 * store, so a file uploaded through one shows up in the lists of another, and clearing the store
 * signs media and games out together. Lists are mostly compared as ids in order, so a wrong order
 * fails like a wrong row. Changes stay in the state for the rest of a test, which makes the order
 * of steps matter.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryFilesService.h"
#include "VornAPIKit/Memory/MemoryGameCatalogService.h"
#include "VornAPIKit/Memory/MemoryMediaService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/FileRecords.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The services share state and store and must stay declared after them. The games service gets a
// base address with a closing slash, and the download address expected later has a single slash at
// the join.
struct MediaWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    MemoryMediaService media{state, store};
    MemoryFilesService files{state, store};
    MemoryGameCatalogService games{state, store, "https://blobs.test/"};
};

QStringList mediaIds(const QList<MediaItem> &items)
{
    QStringList ids;
    for (const MediaItem &item : items)
        ids << item.id;
    return ids;
}

} // namespace

TEST(MemoryMedia, ScopesFamiliesAndOverridesPickTheRows)
{
    MediaWorld world;
    // "img-lib-2" is in the workspace but not among the user's own, and nothing is public yet.
    // Images come before files when the families are mixed.
    const struct {
        MediaFamily family;
        MediaScope scope;
        QStringList ids;
    } seeded[] = {
        {MediaFamily::all, MediaScope::mine, {"img-lib-1", "file-lib-1"}},
        {MediaFamily::all, MediaScope::workspace, {"img-lib-1", "img-lib-2", "file-lib-1"}},
        {MediaFamily::all, MediaScope::public_, {}},
        {MediaFamily::images, MediaScope::workspace, {"img-lib-1", "img-lib-2"}},
        {MediaFamily::files, MediaScope::workspace, {"file-lib-1"}},
        {MediaFamily::video, MediaScope::workspace, {}},
    };
    for (const auto &c : seeded)
        EXPECT_EQ(mediaIds(run(world.media.list(c.family, c.scope))), c.ids) << rawValue(c.family).toStdString() << " "
                                                                            << rawValue(c.scope).toStdString();

    // A stored picture is an image whatever its category, titled by its name or as untitled.
    const StoredFile png = run(world.files.upload("cove.png", "image/png", "x"));
    // The newest upload is first in the list, so this has to run before the WAV upload takes that
    // place. With the category set to "file" and the name removed, only the "image/png" type still
    // marks it as a picture.
    world.state->transact([](MemoryState::Turn &turn) {
        turn.fields.files.first().category = "file";
        turn.fields.files.first().originalFilename.reset();
    });
    const StoredFile wav = run(world.files.upload("take.wav", "audio/wav", "x"));
    const QList<MediaItem> images = run(world.media.list(MediaFamily::images, MediaScope::mine));
    ASSERT_EQ(mediaIds(images), (QStringList{png.id, "img-lib-1"}));
    EXPECT_EQ(images[0].title, "Untitled image");
    EXPECT_EQ(images[0].thumbPath, png.publicPath);
    // The PNG stays out of the files family despite its category, which leaves the WAV as the
    // first row.
    EXPECT_EQ(run(world.media.list(MediaFamily::files, MediaScope::mine)).first().id, wav.id);

    // Permission overrides alone bring rows into the public scope, which was empty in the table
    // above. An uploaded file and a seeded picture are both covered.
    world.state->setPermissions(PermissionsKind::images, "img-lib-2", PermissionsVisibility::public_, std::nullopt);
    world.state->setPermissions(PermissionsKind::files, wav.id, PermissionsVisibility::public_, std::nullopt);
    EXPECT_EQ(mediaIds(run(world.media.list(MediaFamily::all, MediaScope::public_))), (QStringList{wav.id, "img-lib-2"}));
    EXPECT_EQ(mediaIds(run(world.media.list())), mediaIds(run(world.media.list(MediaFamily::all, MediaScope::workspace))));
}

TEST(MemoryMedia, PagesHoldTheirLimitsAndSearchRanksOnThisSide)
{
    MediaWorld world;
    // A limit of 0 counts as 1 and an offset of -5 as 0. The next offset is given only while rows
    // remain: of three rows, limit 2 from 0 gives next 2, and from 2 it gives the last row and no
    // next. Starting at or past the end is an empty page, not an error.
    const struct {
        int limit;
        int offset;
        QStringList ids;
        std::optional<int> next;
    } pages[] = {
        {0, 0, {"img-lib-1"}, 1},
        {1000, 0, {"img-lib-1", "img-lib-2", "file-lib-1"}, std::nullopt},
        {2, -5, {"img-lib-1", "img-lib-2"}, 2},
        {2, 2, {"file-lib-1"}, std::nullopt},
        {2, 3, {}, std::nullopt},
        {2, 99, {}, std::nullopt},
    };
    for (const auto &p : pages) {
        const MediaPage page = run(world.media.page(MediaFamily::all, MediaScope::workspace, p.limit, p.offset));
        EXPECT_EQ(mediaIds(page.media), p.ids) << p.limit << " " << p.offset;
        EXPECT_EQ(page.nextOffset, p.next) << p.limit << " " << p.offset;
    }
    // The seed has too few rows to reach the upper limit, so slice gets 1200 blank items. A limit
    // of 1000 is cut to 500, and the next offset follows the cut limit, so no rows are skipped.
    QList<MediaItem> many(1200);
    EXPECT_EQ(MemoryMediaService::slice(many, 1000, 0).media.size(), 500);
    EXPECT_EQ(MemoryMediaService::slice(many, 1000, 0).nextOffset, 500);

    EXPECT_EQ(mediaIds(run(world.media.search(" Harbor\n"))), QStringList{"file-lib-1"});
    EXPECT_EQ(mediaIds(run(world.media.search("e", MediaFamily::all, MediaScope::workspace))),
              (QStringList{"img-lib-1", "img-lib-2", "file-lib-1"}));
    EXPECT_EQ(run(world.media.search("tide")).first().matchRank("tide"), 0);
}

TEST(MemoryGames, TheCatalogueListsNewestReleasesAndAGamesHistory)
{
    MediaWorld world;
    // games gives one row for the one seeded game, its newest release, while releases gives both
    // versions with the newest first.
    const QList<GameRelease> newest = run(world.games.games());
    ASSERT_EQ(newest.size(), 1);
    EXPECT_EQ(newest[0].version, "0.1.1");
    EXPECT_EQ(newest[0].downloadUrl, "https://blobs.test/api/games/blob/memory-talvek-0-1-1");
    const QList<GameRelease> history = run(world.games.releases("talvek"));
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[1].version, "0.1.0");
    EXPECT_EQ(history[1].notes, std::nullopt);
    EXPECT_NE(history[0].sha256, history[1].sha256);
    // A SHA-256 digest written in hex has 64 digits, and lower case is required here.
    for (const GameRelease &release : history)
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(release.sha256).hasMatch());
    // The slug is matched by exact case, so "Talvek" is as unknown as an empty one.
    for (const char *slug : {"Talvek", ""})
        EXPECT_EQ(errorOf(world.games.releases(slug)), VornError::rejected(404, "not_found")) << slug;
}

TEST(MemoryMedia, TheStubsRefuseAndTheSignedOutAreRefused)
{
    MediaWorld world;
    world.store->clear();
    // The wrappers turn calls with different result types into one kind of check. The page call
    // has a limit and offset of -1, yet the answer is still about the missing sign-in.
    const std::function<VornError()> signedOut[] = {
        [&] { return errorOf(world.media.list(MediaFamily::all, MediaScope::mine)); },
        [&] { return errorOf(world.media.page(MediaFamily::all, MediaScope::mine, -1, -1)); },
        [&] { return errorOf(world.media.search("x", MediaFamily::audio, MediaScope::public_)); },
        [&] { return errorOf(world.games.games()); },
        [&] { return errorOf(world.games.releases("talvek")); },
    };
    for (const auto &call : signedOut)
        EXPECT_EQ(call(), VornError::unauthorized());

    // The stubs are built without a state or store and answer a plain 404, so they can be told
    // apart from the sign-in refusal above.
    UnavailableMediaService media;
    UnavailableGameCatalogService games;
    const std::function<VornError()> stubs[] = {
        [&] { return errorOf(media.list()); },
        [&] { return errorOf(media.page(MediaFamily::all, MediaScope::mine, 1, 0)); },
        [&] { return errorOf(media.search("x")); },
        [&] { return errorOf(games.games()); },
        [&] { return errorOf(games.releases("talvek")); },
    };
    for (const auto &call : stubs)
        EXPECT_EQ(call(), VornError::http(404));

    // The in-memory backend hands out the real services now.
    MemoryBackend backend(MemorySeed::makeDefault(DemoSecrets{}), world.store, QUrl("https://web.test"));
    // The casts give null if the backend hands out another type, such as a stub. The store is
    // still cleared here, so getting a service needs no sign-in.
    EXPECT_TRUE(std::dynamic_pointer_cast<MemoryFilesService>(backend.files()));
    EXPECT_TRUE(std::dynamic_pointer_cast<MemoryMediaService>(backend.media()));
    EXPECT_TRUE(std::dynamic_pointer_cast<MemoryGameCatalogService>(backend.games()));
}
