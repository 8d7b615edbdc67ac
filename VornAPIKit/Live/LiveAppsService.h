#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Services/AppsService.h"

#include <memory>
#include <optional>

namespace VornAPIKit {

class VornHTTPClient;

// The apps of the workspace over HTTP, under /api/apps: one request per call (seeding rows
// excepted), ids and model names percent-encoded as one path segment each, optional texts sent
// only when given and not empty, a few inputs refused before anything is sent; every other
// failure is the client's.
class LiveAppsService final : public AppsService {
public:
    explicit LiveAppsService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    using AppsService::applyBackend;
    using AppsService::codeBlob;
    using AppsService::codeTree;
    using AppsService::createHandoff;
    using AppsService::createShare;
    using AppsService::createSite;
    using AppsService::findText;
    using AppsService::list;
    using AppsService::prs;
    using AppsService::queryModel;
    using AppsService::saveSite;
    using AppsService::seedModel;
    using AppsService::setStyle;
    using AppsService::transfer;
    using AppsService::transferPreview;

    // Where an app goes in a transfer or handoff: ("to", target), then ("new_name", the name
    // trimmed) when a name is given and is not blank.
    static QueryPairs transferQuery(const QString &target, const std::optional<QString> &newName);
    static JSONValue::Object transferBody(const QString &target, const std::optional<QString> &newName);
    // The query of code browsing: ("ref", reference) when one is given and not empty, then ("path", path).
    static QueryPairs refPath(const std::optional<QString> &ref, const QString &path);
    // "/api/apps/" + the app id as one segment + the suffix as it stands.
    static QString path(const QString &id, const QString &suffix = {});

    QCoro::Task<QList<VornApp>> list(AppListOrder order) override;
    QCoro::Task<VornApp> get(QString id) override;
    QCoro::Task<CodeTree> codeTree(QString id, std::optional<QString> ref, QString path) override;
    QCoro::Task<CodeBlob> codeBlob(QString id, std::optional<QString> ref, QString path) override;
    QCoro::Task<CodeSummary> codeSummary(QString id) override;
    QCoro::Task<QList<AppPR>> prs(QString id, std::optional<AppPRState> state) override;
    QCoro::Task<CodeBranch> createBranch(QString id, QString name, std::optional<QString> from) override;
    QCoro::Task<CodeCommit> commit(QString id, QString branch, QString message, QList<CodeCommitFile> files) override;
    QCoro::Task<AppSiteDoc> site(QString id) override;
    QCoro::Task<AppIdentityResult> setIdentity(QString id, std::optional<QString> icon, std::optional<QString> color,
                                               std::optional<QString> title) override;
    QCoro::Task<AppIconResult> uploadIcon(QString id, QString filename, QString contentType, QByteArray data) override;
    QCoro::Task<AppIconResult> removeIcon(QString id) override;
    QCoro::Task<AppRepoCreated> createRepo(QString id) override;
    QCoro::Task<AppIntake> intake(QString text) override;
    QCoro::Task<AppSiteCreated> createSite(AppIntake intake, std::optional<QString> template_) override;
    QCoro::Task<AppFindText> findText(QString id, QString text, std::optional<QString> route) override;
    QCoro::Task<AppSiteBlockEdited> editBlock(QString id, std::optional<QString> blockID, DocBlockEdit edit) override;
    QCoro::Task<AppSiteSaved> saveSite(QString id, QString content, std::optional<int> expectedVersion) override;
    QCoro::Task<AppStyle> style(QString id) override;
    QCoro::Task<AppStyleResult> setStyle(QString id, std::optional<QString> style, std::optional<QString> palette) override;
    QCoro::Task<TransferReport> transferPreview(QString id, QString to, std::optional<QString> newName) override;
    QCoro::Task<TransferReport> transfer(QString id, QString to, std::optional<QString> newName) override;
    QCoro::Task<std::optional<HandoffOffer>> handoff(QString id) override;
    QCoro::Task<HandoffOffer> createHandoff(QString id, QString email, std::optional<QString> message) override;
    QCoro::Task<HandoffOffer> cancelHandoff(QString id, QString offerId) override;
    QCoro::Task<HandoffOffer> resendHandoff(QString id, QString offerId) override;
    QCoro::Task<QList<AppShare>> shares(QString id) override;
    QCoro::Task<AppShare> createShare(QString id, AppShareRole role, std::optional<int> expiresInDays) override;
    QCoro::Task<AppShare> revokeShare(QString id, QString shareId) override;
    QCoro::Task<VornApp> setVisibility(QString id, QString visibility) override;
    QCoro::Task<AppBackend> backend(QString id) override;
    QCoro::Task<AppBackendApply> applyBackend(QString id, bool confirm) override;
    QCoro::Task<AppModelPage> queryModel(QString id, QString model, std::optional<QString> filter,
                                         std::optional<QString> sort, std::optional<int> limit,
                                         std::optional<QString> cursor) override;
    // One backend read, then one write per row, each after the answer of the one before; a failing
    // row ends the call and leaves the rows before it written.
    QCoro::Task<AppSeedReport> seedModel(QString id, QString model, QList<JSONValue::Object> rows, bool confirm) override;
    QCoro::Task<QList<AppBackendLogRow>> backendLog(QString id) override;
    QCoro::Task<QList<AppUserRow>> backendUsers(QString id) override;
    QCoro::Task<QList<AppScheduleRow>> backendSchedules(QString id) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
