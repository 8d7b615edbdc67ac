/*
 * Turns repository calls into requests on the shared HTTP client. Lists arrive inside an envelope,
 * which a coroutine awaits and unwraps; single records are handed back as the client's own task,
 * with no step after the reply. Code reads and pull requests are forwarded to a LiveAppsService
 * and the commit log to a LiveDeliveryService, both built for the call on the same client.
 */
#include "VornAPIKit/Live/LiveReposService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveAppsService.h"
#include "VornAPIKit/Live/LiveDeliveryService.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"

namespace VornAPIKit {

namespace {

const QString reposPath = QStringLiteral("/api/repos");

// Absent and empty texts both leave the key out, so an empty provider gives a body with the name
// alone. Nothing is trimmed here: a single space counts as given and is sent.
void putGivenWord(JSONValue::Object &body, const QString &key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        body[key] = *value;
}

} // namespace

QCoro::Task<QList<Repo>> LiveReposService::list()
{
    const ReposEnvelope envelope = co_await client->get<ReposEnvelope>(reposPath);
    co_return envelope.repos;
}

QCoro::Task<RepoDetail> LiveReposService::get(QString id)
{
    // resourcePath joins its parts without a separator, so the slash has to be added to the
    // collection path: the id "a b" gives "/api/repos/a%20b".
    return client->get<RepoDetail>(resourcePath(reposPath + u'/', id, {}));
}

QCoro::Task<Repo> LiveReposService::create(QString name, std::optional<QString> provider, std::optional<QString> githubFullName)
{
    // The name is sent even when trimming leaves nothing of it; only the two optional words can
    // drop out of the body.
    JSONValue::Object body{{QStringLiteral("name"), name.trimmed()}};
    putGivenWord(body, QStringLiteral("provider"), provider);
    putGivenWord(body, QStringLiteral("github_full_name"), githubFullName);
    return client->send<Repo>(QStringLiteral("POST"), reposPath, {}, JSONValue(std::move(body)));
}

QCoro::Task<Repo> LiveReposService::link(QString fullName, std::optional<QString> appId)
{
    JSONValue::Object body{{QStringLiteral("full_name"), fullName.trimmed()}};
    putGivenWord(body, QStringLiteral("app_id"), appId);
    return client->send<Repo>(QStringLiteral("POST"), reposPath + QStringLiteral("/link"), {}, JSONValue(std::move(body)));
}

QCoro::Task<GitHubStatus> LiveReposService::githubStatus()
{
    return client->get<GitHubStatus>(QStringLiteral("/api/github/status"));
}

QCoro::Task<QList<GitHubRepo>> LiveReposService::githubRepos()
{
    const GitHubReposEnvelope envelope = co_await client->get<GitHubReposEnvelope>(QStringLiteral("/api/github/repos"));
    co_return envelope.repos;
}

QCoro::Task<CodeTree> LiveReposService::tree(QString id, std::optional<QString> ref, QString path)
{
    return LiveAppsService(client).codeTree(std::move(id), std::move(ref), std::move(path));
}

QCoro::Task<CodeBlob> LiveReposService::blob(QString id, std::optional<QString> ref, QString path)
{
    return LiveAppsService(client).codeBlob(std::move(id), std::move(ref), std::move(path));
}

QCoro::Task<CodeSummary> LiveReposService::summary(QString id) { return LiveAppsService(client).codeSummary(std::move(id)); }

QCoro::Task<CodeCommitPage> LiveReposService::commits(QString id, std::optional<QString> ref, int page)
{
    return LiveDeliveryService(client).commits(std::move(id), std::move(ref), page);
}

QCoro::Task<QList<AppPR>> LiveReposService::prs(QString id, std::optional<AppPRState> state)
{
    return LiveAppsService(client).prs(std::move(id), state);
}

QCoro::Task<CloneGrant> LiveReposService::cloneGrant(QString id)
{
    // The grant belongs to the code resource, so the path comes from the apps service and not from
    // reposPath. The body is an empty JSON object, not an absent one.
    return client->send<CloneGrant>(QStringLiteral("POST"), LiveAppsService::path(id, QStringLiteral("/code/clone-grant")), {},
                                    JSONValue(JSONValue::Object{}));
}

} // namespace VornAPIKit
