#include "VornAPIKit/Core/SessionCookieJar.h"

#include <QDateTime>

#include <algorithm>

namespace VornAPIKit {

void deleteAllCookies(QNetworkCookieJar &jar, const QUrl &origin)
{
    const auto *session = dynamic_cast<const SessionCookieJar *>(&jar);
    const QList<QNetworkCookie> held = session ? session->cookies() : jar.cookiesForUrl(origin);
    for (const QNetworkCookie &cookie : held)
        jar.deleteCookie(cookie);
}

} // namespace VornAPIKit

namespace VornAPIKit {

namespace {

// The directory of a request path, the path a cookie without its own is kept for.
QString defaultPath(const QUrl &url)
{
    const QString path = url.path();
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.startsWith(u'/') && slash > 0 ? path.left(slash) : QStringLiteral("/");
}

bool pathMatches(const QString &requestPath, const QString &cookiePath)
{
    const QString path = requestPath.isEmpty() ? QStringLiteral("/") : requestPath;
    if (path == cookiePath)
        return true;
    return path.startsWith(cookiePath) && (cookiePath.endsWith(u'/') || path.at(cookiePath.size()) == u'/');
}

bool cookieExpired(const QNetworkCookie &cookie, const QDateTime &now)
{
    return !cookie.isSessionCookie() && cookie.expirationDate() <= now;
}

} // namespace

QString OriginCookieJar::originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
    return scheme + QStringLiteral("://") + url.host().toLower() + u':' + QString::number(port);
}

QList<QNetworkCookie> OriginCookieJar::cookiesForUrl(const QUrl &url) const
{
    const auto found = byOrigin_.find(originOf(url));
    if (found == byOrigin_.end())
        return {};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool secure = url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    QList<QNetworkCookie> sent;
    for (const QNetworkCookie &cookie : found->second)
        if (!cookieExpired(cookie, now) && (secure || !cookie.isSecure()) && pathMatches(url.path(), cookie.path()))
            sent.append(cookie);
    // Longer paths first, as browsers send them.
    std::stable_sort(sent.begin(), sent.end(),
                     [](const QNetworkCookie &a, const QNetworkCookie &b) { return a.path().size() > b.path().size(); });
    return sent;
}

bool OriginCookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &cookies, const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    QList<QNetworkCookie> &held = byOrigin_[originOf(url)];
    const QDateTime now = QDateTime::currentDateTimeUtc();
    bool stored = false;
    for (QNetworkCookie cookie : cookies) {
        if (cookie.name().isEmpty())
            continue;
        cookie.setDomain(QString()); // host-only: the origin that set it is the only one it goes to
        if (!cookie.path().startsWith(u'/'))
            cookie.setPath(defaultPath(url));
        held.removeIf([&](const QNetworkCookie &old) { return old.name() == cookie.name() && old.path() == cookie.path(); });
        if (cookieExpired(cookie, now))
            continue; // a past expiry is how a site deletes its cookie
        held.append(cookie);
        stored = true;
    }
    return stored;
}

bool OriginCookieJar::deleteCookie(const QNetworkCookie &cookie)
{
    bool removed = false;
    for (auto &[origin, held] : byOrigin_)
        removed |= held.removeIf([&](const QNetworkCookie &old) {
                       return old.name() == cookie.name() && old.path() == cookie.path();
                   }) > 0;
    return removed;
}

} // namespace VornAPIKit
