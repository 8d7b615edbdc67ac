/*
 * Carries an app handoff offer from creation to its end by moving the status of rows in the seed's
 * appOffers. The offering side finds the app in the active workspace and asks for an admin before
 * any change it is called to make; the receiving side starts from a link token and passes through
 * liveOffer. A row starts as pending and ends as accepted, declined, cancelled or expired.
 * Refusals are thrown as VornError before the offer named by the call is written to.
 */
#include "VornAPIKit/Memory/MemoryOfferStore.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

VornError offerRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

bool sameAddress(const QString &a, const QString &b) { return a.toLower() == b.toLower(); }

} // namespace

// The outward form of a row. The token is not copied, so a caller of create or resend does not get
// it from the result.
HandoffOffer MemoryOfferStore::offerOut(const MemoryOfferRow &row)
{
    HandoffOffer offer;
    offer.id = row.id;
    offer.appId = row.appId;
    offer.email = row.email;
    offer.message = row.message;
    offer.offeredBy = row.offeredBy;
    offer.offeredByName = row.offeredByName;
    offer.status = row.status;
    offer.expiresAt = MemoryState::isoSeconds(row.expires);
    offer.createdAt = MemoryState::isoSeconds(row.created);
    offer.lastSentAt = MemoryState::isoSeconds(row.sentAt);
    return offer;
}

// An id match is looked for across the whole list before slugs are tried, so an app's id wins over
// another app's equal slug. Callers go on with the returned id, since appId may be a slug and
// offer rows store the id.
VornApp MemoryOfferStore::requireAppHere(const QString &appId) const
{
    const QList<VornApp> apps = transfers.appsIn(activeWorkspace());
    auto found = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == appId; });
    if (found == apps.end())
        found = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.slug == appId; });
    if (found == apps.end())
        throw offerRefusal(404, "not_found");
    return *found;
}

// Needs the app's id, not its slug, as it compares with the stored appId. The expiry moment itself
// counts as over, as it does in liveOffer.
void MemoryOfferStore::sweepOffers(const QString &appId)
{
    const QDateTime now = workspaces.nowTime();
    for (MemoryOfferRow &row : seed().appOffers)
        if (row.appId == appId && row.status == u"pending" && row.expires <= now)
            row.status = QStringLiteral("expired");
}

void MemoryOfferStore::requireAdmin() const
{
    if (!transfers.administers(seed().profile.userId, activeWorkspace()))
        throw offerRefusal(403, "admin_role_required");
}

// Sweeps first so that an overdue offer is reported as none instead of pending; this read can
// therefore change the state. No admin role is asked for here.
std::optional<HandoffOffer> MemoryOfferStore::pendingOffer(const QString &appId)
{
    const VornApp app = requireAppHere(appId);
    sweepOffers(app.id);
    for (const MemoryOfferRow &row : seed().appOffers)
        if (row.appId == app.id && row.fromTeamId == activeWorkspace() && row.status == u"pending")
            return offerOut(row);
    return std::nullopt;
}

HandoffOffer MemoryOfferStore::createOffer(const QString &appId, const QString &email, const std::optional<QString> &message)
{
    const VornApp app = requireAppHere(appId);
    requireAdmin();
    const QString address = email.trimmed().toLower();
    if (!WorkspaceEdit::isEmail(address))
        throw offerRefusal(400, "bad_request");
    // A blank note becomes no note, and the limit applies to the trimmed text: 500 characters
    // between spaces pass, 501 do not.
    std::optional<QString> note = message ? std::optional(message->trimmed()) : std::nullopt;
    if (note && note->isEmpty())
        note.reset();
    if (note && DocWriteLimits::scalarCount(*note) > messageLimit)
        throw offerRefusal(400, "bad_request");
    const UserProfile &profile = seed().profile;
    if (address == profile.email.toLower())
        throw offerRefusal(409, "self_handoff");
    QList<MemoryRosterRow> roster;
    try {
        roster = workspaces.roster(activeWorkspace());
    } catch (const VornError &) {
        // A workspace outside the user's list has no roster to read: nobody is on it.
    }
    if (std::any_of(roster.begin(), roster.end(), [&](const MemoryRosterRow &r) { return r.email.toLower() == address; }))
        throw offerRefusal(409, "already_member");
    if (MemoryTransfer::deployInFlight(app.status))
        throw offerRefusal(409, "deploy_in_flight");
    // Overdue offers must be marked expired before the check for a pending one, or a lapsed offer
    // would block a new one with handoff_pending.
    sweepOffers(app.id);
    const QList<MemoryOfferRow> &offers = seed().appOffers;
    if (std::any_of(offers.begin(), offers.end(), [&](const MemoryOfferRow &r) { return r.appId == app.id && r.status == u"pending"; }))
        throw offerRefusal(409, "handoff_pending");

    MemoryOfferRow row;
    row.id = turn.nextId(QStringLiteral("offer"));
    row.token = turn.nextId(tokenPrefix);
    const QDateTime at = workspaces.nowTime();
    row.appId = app.id;
    row.fromTeamId = activeWorkspace();
    row.email = address;
    row.message = note;
    row.offeredBy = profile.userId;
    row.offeredByName = profile.displayName.value_or(profile.email);
    row.status = QStringLiteral("pending");
    row.created = at;
    // The lifetime of 604800 seconds is seven days, counted from the same clock reading as created
    // and sentAt.
    row.expires = at.addSecs(offerLifetime);
    row.sentAt = at;
    seed().appOffers.append(row);
    return offerOut(row);
}

