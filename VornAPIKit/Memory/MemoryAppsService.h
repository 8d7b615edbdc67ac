#pragma once

#include "VornAPIKit/Memory/MemoryOutline.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Services/AppsService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
struct DocDetail;

// The apps of the in-memory platform, answered from the one state as the platform answers them,
// refusals included. Every operation passes the sign-in gate first; handoffs, share links and the
// backend descriptor are the state's own operations, handed the caller's arguments unchanged.
class MemoryAppsService final : public AppsService {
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

    MemoryAppsService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    // After the gate: the first app of the home workspace's list, in stored order, whose id or
    // slug is the key, whichever workspace is active; 404 "not_found" for none.
    VornApp row(const QString &key) const;

    // Which text hit a find means: "exact", "normalized", "current_route", "ambiguous" or "none".
    struct Resolution {
        QString policy;
        std::optional<AppTextHit> pick;
        bool operator==(const Resolution &) const = default;
    };

    // The site document "site-" + app id, made with its first version at the front of the docs the
    // first time any site operation touches the app; the app then names it as its web doc unless it
    // names one already.
    static DocDetail siteDoc(MemoryState::Turn &turn, const VornApp &app);
    static MemoryOutline outline(const QString &source) { return MemoryOutline::of(source); }
    // One hit per line that holds the query (as written, else in any case), openers and closers
    // never searched, in line order; columns and lengths count user-perceived characters.
    static QList<AppTextHit> textHits(const QString &in, const QString &query);
    // The one exact hit, else the one hit found in any case, else the one on the given route.
    static Resolution resolve(const QList<AppTextHit> &hits, const std::optional<QString> &route);
    // The site header holds the line "accent-locked: true".
    static bool accentLocked(const QString &source);

    // The site header's accent line set to `accent` (every copy of the first one replaced, else one
    // added as the header's last line); none without a header.
    static std::optional<QString> withAccent(const QString &source, const QString &accent);
    // The first bytes are those of a PNG, JPEG, GIF or WebP picture.
    static bool sniffsAsRaster(const QByteArray &bytes);
    // The palettes a site may take.
    static const QStringList &palettes();

    // The suggestion the fixed word rules read off a trimmed sentence: a quoted title, else the
    // capitalised words after "called ", "named " or "for ", else the first three words that are
    // not stop words; the first colour and icon keyword found anywhere.
    static AppIntake intakeFromWords(const QString &text);
    // Lower-case letters and numbers of any script joined by single hyphens; "app" when none.
    static QString slug(const QString &text);
    // The first app made on a profile whose onboarding is still open completes it with the app.
    static void noteAppCreated(MemoryState::Turn &turn, const QString &appId);

    QCoro::Task<QList<VornApp>> list(AppListOrder order) override;
    // The stored app with its open pull requests, the recorded deployments before its own, and the
    // repository name of a provisioned repository.
    QCoro::Task<VornApp> get(QString id) override;
    QCoro::Task<CodeTree> codeTree(QString id, std::optional<QString> ref, QString path) override;
    QCoro::Task<CodeBlob> codeBlob(QString id, std::optional<QString> ref, QString path) override;
    QCoro::Task<CodeSummary> codeSummary(QString id) override;
    QCoro::Task<QList<AppPR>> prs(QString id, std::optional<AppPRState> state) override;
    QCoro::Task<CodeBranch> createBranch(QString id, QString name, std::optional<QString> from) override;
    QCoro::Task<CodeCommit> commit(QString id, QString branch, QString message, QList<CodeCommitFile> files) override;
    QCoro::Task<AppSiteDoc> site(QString id) override;
    // 400 "text_required" for a sentence blank once trimmed; changes nothing.
    QCoro::Task<AppIntake> intake(QString text) override;
    // 400 "create_failed" for a blank title or a colour not offered; an app of the same name is
    // answered as it stands. The lookup, the new id, the app, its site and the onboarding are one
    // step of the state, so apps made at once never share an id.
    QCoro::Task<AppSiteCreated> createSite(AppIntake intake, std::optional<QString> template_) override;
    // 400 "text_required" for a text blank once trimmed, after the app lookup; the site document
    // may have been made on the way all the same.
    QCoro::Task<AppFindText> findText(QString id, QString text, std::optional<QString> route) override;
    // One block changed, or one piece of text replaced, against the version expected; the check,
    // the edit and the store are one step of the state.
    QCoro::Task<AppSiteBlockEdited> editBlock(QString id, std::optional<QString> blockID, DocBlockEdit edit) override;
    // The whole source, with CR LF line ends made LF; the same source again is "unchanged".
    QCoro::Task<AppSiteSaved> saveSite(QString id, QString content, std::optional<int> expectedVersion) override;
    // 400 "nothing_to_set", 400 "invalid_identity" for a colour not offered, then 404 "not_found"
    // (by id alone); a new colour recolours the site's accent unless the site locks it.
    QCoro::Task<AppIdentityResult> setIdentity(QString id, std::optional<QString> icon, std::optional<QString> color,
                                               std::optional<QString> title) override;
    // 400 "missing_file", 415 "bad_image" for bytes that are no picture, then 404 "not_found".
    QCoro::Task<AppIconResult> uploadIcon(QString id, QString filename, QString contentType, QByteArray data) override;
    QCoro::Task<AppIconResult> removeIcon(QString id) override;
    // Marks the repository made and writes the site's source into the app's files: "created" the
    // first time, "exists" after.
    QCoro::Task<AppRepoCreated> createRepo(QString id) override;
    QCoro::Task<AppStyle> style(QString id) override;
    // 400 "nothing_to_set", 404 "not_found", 400 "invalid_style" (look, then palette), 409
    // "style_locked" for a look on a locked site; the row and the site's look line change together.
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
    // 400 "invalid_visibility", then 404 "not_found" (by id alone), then 403 "admin_role_required".
    QCoro::Task<VornApp> setVisibility(QString id, QString visibility) override;
    QCoro::Task<AppBackend> backend(QString id) override;
    // 404 "not_found" for the app, its backend and the model, then the page request's refusals;
    // a page read is logged.
    QCoro::Task<AppModelPage> queryModel(QString id, QString model, std::optional<QString> filter,
                                         std::optional<QString> sort, std::optional<int> limit,
                                         std::optional<QString> cursor) override;
    QCoro::Task<AppBackendApply> applyBackend(QString id, bool confirm) override;
    QCoro::Task<AppSeedReport> seedModel(QString id, QString model, QList<JSONValue::Object> rows, bool confirm) override;
    QCoro::Task<QList<AppBackendLogRow>> backendLog(QString id) override;
    QCoro::Task<QList<AppUserRow>> backendUsers(QString id) override;
    QCoro::Task<QList<AppScheduleRow>> backendSchedules(QString id) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
