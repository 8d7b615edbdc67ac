/*
 * Declares the interface to the apps of a workspace and an implementation that refuses all of it.
 * The operations marked `= 0` must be written by each concrete class; the other virtual ones have
 * a default body that refuses with a named error, so a class can leave them out and still compile.
 * The shorter overloads are not virtual and end in the full operation, so overriding the full one
 * changes both. Results arrive through `QCoro::Task`, and a refusal travels the same way.
 */
#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Declaring these types ahead is enough for the signatures below, even where they are passed by
// value or sit inside a `Task`. Code that calls an operation or defines one needs the complete
// types, so it includes the model headers itself, as the source file does.
struct AppBackend;
struct AppBackendApply;
struct AppBackendLogRow;
struct AppFindText;
struct AppIconResult;
struct AppIdentityResult;
struct AppIntake;
struct AppModelPage;
struct AppPR;
struct AppRepoCreated;
struct AppScheduleRow;
struct AppSeedReport;
struct AppShare;
struct AppSiteBlockEdited;
struct AppSiteCreated;
struct AppSiteDoc;
struct AppSiteSaved;
struct AppStyle;
struct AppStyleResult;
struct AppUserRow;
struct CodeBlob;
struct CodeBranch;
struct CodeCommit;
struct CodeCommitFile;
struct CodeSummary;
struct CodeTree;
struct DocBlockEdit;
struct HandoffOffer;
struct TransferReport;
struct VornApp;

// The apps of the workspace.
class AppsService {
public:
    // Virtual, so that an implementation can be deleted through a pointer to this interface.
    virtual ~AppsService() = default;

    // Has no default body, and neither do the operations down to `commit`: a class that lacks one
    // of them cannot be instantiated.
    virtual QCoro::Task<QList<VornApp>> list(AppListOrder order) = 0;
    virtual QCoro::Task<VornApp> get(QString id) = 0;
    // `ref` comes before `path`, while the short form takes the path second. An empty `ref` means
    // that the caller named none.
    virtual QCoro::Task<CodeTree> codeTree(QString id, std::optional<QString> ref, QString path) = 0;
    virtual QCoro::Task<CodeBlob> codeBlob(QString id, std::optional<QString> ref, QString path) = 0;
    virtual QCoro::Task<CodeSummary> codeSummary(QString id) = 0;
    // An empty `state` is what the short form passes: the caller asks for no particular state.
    virtual QCoro::Task<QList<AppPR>> prs(QString id, std::optional<AppPRState> state) = 0;
    virtual QCoro::Task<CodeBranch> createBranch(QString id, QString name, std::optional<QString> from) = 0;
    virtual QCoro::Task<CodeCommit> commit(QString id, QString branch, QString message, QList<CodeCommitFile> files) = 0;
    // From here on the operations have a default body, except `setVisibility`. A signature that
    // differs slightly in a subclass would leave the default in force, so `override` is worth
    // writing on each one.
    virtual QCoro::Task<AppSiteDoc> site(QString id);
    // Three optionals of one type stand side by side, so the compiler does not notice swapped
    // arguments; the order is icon, color, title. An empty one means that no value was given for
    // it.
    virtual QCoro::Task<AppIdentityResult> setIdentity(QString id, std::optional<QString> icon, std::optional<QString> color, std::optional<QString> title);
    virtual QCoro::Task<AppIconResult> uploadIcon(QString id, QString filename, QString contentType, QByteArray data);
    virtual QCoro::Task<AppIconResult> removeIcon(QString id);
    virtual QCoro::Task<AppRepoCreated> createRepo(QString id);
    virtual QCoro::Task<AppIntake> intake(QString text);
    // The underscore is there because `template` is a C++ keyword. The intake is taken by value,
    // so a caller that is done with it can move it in.
    virtual QCoro::Task<AppSiteCreated> createSite(AppIntake intake, std::optional<QString> template_);
    virtual QCoro::Task<AppFindText> findText(QString id, QString text, std::optional<QString> route);
    virtual QCoro::Task<AppSiteBlockEdited> editBlock(QString id, std::optional<QString> blockID, DocBlockEdit edit);
    // The version is optional; the short form leaves it out, and then no expectation reaches the
    // implementation.
    virtual QCoro::Task<AppSiteSaved> saveSite(QString id, QString content, std::optional<int> expectedVersion);
    virtual QCoro::Task<AppStyle> style(QString id);
    virtual QCoro::Task<AppStyleResult> setStyle(QString id, std::optional<QString> style, std::optional<QString> palette);
    virtual QCoro::Task<TransferReport> transferPreview(QString id, QString to, std::optional<QString> newName);
    virtual QCoro::Task<TransferReport> transfer(QString id, QString to, std::optional<QString> newName);
    // Three outcomes have to be told apart: an offer, a successful answer with no offer, and a
    // refusal.
    virtual QCoro::Task<std::optional<HandoffOffer>> handoff(QString id);
    virtual QCoro::Task<HandoffOffer> createHandoff(QString id, QString email, std::optional<QString> message);
    // Takes the app and the offer, both as strings, so swapping them compiles; the same holds for
    // `resendHandoff` and for the pair in `revokeShare`.
    virtual QCoro::Task<HandoffOffer> cancelHandoff(QString id, QString offerId);
    virtual QCoro::Task<HandoffOffer> resendHandoff(QString id, QString offerId);
    virtual QCoro::Task<QList<AppShare>> shares(QString id);
    virtual QCoro::Task<AppShare> createShare(QString id, AppShareRole role, std::optional<int> expiresInDays);
    virtual QCoro::Task<AppShare> revokeShare(QString id, QString shareId);
    // The one operation in this stretch without a default body, so it is easy to miss when writing
    // a new implementation.
    virtual QCoro::Task<VornApp> setVisibility(QString id, QString visibility) = 0;
    virtual QCoro::Task<AppBackend> backend(QString id);
    // `confirm` has no default value on purpose of the short form below, which is where `false` is
    // filled in.
    virtual QCoro::Task<AppBackendApply> applyBackend(QString id, bool confirm);
    // Filter, sort and cursor share one type, with the limit between sort and cursor; check the
    // order when passing them by position.
    virtual QCoro::Task<AppModelPage> queryModel(QString id, QString model, std::optional<QString> filter, std::optional<QString> sort, std::optional<int> limit, std::optional<QString> cursor);
    // `JSONValue::Object` is a nested type, which cannot be declared ahead, so this header
    // includes the whole JSONValue header.
    virtual QCoro::Task<AppSeedReport> seedModel(QString id, QString model, QList<JSONValue::Object> rows, bool confirm);
    virtual QCoro::Task<QList<AppBackendLogRow>> backendLog(QString id);
    virtual QCoro::Task<QList<AppUserRow>> backendUsers(QString id);
    virtual QCoro::Task<QList<AppScheduleRow>> backendSchedules(QString id);

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<QList<VornApp>> list();
    // Short and full forms differ in their number of arguments, which is how the compiler picks
    // one and why the short form does not call itself.
    QCoro::Task<QList<AppPR>> prs(QString id);
    // The second argument is the path and not the ref; both are strings, so a mix-up compiles.
    QCoro::Task<CodeTree> codeTree(QString id, QString path);
    QCoro::Task<CodeBlob> codeBlob(QString id, QString path);
    // Gives no new name, just like the short `transfer`, so the two match when one follows the
    // other.
    QCoro::Task<TransferReport> transferPreview(QString id, QString to);
    QCoro::Task<TransferReport> transfer(QString id, QString to);
    QCoro::Task<HandoffOffer> createHandoff(QString id, QString email);
    // The role must still be chosen by the caller; only the expiry is left open.
    QCoro::Task<AppShare> createShare(QString id, AppShareRole role);
    // Previews only: nothing is applied without confirm.
    QCoro::Task<AppBackendApply> applyBackend(QString id);
    // Leaves filter, sort, limit and cursor empty; reading on from a cursor takes the full form.
    QCoro::Task<AppModelPage> queryModel(QString id, QString model);
    // Passes `confirm` as `false`, so seeding with confirmation takes the full form.
    QCoro::Task<AppSeedReport> seedModel(QString id, QString model, QList<JSONValue::Object> rows);
    // Sends no expected version, so a caller that must not overwrite a newer document uses the
    // full form.
    QCoro::Task<AppSiteSaved> saveSite(QString id, QString content);
    // Leaves the palette empty; it does not send an empty string for it.
    QCoro::Task<AppStyleResult> setStyle(QString id, QString style);
    QCoro::Task<AppSiteCreated> createSite(AppIntake intake);
    QCoro::Task<AppFindText> findText(QString id, QString text);
};

