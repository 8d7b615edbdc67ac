#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;

// Records of apps, their sites, identity, shares, styles, handoffs, transfers, domains,
// repositories, build jobs and game releases, as the apps, domains, sites, styles and code
// services exchange them. Each reads itself from the platform's JSON as its table says (`decode`)
// and writes its keys in the platform's order (`toWire`).

// --- Apps ---

QString rawValue(AppListOrder order);
std::optional<AppListOrder> appListOrder(const QString &raw);

struct AppDeployment {
    QString id;
    std::optional<QString> component;
    QString version;
    QString status;
    std::optional<QString> headSha;
    std::optional<QString> error;
    QString createdAt;
    std::optional<QString> completedAt;

    static AppDeployment decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppDeployment &) const = default;
};

// A task linked to an app; its id and title are each read from two keys and written under one.
struct AppLinkedTask {
    QString id;    // "task_id", else "id"
    QString title; // "name", else "title"
    std::optional<QString> status;
    std::optional<QString> taskType;

    static AppLinkedTask decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppLinkedTask &) const = default;
};

// Deployments and linked tasks key hashed sets: every field, so equal records hash equal.
size_t qHash(const AppDeployment &deployment, size_t seed = 0);
size_t qHash(const AppLinkedTask &task, size_t seed = 0);

struct VornApp {
    QString id;
    QString name;
    QString slug;
    QString provider = QStringLiteral("vorn");
    std::optional<QString> description;
    bool repoProvisioned = false;
    std::optional<QString> cloneUrl;
    QString createdAt; // the platform's text, compared as text
    std::optional<QString> icon;
    std::optional<QString> color;
    std::optional<QString> displayName;
    std::optional<QString> iconUrl;
    QStringList targets;
    std::optional<QString> status;
    std::optional<QString> repoFullName;
    QString defaultBranch;
    std::optional<QString> specDocId;
    std::optional<QString> webDocId;
    std::optional<QString> publicUrl;
    QList<AppDeployment> deployments;
    QList<AppPR> prs;
    QList<AppLinkedTask> tasks;
    std::optional<QString> visibility;
    Permissions permissions;

    QString title() const { return displayName.value_or(name); }

    static const QStringList &visibilities();
    static bool isValidVisibility(const QString &word) { return visibilities().contains(word); }
    // The permissions an app without a "permissions" key has: its visibility word read leniently,
    // with edit access.
    static Permissions permissionsFor(const std::optional<QString> &visibility);

    // Only "id" and "name" are required; the nested lists and the permissions fall back instead of
    // failing the app.
    static VornApp decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornApp &) const = default;
};

struct AppsEnvelope {
    QList<VornApp> apps;

    static AppsEnvelope decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppsEnvelope &) const = default;
};

// --- Site documents ---

struct AppSiteBlock {
    std::optional<QString> id;
    QString kind;
    std::optional<QString> route;
    int64_t depth = 0;
    QList<int64_t> lines; // first and last line, from 1
    std::optional<QString> text;
    std::optional<QString> label;
    std::optional<int64_t> count;

    int64_t startLine() const { return lines.isEmpty() ? 0 : lines.first(); }
    int64_t endLine() const { return lines.size() >= 2 ? lines[1] : startLine(); }
    QString indexLine() const;

    static AppSiteBlock decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppSiteBlock &) const = default;
};

struct AppSiteDoc {
    QString appId;
    QString webDocId;
    std::optional<QString> siteId;
    int64_t version = 0;
    std::optional<QString> title;
    QString content;
    QStringList routes;
    QList<AppSiteBlock> blocks;
    bool repoProvisioned = false;
    bool accentLocked = false;
    std::optional<QString> styleKey; // "style"
    bool styleLocked = false;

    static AppSiteDoc decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppSiteDoc &) const = default;
};

struct AppTextHit {
    std::optional<QString> id;
    QString kind = QStringLiteral("block");
    std::optional<QString> route;
    QString slot = QStringLiteral("body(1)");
    int64_t line = 0;
    int64_t col = 0;
    int64_t len = 0;
    int64_t startOffset = 0;
    int64_t endOffset = 0;
    bool exact = false;
    QString snippet;
    QString label;

