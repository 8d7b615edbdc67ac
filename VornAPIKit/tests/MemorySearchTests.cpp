// The in-memory workspace search and the active workspace's members.
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemorySearchService.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/VornNotification.h"
#include "VornAPIKit/Services/AuthService.h"
#include "VornAPIKit/Services/MembersService.h"
#include "VornAPIKit/Services/WorkspacesService.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

using Kind = SearchHit::Kind;

// One record of each source that holds "harbour", one that does not.
MemorySeed harbourSeed()
{
    // Fields not assigned below keep their default values, while the five assigned lists are
    // replaced whole. The tests can therefore name exact ids without demo records joining the
    // hits.
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    DocDetail plan, menu;
    plan.id = "d-1";
    plan.title = "Harbour plan";
    // This is 25 characters of text plus 100 x, long enough to be cut. The match is in the title,
    // and the expected snippet is the first 25 + 55 = 80 characters of the content.
    plan.content = "The boats leave at dawn. " + QString(100, u'x');
    menu.id = "d-2";
    menu.title = "Menu";
    menu.content = "Fish and chips by the harbour";
    seed.docs = {plan, menu};
    VornTask paint, call;
    paint.id = "t-1";
    paint.name = "Paint the HARBOUR wall";
    paint.status = "doing";
    call.id = "t-2";
    call.name = "Call Ines";
    // The matching task stands second, and t-2 comes before t-1, so a result in id order would
    // differ from one in list order.
    seed.tasks = {call, paint};
    VornApp tides, fish;
    tides.id = "a-1";
    tides.name = "tides";
    tides.slug = "tides";
    tides.description = "Harbour tide tables";
    fish.id = "a-2";
    fish.name = "fish";
    // The hyphen occurs only in the slug, so the query "fish-" can reach this app through no other
    // field.
    fish.slug = "fish-shop";
    fish.displayName = "Fish Shop";
    seed.apps = {tides, fish};
    Conversation crew, theo;
    crew.id = "c-1";
    crew.displayName = "Crew";
    crew.snippet = "meet at the harbour";
    theo.id = "c-2";
    theo.displayName = "Theo";
    // Theo has neither the word nor a space in his record, so c-2 must stay out of both the
    // "harbour" and the one-space results.
    seed.conversations = {theo, crew};
    Device mac;
    mac.id = "dv-1";
    mac.name = "Harbour Mac";
    mac.platform = "macos";
    seed.devices = {mac};
    return seed;
}

// Holds a signed-in service together with its credential store. The store must stay declared
// before the service: members are initialised in declaration order, and the service's constructor
// is given the store.
struct Search {
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    MemorySearchService service;
    explicit Search(MemorySeed seed = harbourSeed()) : service(MemoryState::create(std::move(seed)), credentials) {}

    // Runs one search to its end and keeps only the ids, in the order the hits came, so a
    // comparison with the result checks order as well as content.
    QStringList ids(const QString &query, std::optional<QString> types, std::optional<int> limit = std::nullopt)
    {
        QStringList ids;
        for (const SearchHit &hit : run(service.search(query, std::move(types), limit)))
            ids << hit.id;
        return ids;
    }
};

} // namespace

TEST(MemorySearchService, TypeWordsNameTheKindsSearched)
{
    const QSet<Kind> all{Kind::doc, Kind::task, Kind::app, Kind::message, Kind::file, Kind::device};
    // A missing type list and an empty one mean the same thing, documents and tasks. The result is
    // a set, so the repeated "messages,messages" collapses to one kind and word order has no
    // effect.
    const std::pair<std::optional<QString>, QSet<Kind>> valid[] = {
        {std::nullopt, {Kind::doc, Kind::task}},
        {QString(""), {Kind::doc, Kind::task}},
        {QString("all"), all},
        {QString("docs,devices"), {Kind::doc, Kind::device}},
        {QString("files"), {Kind::file}},
        {QString("messages,messages"), {Kind::message}},
        {QString("docs,tasks,apps,messages,files,devices"), all},
    };
    for (const auto &[types, kinds] : valid)
        EXPECT_EQ(MemorySearchService::kinds(types), kinds) << types.value_or("(none)").toStdString();
    // Words must match exactly: a trailing comma leaves an empty word, spaces are not trimmed,
    // capitals are refused, and "all" is accepted only by itself. The call is wrapped in a
    // coroutine because kinds() returns a plain set, while errorOf is handed a task to run.
    for (const QString types : {"docs,", ",,", "Docs", "docs, tasks", "ALL", "all,docs", " docs", "doc"})
        EXPECT_EQ(errorOf([](QString t) -> QCoro::Task<QSet<Kind>> { co_return MemorySearchService::kinds(t); }(types)),
                  VornError::rejected(400, "invalid_types"))
            << types.toStdString();
}

