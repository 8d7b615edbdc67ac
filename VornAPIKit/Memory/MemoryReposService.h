#pragma once

#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Services/ReposService.h"

#include <QDateTime>

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The repositories of the in-memory platform: every provisioned app of the home workspace is one,
// with the facts an app does not carry (a site, a linked outside repository, its mirror) in the
// seed's repository rows. Creating and linking make or provision apps; the code reads go to the
// apps and delivery services of the same state, by the app's id. Every operation passes the
// sign-in gate first and emits no event.
class MemoryReposService final : public ReposService {
public:
    MemoryReposService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    using ReposService::commits;
    using ReposService::create;
    using ReposService::link;
    using ReposService::prs;

    // When a repository was made: local time to the minute, "yyyy-MM-dd HH:mm".
    static QString repoStamp(const QDateTime &at);

    QCoro::Task<QList<Repo>> list() override;
    QCoro::Task<RepoDetail> get(QString id) override;
    QCoro::Task<Repo> create(QString name, std::optional<QString> provider, std::optional<QString> githubFullName) override;
    QCoro::Task<Repo> link(QString fullName, std::optional<QString> appId) override;
    QCoro::Task<GitHubStatus> githubStatus() override;
    QCoro::Task<QList<GitHubRepo>> githubRepos() override;
    QCoro::Task<CodeTree> tree(QString id, std::optional<QString> ref, QString path) override;
    QCoro::Task<CodeBlob> blob(QString id, std::optional<QString> ref, QString path) override;
    QCoro::Task<CodeSummary> summary(QString id) override;
    QCoro::Task<CodeCommitPage> commits(QString id, std::optional<QString> ref, int page) override;
    QCoro::Task<QList<AppPR>> prs(QString id, std::optional<AppPRState> state) override;
    QCoro::Task<CloneGrant> cloneGrant(QString id) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;

private:
    // After the gate: the provisioned app named by id or slug, else 404 "not_found".
    VornApp repoApp(const QString &id) const;
    // Its newest commit of "main" (the root when none), or none when the log cannot be read.
    QCoro::Task<std::optional<RepoCommit>> lastCommit(VornApp app) const;
    // The app as a repository, with its newest commit looked up first.
    QCoro::Task<Repo> repoOf(VornApp app) const;
};

} // namespace VornAPIKit
