#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QSettings;

namespace VornAPIKit {

using QueryPairs = std::vector<std::pair<QString, QString>>;

// Where the platform lives: the API base every request path is built on, and the web origin of the
// platform's pages.
struct VornEnvironment {
    QUrl apiBaseURL;
    QUrl webOrigin;

    static const VornEnvironment &production();
    static inline const QString overrideEnvironmentKey = QStringLiteral("VORN_API_BASE_URL");
    static inline const QString overrideDefaultsKey = QStringLiteral("VornAPIBaseURL");

    // The overrides are tried in order: the process environment, the user's settings, then the
    // application's build-time information. Only https bases are taken (http only on loopback),
    // since the bearer token travels to this origin.
    static VornEnvironment resolve(const std::map<QString, QString> &environment, const QSettings *defaults,
                                   const QVariantMap &bundleInfo);
    // The same, reading the running process's environment and the application's settings.
    static VornEnvironment resolveForProcess(const QSettings *defaults, const QVariantMap &bundleInfo = {});

    QUrl url(const QString &path, const QueryPairs &query = {}) const;
    // The socket address of an API path: https and wss give wss, http and ws give ws; any other
    // scheme gives none. The fragment is dropped.
    std::optional<QUrl> webSocketURL(const QString &path, const QueryPairs &query = {}) const;
    static QString encode(const QString &text);

    // True for https, and for http to a loopback host: the only origins that may see a token.
    static bool isSecureOrigin(const QUrl &url);
    static bool isLoopbackHost(const QString &host);
    // A base address a key may be sent to: a URL with a host, https, or http to a loopback host.
    static std::optional<QUrl> secureBase(const QString &text);

    bool operator==(const VornEnvironment &) const = default;
};

} // namespace VornAPIKit
