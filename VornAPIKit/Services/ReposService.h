/*
 * Defines the asynchronous interface for repositories, their code and their GitHub link, together
 * with an implementation that refuses it all. The pure virtual operations are the full forms that
 * a backend implements. The non-virtual overloads below them supply missing arguments and dispatch
 * back through those virtuals, so they behave the same for each implementation and need no
 * override. Results arrive through QCoro tasks, and so do failures once a task is awaited.
 */
#pragma once

#include "VornAPIKit/Models/ServiceEnums.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Forward declarations are enough to name these types in task return types. Code that awaits a
// call and uses its record must include the matching model header as well.
struct AppPR;
struct CloneGrant;
struct CodeBlob;
struct CodeCommitPage;
struct CodeSummary;
struct CodeTree;
struct GitHubRepo;
struct GitHubStatus;
struct Repo;
struct RepoDetail;

// Code repositories of the workspace and the link to GitHub.
class ReposService {
public:
    virtual ~ReposService() = default;

    virtual QCoro::Task<QList<Repo>> list() = 0;
    virtual QCoro::Task<RepoDetail> get(QString id) = 0;
    virtual QCoro::Task<Repo> create(QString name, std::optional<QString> provider, std::optional<QString> githubFullName) = 0;
    virtual QCoro::Task<Repo> link(QString fullName, std::optional<QString> appId) = 0;
    virtual QCoro::Task<GitHubStatus> githubStatus() = 0;
    virtual QCoro::Task<QList<GitHubRepo>> githubRepos() = 0;
    virtual QCoro::Task<CodeTree> tree(QString id, std::optional<QString> ref, QString path) = 0;
    virtual QCoro::Task<CodeBlob> blob(QString id, std::optional<QString> ref, QString path) = 0;
    virtual QCoro::Task<CodeSummary> summary(QString id) = 0;
    // The two-argument form passes 1 as page, so an implementation has to treat 1 as the first
    // page.
    virtual QCoro::Task<CodeCommitPage> commits(QString id, std::optional<QString> ref, int page) = 0;
    // An empty state is a normal input, not an error: prs(id) passes exactly that.
    virtual QCoro::Task<QList<AppPR>> prs(QString id, std::optional<AppPRState> state) = 0;
    virtual QCoro::Task<CloneGrant> cloneGrant(QString id) = 0;

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<Repo> create(QString name);
    QCoro::Task<Repo> link(QString fullName);
    QCoro::Task<CodeCommitPage> commits(QString id, std::optional<QString> ref);
    QCoro::Task<QList<AppPR>> prs(QString id);
};

// Refuses every operation with status 404.
class UnavailableReposService final : public ReposService {
public:
    using ReposService::commits;
    using ReposService::create;
    using ReposService::link;
    using ReposService::prs;
    // The using lines above are needed because overriding one overload hides the base class's
    // others of the same name. Without them, create(name) would not compile on a variable of this
    // type, though it would still work through a ReposService reference.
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
};

} // namespace VornAPIKit
