// The repositories of the in-memory platform: records made from apps and their rows, creating and
// linking, the GitHub connection, clone grants and the code reads handed on to the other services.
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryReposService.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

struct ReposWorld {
    explicit ReposWorld(MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{}))
        : backend(std::move(seed), store, QUrl("https://harbex.test"))
    {
    }
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    MemoryBackend backend;
    std::shared_ptr<ReposService> repos = backend.repos();
    MemoryState &state() { return *backend.state(); }
    QString cloneUrl(const QString &name)
    {
        return state().transact([&](MemoryState::Turn &turn) { return turn.fields.seed.cloneUrl(name); });
    }

    // What creating and linking may write, with the counter's next value.
    auto written()
    {
        return state().transact([](MemoryState::Turn &turn) {
            const MemorySeed &s = turn.fields.seed;
            return std::make_tuple(s.apps, s.appCode, s.repoRows, turn.nextId(QStringLiteral("p")).mid(2).toLongLong());
        });
    }
    int64_t nextNumber() { return std::get<3>(written()) + 1; }
};

QStringList repoIds(const QList<Repo> &repos)
{
    QStringList out;
    for (const Repo &repo : repos)
        out << repo.id;
    return out;
}

} // namespace

TEST(MemoryRepos, GitHubConnectionWithAndWithoutTheGrant)
{
    ReposWorld without;
    EXPECT_EQ(run(without.repos->githubStatus()), (GitHubStatus{false, std::nullopt, "/settings/plugins/github/connect"}));
    EXPECT_EQ(errorOf(without.repos->githubRepos()).text(), "github_not_connected");

    ReposWorld with(MemorySeed::withGitHubGrant(DemoSecrets{}));
    EXPECT_EQ(run(with.repos->githubStatus()), (GitHubStatus{true, MemoryReposSeed::login, GitHubStatus::defaultConnectUrl}));
    const QList<GitHubRepo> seen = run(with.repos->githubRepos());
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], (GitHubRepo{MemoryReposSeed::githubFullName, false}));
    EXPECT_TRUE(seen[1].isPrivate);
}

TEST(MemoryRepos, RecordsComeFromTheAppsAndTheirRows)
{
    ReposWorld w;
    const QList<Repo> repos = run(w.repos->list());
    // The unprovisioned a-4 is no repository; with no commits, the newest first by creation time.
    ASSERT_EQ(repoIds(repos), (QStringList{"a-2", "a-3", "a-1"}));
    for (const Repo &repo : repos) {
        EXPECT_EQ(repo.defaultBranch, "main") << repo.id.toStdString();
        EXPECT_EQ(repo.deployBranch, std::nullopt) << repo.id.toStdString();
        EXPECT_TRUE(repo.repoProvisioned);
        ASSERT_TRUE(repo.lastCommit);
        EXPECT_EQ(*repo.lastCommit, (RepoCommit{"mem-root-" + repo.id, "Initial commit", "Vorn", repo.createdAt}));
    }
    const Repo &portal = repos[2];
    EXPECT_TRUE(portal.hasSite);
    EXPECT_EQ(portal.webDocId, "site-a-1");
    EXPECT_FALSE(portal.mirrorEnabled);
    EXPECT_EQ(portal.mirrorStatus, "off");
    const Repo &beach = repos[1];
    EXPECT_EQ(beach.provider, "github");
    EXPECT_EQ(beach.fullName, MemoryReposSeed::githubFullName);
    EXPECT_TRUE(beach.mirrorEnabled);
    EXPECT_EQ(beach.mirrorStatus, "ok");
    EXPECT_EQ(beach.displayName, "Beach Report");
    EXPECT_EQ(beach.cloneUrl, w.cloneUrl("beach-report"));
    const Repo &repair = repos[0];
    EXPECT_FALSE(repair.hasSite);
    EXPECT_EQ(repair.webDocId, std::nullopt);

    // An app's own site document wins over the row's default one.
    w.state().transact([](MemoryState::Turn &turn) { turn.fields.seed.apps[0].webDocId = QStringLiteral("doc-9"); });
    EXPECT_EQ(run(w.repos->get("art-show-portal")).repo.webDocId, "doc-9");

    // A commit's stamp ("Dec 19, …") reads greater than any creation time; equal times go by name.
    run(MemoryAppsService(w.backend.state(), w.store).commit("a-1", "main", "Gallery\nbody", {{"a.md", "a"}}));
    w.state().transact([](MemoryState::Turn &turn) { turn.fields.seed.apps[1].createdAt = turn.fields.seed.apps[2].createdAt; });
    const QList<Repo> after = run(w.repos->list());
    EXPECT_EQ(repoIds(after), (QStringList{"a-1", "a-3", "a-2"}));
    EXPECT_EQ(after[0].lastCommit->message, "Gallery");

    const RepoDetail detail = run(w.repos->get("a-3"));
    EXPECT_EQ(detail.repo, after[1]);
    EXPECT_EQ(detail.branches, (QStringList{"main", "develop"}));
    EXPECT_EQ(detail.protectedBranches, QStringList{"main"});
}

