#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace VornAPIKit {

// Tells a release build of the maker's apps from a development build, so that development builds
// keep their own support folder and keyring items and never touch a release build's sign-in.
namespace VornHouse {

const QSet<QString> &releaseBundleIdentifiers();
inline const QString releaseFolderName = QStringLiteral("vorn");
inline const QString devFolderName = QStringLiteral("vorn-dev");
inline const QString devServiceSuffix = QStringLiteral("-dev");

// The application's identifier as set with setCurrentBundleIdentifier (the application does so at
// start); absent for tools and test runners, which count as release builds.
std::optional<QString> currentBundleIdentifier();
void setCurrentBundleIdentifier(std::optional<QString> identifier);

bool isDev(const std::optional<QString> &bundleIdentifier);
QString folderName();
QString folderName(const std::optional<QString> &bundleIdentifier);
QString keychainService(const QString &base);
QString keychainService(const QString &base, const std::optional<QString> &bundleIdentifier);

} // namespace VornHouse
} // namespace VornAPIKit
