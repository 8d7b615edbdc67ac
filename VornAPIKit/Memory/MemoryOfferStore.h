#pragma once

#include "VornAPIKit/Memory/MemoryTransfer.h"
#include "VornAPIKit/Memory/MemoryWorkspaceStore.h"

#include <QString>

#include <optional>

namespace VornAPIKit {

// Offers to hand an app of the active workspace to someone named by address, as operations on
// one turn of the state: the offering side (show, create, cancel, resend) and the receiving side
// by link token (preview, accept, decline). Offers are never removed, only their status moves on;
// a pending offer past its expiry is marked expired only when its app's offers are swept.
class MemoryOfferStore {
public:
    explicit MemoryOfferStore(MemoryState::Turn &turn) : turn(turn), workspaces(turn), transfers(turn) {}

    static constexpr int offerLifetime = 604800; // seconds from a send to expiry
    static constexpr int messageLimit = 500;     // characters of the note to the invitee
    static inline const QString tokenPrefix = QStringLiteral("handoff-link");

    // --- The offering side, on the apps of the active workspace (by id or slug) ---
    std::optional<HandoffOffer> pendingOffer(const QString &appId);
    HandoffOffer createOffer(const QString &appId, const QString &email, const std::optional<QString> &message);
    HandoffOffer cancelOffer(const QString &appId, const QString &offerId);
    HandoffOffer resendOffer(const QString &appId, const QString &offerId);

    // --- The receiving side, by the link's token ---
    HandoffPreview handoffPreview(const QString &token) const;
    TransferReport acceptOffer(const QString &token, const QString &to, const std::optional<QString> &newName, bool dryRun);
    HandoffOffer declineOffer(const QString &token);

    // --- Shared steps ---
    VornApp requireAppHere(const QString &appId) const;
    void sweepOffers(const QString &appId);
    // The index of the offer with this token while it can still be taken up: 404 "not_found"
    // for no such token, 410 "offer_gone" for one that is over, expired or whose app has left.
    qsizetype liveOffer(const QString &token) const;
    static HandoffOffer offerOut(const MemoryOfferRow &row);

    MemoryState::Turn &turn;
    MemoryWorkspaceStore workspaces;
    MemoryTransferStore transfers;

private:
    MemorySeed &seed() const { return turn.fields.seed; }
    const QString &activeWorkspace() const { return turn.fields.activeWorkspaceId; }
    void requireAdmin() const;
    // The offer with this id of this app, still pending.
    MemoryOfferRow &pendingRow(const QString &appId, const QString &offerId);
    // The live offer of this token, taken up by its invitee only.
    MemoryOfferRow &inviteeRow(const QString &token);
};

// Runs `work` on the offer store of one turn of `state`.
template<typename F>
auto withOffers(MemoryState &state, F &&work)
{
    return state.transact([&](MemoryState::Turn &turn) {
        MemoryOfferStore store(turn);
        return work(store);
    });
}

} // namespace VornAPIKit
