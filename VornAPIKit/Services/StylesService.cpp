/*
 * Refuses the style list with 501 and a code, where most sibling services answer a plain 404.
 */
#include "VornAPIKit/Services/StylesService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

QCoro::Task<StyleRegistry> UnavailableStylesService::list()
{
    return refuse<StyleRegistry>(unavailable(QStringLiteral("styles_unavailable")));
}

} // namespace VornAPIKit
