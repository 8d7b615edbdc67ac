/*
 * Presents the apps that have a provisioned repository as repos, and creates, links and reads
 * them. A repo has no record of its own: it is put together from an app, an optional row in
 * repoRows and the newest commit. Changes run inside one transact step, while the commit is
 * awaited outside it, before repoFields() combines the parts. Code, commits and pull requests come
 * from the apps and delivery services, which are called with the app id that repoApp() has
 * resolved.
 */
#include "VornAPIKit/Memory/MemoryReposService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemoryDeliveryService.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/CodeRecords.h"

#include <QLocale>

#include <algorithm>

namespace VornAPIKit {

namespace {

// Being noreturn, it lets callers use a checked iterator or optional right after the check, and
// lets a lambda that returns a value end with this call.
[[noreturn]] void refuseRepo(int status, const char *code) { throw VornError::rejected(status, QString::fromLatin1(code)); }

VornApp *appNamed(QList<VornApp> &apps, const QString &name)
{
    // The match is exact, case included, and looks at the name, not the slug field. Apps made by
    // scaffoldRepo() have the same word in both.
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const VornApp &app) { return app.name == name; });
    return found == apps.end() ? nullptr : &*found;
}

QString readmeOf(const QString &name) { return QStringLiteral("# ") + name + u'\n'; }

// Creating and linking are refused in a workspace the user may only read.
void requireWritable(const MemoryState::Turn &turn)
{
    for (const Workspace &workspace : turn.fields.seed.workspaces)
        if (workspace.id == turn.fields.activeWorkspaceId) {
            // Only the role in the active workspace counts; being read-only in another one does
            // not matter.
            if (workspace.role == u"READ_ONLY")
                refuseRepo(403, "forbidden");
            return;
        }
}

// A new app holding a repository with one README, named by its slug.
VornApp scaffoldRepo(MemoryState::Turn &turn, const QString &slug, const QString &provider)
{
    VornApp app;
    // The id is taken first because the code stored below is keyed by it, as is the repoRows entry
    // that callers add.
    app.id = turn.nextId(QStringLiteral("a"));
    app.name = slug;
    app.slug = slug;
    app.provider = provider;
    app.repoProvisioned = true;
    app.cloneUrl = turn.fields.seed.cloneUrl(slug);
    app.createdAt = MemoryReposService::repoStamp(QDateTime::currentDateTime());
    turn.fields.seed.appCode[app.id] = {{QStringLiteral("README.md"), readmeOf(slug)}};
    turn.fields.seed.apps.append(app);
    // A copy of the row: later changes to it do not reach the state.
    return app;
}

VornApp createRepo(MemoryState::Turn &turn, const QString &name, const std::optional<QString> &provider,
                   const std::optional<QString> &githubFullName)
{
    // All refusals come before scaffoldRepo(), so a refused request leaves no half-made app. Their
    // order decides which error is reported: a taken name, for instance, is answered with 409
    // before the GitHub connection is looked at.
    requireWritable(turn);
    const QString slug = RepoRules::slug(name);
    if (slug.isEmpty())
        refuseRepo(400, "invalid_name");
    // An empty word is no provider, as it is left out on the wire.
    const QString word = provider && !provider->isEmpty() ? *provider : RepoProvider::vorn;
    if (word != RepoProvider::vorn && word != RepoProvider::github)
        refuseRepo(400, "bad_request");
    if (appNamed(turn.fields.seed.apps, slug))
        refuseRepo(409, "name_taken");
    const bool github = word == RepoProvider::github;
    if (github) {
        if (!turn.fields.seed.githubGrant)
            refuseRepo(400, "github_not_connected");
        if (!githubFullName || !RepoRules::isValidFullName(*githubFullName))
            refuseRepo(400, "invalid_full_name");
    }
    const VornApp app = scaffoldRepo(turn, slug, word);
    // Only GitHub repos get a row here. Without one, repoFields() falls back to the app's provider
    // and, as there is no full name, reports the mirror as off.
    if (github)
        turn.fields.seed.repoRows[app.id] = {false, RepoProvider::github, *githubFullName, MirrorStatus::ok};
    return app;
}

