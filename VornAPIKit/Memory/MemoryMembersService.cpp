#include "VornAPIKit/Memory/MemoryMembersService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryWorkspaceStore.h"

namespace VornAPIKit {

QCoro::Task<QList<WorkspaceMember>> MemoryMembersService::workspaceMembers()
{
    MemoryGate{credentials}.require();
    co_return withWorkspaceStore(*state, [](MemoryWorkspaceStore &store) {
        return store.rosterMembers(store.turn.fields.activeWorkspaceId);
    });
}

} // namespace VornAPIKit