    // All fields in order; an absent label is built from the id (else kind) and the slot's words.
    static AppTextHit make(std::optional<QString> id, QString kind, std::optional<QString> route, QString slot,
                           int64_t line, int64_t col, int64_t len, int64_t startOffset, int64_t endOffset, bool exact,
                           QString snippet, std::optional<QString> label);
    // A slot reference in words: "attr(title)" → "title", "cell(1,2)" → "row 1 col 2", "body(1)" → "body 1".
    static QString slotWords(const QString &slot);
    static QString defaultLabel(const std::optional<QString> &id, const QString &kind, const QString &slot);

    static AppTextHit decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppTextHit &) const = default;
};

struct AppFindText {
    std::optional<QString> appId;
    std::optional<QString> webDocId;
    int64_t version = 0;
    QString text;
    std::optional<QString> route;
    QString policy = QStringLiteral("none");
    std::optional<AppTextHit> pick;
    QList<AppTextHit> hits;
    std::optional<QString> note;

    bool isResolved() const { return pick.has_value(); }
    bool isAmbiguous() const { return policy == u"ambiguous"; }

    static AppFindText decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppFindText &) const = default;
};

struct AppSiteBlockEdited {
    QString appId;
    QString webDocId;
    QString block;
    QString blockId;
    QString op;
    std::optional<QString> route;
    int64_t version = 0;
    QString mirror = QStringLiteral("none");
    std::optional<QString> slot;
    std::optional<QString> label;
    std::optional<QString> before;
    std::optional<QString> after;
    QList<AppSiteBlock> blocks;

    // The change in one line: "label: “before” → “after”", or the subject alone.
    QString changeLine() const;

    static AppSiteBlockEdited decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppSiteBlockEdited &) const = default;
};

struct AppSiteSaved {
    QString status = QStringLiteral("saved");
    QString appId;
    QString webDocId;
    std::optional<QString> siteId;
    int64_t version = 0;
    QString mirror = QStringLiteral("none");
    QStringList routes;
    QList<AppSiteBlock> blocks;

    bool saved() const { return status == u"saved"; }

    static AppSiteSaved decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppSiteSaved &) const = default;
};

// --- Identity, icons, intake and site creation ---

struct AppIdentityResult {
    QString appId;
    QString name;
    std::optional<QString> icon;
    std::optional<QString> color;
    std::optional<QString> displayName;
    std::optional<QString> iconUrl;
    bool siteUpdated = false;
    std::optional<int64_t> siteVersion;

    static AppIdentityResult decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppIdentityResult &) const = default;
};

struct AppIconResult {
    QString appId;
    std::optional<QString> iconUrl;

    static AppIconResult decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppIconResult &) const = default;
};

struct AppIntake {
    QString name;
    QString title;
    QString description;
    QString color = QStringLiteral("blue-cyan");
    QString icon = QStringLiteral("apps");

    // The twelve colour names and the 28 icon names of apps; the first of each is the default.
    static const QStringList &colors();
    static const QStringList &icons();

    static AppIntake decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppIntake &) const = default;
};

struct AppSiteCreated {
    QString appId;
    QString name;
    QString title;
    QString webDocId;
    std::optional<QString> siteId;
    int64_t version = 1;
    QString template_;
    std::optional<QString> publicUrl; // an empty address reads as none
    bool created = true;
    bool modelFills = false;
    QStringList unfilledSlots;

    static AppSiteCreated decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppSiteCreated &) const = default;
};

// --- Build jobs and the deploy pair ---

struct BuildJob {
    enum class Phase { pending, building, done, failed, cancelled, unknown };

    QString id;
    QString status;
    std::optional<QString> kind;
    std::optional<QString> workerId;
    std::optional<QString> concurrencyGroup;
    std::optional<QString> ownerRef;
    std::optional<QString> image;
    std::optional<QString> error;
    QString createdAt;
    std::optional<QString> startedAt;
    std::optional<QString> finishedAt;

    Phase phase() const;
    static QString word(Phase phase);
    std::optional<double> progress() const;
    bool isTerminal() const;
    // The concurrency group split at its last ":": repository URL and base branch, then target.
    std::optional<QString> groupPrefix() const;
    std::optional<QString> app() const;
    std::optional<QDateTime> created() const { return date(createdAt); }
    std::optional<QDateTime> started() const { return date(startedAt); }
    std::optional<QDateTime> finished() const { return date(finishedAt); }

