/*
 * Chooses between development and release names for a folder and for keychain services, judging by
 * a bundle identifier. The identifier is shared, lock-guarded state, and the overloads that take
 * none read it afresh on each call. It therefore has to be set before the first name is asked for,
 * or that name comes out in its release form.
 */
#include "VornAPIKit/Core/VornHouse.h"

#include <mutex>

namespace VornAPIKit::VornHouse {

namespace {
std::mutex identifierLock;
std::optional<QString> identifier;
} // namespace

const QSet<QString> &releaseBundleIdentifiers()
{
    static const QSet<QString> value{QStringLiteral("com.harbex.harbex.mac"), QStringLiteral("com.harbex.dyra"),
                                     QStringLiteral("com.harbex.vorn.mac"), QStringLiteral("com.harbex.vornspace.mac")};
    return value;
}

std::optional<QString> currentBundleIdentifier()
{
    std::lock_guard guard(identifierLock);
    return identifier;
}

void setCurrentBundleIdentifier(std::optional<QString> value)
{
    std::lock_guard guard(identifierLock);
    identifier = std::move(value);
}

bool isDev(const std::optional<QString> &bundleIdentifier)
{
    // A missing or empty identifier counts as release.
    if (!bundleIdentifier || bundleIdentifier->isEmpty())
        return false;
    // The match is exact: a listed identifier with ".beta" appended counts as development.
    return !releaseBundleIdentifiers().contains(*bundleIdentifier);
}

QString folderName() { return folderName(currentBundleIdentifier()); }

QString folderName(const std::optional<QString> &bundleIdentifier)
{
    return isDev(bundleIdentifier) ? devFolderName : releaseFolderName;
}

QString keychainService(const QString &base) { return keychainService(base, currentBundleIdentifier()); }

QString keychainService(const QString &base, const std::optional<QString> &bundleIdentifier)
{
    return isDev(bundleIdentifier) ? base + devServiceSuffix : base;
}

} // namespace VornAPIKit::VornHouse