// Returns a reference into the stored list, so callers write through it; it must not be held
// across an append to appOffers. The id of another app's offer is not_found, while an offer of
// this app that is already over is offer_gone.
MemoryOfferRow &MemoryOfferStore::pendingRow(const QString &appId, const QString &offerId)
{
    const VornApp app = requireAppHere(appId);
    requireAdmin();
    QList<MemoryOfferRow> &offers = seed().appOffers;
    const auto found = std::find_if(offers.begin(), offers.end(),
                                    [&](const MemoryOfferRow &r) { return r.id == offerId && r.appId == app.id; });
    if (found == offers.end())
        throw offerRefusal(404, "not_found");
    if (found->status != u"pending")
        throw offerRefusal(410, "offer_gone");
    return *found;
}

HandoffOffer MemoryOfferStore::cancelOffer(const QString &appId, const QString &offerId)
{
    // No sweep first: an offer past its expiry that nobody swept can still be called off.
    MemoryOfferRow &row = pendingRow(appId, offerId);
    row.status = QStringLiteral("cancelled");
    return offerOut(row);
}

HandoffOffer MemoryOfferStore::resendOffer(const QString &appId, const QString &offerId)
{
    // This looks at the status and not the expiry, so an overdue offer nobody swept can be resent
    // and becomes live again with a new expiry.
    MemoryOfferRow &row = pendingRow(appId, offerId);
    const QDateTime at = workspaces.nowTime();
    if (row.sentAt.secsTo(at) < MemoryTransferSeed::resendWindow)
        throw offerRefusal(429, "rate_limited");
    // A new link each time: the one sent before stops working.
    row.token = turn.nextId(tokenPrefix);
    row.sentAt = at;
    row.expires = at.addSecs(offerLifetime);
    return offerOut(row);
}

// Does not sweep but checks the expiry itself, so an overdue row still marked pending is refused
// all the same. The app must also still be in the workspace the offer came from, which
// handoffPreview relies on.
qsizetype MemoryOfferStore::liveOffer(const QString &token) const
{
    const QList<MemoryOfferRow> &offers = seed().appOffers;
    const auto found = std::find_if(offers.begin(), offers.end(), [&](const MemoryOfferRow &r) { return r.token == token; });
    if (found == offers.end())
        throw offerRefusal(404, "not_found");
    const QList<VornApp> apps = transfers.appsIn(found->fromTeamId);
    const bool appStays = std::any_of(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == found->appId; });
    if (found->status != u"pending" || found->expires <= workspaces.nowTime() || !appStays)
        throw offerRefusal(410, "offer_gone");
    return qsizetype(found - offers.begin());
}

HandoffPreview MemoryOfferStore::handoffPreview(const QString &token) const
{
    const MemoryOfferRow &row = seed().appOffers[liveOffer(token)];
    const QList<VornApp> apps = transfers.appsIn(row.fromTeamId);
    // Dereferenced without a check because liveOffer has just found this app in the same
    // workspace.
    const VornApp &app = *std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == row.appId; });
    HandoffPreview preview;
    preview.id = row.id;
    preview.app = {app.id, app.name, app.iconUrl, QStringLiteral("ocean")};
    preview.fromWorkspace = {transfers.workspaceName(row.fromTeamId), transfers.workspaceColor(row.fromTeamId)};
    preview.offeredByName = row.offeredByName;
    preview.message = row.message;
    preview.email = row.email;
    preview.expiresAt = MemoryState::isoSeconds(row.expires);
    const QList<MemoryAccount> &accounts = seed().accounts;
    preview.needsAccount = std::none_of(accounts.begin(), accounts.end(),
                                        [&](const MemoryAccount &a) { return sameAddress(a.email, row.email); });
    // Only the person the offer went to sees where they could take the app.
    if (sameAddress(seed().profile.email, row.email))
        preview.targets = transfers.adminTargets();
    return preview;
}

// Liveness is checked before the address, so a user with the wrong address and a dead link gets
// 410 and not 403.
MemoryOfferRow &MemoryOfferStore::inviteeRow(const QString &token)
{
    MemoryOfferRow &row = seed().appOffers[liveOffer(token)];
    if (!sameAddress(row.email, seed().profile.email))
        throw offerRefusal(403, "email_mismatch");
    return row;
}

TransferReport MemoryOfferStore::acceptOffer(const QString &token, const QString &to, const std::optional<QString> &newName,
                                             bool dryRun)
{
    MemoryOfferRow &row = inviteeRow(token);
    const QString target = to.trimmed();
    if (target.isEmpty())
        throw offerRefusal(400, "to_required");
    // Asked at acceptance and not taken from the row, so it reflects the role the offerer holds
    // now, not when the offer was made.
    const bool sourceAdmin = transfers.administers(row.offeredBy, row.fromTeamId);
    const TransferReport report = transfers.runTransfer(row.appId, row.fromTeamId, target, seed().profile.userId, sourceAdmin,
                                                        true, newName, dryRun);
    // A dry run leaves the offer pending, so the same token can still be accepted. An exception
    // from runTransfer also skips this step.
    if (!dryRun) {
        row.status = QStringLiteral("accepted");
        row.acceptedToTeamId = target;
    }
    return report;
}

// Goes through the same checks as accepting, so an expired offer cannot be declined: the answer is
// 410.
HandoffOffer MemoryOfferStore::declineOffer(const QString &token)
{
    MemoryOfferRow &row = inviteeRow(token);
    row.status = QStringLiteral("declined");
    return offerOut(row);
}

} // namespace VornAPIKit
