#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>

namespace VornAPIKit {

// Records of apps, their sites, shares, handoffs, domains and repositories.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct AppFindText {
    QString appId;
    QString webDocId;
    int version = 0;
    QString text;
    QString route;
    QString policy;
    JSONValue pick;
    JSONValue hits;
    bool operator==(const AppFindText &) const = default;
};

struct AppIconResult {
    QString appId;
    QString iconUrl;
    bool operator==(const AppIconResult &) const = default;
};

struct AppIdentityResult {
    QString appId;
    QString name;
    QString icon;
    QString color;
    QString displayName;
    QString iconUrl;
    bool siteUpdated = false;
    int siteVersion = 0;
    bool operator==(const AppIdentityResult &) const = default;
};

struct AppIntake {
    QString name;
    QString title;
    QString description;
    QString color;
    QString icon;
    bool operator==(const AppIntake &) const = default;
};

struct AppRepoCreated {
    QString appId;
    QString status;
    bool repoProvisioned = false;
    QString cloneUrl;
    QString exportSha;
    bool operator==(const AppRepoCreated &) const = default;
};

struct AppSiteBlockEdited {
    QString appId;
    QString webDocId;
    JSONValue block;
    QString blockId;
    QString op;
    QString route;
    int version = 0;
    JSONValue mirror;
    bool operator==(const AppSiteBlockEdited &) const = default;
};

struct AppSiteCreated {
    QString appId;
    QString name;
    QString title;
    QString webDocId;
    QString siteId;
    int version = 0;
    QString template_;
    QString publicUrl;
    bool operator==(const AppSiteCreated &) const = default;
};

struct AppSiteDoc {
    QString appId;
    QString webDocId;
    QString siteId;
    int version = 0;
    QString title;
    QString content;
    JSONValue routes;
    JSONValue blocks;
    bool operator==(const AppSiteDoc &) const = default;
};

struct AppSiteSaved {
    QString status;
    QString appId;
    QString webDocId;
    QString siteId;
    int version = 0;
    JSONValue mirror;
    JSONValue routes;
    JSONValue blocks;
    bool operator==(const AppSiteSaved &) const = default;
};

struct BuildJob {
    QString id;
    QString status;
    QString kind;
    QString workerId;
    QString concurrencyGroup;
    QString ownerRef;
    QString image;
    QString error;
    bool operator==(const BuildJob &) const = default;
};

// One deployment of an app.
struct AppDeployment {
    QString id;
    std::optional<QString> component;
    QString version;
    QString status;
    std::optional<QString> headSha;
    std::optional<QString> error;
    QString createdAt;
    std::optional<QString> completedAt;
    bool operator==(const AppDeployment &) const = default;
};

struct VornApp {
    QString id;
    QString name;
    QString slug;
    QString provider;
    std::optional<QString> description;
    bool repoProvisioned = false;
    std::optional<QString> cloneUrl;
    QString createdAt;
    std::optional<QString> icon;
    std::optional<QString> color;
    std::optional<QString> displayName;
    std::optional<QString> iconUrl;
    std::optional<QStringList> targets;
    QString defaultBranch;
    std::optional<QString> status;
    std::optional<QString> repoFullName;
    std::optional<QString> specDocId;
    std::optional<QString> webDocId;
    std::optional<QString> publicUrl;
    QList<AppDeployment> deployments;
    JSONValue prs;
    JSONValue tasks;
    std::optional<QString> visibility;
    Permissions permissions;
    bool operator==(const VornApp &) const = default;
};

struct AppShare {
    QString id;
    QString appId;
    QString role;
    QString status; // "active", "expired" or "revoked"
    QString createdBy;
    QString createdAt;
    QString expiresAt;
    std::optional<QString> revokedAt;
    std::optional<QString> lastOpenedAt;
    int opens = 0;
    // Only the answer to making a link carries these.
    std::optional<QString> url;
    std::optional<QString> token;
    bool operator==(const AppShare &) const = default;
};

