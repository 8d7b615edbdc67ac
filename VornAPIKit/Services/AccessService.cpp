/*
 * Answers a request for access with a not-found refusal, using neither kind nor id.
 */
#include "VornAPIKit/Services/AccessService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AccessAsk.h"

namespace VornAPIKit {

QCoro::Task<AccessAsk> UnavailableAccessService::ask(PermissionsKind, QString)
{
    return refuse<AccessAsk>(notFound());
}

} // namespace VornAPIKit