    // An internet date-time with or without fractional seconds and with a zone; anything else is none.
    static std::optional<QDateTime> date(const std::optional<QString> &text);

    static BuildJob decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const BuildJob &) const = default;
};

struct BuildJobsEnvelope {
    QList<BuildJob> jobs;
    static BuildJobsEnvelope decode(const JSONDecoder &decoder);
};

// The newest job of each of the two deploy targets of one repository and base branch.
struct DeployPair {
    struct Apps {
        QString backend;
        QString web;
    };

    std::optional<BuildJob> backend;
    std::optional<BuildJob> web;

    QList<BuildJob> jobs() const;
    bool isEmpty() const { return !backend && !web; }
    std::optional<double> progress() const;
    std::optional<BuildJob> failure() const;
    bool isDone() const;

    static DeployPair pick(const QList<BuildJob> &from, const QString &repoURL, const QString &base, const Apps &apps,
                           const std::optional<QDateTime> &notBefore);

    bool operator==(const DeployPair &) const = default;
};

// --- Custom domains ---

struct VornDomain {
    QString id;
    QString domainName;
    QString status;
    QString certStatus;
    bool dnsVerified = false;
    std::optional<QString> siteId;
    std::optional<QString> appId;
    std::optional<QString> siteName;
    std::optional<QString> appName;
    Permissions permissions;

    // What a person typed as a bare host name: trimmed, lower-cased, without scheme, path,
    // trailing dots and one "www.".
    static QString normalize(const QString &typed);
    static bool isValid(const QString &name);

    static VornDomain decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornDomain &) const = default;
};

struct VornDnsRecord {
    QString recordType;
    QString name;
    QString value;

    static VornDnsRecord decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornDnsRecord &) const = default;
};

struct VornDomainStatus {
    VornDomain domain;
    QString kind = QStringLiteral("apex");
    QList<VornDnsRecord> expected;
    QList<VornDnsRecord> observed;
    bool verified = false;
    std::optional<QString> checkedAt;
    std::optional<QString> registrarGuess;
    std::optional<QString> nextCheckAt;
    std::optional<QString> lastError;
    bool certArmEnabled = false;
    std::optional<QString> createdAt;
    bool paused = false;

    const QString &status() const { return domain.status; }
    const QString &certStatus() const { return domain.certStatus; }
    bool isConnected() const;

    static VornDomainStatus decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornDomainStatus &) const = default;
};

struct DomainsEnvelope {
    QList<VornDomain> domains;
    static DomainsEnvelope decode(const JSONDecoder &decoder);
};

struct VornDomainApp {
    QString id;
    QString name;
    QString title;

    static VornDomainApp decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornDomainApp &) const = default;
};

struct VornDomainCert {
    QString status = QStringLiteral("none");
    int64_t attempts = 0;
    std::optional<QString> checkedAt;
    std::optional<QString> lastError;
    bool armEnabled = false;
    int64_t maxAttempts = 8;

    bool canRetry() const { return armEnabled && (status == u"failed" || status == u"none"); }
    // What a detail without a readable certificate shows.
    static VornDomainCert fallback(const VornDomainStatus &status);

    static VornDomainCert decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornDomainCert &) const = default;
};

struct VornDomainCheck {
    bool ran = false;
    std::optional<QString> nextAllowedAt;

    static VornDomainCheck decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornDomainCheck &) const = default;
};

struct VornDomainDetail {
    VornDomainStatus status;
    QString state;
    std::optional<VornDomainApp> app;
    std::optional<QString> dnsVerifiedAt;
    VornDomainCert cert;
    std::optional<QString> createdBy;
    std::optional<VornDomainCheck> check;
    Permissions permissions;

    // "connected" for an active domain, else "pending" once DNS is verified, else "unverified".
    static QString stateFor(const QString &status, bool dnsVerified);
    static VornDomainDetail make(VornDomainStatus status, std::optional<QString> state, std::optional<VornDomainApp> app,
                                 std::optional<QString> dnsVerifiedAt, std::optional<VornDomainCert> cert,
                                 std::optional<QString> createdBy, std::optional<VornDomainCheck> check,
                                 std::optional<Permissions> permissions);

