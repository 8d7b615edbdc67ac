#pragma once

#include "VornAPIKit/Core/HTTPTransport.h"

#include <memory>

class QNetworkAccessManager;

namespace VornAPIKit {

// The system's HTTP transport, on Qt Network. Each transport has its own in-memory cookie jar, so
// cookies set by the platform travel with this transport's requests only and die with it.
//
// Redirects are followed here rather than by Qt, because Qt forwards "Authorization" and cookies to
// whatever origin a redirect names: a redirect to another origin drops both, and a redirect from
// https down to http is not followed. A time-out is reported as a time-out, never as a cancel.
class URLSessionTransport : public HTTPTransport {
public:
    // Plain transport: 60 s without data ends a request; no limit on a whole transfer worth naming.
    URLSessionTransport();
    static std::shared_ptr<URLSessionTransport> longTurn(double requestTimeout, double resourceTimeout);
    static std::shared_ptr<URLSessionTransport> liveStream();

    QCoro::Task<HTTPResponse> perform(HTTPRequest request, CancellationToken cancel = {}) override;
    QCoro::Task<HTTPStreamResponse> stream(HTTPRequest request, CancellationToken cancel = {}) override;
    QNetworkCookieJar *cookieJar() const override;

    double requestTimeout() const;
    double resourceTimeout() const;

    struct Session;

private:
    URLSessionTransport(double requestTimeout, double resourceTimeout);
    std::shared_ptr<Session> session_;
};

} // namespace VornAPIKit