TEST(MemoryRepos, CreateMakesAnAppWithAReadme)
{
    ReposWorld w(MemorySeed::withGitHubGrant(DemoSecrets{}));
    const int64_t number = w.nextNumber();
    const Repo made = run(w.repos->create("Tide Log"));
    EXPECT_EQ(made.id, QStringLiteral("a-%1").arg(number));
    EXPECT_EQ(made.name, "tidelog");
    EXPECT_EQ(made.slug, "tidelog");
    EXPECT_EQ(made.provider, "vorn");
    EXPECT_TRUE(made.cloneUrl->endsWith("/code/tidelog.git"));
    EXPECT_EQ(made.lastCommit->at, made.createdAt);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$").match(made.createdAt).hasMatch()) << made.createdAt.toStdString();
    EXPECT_EQ(run(w.repos->blob(made.id, std::nullopt, "README.md")).text, "# tidelog\n");
    EXPECT_EQ(repoIds(run(w.repos->list())).count(made.id), 1);

    const Repo linked = run(w.repos->create("swell", QString("github"), QString("Owner/Swell")));
    EXPECT_EQ(linked.provider, "github");
    EXPECT_EQ(linked.fullName, "Owner/Swell");
    EXPECT_EQ(linked.mirrorStatus, "ok");
    // An empty provider word is no provider, as on the wire.
    EXPECT_EQ(run(w.repos->create("plain", QString(""), QString("not a name"))).provider, "vorn");
}

TEST(MemoryRepos, LinkProvisionsOrMakesTheApp)
{
    ReposWorld w(MemorySeed::withGitHubGrant(DemoSecrets{}));
    const Repo made = run(w.repos->link("  Owner/Tide-Chart \n"));
    EXPECT_EQ(made.name, "tide-chart");
    EXPECT_EQ(made.provider, "github");
    EXPECT_EQ(made.fullName, "Owner/Tide-Chart");

    // An unprovisioned app is provisioned in place: clone URL from its name, a README as it had no
    // files, and the site it had kept.
    w.state().transact([](MemoryState::Turn &turn) { turn.fields.seed.repoRows["a-4"] = {true, std::nullopt, std::nullopt, std::nullopt}; });
    const Repo notes = run(w.repos->link("owner/notes", QString("a-4")));
    EXPECT_EQ(notes.id, "a-4");
    EXPECT_EQ(notes.cloneUrl, w.cloneUrl("zephyr-notes"));
    EXPECT_TRUE(notes.hasSite);
    EXPECT_EQ(notes.fullName, "owner/notes");
    EXPECT_EQ(run(w.repos->blob("zephyr-notes", std::nullopt, "README.md")).text, "# zephyr-notes\n");

    // A provisioned app keeps its files; only its row changes.
    const auto filesBefore = std::get<1>(w.written()).at("a-1");
    const Repo portal = run(w.repos->link("owner/portal", QString("a-1")));
    EXPECT_TRUE(portal.hasSite);
    EXPECT_EQ(portal.fullName, "owner/portal");
    EXPECT_EQ(std::get<1>(w.written()).at("a-1"), filesBefore);
    EXPECT_EQ(std::get<2>(w.written()).at("a-1"), (MemoryRepoRow{true, QString("github"), QString("owner/portal"), QString("ok")}));
}

