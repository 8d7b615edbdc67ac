/*
 * Reads and advances the onboarding through three requests, handing the client's task straight
 * back. The two changes take their bodies from TutorialWire, so the wire format is not spelled out
 * here.
 */
#include "VornAPIKit/Live/LiveTutorialService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

QCoro::Task<TutorialRun> LiveTutorialService::get() { return client->get<TutorialRun>(QStringLiteral("/api/tutorial")); }

QCoro::Task<TutorialIntro> LiveTutorialService::startIntro()
{
    return client->send<TutorialIntro>(QStringLiteral("POST"), QStringLiteral("/api/tutorial/start"), {},
                                       TutorialWire::introStartBody());
}

// Skipping posts to the "complete" endpoint; the body from skipBody() goes with it.
QCoro::Task<TutorialState> LiveTutorialService::skip()
{
    return client->send<TutorialState>(QStringLiteral("POST"), QStringLiteral("/api/tutorial/complete"), {},
                                       TutorialWire::skipBody());
}

} // namespace VornAPIKit
