#pragma once

#include "VornAPIKit/Services/ReposService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The workspace's repositories over HTTP, under /api/repos and /api/github, and an app's code
// under /api/apps/<app id>: one request per call, ids percent-encoded as one path segment. The
// code reads, pull requests and commit log go through the apps and delivery services' own
// requests, so each is built in one place. Nothing is checked here: the platform decides.
class LiveReposService final : public ReposService {
public:
    explicit LiveReposService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    using ReposService::commits;
    using ReposService::create;
    using ReposService::link;
    using ReposService::prs;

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

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