VornApp linkRepo(MemoryState::Turn &turn, const QString &fullName, const std::optional<QString> &appId)
{
    requireWritable(turn);
    if (!turn.fields.seed.githubGrant)
        refuseRepo(400, "github_not_connected");
    // Trimmed before validation, so " acme/tools " is checked and stored as "acme/tools".
    const QString full = fullName.trimmed();
    if (!RepoRules::isValidFullName(full))
        refuseRepo(400, "invalid_full_name");
    QList<VornApp> &apps = turn.fields.seed.apps;
    VornApp app;
    if (appId) {
        // Found through a reference to the seed's own list, so the writes below change the stored
        // app.
        const auto found = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == *appId; });
        if (found == apps.end())
            refuseRepo(404, "not_found");
        if (!found->repoProvisioned) {
            found->repoProvisioned = true;
            found->cloneUrl = turn.fields.seed.cloneUrl(found->name);
            // Code the app already has is kept; the README is added only where there is no code
            // entry at all.
            if (!turn.fields.seed.appCode.contains(found->id))
                turn.fields.seed.appCode[found->id] = {{QStringLiteral("README.md"), readmeOf(found->name)}};
        }
        // Copied after the changes above, so the returned app includes its new clone URL.
        app = *found;
    } else {
        const QStringList parts = full.split(u'/', Qt::SkipEmptyParts);
        // The new app is named after the last part of the full name: "acme/tools" passes "tools"
        // to the slug rule.
        const QString slug = RepoRules::slug(parts.isEmpty() ? full : parts.last());
        if (slug.isEmpty())
            refuseRepo(400, "invalid_name");
        if (appNamed(apps, slug))
            refuseRepo(409, "name_taken");
        app = scaffoldRepo(turn, slug, RepoProvider::github);
    }
    // operator[] creates a default row if there is none. The new value is built before it is
    // assigned, so hasSite survives while the provider, full name and mirror status are replaced.
    // The app's own provider is not touched; the row takes precedence over it in repoFields().
    MemoryRepoRow &row = turn.fields.seed.repoRows[app.id];
    row = {row.hasSite, RepoProvider::github, full, MirrorStatus::ok};
    return app;
}

Repo repoFields(const MemoryState::Turn &turn, const VornApp &app, std::optional<RepoCommit> lastCommit)
{
    // Uses find() because the turn is const here and reading a repo must not add a row; a missing
    // row counts as a default one.
    const auto stored = turn.fields.seed.repoRows.find(app.id);
    const MemoryRepoRow row = stored == turn.fields.seed.repoRows.end() ? MemoryRepoRow{} : stored->second;
    Repo repo;
    repo.id = app.id;
    repo.appId = app.id;
    repo.name = app.name;
    repo.slug = app.slug;
    repo.displayName = app.displayName;
    repo.provider = row.provider.value_or(app.provider);
    repo.fullName = row.fullName ? row.fullName : app.repoFullName;
    repo.defaultBranch = QStringLiteral("main");
    repo.cloneUrl = app.cloneUrl;
    // The app's own document id wins. Otherwise a row with hasSite yields a derived id, "site-a7"
    // for app "a7", and without either there is none. The repo's hasSite follows from this result,
    // not directly from the row.
    repo.webDocId = app.webDocId ? app.webDocId
                                 : row.hasSite ? std::optional<QString>(QStringLiteral("site-") + app.id) : std::nullopt;
    repo.hasSite = repo.webDocId.has_value();
    repo.mirrorEnabled = repo.fullName.has_value();
    // A stored status wins; otherwise a repo with a full name counts as ok and one without as off.
    repo.mirrorStatus = row.mirrorStatus.value_or(repo.fullName ? MirrorStatus::ok : MirrorStatus::off);
    // A constant is enough because callers pass only provisioned apps: list() filters them,
    // repoApp() refuses the rest, and createRepo() and linkRepo() set the flag.
    repo.repoProvisioned = true;
    repo.createdAt = app.createdAt;
    repo.lastCommit = std::move(lastCommit);
    return repo;
}

} // namespace

QString MemoryReposService::repoStamp(const QDateTime &at)
{
    // Local time to the minute, with seconds dropped. The C locale keeps the digits independent of
    // the user's settings, and the fixed year-first layout makes text order match time order.
    return QLocale::c().toString(at.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm"));
}

VornApp MemoryReposService::repoApp(const QString &id) const
{
    // The methods that start with repoApp() rely on this check as their own gate.
    MemoryGate{credentials}.require();
    return state->transact([&](MemoryState::Turn &turn) {
        for (const VornApp &app : turn.fields.seed.apps)
            if (app.id == id || app.slug == id) {
                // The first match decides: if it has no repository, the search stops and the
                // answer is the same 404 as for an unknown id.
                if (!app.repoProvisioned)
                    break;
                return app;
            }
        refuseRepo(404, "not_found");
    });
}

QCoro::Task<std::optional<RepoCommit>> MemoryReposService::lastCommit(VornApp app) const
{
    // Declared outside the try block so that it outlives it; past the catch it is certain to hold
    // a page.
    std::optional<CodeCommitPage> page;
    try {
        page = co_await MemoryDeliveryService(state, credentials).commits(app.id, std::nullopt, 1);
    } catch (const VornError &) {
        // A history that cannot be read counts as no commit, so one such repo does not make the
        // whole list fail. Errors other than VornError still pass through.
        co_return std::nullopt;
    }
    if (page->commits.isEmpty())
        co_return std::nullopt;
    const CodeCommitInfo &newest = page->commits.first();
    // A commit without a timestamp borrows the app's creation time, which gives list() something
    // to sort by.
    co_return RepoCommit{newest.sha, newest.subject, newest.author, newest.timestamp.isEmpty() ? app.createdAt : newest.timestamp};
}

QCoro::Task<Repo> MemoryReposService::repoOf(VornApp app) const
{
    // Awaited before the turn opens, because the lambda given to transact is an ordinary function
    // and cannot co_await.
    std::optional<RepoCommit> newest = co_await lastCommit(app);
    co_return state->transact([&](MemoryState::Turn &turn) { return repoFields(turn, app, std::move(newest)); });
}

QCoro::Task<QList<Repo>> MemoryReposService::list()
{
    MemoryGate{credentials}.require();
    // The apps are copied out, so no turn is held across the awaits below. An app added in the
    // meantime is not in this result.
    const QList<VornApp> apps = state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.apps; });
    QList<Repo> repos;
    for (const VornApp &app : apps)
        if (app.repoProvisioned)
            repos.append(co_await repoOf(app));
    const auto at = [](const Repo &repo) { return repo.lastCommit ? repo.lastCommit->at : QString(); };
    // Newest commit first, compared as text. A repo without a commit yields an empty string, which
    // sorts after any timestamp, and equal times fall back to the name in ascending order.
    std::stable_sort(repos.begin(), repos.end(), [&](const Repo &a, const Repo &b) {
        const QString left = at(a);
        const QString right = at(b);
        return left != right ? left > right : a.name < b.name;
    });
    co_return repos;
}

