/*
 * Answers app operations with two layers of refusal and fills in the shorter calls. The base class
 * gives its optional operations a body that refuses with an error named after the feature, so an
 * implementation overrides just what it offers. A shorter call adds fixed values and goes through
 * the virtual full operation, so it reaches the override, or the named refusal where a default
 * body is still in place. `UnavailableAppsService` overrides those defaults too and refuses with
 * `notFound` throughout. The model headers are needed here because the service header only
 * declares the result types ahead.
 */
#include "VornAPIKit/Services/AppsService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AppBackendRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Models/DocRecords.h"

namespace VornAPIKit {

// A plain function, not a coroutine: it returns the task that `refuse` makes. `saveSite` gives the
// same error name, so the name alone does not tell reading from saving.
QCoro::Task<AppSiteDoc> AppsService::site(QString)
{
    return refuse<AppSiteDoc>(unavailable(QStringLiteral("site_unavailable")));
}

// Refuses under its own name even when just the icon is passed; `icon_unavailable` belongs to
// `uploadIcon` and `removeIcon`.
QCoro::Task<AppIdentityResult> AppsService::setIdentity(QString, std::optional<QString>, std::optional<QString>, std::optional<QString>)
{
    return refuse<AppIdentityResult>(unavailable(QStringLiteral("identity_unavailable")));
}

// The image bytes are dropped unread, and neither the file name nor the content type is checked
// before the refusal.
QCoro::Task<AppIconResult> AppsService::uploadIcon(QString, QString, QString, QByteArray)
{
    return refuse<AppIconResult>(unavailable(QStringLiteral("icon_unavailable")));
}

QCoro::Task<AppIconResult> AppsService::removeIcon(QString)
{
    return refuse<AppIconResult>(unavailable(QStringLiteral("icon_unavailable")));
}

QCoro::Task<AppRepoCreated> AppsService::createRepo(QString)
{
    return refuse<AppRepoCreated>(unavailable(QStringLiteral("repo_unavailable")));
}

// Intake and creation are refused under separate names, so an implementation can offer
// `createSite` for an intake made elsewhere and leave this one out.
QCoro::Task<AppIntake> AppsService::intake(QString)
{
    return refuse<AppIntake>(unavailable(QStringLiteral("intake_unavailable")));
}

QCoro::Task<AppSiteCreated> AppsService::createSite(AppIntake, std::optional<QString>)
{
    return refuse<AppSiteCreated>(unavailable(QStringLiteral("create_unavailable")));
}

QCoro::Task<AppFindText> AppsService::findText(QString, QString, std::optional<QString>)
{
    return refuse<AppFindText>(unavailable(QStringLiteral("find_text_unavailable")));
}

// The name differs from that of `saveSite`: an implementation may save whole documents and still
// refuse edits of single blocks.
QCoro::Task<AppSiteBlockEdited> AppsService::editBlock(QString, std::optional<QString>, DocBlockEdit)
{
    return refuse<AppSiteBlockEdited>(unavailable(QStringLiteral("blocks_unavailable")));
}

// The expected version is not looked at, so a stale number gets this same refusal and no answer
// about a conflict.
QCoro::Task<AppSiteSaved> AppsService::saveSite(QString, QString, std::optional<int>)
{
    return refuse<AppSiteSaved>(unavailable(QStringLiteral("site_unavailable")));
}

QCoro::Task<AppStyle> AppsService::style(QString)
{
    return refuse<AppStyle>(unavailable(QStringLiteral("style_unavailable")));
}

// Shares its name with `style`, but the two are overridden separately: an implementation that only
// reads styles still refuses here.
QCoro::Task<AppStyleResult> AppsService::setStyle(QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<AppStyleResult>(unavailable(QStringLiteral("style_unavailable")));
}

QCoro::Task<TransferReport> AppsService::transferPreview(QString, QString, std::optional<QString>)
{
    return refuse<TransferReport>(unavailable(QStringLiteral("transfer_unavailable")));
}

// Overriding `transferPreview` alone leaves this refusal in place, so a preview that works does
// not prove that the transfer is offered.
QCoro::Task<TransferReport> AppsService::transfer(QString, QString, std::optional<QString>)
{
    return refuse<TransferReport>(unavailable(QStringLiteral("transfer_unavailable")));
}

// The result may hold no offer, so the whole optional is the refused type. An empty optional would
// be a successful answer saying that there is no offer, which is not what happens here.
QCoro::Task<std::optional<HandoffOffer>> AppsService::handoff(QString)
{
    return refuse<std::optional<HandoffOffer>>(unavailable(QStringLiteral("handoff_unavailable")));
}

// Making, cancelling and resending an offer share one error name with `handoff`, so a caller can
// treat them as one feature.
QCoro::Task<HandoffOffer> AppsService::createHandoff(QString, QString, std::optional<QString>)
{
    return refuse<HandoffOffer>(unavailable(QStringLiteral("handoff_unavailable")));
}

QCoro::Task<HandoffOffer> AppsService::cancelHandoff(QString, QString)
{
    return refuse<HandoffOffer>(unavailable(QStringLiteral("handoff_unavailable")));
}

QCoro::Task<HandoffOffer> AppsService::resendHandoff(QString, QString)
{
    return refuse<HandoffOffer>(unavailable(QStringLiteral("handoff_unavailable")));
}

// Refused instead of giving an empty list, so that an app without shares can be told from a
// service that does not offer them.
QCoro::Task<QList<AppShare>> AppsService::shares(QString)
{
    return refuse<QList<AppShare>>(unavailable(QStringLiteral("shares_unavailable")));
}

QCoro::Task<AppShare> AppsService::createShare(QString, AppShareRole, std::optional<int>)
{
    return refuse<AppShare>(unavailable(QStringLiteral("shares_unavailable")));
}

QCoro::Task<AppShare> AppsService::revokeShare(QString, QString)
{
    return refuse<AppShare>(unavailable(QStringLiteral("shares_unavailable")));
}

// The first of seven operations that refuse as `backend_unavailable`. They are separate virtual
// methods, so an implementation that overrides some of them still refuses the others under this
// name.
QCoro::Task<AppBackend> AppsService::backend(QString)
{
    return refuse<AppBackend>(unavailable(QStringLiteral("backend_unavailable")));
}

// Refuses whether `confirm` is true or false, so the preview is not offered by default either.
QCoro::Task<AppBackendApply> AppsService::applyBackend(QString, bool)
{
    return refuse<AppBackendApply>(unavailable(QStringLiteral("backend_unavailable")));
}

QCoro::Task<AppModelPage> AppsService::queryModel(QString, QString, std::optional<QString>, std::optional<QString>, std::optional<int>, std::optional<QString>)
{
    return refuse<AppModelPage>(unavailable(QStringLiteral("backend_unavailable")));
}

// The rows are dropped without being looked at; an empty list is refused like a full one.
QCoro::Task<AppSeedReport> AppsService::seedModel(QString, QString, QList<JSONValue::Object>, bool)
{
    return refuse<AppSeedReport>(unavailable(QStringLiteral("backend_unavailable")));
}

QCoro::Task<QList<AppBackendLogRow>> AppsService::backendLog(QString)
{
    return refuse<QList<AppBackendLogRow>>(unavailable(QStringLiteral("backend_unavailable")));
}

QCoro::Task<QList<AppUserRow>> AppsService::backendUsers(QString)
{
    return refuse<QList<AppUserRow>>(unavailable(QStringLiteral("backend_unavailable")));
}

QCoro::Task<QList<AppScheduleRow>> AppsService::backendSchedules(QString)
{
    return refuse<QList<AppScheduleRow>>(unavailable(QStringLiteral("backend_unavailable")));
}

// `AppListOrder::name` is the order used when the caller gives none. The call goes to the virtual
// overload, which each concrete class has to supply.
QCoro::Task<QList<VornApp>> AppsService::list() { return list(AppListOrder::name); }

// The empty optional means that no state was given, which is not the same as naming one of the
// states.
QCoro::Task<QList<AppPR>> AppsService::prs(QString id) { return prs(std::move(id), std::nullopt); }

// The empty `ref` goes in the middle: `codeTree("a", "src")` becomes `codeTree("a", nullopt,
// "src")`. The second argument here is the path, and a ref passed in its place would compile and
// be used as a path.
QCoro::Task<CodeTree> AppsService::codeTree(QString id, QString path)
{
    return codeTree(std::move(id), std::nullopt, std::move(path));
}

// Same order as in `codeTree`: the second argument is the path, and the ref stays empty.
QCoro::Task<CodeBlob> AppsService::codeBlob(QString id, QString path)
{
    return codeBlob(std::move(id), std::nullopt, std::move(path));
}

// The empty last argument means that no new name was asked for. `transfer` fills in the same
// value, so a preview and a transfer made through the short forms carry equal arguments.
QCoro::Task<TransferReport> AppsService::transferPreview(QString id, QString to)
{
    return transferPreview(std::move(id), std::move(to), std::nullopt);
}

QCoro::Task<TransferReport> AppsService::transfer(QString id, QString to)
{
    return transfer(std::move(id), std::move(to), std::nullopt);
}

// An offer without a message. The missing message is an empty optional and not an empty string, so
// an implementation can tell the two apart.
QCoro::Task<HandoffOffer> AppsService::createHandoff(QString id, QString email)
{
    return createHandoff(std::move(id), std::move(email), std::nullopt);
}

// Leaves the number of days empty instead of choosing one here; what a share without it means is
// up to the implementation.
QCoro::Task<AppShare> AppsService::createShare(QString id, AppShareRole role)
{
    return createShare(std::move(id), role, std::nullopt);
}

// Passes `false`, so applying takes an explicit `true` in the two-argument call.
QCoro::Task<AppBackendApply> AppsService::applyBackend(QString id) { return applyBackend(std::move(id), false); }

// The four empty optionals are, in order, filter, sort, limit and cursor. No limit is chosen here,
// and without a cursor the call does not ask to continue from an earlier page.
QCoro::Task<AppModelPage> AppsService::queryModel(QString id, QString model)
{
    return queryModel(std::move(id), std::move(model), std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

// Passes `false` for `confirm`, as the short `applyBackend` does. The rows are moved on, so this
// step does not copy the list.
QCoro::Task<AppSeedReport> AppsService::seedModel(QString id, QString model, QList<JSONValue::Object> rows)
{
    return seedModel(std::move(id), std::move(model), std::move(rows), false);
}

// Without an expected version the implementation has nothing to compare with; a caller that wants
// its version checked uses the three-argument form.
QCoro::Task<AppSiteSaved> AppsService::saveSite(QString id, QString content)
{
    return saveSite(std::move(id), std::move(content), std::nullopt);
}

// Sets the style and leaves the palette empty. To give a palette alone, the full form is called
// with an empty style.
QCoro::Task<AppStyleResult> AppsService::setStyle(QString id, QString style)
{
    return setStyle(std::move(id), std::optional<QString>(std::move(style)), std::nullopt);
}

// The intake is moved and no template is named. On a class that keeps the default body this ends
// in `create_unavailable`.
QCoro::Task<AppSiteCreated> AppsService::createSite(AppIntake intake) { return createSite(std::move(intake), std::nullopt); }

// No route is given, so the search is not narrowed to one by the caller.
QCoro::Task<AppFindText> AppsService::findText(QString id, QString text)
{
    return findText(std::move(id), std::move(text), std::nullopt);
}

// This and the next seven overrides are required, since the base declares them without a body. The
// order is ignored, so the short `list()` is refused as well.
QCoro::Task<QList<VornApp>> UnavailableAppsService::list(AppListOrder)
{
    return refuse<QList<VornApp>>(notFound());
}

QCoro::Task<VornApp> UnavailableAppsService::get(QString)
{
    return refuse<VornApp>(notFound());
}

QCoro::Task<CodeTree> UnavailableAppsService::codeTree(QString, std::optional<QString>, QString)
{
    return refuse<CodeTree>(notFound());
}

QCoro::Task<CodeBlob> UnavailableAppsService::codeBlob(QString, std::optional<QString>, QString)
{
    return refuse<CodeBlob>(notFound());
}

QCoro::Task<CodeSummary> UnavailableAppsService::codeSummary(QString)
{
    return refuse<CodeSummary>(notFound());
}

QCoro::Task<QList<AppPR>> UnavailableAppsService::prs(QString, std::optional<AppPRState>)
{
    return refuse<QList<AppPR>>(notFound());
}

QCoro::Task<CodeBranch> UnavailableAppsService::createBranch(QString, QString, std::optional<QString>)
{
    return refuse<CodeBranch>(notFound());
}

QCoro::Task<CodeCommit> UnavailableAppsService::commit(QString, QString, QString, QList<CodeCommitFile>)
{
    return refuse<CodeCommit>(notFound());
}

// From here on most overrides replace a default body of the base. Without this one the call would
// still be refused, but as `site_unavailable` and not with the `notFound` error that the class
// gives everywhere.
QCoro::Task<AppSiteDoc> UnavailableAppsService::site(QString)
{
    return refuse<AppSiteDoc>(notFound());
}

QCoro::Task<AppIdentityResult> UnavailableAppsService::setIdentity(QString, std::optional<QString>, std::optional<QString>, std::optional<QString>)
{
    return refuse<AppIdentityResult>(notFound());
}

QCoro::Task<AppIconResult> UnavailableAppsService::uploadIcon(QString, QString, QString, QByteArray)
{
    return refuse<AppIconResult>(notFound());
}

QCoro::Task<AppIconResult> UnavailableAppsService::removeIcon(QString)
{
    return refuse<AppIconResult>(notFound());
}

QCoro::Task<AppRepoCreated> UnavailableAppsService::createRepo(QString)
{
    return refuse<AppRepoCreated>(notFound());
}

QCoro::Task<AppIntake> UnavailableAppsService::intake(QString)
{
    return refuse<AppIntake>(notFound());
}

QCoro::Task<AppSiteCreated> UnavailableAppsService::createSite(AppIntake, std::optional<QString>)
{
    return refuse<AppSiteCreated>(notFound());
}

QCoro::Task<AppFindText> UnavailableAppsService::findText(QString, QString, std::optional<QString>)
{
    return refuse<AppFindText>(notFound());
}

QCoro::Task<AppSiteBlockEdited> UnavailableAppsService::editBlock(QString, std::optional<QString>, DocBlockEdit)
{
    return refuse<AppSiteBlockEdited>(notFound());
}

QCoro::Task<AppSiteSaved> UnavailableAppsService::saveSite(QString, QString, std::optional<int>)
{
    return refuse<AppSiteSaved>(notFound());
}

QCoro::Task<AppStyle> UnavailableAppsService::style(QString)
{
    return refuse<AppStyle>(notFound());
}

QCoro::Task<AppStyleResult> UnavailableAppsService::setStyle(QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<AppStyleResult>(notFound());
}

QCoro::Task<TransferReport> UnavailableAppsService::transferPreview(QString, QString, std::optional<QString>)
{
    return refuse<TransferReport>(notFound());
}

QCoro::Task<TransferReport> UnavailableAppsService::transfer(QString, QString, std::optional<QString>)
{
    return refuse<TransferReport>(notFound());
}

// Refuses the optional as a whole, as the base does, so no caller takes it for an app without an
// offer.
QCoro::Task<std::optional<HandoffOffer>> UnavailableAppsService::handoff(QString)
{
    return refuse<std::optional<HandoffOffer>>(notFound());
}

QCoro::Task<HandoffOffer> UnavailableAppsService::createHandoff(QString, QString, std::optional<QString>)
{
    return refuse<HandoffOffer>(notFound());
}

QCoro::Task<HandoffOffer> UnavailableAppsService::cancelHandoff(QString, QString)
{
    return refuse<HandoffOffer>(notFound());
}

QCoro::Task<HandoffOffer> UnavailableAppsService::resendHandoff(QString, QString)
{
    return refuse<HandoffOffer>(notFound());
}

// An error and not an empty list, for the same reason as in the base class.
QCoro::Task<QList<AppShare>> UnavailableAppsService::shares(QString)
{
    return refuse<QList<AppShare>>(notFound());
}

QCoro::Task<AppShare> UnavailableAppsService::createShare(QString, AppShareRole, std::optional<int>)
{
    return refuse<AppShare>(notFound());
}

QCoro::Task<AppShare> UnavailableAppsService::revokeShare(QString, QString)
{
    return refuse<AppShare>(notFound());
}

// Required, unlike its neighbours: the base has no default body for it.
QCoro::Task<VornApp> UnavailableAppsService::setVisibility(QString, QString)
{
    return refuse<VornApp>(notFound());
}

QCoro::Task<AppBackend> UnavailableAppsService::backend(QString)
{
    return refuse<AppBackend>(notFound());
}

// A call for a mere preview is refused too, since `confirm` is not read.
QCoro::Task<AppBackendApply> UnavailableAppsService::applyBackend(QString, bool)
{
    return refuse<AppBackendApply>(notFound());
}

QCoro::Task<AppModelPage> UnavailableAppsService::queryModel(QString, QString, std::optional<QString>, std::optional<QString>, std::optional<int>, std::optional<QString>)
{
    return refuse<AppModelPage>(notFound());
}

QCoro::Task<AppSeedReport> UnavailableAppsService::seedModel(QString, QString, QList<JSONValue::Object>, bool)
{
    return refuse<AppSeedReport>(notFound());
}

QCoro::Task<QList<AppBackendLogRow>> UnavailableAppsService::backendLog(QString)
{
    return refuse<QList<AppBackendLogRow>>(notFound());
}

QCoro::Task<QList<AppUserRow>> UnavailableAppsService::backendUsers(QString)
{
    return refuse<QList<AppUserRow>>(notFound());
}

// An operation added to the base with a default body would compile without an override here, but
// would refuse under its feature name; it needs its own override to keep the answer uniform.
QCoro::Task<QList<AppScheduleRow>> UnavailableAppsService::backendSchedules(QString)
{
    return refuse<QList<AppScheduleRow>>(notFound());
}

} // namespace VornAPIKit