// Refuses every operation with status 404.
class UnavailableAppsService final : public AppsService {
public:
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
    // Declaring an override hides the base overloads of the same name, so the using lines above
    // bring the short forms back for callers that hold this class directly. A new short form in
    // the base needs a using line here too. Names without a short form, such as `get`, need none.
    QCoro::Task<QList<VornApp>> list(AppListOrder order) override;
    QCoro::Task<VornApp> get(QString id) override;
    QCoro::Task<CodeTree> codeTree(QString id, std::optional<QString> ref, QString path) override;
    QCoro::Task<CodeBlob> codeBlob(QString id, std::optional<QString> ref, QString path) override;
    QCoro::Task<CodeSummary> codeSummary(QString id) override;
    QCoro::Task<QList<AppPR>> prs(QString id, std::optional<AppPRState> state) override;
    QCoro::Task<CodeBranch> createBranch(QString id, QString name, std::optional<QString> from) override;
    QCoro::Task<CodeCommit> commit(QString id, QString branch, QString message, QList<CodeCommitFile> files) override;
    // The base already refuses this and the later operations, apart from `setVisibility`; they are
    // overridden to give status 404 in place of the named errors.
    QCoro::Task<AppSiteDoc> site(QString id) override;
    QCoro::Task<AppIdentityResult> setIdentity(QString id, std::optional<QString> icon, std::optional<QString> color, std::optional<QString> title) override;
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
    QCoro::Task<AppModelPage> queryModel(QString id, QString model, std::optional<QString> filter, std::optional<QString> sort, std::optional<int> limit, std::optional<QString> cursor) override;
    QCoro::Task<AppSeedReport> seedModel(QString id, QString model, QList<JSONValue::Object> rows, bool confirm) override;
    QCoro::Task<QList<AppBackendLogRow>> backendLog(QString id) override;
    QCoro::Task<QList<AppUserRow>> backendUsers(QString id) override;
    // `override` makes the compiler reject a signature that no longer matches the base, so a
    // change to an operation there has to be repeated here.
    QCoro::Task<QList<AppScheduleRow>> backendSchedules(QString id) override;
};

} // namespace VornAPIKit
