#pragma once

#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/HTTPResponse.h"

#include <QCoroTask>

class QNetworkCookieJar;

namespace VornAPIKit {

// How every HTTP exchange travels. Every HTTP answer comes back whatever its status; a transport
// throws (a VornError) only when no HTTP answer was had.
class HTTPTransport {
public:
    virtual ~HTTPTransport() = default;
    virtual QCoro::Task<HTTPResponse> perform(HTTPRequest request, CancellationToken cancel = {}) = 0;
    // Returns once the head has arrived; closing the lines stops the read of the body.
    virtual QCoro::Task<HTTPStreamResponse> stream(HTTPRequest request, CancellationToken cancel = {}) = 0;
    // The same answer read as server-sent events; closing its frames (or lines) stops the read. By
    // default the frames are parsed from stream()'s lines.
    virtual QCoro::Task<HTTPEventStreamResponse> eventStream(HTTPRequest request, CancellationToken cancel = {});
    virtual QNetworkCookieJar *cookieJar() const { return nullptr; }
};

} // namespace VornAPIKit
