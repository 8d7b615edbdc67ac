/*
 * Maps the short repository calls onto their full virtual forms and makes the refusing service
 * fail each operation with 404. A short form adds only missing arguments, so an implementation
 * that overrides the full form gets the short one with it. In the refusing service no argument is
 * read, so a malformed id and a good one get the same answer.
 */
#include "VornAPIKit/Services/ReposService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"

namespace VornAPIKit {

QCoro::Task<Repo> ReposService::create(QString name) { return create(std::move(name), std::nullopt, std::nullopt); }

QCoro::Task<Repo> ReposService::link(QString fullName) { return link(std::move(fullName), std::nullopt); }

QCoro::Task<CodeCommitPage> ReposService::commits(QString id, std::optional<QString> ref)
{
    // Asks for page 1, so pages are counted from 1 here; a caller that wants further pages has to
    // use the three-argument form.
    return commits(std::move(id), std::move(ref), 1);
}

QCoro::Task<QList<AppPR>> ReposService::prs(QString id) { return prs(std::move(id), std::nullopt); }

QCoro::Task<QList<Repo>> UnavailableReposService::list()
{
    // refuse<T> contains co_return T{}, so each record type used below must be complete and
    // default-constructible, even though the throw comes first. The model includes above provide
    // the definitions.
    return refuse<QList<Repo>>(notFound());
}

QCoro::Task<RepoDetail> UnavailableReposService::get(QString)
{
    return refuse<RepoDetail>(notFound());
}

QCoro::Task<Repo> UnavailableReposService::create(QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<Repo>(notFound());
}

QCoro::Task<Repo> UnavailableReposService::link(QString, std::optional<QString>)
{
    return refuse<Repo>(notFound());
}

QCoro::Task<GitHubStatus> UnavailableReposService::githubStatus()
{
    return refuse<GitHubStatus>(notFound());
}

QCoro::Task<QList<GitHubRepo>> UnavailableReposService::githubRepos()
{
    return refuse<QList<GitHubRepo>>(notFound());
}

QCoro::Task<CodeTree> UnavailableReposService::tree(QString, std::optional<QString>, QString)
{
    return refuse<CodeTree>(notFound());
}

QCoro::Task<CodeBlob> UnavailableReposService::blob(QString, std::optional<QString>, QString)
{
    return refuse<CodeBlob>(notFound());
}

QCoro::Task<CodeSummary> UnavailableReposService::summary(QString)
{
    return refuse<CodeSummary>(notFound());
}

QCoro::Task<CodeCommitPage> UnavailableReposService::commits(QString, std::optional<QString>, int)
{
    return refuse<CodeCommitPage>(notFound());
}

QCoro::Task<QList<AppPR>> UnavailableReposService::prs(QString, std::optional<AppPRState>)
{
    return refuse<QList<AppPR>>(notFound());
}

QCoro::Task<CloneGrant> UnavailableReposService::cloneGrant(QString)
{
    return refuse<CloneGrant>(notFound());
}

} // namespace VornAPIKit