TEST(MemoryRepos, CreateAndLinkRefusalsInTheirOrderWriteNothing)
{
    ReposWorld granted(MemorySeed::withGitHubGrant(DemoSecrets{}));
    ReposWorld bare;
    ReposWorld readOnly(MemorySeed::withGitHubGrant(DemoSecrets{}));
    readOnly.state().transact([](MemoryState::Turn &turn) {
        for (Workspace &workspace : turn.fields.seed.workspaces)
            if (workspace.id == turn.fields.activeWorkspaceId)
                workspace.role = QStringLiteral("READ_ONLY");
    });
    const struct {
        const char *name;
        ReposWorld &world;
        std::function<QCoro::Task<Repo>(ReposService &)> call;
        int status;
        QString code;
    } cases[] = {
        {"create in a read-only workspace", readOnly, [](ReposService &s) { return s.create("!!!", QString("svn"), std::nullopt); }, 403, "forbidden"},
        {"link in a read-only workspace", readOnly, [](ReposService &s) { return s.link("", QString("nope")); }, 403, "forbidden"},
        {"a name without slug before the provider", granted, [](ReposService &s) { return s.create(" É!? ", QString("svn"), std::nullopt); }, 400, "invalid_name"},
        {"an unknown provider", granted, [](ReposService &s) { return s.create("x", QString("svn"), std::nullopt); }, 400, "bad_request"},
        {"a taken name", granted, [](ReposService &s) { return s.create("Beach-Report"); }, 409, "name_taken"},
        {"github without grant before the full name", bare, [](ReposService &s) { return s.create("x", QString("github"), QString("bad")); }, 400, "github_not_connected"},
        {"github without full name", granted, [](ReposService &s) { return s.create("x", QString("github"), std::nullopt); }, 400, "invalid_full_name"},
        {"github with a bad full name", granted, [](ReposService &s) { return s.create("x", QString("github"), QString("a/b.git")); }, 400, "invalid_full_name"},
        {"link without grant", bare, [](ReposService &s) { return s.link("", QString("nope")); }, 400, "github_not_connected"},
        {"link of a bad full name", granted, [](ReposService &s) { return s.link("owner", QString("nope")); }, 400, "invalid_full_name"},
        {"link to an app by slug", granted, [](ReposService &s) { return s.link("owner/x", QString("beach-report")); }, 404, "not_found"},
        {"link making a taken name", granted, [](ReposService &s) { return s.link("owner/Beach-Report"); }, 409, "name_taken"},
    };
    for (const auto &c : cases) {
        auto before = c.world.written();
        const VornError error = errorOf(c.call(*c.world.repos));
        EXPECT_EQ(error.status(), c.status) << c.name;
        EXPECT_EQ(error.text(), c.code) << c.name;
        std::get<3>(before) += 1; // the probe's own number
        EXPECT_EQ(c.world.written(), before) << c.name;
    }
}

TEST(MemoryRepos, ReadsNeedAProvisionedAppAndHandOnById)
{
    ReposWorld w;
    const struct {
        const char *name;
        std::function<VornError()> call;
    } unprovisioned[] = {
        {"get", [&] { return errorOf(w.repos->get("zephyr-notes")); }},
        {"tree", [&] { return errorOf(w.repos->tree("a-4", std::nullopt, "")); }},
        {"blob", [&] { return errorOf(w.repos->blob("a-4", std::nullopt, "README.md")); }},
        {"summary", [&] { return errorOf(w.repos->summary("a-4")); }},
        {"commits", [&] { return errorOf(w.repos->commits("a-4", std::nullopt)); }},
        {"prs", [&] { return errorOf(w.repos->prs("a-4")); }},
        {"clone grant", [&] { return errorOf(w.repos->cloneGrant("a-4")); }},
        {"clone grant of no app", [&] { return errorOf(w.repos->cloneGrant("nope")); }},
    };
    for (const auto &c : unprovisioned) {
        const VornError error = c.call();
        EXPECT_EQ(error.status(), 404) << c.name;
        EXPECT_EQ(error.text(), "not_found") << c.name;
    }
    // The slug finds the app; the services asked answer for its id.
    EXPECT_EQ(run(w.repos->tree("beach-report", QString("main"), "src")).entries.first().path, "src/main.rs");
    EXPECT_EQ(run(w.repos->blob("beach-report", std::nullopt, "README.md")).language, "markdown");
    EXPECT_EQ(run(w.repos->summary("beach-report")).repoFullName, "harbex/beach-report");
    EXPECT_EQ(run(w.repos->commits("beach-report", std::nullopt)).commits.first().sha, "mem-root-a-3");
    EXPECT_EQ(run(w.repos->prs("beach-report", AppPRState::all)).size(), 2);
    // The services' own refusals come through.
    EXPECT_EQ(errorOf(w.repos->blob("a-3", std::nullopt, "")).text(), "path_required");

    const CloneGrant first = run(w.repos->cloneGrant("beach-report"));
    const CloneGrant second = run(w.repos->cloneGrant("a-3"));
    EXPECT_EQ(first.cloneUrl, w.cloneUrl("beach-report"));
    EXPECT_EQ(first.username, "vorn");
    EXPECT_EQ(second.cloneUrl, first.cloneUrl);
    EXPECT_NE(second.token, first.token);
    EXPECT_FALSE(first.token.isEmpty());

    w.store->clear();
    const std::function<VornError()> signedOut[] = {
        [&] { return errorOf(w.repos->list()); },
        [&] { return errorOf(w.repos->get("a-3")); },
        [&] { return errorOf(w.repos->create("x")); },
        [&] { return errorOf(w.repos->link("a/b")); },
        [&] { return errorOf(w.repos->githubStatus()); },
        [&] { return errorOf(w.repos->githubRepos()); },
        [&] { return errorOf(w.repos->tree("a-3", std::nullopt, "")); },
        [&] { return errorOf(w.repos->cloneGrant("a-3")); },
    };
    for (const auto &call : signedOut)
        EXPECT_EQ(call().kind(), VornError::Kind::unauthorized);
}
