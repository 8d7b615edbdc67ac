#pragma once

#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace VornAPIKit {

// The rules apps are moved by, shared by a direct move and the acceptance of a handoff offer.
namespace MemoryTransfer {
// 1 to 63 characters, led by a letter or a number, then only lower-case letters, numbers and
// hyphens; letters and numbers of any script count.
bool isSlug(const QString &name);
// A deploy is under way: moving the app now would strand it.
bool deployInFlight(const std::optional<QString> &status);
} // namespace MemoryTransfer

// Moving apps between workspaces in the in-memory platform, as operations on one turn of the
// state. Every check runs before the first write, so a refused or dry-run move changes nothing.
class MemoryTransferStore {
public:
    explicit MemoryTransferStore(MemoryState::Turn &turn) : turn(turn) {}

    QList<VornApp> appsIn(const QString &workspace) const { return turn.appsIn(workspace); }
    // Owner by the stored detail, else the first roster row of the user, else (for the signed-in
    // user only) their own list's role; nothing is made on first use.
    bool administers(const QString &userId, const QString &workspace) const;
    // The signed-in user's workspaces they administer: personal ones first, then by name in any case.
    QList<HandoffTarget> adminTargets() const;
    // The list entry's name, else the stored detail's, else the id itself.
    QString workspaceName(const QString &workspace) const;
    // The colour beside that name, when either has one.
    std::optional<QString> workspaceColor(const QString &workspace) const;
    // Moves the app (by id or slug) from `from` to `to`, first in the target's list, or only
    // reports the move on a dry run. `sourceAdmin` false refuses as a lost offer when the move
    // comes from one, else as the mover's missing right.
    TransferReport runTransfer(const QString &appId, const QString &from, const QString &to, const QString &userId,
                               bool sourceAdmin, bool viaOffer, const std::optional<QString> &newName, bool dryRun);

    MemoryState::Turn &turn;

private:
    const MemorySeed &seed() const { return turn.fields.seed; }
    void storeApps(const QString &workspace, QList<VornApp> apps);
};

// Runs `work` on the transfer store of one turn of `state`.
template<typename F>
auto withTransfers(MemoryState &state, F &&work)
{
    return state.transact([&](MemoryState::Turn &turn) {
        MemoryTransferStore store(turn);
        return work(store);
    });
}

} // namespace VornAPIKit
