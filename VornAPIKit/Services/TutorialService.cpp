/*
 * Fails each tutorial call with 501 and the code "tutorial_unavailable", so a caller can tell a
 * missing tutorial from a 404.
 */
#include "VornAPIKit/Services/TutorialService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

QCoro::Task<TutorialRun> UnavailableTutorialService::get()
{
    return refuse<TutorialRun>(unavailable(QStringLiteral("tutorial_unavailable")));
}

// Nothing is started or remembered, so repeated calls, or a skip afterwards, meet the same
// refusal.
QCoro::Task<TutorialIntro> UnavailableTutorialService::startIntro()
{
    return refuse<TutorialIntro>(unavailable(QStringLiteral("tutorial_unavailable")));
}

QCoro::Task<TutorialState> UnavailableTutorialService::skip()
{
    return refuse<TutorialState>(unavailable(QStringLiteral("tutorial_unavailable")));
}

} // namespace VornAPIKit