    const VornDomain &domain() const { return status.domain; }
    const QString &id() const { return status.domain.id; }
    const QString &domainName() const { return status.domain.domainName; }
    bool isConnected() const { return status.isConnected(); }

    // Only the domain and its status can fail a detail; every other field falls back.
    static VornDomainDetail decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornDomainDetail &) const = default;
};

// --- Sites ---

struct VornSite {
    QString id;
    QString name;
    bool published = false;
    std::optional<QString> publicSlug;
    QString palette;
    int64_t pageCount = 0;
    QString updatedDisplay;

    static VornSite decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornSite &) const = default;
};

struct SiteUrls {
    QString siteId;
    QString publicSlug;
    QString publicUrl;
    QString previewUrl;

    static SiteUrls decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const SiteUrls &) const = default;
};

struct SitePublishState {
    bool published = false;

    static SitePublishState decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const SitePublishState &) const = default;
};

struct SitesEnvelope {
    QList<VornSite> sites;
    static SitesEnvelope decode(const JSONDecoder &decoder);
};

// --- Share links ---

QString rawValue(AppShareRole role);
std::optional<AppShareRole> appShareRole(const QString &raw);
inline constexpr std::array<AppShareRole, 2> allAppShareRoles{AppShareRole::tester, AppShareRole::viewer};

struct AppShare {
    QString id;
    QString appId;
    QString role = QStringLiteral("viewer"); // as sent; normally "tester" or "viewer"
    QString status = QStringLiteral("active"); // "active", "expired" or "revoked"
    std::optional<QString> createdBy;
    std::optional<QString> createdAt;
    std::optional<QString> expiresAt;
    std::optional<QString> revokedAt;
    std::optional<QString> lastOpenedAt;
    int64_t opens = 0;
    // Only the answer to making a link carries these.
    std::optional<QString> url;
    std::optional<QString> token;

    bool isActive() const { return status == u"active"; }
    std::optional<AppShareRole> shareRole() const { return appShareRole(role); }

    static AppShare decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppShare &) const = default;
};

struct AppSharesEnvelope {
    QList<AppShare> shares;
    static AppSharesEnvelope decode(const JSONDecoder &decoder);
};

struct AppShareRevokedEnvelope {
    AppShare share;
    static AppShareRevokedEnvelope decode(const JSONDecoder &decoder);
};

// The lifetime rule of share links and the body of a request that makes one.
namespace AppShareRules {
inline constexpr int defaultDays = 30;
inline constexpr int maxDays = 365;
// {"role": ...} and, with a lifetime, "expires_in_days"; a lifetime outside 1…365 days is
// refused (400 "invalid_expiry") before anything is sent.
JSONValue::Object body(AppShareRole role, std::optional<int64_t> expiresInDays);
} // namespace AppShareRules

// --- Style packs and app styles ---

struct StyleFonts {
    std::optional<QString> display;
    std::optional<QString> body;
    std::optional<QString> importUrl;

    static StyleFonts decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const StyleFonts &) const = default;
};

// One look of the style registry: CSS custom properties with their values, and what it is called.
struct StyleEntry {
    QString key;
    QString label;
    QString description;
    QString origin = QStringLiteral("builtin"); // one of `origins`; other words kept
    std::map<QString, QString> tokens;
    std::optional<StyleFonts> fonts;
    std::optional<QString> accent;
    QStringList tags;
    std::optional<QString> previewDoc;
    bool isMine = false;

    const QString &id() const { return key; }
    static const QStringList &origins();

    static StyleEntry decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const StyleEntry &) const = default;
};

struct StyleRegistry {
    QList<StyleEntry> styles;

    // The first pack with exactly this key.
    std::optional<StyleEntry> entry(const QString &key) const;
    // Every pack of exactly this origin, in registry order.
    QList<StyleEntry> section(const QString &origin) const;

    static StyleRegistry decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const StyleRegistry &) const = default;
};

struct AppStyle {
    QString appId;
    QString style = QStringLiteral("vorn");
    QString palette = QStringLiteral("vorn");
    QString source = QStringLiteral("default"); // "doc", "row" or "default"
    bool styleLocked = false;
    std::optional<int64_t> siteVersion;

