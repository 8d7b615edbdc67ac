#pragma once

#include "VornAPIKit/Core/HTTPTransport.h"
#include "VornAPIKit/Core/SSEFrameParser.h"

#include <memory>

class QNetworkAccessManager;

namespace VornAPIKit {

// The system's HTTP transport, on Qt Network. Each transport has its own in-memory cookie jar, so
// cookies set by the platform travel with this transport's requests only and die with it.
//
// Redirects are followed here rather than by Qt, because Qt forwards "Authorization" and cookies to
// whatever origin a redirect names: a redirect to another origin drops both, and a redirect from
// https down to http is not followed, and neither is a redirect that would carry a body to another
// origin. A time-out is reported as a time-out, never as a cancel. A request that is not idempotent
// is sent at most once: Qt's own resend after a dropped connection is refused.
//
// A transport's connections end with the application: requests still in flight then are dropped
// (their callers are never resumed), and a request made afterwards fails as cancelled.
class URLSessionTransport : public HTTPTransport {
public:
    // Plain transport: 60 s without data ends a request; no limit on a whole transfer worth naming.
    URLSessionTransport();
    static std::shared_ptr<URLSessionTransport> longTurn(double requestTimeout, double resourceTimeout);
    static std::shared_ptr<URLSessionTransport> liveStream();
    // The transport of app-site sessions: the plain one, with cookies kept per origin
    // (OriginCookieJar), so that sites sharing it never see each other's sign-ins.
    static std::shared_ptr<URLSessionTransport> siteSessions();

    QCoro::Task<HTTPResponse> perform(HTTPRequest request, CancellationToken cancel = {}) override;
    QCoro::Task<HTTPStreamResponse> stream(HTTPRequest request, CancellationToken cancel = {}) override;
    // Parses the frames in place as the body is read, and hands them over in batches.
    QCoro::Task<HTTPEventStreamResponse> eventStream(HTTPRequest request, CancellationToken cancel = {}) override;
    QNetworkCookieJar *cookieJar() const override;

    double requestTimeout() const;
    double resourceTimeout() const;

    // The largest whole body perform() collects (after decoding); a longer answer fails with
    // VornError::invalidResponse instead of being held in memory.
    static constexpr qint64 defaultMaximumBodySize = 64 * 1024 * 1024;
    qint64 maximumBodySize() const;
    void setMaximumBodySize(qint64 bytes);
    // The longest line of a streamed body; a longer one ends the lines with VornError::invalidResponse.
    static constexpr qint64 defaultMaximumLineSize = 16 * 1024 * 1024;
    qint64 maximumLineSize() const;
    void setMaximumLineSize(qint64 bytes);
    // The largest event (its data, in bytes) of eventStream(); a larger one ends the frames with
    // VornError::invalidResponse.
    static constexpr qint64 defaultMaximumEventSize = SSEFrameParser::defaultMaximumEventSize;
    qint64 maximumEventSize() const;
    void setMaximumEventSize(qint64 bytes);

    struct Session;

private:
    URLSessionTransport(double requestTimeout, double resourceTimeout);
    std::shared_ptr<Session> session_;
};

} // namespace VornAPIKit
