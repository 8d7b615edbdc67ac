#pragma once
// What the kit asked of a loopback server so far, without sleeping: one last request of our own through the
// kit's one network client, waited for on its answer, so every request made before it has been sent. The
// client may send over several connections, so a request that arrives after the canary still counts.
#include "LoopbackImageServer.h"
#include "VornDocKit/Images/VornImageFetch.h"

#include <qcoro/qcorotask.h>

inline QList<LoopbackRequest> requestsBeforeCanary(LoopbackImageServer& server)
{
    const auto answer = server.script;
    server.script = [answer](const QByteArray& path) {
        return path == "/canary" ? LoopbackAnswer{200, "text/plain", "canary"} : answer ? answer(path) : LoopbackAnswer{404, "text/plain", ""};
    };
    // Answered in full, so the fetch hands its bytes back rather than throw out of the wait.
    QCoro::waitFor(VornDocKit::VornImageFetch::data(server.url(QStringLiteral("/canary"))));
    server.script = answer;
    QList<LoopbackRequest> others;
    for (const LoopbackRequest& request : server.requests)
        if (request.path != "/canary") others << request;
    return others;
}
