/*
 * Checks how the in-memory services store who may see and edit a thing, and how they record
 * requests for access. Both services work on one state and one credential store. A test calls a
 * service, then takes a copy of the seed out of the state and looks at what was written there.
 * Refusals are checked by comparing such copies from before and after the call.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryPermissionsService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

using Visibility = PermissionsVisibility;
using Access = PermissionsAccess;

struct PermissionsWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    // The seed is put together in a lambda because its apps must be replaced before the state is
    // created from it.
    std::shared_ptr<MemoryState> state = MemoryState::create([] {
        MemorySeed seed = MemorySeed::withTeamWorkspace(DemoSecrets{});
        // withTeamWorkspace keeps the default apps of the home list; the team app is another workspace's.
        seed.apps = MemorySeed::makeDefault(DemoSecrets{}).apps;
        return seed;
    }());
    MemoryPermissionsService permissions{state, store};
    MemoryAccessService access{state, store};

    PermissionsWorld()
    {
        StoredFile file;
        file.id = "file-1";
        // Stored files live beside the seed and not in it, so this one is added once the state
        // exists. Asking for access to file-1 depends on it.
        state->transact([&](MemoryState::Turn &turn) { turn.fields.files.append(file); });
    }
    // Returns a copy made inside the transaction. Later calls do not alter it, which is what makes
    // the before and after comparison meaningful.
    MemorySeed seed()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    }
    // A missing id is recorded as a failure and answered with a default row, so the caller's
    // checks go on without reading past the list.
    template<typename Row>
    static Row find(const QList<Row> &rows, const QString &id)
    {
        for (const Row &row : rows)
            if (row.id == id)
                return row;
        ADD_FAILURE() << "no row " << id.toStdString();
        return {};
    }
};

} // namespace

TEST(MemoryPermissions, EachKindStoresWhereItLives)
{
    PermissionsWorld world;
    EXPECT_EQ(run(world.permissions.set(PermissionsKind::apps, "a-1", Visibility::restricted, Access::view)),
              (Permissions{Visibility::restricted, Access::view}));
    const VornApp app = PermissionsWorld::find(world.seed().apps, "a-1");
    // An app holds its visibility twice, as a word and in its permissions record, and the two must
    // change together. The word for restricted is "private" here.
    EXPECT_EQ(app.visibility, "private");
    EXPECT_EQ(app.permissions, (Permissions{Visibility::restricted, Access::view}));

    // Without an access the thing keeps its own.
    EXPECT_EQ(run(world.permissions.set(PermissionsKind::apps, "a-1", Visibility::workspace)).workspaceAccess, Access::view);
    // The step above passed no access, yet the word still follows the new visibility.
    EXPECT_EQ(PermissionsWorld::find(world.seed().apps, "a-1").visibility, "workspace");

    run(world.permissions.set(PermissionsKind::docs, "doc-1", Visibility::restricted));
    // Documents keep their word in scope and use a different one: restricted is "personal" here,
    // where an app says "private".
    EXPECT_EQ(PermissionsWorld::find(world.seed().docs, "doc-1").scope, "personal");
    // View is passed explicitly, since public together with edit is refused.
    run(world.permissions.set(PermissionsKind::docs, "doc-1", Visibility::public_, Access::view));
    const DocDetail doc = PermissionsWorld::find(world.seed().docs, "doc-1");
    EXPECT_EQ(doc.scope, "public");
    EXPECT_EQ(doc.permissions, (Permissions{Visibility::public_, Access::view}));

    run(world.permissions.set(PermissionsKind::presentations, "p-pitch", Visibility::restricted, Access::view));
    EXPECT_EQ(PermissionsWorld::find(world.seed().presentations, "p-pitch").permissions.visibility, Visibility::restricted);
    // A domain can be restricted but not made public, as the refusals below show.
    run(world.permissions.set(PermissionsKind::domains, "dom-1", Visibility::restricted));
    EXPECT_EQ(PermissionsWorld::find(world.seed().domains, "dom-1").permissions.visibility, Visibility::restricted);

    // Files and images need no stored thing; a first entry takes edit.
    EXPECT_EQ(run(world.permissions.set(PermissionsKind::images, "img-nowhere", Visibility::public_)),
              (Permissions{Visibility::public_, Access::edit}));
    run(world.permissions.set(PermissionsKind::files, "f-9", Visibility::restricted, Access::view));
    // View was stored for f-9 one line earlier, so leaving out the access keeps view; the edit
    // default applies to a first entry alone.
    EXPECT_EQ(run(world.permissions.set(PermissionsKind::files, "f-9", Visibility::workspace)).workspaceAccess, Access::view);
    // The key is the kind, a colon and the id, so a file and an image with the same id do not
    // collide.
    EXPECT_EQ(world.seed().thingPermissions.at("images:img-nowhere"), (Permissions{Visibility::public_, Access::edit}));
}

TEST(MemoryPermissions, RefusalsChangeNothing)
{
    const struct {
        const char *label;
        // Takes the world as an argument because the loop builds a new one for each row, after the
        // table exists.
        std::function<VornError(PermissionsWorld &)> call;
        // The first two rows fix the order of two checks: a domain set to public with edit is
        // refused for the edit, and without an access it is refused for being a public domain.
        // Asking about a file needs a stored one, although setting its permissions does not. The
        // signed-out row uses an image because any image id is accepted, so the refusal can come
        // only from the cleared store.
        VornError error;
    } cases[] = {
        {"public domain to edit", [](auto &w) { return errorOf(w.permissions.set(PermissionsKind::domains, "dom-1", Visibility::public_, Access::edit)); },
         VornError::rejected(400, "public_never_edits")},
        {"public domain", [](auto &w) { return errorOf(w.permissions.set(PermissionsKind::domains, "dom-1", Visibility::public_)); },
         VornError::rejected(400, "domains_never_public")},
        {"public file to edit", [](auto &w) { return errorOf(w.permissions.set(PermissionsKind::files, "f", Visibility::public_, Access::edit)); },
         VornError::rejected(400, "public_never_edits")},
        {"another workspace's app", [](auto &w) { return errorOf(w.permissions.set(PermissionsKind::apps, MemoryTransferSeed::teamAppId, Visibility::workspace)); },
         VornError::rejected(404, "not_found")},
        {"no such doc", [](auto &w) { return errorOf(w.permissions.set(PermissionsKind::docs, "doc-none", Visibility::workspace)); },
         VornError::rejected(404, "not_found")},
        {"ask, another workspace's app", [](auto &w) { return errorOf(w.access.ask(PermissionsKind::apps, MemoryTransferSeed::teamAppId)); },
         VornError::rejected(404, "not_found")},
        {"ask, no such file", [](auto &w) { return errorOf(w.access.ask(PermissionsKind::files, "file-none")); },
         VornError::rejected(404, "not_found")},
        {"signed out", [](auto &w) { w.store->clear(); return errorOf(w.access.ask(PermissionsKind::images, "i")); },
         VornError::unauthorized()},
    };
    for (const auto &c : cases) {
        // All rows share the checks below, so the label is needed to tell which row failed.
        SCOPED_TRACE(c.label);
        PermissionsWorld world;
        // Reads the state directly and not through a service, so the copy taken afterwards also
        // works in the row that signs out.
        const MemorySeed before = world.seed();
        EXPECT_EQ(c.call(world), c.error);
        const MemorySeed after = world.seed();
        EXPECT_EQ(after.apps, before.apps);
        EXPECT_EQ(after.docs, before.docs);
        EXPECT_EQ(after.domains, before.domains);
        EXPECT_EQ(after.thingPermissions, before.thingPermissions);
        EXPECT_EQ(after.accessAsks, before.accessAsks);
    }
}

TEST(MemoryAccess, OneTaskPerThingNumberedInOrder)
{
    PermissionsWorld world;
    // The second flag turns true when the thing has been asked for before. The repeat returns the
    // first task and uses up no number, so the image asked for next gets task-ask-2 and not
    // task-ask-3.
    EXPECT_EQ(run(world.access.ask(PermissionsKind::docs, "doc-1")), (AccessAsk{true, false, QString("task-ask-1"), false}));
    EXPECT_EQ(run(world.access.ask(PermissionsKind::docs, "doc-1")), (AccessAsk{true, true, QString("task-ask-1"), false}));
    EXPECT_EQ(run(world.access.ask(PermissionsKind::images, "anything")).taskId, "task-ask-2");
    // One counter runs across all kinds, so the file continues from the image. It is the file the
    // fixture's constructor stored.
    EXPECT_EQ(run(world.access.ask(PermissionsKind::files, "file-1")).taskId, "task-ask-3");
    EXPECT_EQ(run(world.access.ask(PermissionsKind::presentations, "p-pitch")).taskId, "task-ask-4");
    EXPECT_EQ(run(world.access.ask(PermissionsKind::domains, "dom-1")).taskId, "task-ask-5");
    EXPECT_EQ(run(world.access.ask(PermissionsKind::apps, "a-1")).taskId, "task-ask-6");
    // Stored under kind and id, the same key form as the permissions; this entry is how a repeat
    // can be matched to its task.
    EXPECT_EQ(world.seed().accessAsks.at("docs:doc-1"), "task-ask-1");
}
