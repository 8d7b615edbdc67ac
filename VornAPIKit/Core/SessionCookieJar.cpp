#include "VornAPIKit/Core/SessionCookieJar.h"

namespace VornAPIKit {

void deleteAllCookies(QNetworkCookieJar &jar, const QUrl &origin)
{
    const auto *session = dynamic_cast<const SessionCookieJar *>(&jar);
    const QList<QNetworkCookie> held = session ? session->cookies() : jar.cookiesForUrl(origin);
    for (const QNetworkCookie &cookie : held)
        jar.deleteCookie(cookie);
}

} // namespace VornAPIKit