struct AppStyle {
    QString appId;
    QString style;
    JSONValue palette;
    QString source;
    bool styleLocked = false;
    int siteVersion = 0;
    bool operator==(const AppStyle &) const = default;
};

struct AppStyleResult {
    QString appId;
    QString style;
    JSONValue palette;
    bool siteUpdated = false;
    int siteVersion = 0;
    bool operator==(const AppStyleResult &) const = default;
};

struct CloneGrant {
    QString cloneUrl;
    QString username;
    QString token;
    bool operator==(const CloneGrant &) const = default;
};

struct GameRelease {
    QString slug;
    QString title;
    QString platform;
    QString version;
    QString minOS;
    int64_t sizeBytes = 0;
    QString sha256;
    QString bundleId;
    bool operator==(const GameRelease &) const = default;
};

struct GitHubRepo {
    QString fullName;
    bool isPrivate = false;
    bool operator==(const GitHubRepo &) const = default;
};

struct GitHubStatus {
    bool connected = false;
    QString login;
    QString connectUrl;
    bool operator==(const GitHubStatus &) const = default;
};

struct HandoffOffer {
    QString id;
    QString appId;
    QString email;
    std::optional<QString> message;
    QString offeredBy;
    QString offeredByName;
    QString status;
    QString expiresAt;
    bool operator==(const HandoffOffer &) const = default;
};

struct HandoffPreview {
    QString id;
    JSONValue app;
    QString fromWorkspace;
    QString offeredByName;
    QString message;
    QString email;
    QString expiresAt;
    bool needsAccount = false;
    bool operator==(const HandoffPreview &) const = default;
};

struct Repo {
    QString id;
    QString appId;
    QString name;
    QString slug;
    QString displayName;
    QString provider;
    QString fullName;
    QString defaultBranch;
    bool operator==(const Repo &) const = default;
};

struct RepoDetail {
    JSONValue repo;
    JSONValue branches;
    JSONValue protectedBranches;
    bool operator==(const RepoDetail &) const = default;
};

struct SitePublishState {
    bool published = false;
    bool operator==(const SitePublishState &) const = default;
};

struct SiteUrls {
    QString siteId;
    QString publicSlug;
    QString publicUrl;
    QString previewUrl;
    bool operator==(const SiteUrls &) const = default;
};

struct StyleRegistry {
    JSONValue styles;
    bool operator==(const StyleRegistry &) const = default;
};

struct TransferReport {
    QString appId;
    QString from;
    QString to;
    QString nameBefore;
    QString nameAfter;
    bool executed = false;
    JSONValue moved;
    JSONValue unlinked;
    bool operator==(const TransferReport &) const = default;
};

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
    bool operator==(const VornDomain &) const = default;
};

struct VornDomainDetail {
    QString status;
    QString state;
    JSONValue app;
    QString dnsVerifiedAt;
    JSONValue cert;
    QString createdBy;
    JSONValue check;
    Permissions permissions;
    bool operator==(const VornDomainDetail &) const = default;
};

struct VornDomainStatus {
    QString domain;
    QString kind;
    QString expected;
    QString observed;
    bool verified = false;
    QString checkedAt;
    QString registrarGuess;
    QString nextCheckAt;
    bool operator==(const VornDomainStatus &) const = default;
};

struct VornSite {
    QString id;
    QString name;
    bool published = false;
    std::optional<QString> publicSlug;
    QString palette;
    int pageCount = 0;
    QString updatedDisplay;
    bool operator==(const VornSite &) const = default;
};

// One DNS record, expected or observed.
struct VornDnsRecord {
    QString recordType;
    QString name;
    QString value;
    bool operator==(const VornDnsRecord &) const = default;
};

// One look of the style registry: CSS custom properties with their values, and what it is called.
struct StyleEntry {
    QString key;
    QString label;
    QString description;
    QString origin; // "builtin", "curated" or "user"
    std::map<QString, QString> tokens;
    JSONValue fonts;
    std::optional<QString> accent;
    QStringList tags;
    std::optional<QString> previewDoc;
    bool isMine = false;
    bool operator==(const StyleEntry &) const = default;
};

} // namespace VornAPIKit