QCoro::Task<RepoDetail> MemoryReposService::get(QString id)
{
    const VornApp app = repoApp(id);
    std::optional<CodeSummary> summary;
    // The summary is optional: if it is refused, the repo is still returned, with empty branch
    // lists.
    try {
        summary = co_await MemoryAppsService(state, credentials).codeSummary(app.id);
    } catch (const VornError &) {
    }
    Repo repo = co_await repoOf(app);
    co_return RepoDetail{std::move(repo), summary ? summary->branches : QStringList{},
                         summary ? summary->protectedBranches : QStringList{}};
}

QCoro::Task<Repo> MemoryReposService::create(QString name, std::optional<QString> provider, std::optional<QString> githubFullName)
{
    MemoryGate{credentials}.require();
    // The name check and the new app share one turn, so two requests for the same name cannot both
    // succeed.
    const VornApp app = state->transact([&](MemoryState::Turn &turn) { return createRepo(turn, name, provider, githubFullName); });
    co_return co_await repoOf(app);
}

QCoro::Task<Repo> MemoryReposService::link(QString fullName, std::optional<QString> appId)
{
    MemoryGate{credentials}.require();
    const VornApp app = state->transact([&](MemoryState::Turn &turn) { return linkRepo(turn, fullName, appId); });
    co_return co_await repoOf(app);
}

QCoro::Task<GitHubStatus> MemoryReposService::githubStatus()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) {
        // Without a grant the answer is a normal "not connected" status that still carries the
        // connect URL; githubRepos() refuses with 400 in the same situation.
        const std::optional<MemoryGitHubGrant> &grant = turn.fields.seed.githubGrant;
        return GitHubStatus{grant.has_value(), grant ? std::optional<QString>(grant->login) : std::nullopt,
                            GitHubStatus::defaultConnectUrl};
    });
}

QCoro::Task<QList<GitHubRepo>> MemoryReposService::githubRepos()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) {
        if (!turn.fields.seed.githubGrant)
            refuseRepo(400, "github_not_connected");
        return turn.fields.seed.githubGrant->repos;
    });
}

QCoro::Task<CodeTree> MemoryReposService::tree(QString id, std::optional<QString> ref, QString path)
{
    // Turns an id or a slug into the app, so the apps service below gets the real app id either
    // way.
    const VornApp app = repoApp(id);
    co_return co_await MemoryAppsService(state, credentials).codeTree(app.id, std::move(ref), std::move(path));
}

QCoro::Task<CodeBlob> MemoryReposService::blob(QString id, std::optional<QString> ref, QString path)
{
    const VornApp app = repoApp(id);
    co_return co_await MemoryAppsService(state, credentials).codeBlob(app.id, std::move(ref), std::move(path));
}

QCoro::Task<CodeSummary> MemoryReposService::summary(QString id)
{
    const VornApp app = repoApp(id);
    co_return co_await MemoryAppsService(state, credentials).codeSummary(app.id);
}

QCoro::Task<CodeCommitPage> MemoryReposService::commits(QString id, std::optional<QString> ref, int page)
{
    const VornApp app = repoApp(id);
    co_return co_await MemoryDeliveryService(state, credentials).commits(app.id, std::move(ref), page);
}

QCoro::Task<QList<AppPR>> MemoryReposService::prs(QString id, std::optional<AppPRState> state)
{
    const VornApp app = repoApp(id);
    // The parameter hides the member of the same name, so this-> is needed to reach the shared
    // state.
    co_return co_await MemoryAppsService(this->state, credentials).prs(app.id, state);
}

QCoro::Task<CloneGrant> MemoryReposService::cloneGrant(QString id)
{
    // Looked up before the turn below, so an unknown or unprovisioned repo is refused without
    // using up a counter value.
    const VornApp app = repoApp(id);
    co_return state->transact([&](MemoryState::Turn &turn) {
        // Each grant carries the counter value taken for it, so no two are alike.
        return CloneGrant{app.cloneUrl.value_or(turn.fields.seed.cloneUrl(app.name)), QStringLiteral("vorn"), turn.nextId(QStringLiteral("vg_clone"))};
    });
}

} // namespace VornAPIKit
