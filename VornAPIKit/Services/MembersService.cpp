/*
 * Answers the member listing with the 404 refusal, which a caller can tell from an empty
 * workspace.
 */
#include "VornAPIKit/Services/MembersService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<WorkspaceMember>> UnavailableMembersService::workspaceMembers()
{
    return refuse<QList<WorkspaceMember>>(notFound());
}

} // namespace VornAPIKit
