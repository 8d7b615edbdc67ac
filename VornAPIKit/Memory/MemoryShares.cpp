/*
 * Works on the rows in fields.seed.appShares and hands them out as AppShare records, which
 * shareOut builds for listing, creating, revoking and opening alike. Status is worked out at the
 * moment of asking, from the row and sharesNow(), so a clock given to setSharesClock decides what
 * counts as expired. Creating and revoking first find the app and then ask for the admin role in
 * the active workspace; opening goes by the token alone.
 */
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemorySettings.h"
#include "VornAPIKit/Memory/MemoryTransfer.h"

#include <algorithm>

// Share links of apps: made, listed and revoked by the workspace that shares the app, opened by
// whoever holds the token. Links are never removed; revoking and expiry only move their status.

namespace VornAPIKit {

namespace {

constexpr int64_t secondsPerDay = 86400;

std::optional<QString> shareTimeIfAny(const std::optional<QDateTime> &time)
{
    return time ? std::optional<QString>(MemoryState::isoSeconds(*time)) : std::nullopt;
}

// Throws instead of returning a result, so callers must run it before they change any row.
void requireShareAdmin(MemoryState::Turn &turn)
{
    if (!MemoryTransferStore(turn).administers(turn.fields.seed.profile.userId, turn.fields.activeWorkspaceId))
        throw VornError::rejected(403, QStringLiteral("admin_role_required"));
}

} // namespace

QString MemoryState::appShareHostFromSettings(const Platform::Settings::SettingsStore *settings)
{
    return originSetting(appShareHostKey, defaultAppShareHost, settings);
}

void MemoryState::setSharesClock(std::function<QDateTime()> clock)
{
    // Replaced inside a turn, like other state. An empty function brings back the system's UTC
    // clock, as sharesNow() tests for it.
    transact([&](Turn &turn) { turn.fields.sharesClock = std::move(clock); });
}

QDateTime MemoryState::Turn::sharesNow() const
{
    return fields.sharesClock ? fields.sharesClock() : QDateTime::currentDateTimeUtc();
}

AppShare MemoryState::Turn::shareOut(const MemoryShareRow &row, bool withToken) const
{
    AppShare share;
    share.id = row.id;
    share.appId = row.appId;
    share.role = row.role;
    // Computed on each call, so a link can read differently from one listing to the next without
    // its row being written.
    share.status = row.status(sharesNow());
    share.createdBy = row.createdBy;
    share.createdAt = MemoryState::isoSeconds(row.created);
    share.expiresAt = isoSeconds(row.expires);
    share.revokedAt = shareTimeIfAny(row.revoked);
    share.lastOpenedAt = shareTimeIfAny(row.lastOpened);
    share.opens = row.opens;
    // The token and the URL that contains it leave together or not at all; createShare is the one
    // caller here that asks for them.
    if (withToken) {
        share.token = row.token;
        share.url = fields.appShareHost + QStringLiteral("/a/") + row.token;
    }
    return share;
}

QList<AppShare> MemoryState::Turn::shares(const QString &app) const
{
    const VornApp found = backendApp(app);
    QList<MemoryShareRow> rows;
    // Matches the workspace as well as the app, so links that another workspace made for the same
    // app stay out of the list.
    for (const MemoryShareRow &row : fields.seed.appShares)
        if (row.appId == found.id && row.workspaceId == fields.activeWorkspaceId)
            rows.append(row);
    // Links made in the same instant: the greater id, compared as text, first.
    std::stable_sort(rows.begin(), rows.end(), [](const MemoryShareRow &a, const MemoryShareRow &b) {
        return a.created != b.created ? a.created > b.created : a.id > b.id;
    });
    QList<AppShare> out;
    for (const MemoryShareRow &row : rows)
        out.append(shareOut(row, false));
    return out;
}

AppShare MemoryState::Turn::createShare(const QString &app, AppShareRole role, std::optional<int64_t> expiresInDays)
{
    const VornApp found = backendApp(app);
    requireShareAdmin(*this);
    // An expiry left out becomes defaultDays, which then passes through the same range check as a
    // given one. 0 and maxDays + 1 are refused; 1 and maxDays are allowed.
    const int64_t days = expiresInDays.value_or(AppShareRules::defaultDays);
    if (days < 1 || days > AppShareRules::maxDays)
        throw VornError::rejected(400, QStringLiteral("invalid_expiry"));
    // Read once, so the expiry lies exactly the asked number of days after creation: 7 days add
    // 604800 seconds.
    const QDateTime created = sharesNow();
    MemoryShareRow row;
    row.id = nextId(QStringLiteral("share"));
    row.token = nextId(QStringLiteral("share-token"));
    row.appId = found.id;
    row.workspaceId = fields.activeWorkspaceId;
    row.role = rawValue(role);
    row.createdBy = fields.seed.profile.userId;
    row.created = created;
    row.expires = created.addSecs(days * secondsPerDay);
    fields.seed.appShares.append(row);
    // The caller has to keep the token from this reply, since listing and revoking leave it out.
    return shareOut(row, true);
}

AppShare MemoryState::Turn::revokeShare(const QString &app, const QString &shareId)
{
    const VornApp found = backendApp(app);
    requireShareAdmin(*this);
    QList<MemoryShareRow> &rows = fields.seed.appShares;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const MemoryShareRow &r) {
        return r.id == shareId && r.appId == found.id && r.workspaceId == fields.activeWorkspaceId;
    });
    if (row == rows.end())
        throw VornError::rejected(404, QStringLiteral("not_found"));
    // A second revoke succeeds but keeps the time of the first.
    if (!row->revoked)
        row->revoked = sharesNow();
    return shareOut(*row, false);
}

std::optional<AppShare> MemoryState::Turn::openShare(const QString &token)
{
    QList<MemoryShareRow> &shares = fields.seed.appShares;
    const auto row = std::find_if(shares.begin(), shares.end(), [&](const MemoryShareRow &r) { return r.token == token; });
    if (row == shares.end())
        return std::nullopt;
    const QDateTime now = sharesNow();
    // An unknown token and a link that is no longer active give the same empty answer, and a
    // refused opening is not counted.
    if (row->status(now) != u"active")
        return std::nullopt;
    ++row->opens;
    row->lastOpened = now;
    return shareOut(*row, false);
}

} // namespace VornAPIKit