    static AppStyle decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppStyle &) const = default;
};

struct AppStyleResult {
    QString appId;
    QString style = QStringLiteral("vorn");
    QString palette = QStringLiteral("vorn");
    bool siteUpdated = false;
    std::optional<int64_t> siteVersion;

    static AppStyleResult decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppStyleResult &) const = default;
};

// --- Transfers ---

struct TransferWorkspaceRef {
    QString id;
    QString name;

    static TransferWorkspaceRef decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TransferWorkspaceRef &) const = default;
};

struct TransferMoved {
    int64_t docs = 0;
    int64_t sites = 0;
    int64_t domains = 0;
    int64_t childTables = 0;

    static TransferMoved decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TransferMoved &) const = default;
};

struct TransferUnlinked {
    QStringList taskIds;
    QStringList docIds;

    static TransferUnlinked decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TransferUnlinked &) const = default;
};

struct TransferStays {
    int64_t files = 0;

    static TransferStays decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TransferStays &) const = default;
};

struct TransferReport {
    QString appId;
    TransferWorkspaceRef from;
    TransferWorkspaceRef to;
    QString nameBefore;
    QString nameAfter;
    bool executed = false;
    TransferMoved moved;
    TransferUnlinked unlinked;
    TransferStays stays;
    std::optional<QString> cloneUrl;

    bool renames() const { return nameAfter != nameBefore; }

    static TransferReport decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TransferReport &) const = default;
};

// A move refused because a name is taken in the target workspace; the move can be asked for
// again under another name.
namespace TransferCollision {
const QSet<QString> &renameCodes();
bool isCollision(std::exception_ptr error);
bool isCollision(const std::exception &error);
} // namespace TransferCollision

// --- Hand-offs ---

struct HandoffOffer {
    QString id;
    QString appId;
    QString email;
    std::optional<QString> message;
    std::optional<QString> offeredBy;
    std::optional<QString> offeredByName;
    QString status = QStringLiteral("pending");
    std::optional<QString> expiresAt;
    std::optional<QString> createdAt;
    std::optional<QString> lastSentAt;

    bool isPending() const { return status == u"pending"; }

    static HandoffOffer decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const HandoffOffer &) const = default;
};

struct HandoffOfferEnvelope {
    HandoffOffer offer;
    static HandoffOfferEnvelope decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
};

// An app's pending offer, when it has one: an empty body, an answer that is no object, or a
// missing or null "offer" all mean none. Only an offer that is there and does not read fails.
struct OptionalHandoffOfferEnvelope {
    std::optional<HandoffOffer> offer;
    static OptionalHandoffOfferEnvelope empty() { return {}; }
    static OptionalHandoffOfferEnvelope decode(const JSONDecoder &decoder);
};

struct HandoffApp {
    QString id;
    QString name;
    std::optional<QString> iconUrl;
    QString palette = QStringLiteral("ocean");

    static HandoffApp decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const HandoffApp &) const = default;
};

struct HandoffFromWorkspace {
    QString name;
    std::optional<QString> color;

    static HandoffFromWorkspace decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const HandoffFromWorkspace &) const = default;
};

struct HandoffTarget {
    QString id;
    QString name;
    std::optional<QString> color;
    bool isPersonal = false;
    QString role = QStringLiteral("ADMIN");

    static HandoffTarget decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const HandoffTarget &) const = default;
};

struct HandoffPreview {
    QString id;
    HandoffApp app;
    HandoffFromWorkspace fromWorkspace;
    std::optional<QString> offeredByName;
    std::optional<QString> message;
    QString email;
    std::optional<QString> expiresAt;
    bool needsAccount = false;
    std::optional<QList<HandoffTarget>> targets; // only for the person the offer went to

    bool isInvitee() const { return targets.has_value(); }

    static HandoffPreview decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const HandoffPreview &) const = default;
};

// --- Repositories and clone grants ---

namespace RepoProvider {
inline const QString vorn = QStringLiteral("vorn");
inline const QString github = QStringLiteral("github");
} // namespace RepoProvider

