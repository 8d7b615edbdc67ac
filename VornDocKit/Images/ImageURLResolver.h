#pragma once
// Authored picture sources as addresses: absolute and "data:" sources as they stand, relative ones under
// the site a host shows (`VornDocEnvironment::vornDocSiteBase`) or the base a host configured here.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace VornDocKit {

// Process-wide settings a host may set once, before documents are shown; all start unset.
namespace VornDocKitConfiguration {
// The base for relative sources when no site base is in the environment.
std::optional<QUrl>& imageBaseURL();
// Asked first, on every resolution that needs a configured base; none falls back to `imageBaseURL`.
std::function<std::optional<QUrl>()>& imageBaseURLProvider();
// When set, it stands in for the network for every picture (absolute, relative and "data:" alike).
std::function<QCoro::Task<QByteArray>(QUrl)>& imageDataProvider();
}  // namespace VornDocKitConfiguration

namespace ImageURLResolver {
std::optional<QUrl> resolve(const QString& source, const std::optional<QUrl>& siteBase = std::nullopt);
// The path under the base's own path (a leading "/" too), percent-encoded except for what a path,
// query, fragment or existing escape needs.
std::optional<QUrl> join(const QUrl& base, const QString& path);
}  // namespace ImageURLResolver

}  // namespace VornDocKit
