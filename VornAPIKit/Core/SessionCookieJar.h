#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace VornAPIKit {

// The transport's cookie store, able to say what it holds so that a sign-out can empty it; Qt's
// own jar lists its cookies only per address.
class SessionCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookies() const { return allCookies(); }
};

// Deletes every cookie of the jar, one by one; a jar of another kind loses the cookies it would
// send to `origin`.
void deleteAllCookies(QNetworkCookieJar &jar, const QUrl &origin);

} // namespace VornAPIKit