TEST(MemorySearchService, HitsComeKindByKindInTheStatesOrder)
{
    Search search;
    // The query is in capitals while the records hold "Harbour", "harbour" and "HARBOUR", so this
    // passes only if case is ignored.
    const QList<SearchHit> hits = run(search.service.search("HARBOUR", QString("all"), std::nullopt));
    const QList<SearchHit> expected{
        {Kind::doc, "d-1", "Harbour plan", "The boats leave at dawn. " + QString(55, u'x')},
        {Kind::doc, "d-2", "Menu", "Fish and chips by the harbour"},
        {Kind::task, "t-1", "Paint the HARBOUR wall", "doing"},
        // No display name: the app shows its name; its description holds the word.
        {Kind::app, "a-1", "tides", "Harbour tide tables"},
        {Kind::message, "c-1", "Crew", "meet at the harbour"},
        {Kind::device, "dv-1", "Harbour Mac", "macos"},
    };
    EXPECT_EQ(hits, expected);

    // With all kinds, "harbour" has six hits, so a limit of 4 keeps both documents, the task and
    // the app, and drops the message and the device. A zero or negative limit gives an empty list,
    // not an error. A single space is a real query that is not trimmed, whereas an empty query
    // finds nothing.
    const struct {
        const char *label;
        QString query;
        std::optional<QString> types;
        std::optional<int> limit;
        QStringList ids;
    } cases[] = {
        {"docs and tasks unless asked", "harbour", std::nullopt, std::nullopt, {"d-1", "d-2", "t-1"}},
        {"empty types", "harbour", QString(""), std::nullopt, {"d-1", "d-2", "t-1"}},
        {"two kinds", "harbour", QString("docs,devices"), std::nullopt, {"d-1", "d-2", "dv-1"}},
        {"nothing to search for files", "harbour", QString("files"), std::nullopt, {}},
        {"the limit cuts across kinds", "harbour", QString("all"), 4, {"d-1", "d-2", "t-1", "a-1"}},
        {"limit zero", "harbour", QString("all"), 0, {}},
        {"a negative limit", "harbour", QString("all"), -2, {}},
        {"a display name matches", "shop", QString("apps"), std::nullopt, {"a-2"}},
        {"a slug matches", "fish-", QString("apps"), std::nullopt, {"a-2"}},
        {"one space", " ", QString("tasks,messages"), std::nullopt, {"t-2", "t-1", "c-1"}},
        {"an empty query", "", QString("all"), std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(search.ids(c.query, c.types, c.limit), c.ids);
    }
}

TEST(MemorySearchService, AtMostFiftyHitsWithoutALimit)
{
    MemorySeed seed = harbourSeed();
    // Sixty titles from "Note 0" to "Note 59" match, and the harbour records do not, so the first
    // fifty hits are exactly n-0 to n-49.
    for (int i = 0; i < 60; ++i) {
        DocDetail doc;
        doc.id = QStringLiteral("n-%1").arg(i);
        doc.title = QStringLiteral("Note %1").arg(i);
        seed.docs.append(doc);
    }
    Search search(seed);
    const QStringList ids = search.ids("note", std::nullopt);
    ASSERT_EQ(ids.size(), 50);
    EXPECT_EQ(ids.front(), "n-0");
    EXPECT_EQ(ids.back(), "n-49");
    // Fifty is the default, not a ceiling: an explicit limit of 55 gives 55 hits.
    EXPECT_EQ(search.ids("note", std::nullopt, 55).size(), 55);
}

TEST(MemorySearchService, RefusesBeforeLookingAtTheQuery)
{
    Search search;
    // An empty query with valid types returns an empty list, so getting the error here shows that
    // the types are checked before the query can end the search early.
    EXPECT_EQ(errorOf(search.service.search("", QString("docs,"), std::nullopt)), VornError::rejected(400, "invalid_types"));
    // The service shares this store, so clearing it signs out the service that is already built.
    // The same search would succeed with tokens present.
    search.credentials->clear();
    EXPECT_EQ(errorOf(search.service.search("harbour", std::nullopt, std::nullopt)), VornError::unauthorized());
}

TEST(MemoryMembersService, TheActiveWorkspacesRosterInOrder)
{
    using namespace DemoPeople;
    const struct {
        const char *label;
        MemorySeed seed;
        QString workspace;
        QStringList ids;
    } cases[] = {
        {"the demo team", MemorySeed::makeDefault(DemoSecrets{}), "ws-harbex", {userId, secondId, thirdId}},
        {"the personal space", MemorySeed::makeDefault(DemoSecrets{}), "ws-personal", {userId}},
        {"a team beside the personal space", MemorySeed::withTeamWorkspace(DemoSecrets{}), MemoryWorkspacesSeed::teamId,
         {userId, MemoryWorkspacesSeed::secondMemberId}},
        {"the personal space beside a team", MemorySeed::withTeamWorkspace(DemoSecrets{}), "ws-personal", {userId}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        MemoryBackend backend(c.seed, std::make_shared<MemoryCredentialStore>(), QUrl("https://harbex.test"));
        // The members service is obtained while the store is still empty and is reused after the
        // save. It must therefore look at the credentials on each call, not when it is made.
        const auto members = backend.members();
        EXPECT_EQ(errorOf(members->workspaceMembers()), VornError::unauthorized());
        backend.credentials()->save({"a", "r", 1});
        run(backend.auth()->switchWorkspace(c.workspace));
        QStringList ids;
        // Collected apart from the ids to show that exactly one row is marked as self, and that it
        // is the signed-in user in each workspace.
        QStringList selves;
        for (const WorkspaceMember &member : run(members->workspaceMembers())) {
            ids << member.id;
            if (member.isSelf)
                selves << member.id;
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(selves, QStringList{userId});
        // The roster of the active workspace must equal the one looked up by explicit id, field
        // for field and not only by member id.
        EXPECT_EQ(run(members->workspaceMembers()), run(backend.workspaces()->members(c.workspace)));
    }
}

TEST(MemoryMembersService, AFailedRosterLookupPassesThrough)
{
    MemoryBackend backend(MemorySeed::makeDefault(DemoSecrets{}), std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}),
                          QUrl("https://harbex.test"));
    // Writes the id straight into the state, without going through switchWorkspace, so the active
    // workspace is one the seed does not hold. The lookup's 404 must then reach the caller
    // unchanged.
    backend.state()->transact([](MemoryState::Turn &turn) { turn.fields.activeWorkspaceId = "ws-gone"; });
    EXPECT_EQ(errorOf(backend.members()->workspaceMembers()), VornError::rejected(404, "not_found"));
}
