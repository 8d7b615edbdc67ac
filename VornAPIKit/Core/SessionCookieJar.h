#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

#include <map>

namespace VornAPIKit {

// The transport's cookie store, able to say what it holds so that a sign-out can empty it; Qt's
// own jar lists its cookies only per address.
class SessionCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookies() const { return allCookies(); }
};

// A store that keeps each cookie for the one origin (scheme, host and port) that set it and sends
// it nowhere else. App sites share one parent domain and one transport may serve many of them: a
// cookie one site sets for the parent domain, or one set on another port of the same host, must
// not reach its neighbours, so the Domain attribute is ignored and every cookie is host-only.
class OriginCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookies, const QUrl &url) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;

    // "scheme://host:port" in lower case with the scheme's port when none is written.
    static QString originOf(const QUrl &url);

private:
    std::map<QString, QList<QNetworkCookie>> byOrigin_;
};

// Deletes every cookie of the jar, one by one; a jar of another kind loses the cookies it would
// send to `origin`.
void deleteAllCookies(QNetworkCookieJar &jar, const QUrl &origin);

} // namespace VornAPIKit
