/*
 * Serves the notification list and the read marks from the shared in-memory state. Each operation
 * passes the sign-in gate before it opens a turn with transact, and does its whole read or change
 * inside that one turn.
 */
#include "VornAPIKit/Memory/MemoryNotificationsService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/VornNotification.h"

#include <algorithm>

namespace VornAPIKit {

QCoro::Task<NotificationPage> MemoryNotificationsService::list(int limit)
{
    MemoryGate{credentials}.require();
    co_return state->transact([limit](MemoryState::Turn &turn) {
        const QList<VornNotification> &all = turn.fields.seed.notifications;
        NotificationPage page;
        // first() needs a count within the list, so the limit is clamped: with 12 stored, 50 gives
        // 12 and -3 gives none.
        page.notifications = all.first(std::clamp<qsizetype>(limit, 0, all.size()));
        const MemoryState::UnreadTotals totals = turn.unreadCounts();
        page.unreadCount = int(totals.total);
        page.unreadByWorkspace = {{turn.fields.activeWorkspaceId, totals.total}};
        return page;
    });
}

QCoro::Task<> MemoryNotificationsService::markRead(QString id)
{
    MemoryGate{credentials}.require();
    state->transact([&id](MemoryState::Turn &turn) { turn.markRead(id); });
    co_return;
}

QCoro::Task<> MemoryNotificationsService::markAllRead()
{
    MemoryGate{credentials}.require();
    state->transact([](MemoryState::Turn &turn) { turn.markRead(std::nullopt); });
    co_return;
}

} // namespace VornAPIKit