namespace MirrorStatus {
inline const QString off = QStringLiteral("off");
inline const QString queued = QStringLiteral("queued");
inline const QString ok = QStringLiteral("ok");
inline const QString error = QStringLiteral("error");
} // namespace MirrorStatus

struct RepoCommit {
    QString sha;
    QString message;
    QString author;
    QString at;

    QString shortSha() const { return sha.left(8); }

    static RepoCommit decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const RepoCommit &) const = default;
};

struct Repo {
    QString id;
    QString appId;
    QString name;
    QString slug;
    std::optional<QString> displayName;
    QString provider = RepoProvider::vorn;
    std::optional<QString> fullName;
    QString defaultBranch = QStringLiteral("main");
    std::optional<QString> deployBranch;
    std::optional<QString> cloneUrl;
    bool hasSite = false;
    std::optional<QString> webDocId;
    bool mirrorEnabled = false;
    QString mirrorStatus = MirrorStatus::off;
    bool repoProvisioned = true;
    QString createdAt;
    std::optional<RepoCommit> lastCommit;

    QString title() const { return displayName.value_or(name); }
    bool isGitHub() const { return provider == RepoProvider::github; }

    static Repo decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const Repo &) const = default;
};

// A repository with its branches; one flat object on the wire.
struct RepoDetail {
    Repo repo;
    QStringList branches;
    QStringList protectedBranches;

    QString title() const { return repo.title(); }
    bool isGitHub() const { return repo.isGitHub(); }
    const QString &id() const { return repo.id; }

    static RepoDetail decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const RepoDetail &) const = default;
};

// Credentials the server grants for cloning one repository.
struct CloneGrant {
    QString cloneUrl; // without credentials
    QString username = QStringLiteral("vorn");
    QString token;

    // The clone URL with the credentials in it, only where they travel encrypted: https, or http
    // to this computer. Any other URL comes back as it is.
    QString authenticatedUrl() const;
    // "git clone " and the URL, quoted as one shell word when it could be read as an option or
    // as more than one word.
    QString cloneCommand() const;

    static CloneGrant decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const CloneGrant &) const = default;
};

// One word for a POSIX shell: the text itself when it holds only characters no shell reads
// specially, else the text in single quotes with each quote written as '\''.
QString shellWord(const QString &text);

struct GitHubStatus {
    static inline const QString defaultConnectUrl = QStringLiteral("/settings/plugins/github/connect");

    bool connected = false;
    std::optional<QString> login;
    QString connectUrl = defaultConnectUrl;

    static GitHubStatus decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const GitHubStatus &) const = default;
};

struct GitHubRepo {
    QString fullName;
    bool isPrivate = false;

    const QString &id() const { return fullName; }
    QString tail() const { return fullName.mid(fullName.lastIndexOf(u'/') + 1); }

    static GitHubRepo decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const GitHubRepo &) const = default;
};

struct ReposEnvelope {
    QList<Repo> repos;
    static ReposEnvelope decode(const JSONDecoder &decoder);
};

struct GitHubReposEnvelope {
    QList<GitHubRepo> repos;
    static GitHubReposEnvelope decode(const JSONDecoder &decoder);
};

namespace RepoRules {
// Lower-cased fully, then only ASCII letters, digits, "-" and "_" kept.
QString slug(const QString &name);
// "owner/name" of ASCII letters, digits, "-", "." and "_", at most 200 bytes, no ".git" name.
bool isValidFullName(const QString &fullName);
} // namespace RepoRules

// --- Game releases ---

struct GameRelease {
    QString slug;
    QString title;
    QString platform;
    QString version;
    std::optional<QString> minOS;
    int64_t sizeBytes = 0;
    QString sha256;
    std::optional<QString> bundleId;
    QStringList launchArgs;
    std::optional<QString> notes;
    QString downloadUrl;
    QString expiresAt;
    QString publishedAt;

    QString id() const { return slug + u'|' + platform + u'|' + version; }

    static GameRelease decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const GameRelease &) const = default;
};

struct GamesCatalogResponse {
    QList<GameRelease> games;
    static GamesCatalogResponse decode(const JSONDecoder &decoder);
};

struct GameReleasesResponse {
    QList<GameRelease> releases;
    static GameReleasesResponse decode(const JSONDecoder &decoder);
};

} // namespace VornAPIKit
