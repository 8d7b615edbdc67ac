#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Memory/MemoryAppData.h"
#include "VornAPIKit/Models/AppBackendRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/StoredFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace VornAPIKit {

// The rows the in-memory platform keeps for itself. None has a wire form: they are plain values
// compared field by field, and only the in-memory services turn them into platform records.

// The administrative facts of one workspace.
struct MemoryWorkspaceDetail {
    std::optional<QString> description;
    QString kind; // "team" or "personal"
    std::optional<QString> ownerId;
    int maxMembers = 0; // members plus open invites it accepts
    QString plan;
    QString createdAt; // ISO 8601
    // Used only when the workspace is outside the user's own list.
    std::optional<QString> name;
    std::optional<QString> color;
    bool operator==(const MemoryWorkspaceDetail &) const = default;
};

// One member of a workspace other than the home one.
struct MemoryRosterRow {
    QString userId;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    QString role; // "ADMIN", "MEMBER" or "READ_ONLY"
    QString joinedAt;
    bool operator==(const MemoryRosterRow &) const = default;
};

// One invitation to a workspace. The token is the secret of the invite link.
struct MemoryInviteRow {
    QString id;
    QString token;
    QString email; // trimmed and lower-cased
    QString role;
    QString invitedBy;
    QString invitedByName;
    QString status; // "pending", "revoked" or "accepted"
    QDateTime created;
    QDateTime expires;
    QDateTime sentAt;
    bool operator==(const MemoryInviteRow &) const = default;
};

// One offer to hand an app over to someone outside its workspace.
struct MemoryOfferRow {
    QString id;
    QString token;
    QString appId;
    QString fromTeamId;
    QString email;
    std::optional<QString> message;
    QString offeredBy;
    QString offeredByName;
    QString status; // "pending", "accepted", "declined", "cancelled" or "expired"
    QDateTime created;
    QDateTime expires;
    QDateTime sentAt;
    std::optional<QString> acceptedToTeamId;
    bool operator==(const MemoryOfferRow &) const = default;
};

// One share link of an app. Links are never removed: revoking and expiry change the status.
struct MemoryShareRow {
    QString id;
    QString token;
    QString appId;
    QString workspaceId;
    QString role; // "tester" or "viewer"
    QString createdBy;
    QDateTime created;
    QDateTime expires;
    std::optional<QDateTime> revoked;
    std::optional<QDateTime> lastOpened;
    int opens = 0;

    // "revoked" wins over "expired"; a link is "expired" from its expiry on.
    QString status(const QDateTime &at) const
    {
        if (revoked)
            return QStringLiteral("revoked");
        return expires <= at ? QStringLiteral("expired") : QStringLiteral("active");
    }

    bool operator==(const MemoryShareRow &) const = default;
};

// The repository facts of one app.
struct MemoryRepoRow {
    bool hasSite = false;
    std::optional<QString> provider;
    std::optional<QString> fullName;
    std::optional<QString> mirrorStatus;
    bool operator==(const MemoryRepoRow &) const = default;
};

// The signed-in user's link to an outside code host.
struct MemoryGitHubGrant {
    QString login;
    QList<GitHubRepo> repos;
    bool operator==(const MemoryGitHubGrant &) const = default;
};

// The data backend of one app: its state word, schema, models, the changes waiting for the owner,
// the rows of each table in insertion order, the request log (at most 200 rows, oldest first),
// end users and scheduled jobs.
struct MemoryBackendRow {
    QString status; // "pending" while changes wait, "ready" once applied
    QString schema;
    std::optional<QString> appliedAt;
    QList<AppBackendModel> models;
    QList<AppBackendPending> pending;
    std::map<QString, QList<AppRow>> rows;
    QList<AppBackendLogRow> log;
    QList<AppUserRow> users;
    QList<AppScheduleRow> schedules;

    static constexpr qsizetype logCapacity = 200;

    MemoryBackendRow() = default;
    MemoryBackendRow(QString status, QString schema, std::optional<QString> appliedAt, QList<AppBackendModel> models,
                     QList<AppBackendPending> pending, std::map<QString, QList<AppRow>> rows, QList<AppBackendLogRow> log,
                     QList<AppUserRow> users, QList<AppScheduleRow> schedules)
        : status(std::move(status)), schema(std::move(schema)), appliedAt(std::move(appliedAt)), models(std::move(models)),
          pending(std::move(pending)), rows(std::move(rows)), log(std::move(log)), users(std::move(users)),
          schedules(std::move(schedules))
    {
    }

    bool operator==(const MemoryBackendRow &) const = default;
};

// One share link of a stored file; the password is kept only as a salted digest.
struct MemoryFileShareRow {
    QString id;
    QString token;
    QString fileId;
    std::optional<QString> password;
    std::optional<QDateTime> expires;
    std::optional<int64_t> maxDownloads;
    int64_t downloadCount = 0;
    QString createdBy;
    QDateTime created;
    std::optional<QDateTime> revoked;
    std::optional<QDateTime> lastDownload;

    // "revoked" wins, then "expired" (from the expiry on), then "active" below the cap, else "used_up".
    QString status(const QDateTime &at) const
    {
        if (revoked)
            return QStringLiteral("revoked");
        if (expires && *expires <= at)
            return QStringLiteral("expired");
        if (!maxDownloads || downloadCount < *maxDownloads)
            return QStringLiteral("active");
        return QStringLiteral("used_up");
    }

    bool operator==(const MemoryFileShareRow &) const = default;
};

// One part upload, open until completed; a completed one keeps its parts and its file.
struct MemoryUpload {
    QString name;
    QString contentType;
    int64_t size = 0;
    bool compress = false;
    std::optional<QString> folder;
    // What arrived of the file, as bytes rather than a record per part: each part that came at
    // its range's length sits at its place in `bytes` and is marked in `received`. A part of any
    // other length, or numbered past the ranges, is kept as it came in `strays`, and a range whose
    // last part was such a one is open again until it comes whole.
    QByteArray bytes;
    std::vector<bool> received;
    int64_t receivedCount = 0;
    std::map<int64_t, QByteArray> strays;
    std::optional<StoredFile> done;

    // Parts `first`, `first` + 1, … one after another in `data`, each `partSize` bytes long but
    // the last, which takes what is left; a later part with the same number replaces the earlier.
    void receive(int64_t first, QByteArrayView data, int64_t partSize);
    // Whether every range of the file has its bytes.
    bool isWhole(int64_t partSize) const;

    // Pieces split on "/" and "\\", trimmed of spaces and tabs, "." and empty ones dropped; none
    // left is the library's top (absent).
    static std::optional<QString> normalizeFolder(const QString &path);
    // The folders right under `parent` (the top when absent), each counting every file at any
    // depth below it, by lower-cased name.
    static QList<VornFolder> childFolders(const std::optional<QString> &parent, const QList<StoredFile> &files);
    static QString sha256Hex(const QByteArray &bytes);

    bool operator==(const MemoryUpload &) const = default;
};

} // namespace VornAPIKit
