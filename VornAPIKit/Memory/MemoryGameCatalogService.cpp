/*
 * Serves a fixed list of game releases whose download addresses are built from a configurable
 * host. The list is made afresh on each request by seeded(), and both queries filter that list
 * after the sign-in check. Its newest-first order matters, since games() takes the first release
 * it meets for a slug as the newest.
 */
#include "VornAPIKit/Memory/MemoryGameCatalogService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemorySettings.h"
#include "VornAPIKit/Models/AppRecords.h"

#include <algorithm>
#include <map>

namespace VornAPIKit {

namespace {

// Fills the fields shared by both releases; the parameters are what differs between them, apart
// from the host. The host must come without a closing slash, because the path added to it starts
// with one: blob "memory-talvek-0-1-1" gives "/api/games/blob/memory-talvek-0-1-1" after the host.
GameRelease talvek(const QString &host, const QString &version, int64_t size, std::optional<QString> notes,
                   const QString &blob, const QString &sha256, const QString &publishedAt)
{
    GameRelease release;
    release.slug = QStringLiteral("talvek");
    release.title = QStringLiteral("Talvek");
    release.platform = QStringLiteral("macos-arm64");
    release.version = version;
    release.minOS = QStringLiteral("14.0");
    release.sizeBytes = size;
    release.sha256 = sha256;
    release.bundleId = QStringLiteral("com.oxbane.talvek");
    release.launchArgs = {QStringLiteral("--fullscreen")};
    release.notes = std::move(notes);
    release.downloadUrl = host + QStringLiteral("/api/games/blob/") + blob;
    release.expiresAt = QStringLiteral("2026-09-20T21:00:00+00:00");
    release.publishedAt = publishedAt;
    return release;
}

} // namespace

// The closing slash is removed here, so the stored host keeps the form its field promises however
// the caller wrote it.
MemoryGameCatalogService::MemoryGameCatalogService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                                                   QString blobHost)
    : state(std::move(state)), credentials(std::move(credentials)), blobHost(withoutClosingSlash(std::move(blobHost)))
{
}

QString MemoryGameCatalogService::blobHostFromSettings(const Platform::Settings::SettingsStore *settings)
{
    return originSetting(blobHostKey, defaultBlobHost, settings);
}

QList<GameRelease> MemoryGameCatalogService::seeded(const QString &blobHost)
{
    // Trimmed again because this function is static and can be called with a host that never went
    // through the constructor.
    const QString host = withoutClosingSlash(blobHost);
    return {talvek(host, QStringLiteral("0.1.1"), 38124544, QStringLiteral("Race mode and the city track."),
                   QStringLiteral("memory-talvek-0-1-1"),
                   QStringLiteral("3f6c2a9e1b7d4c5a8e0f2b6d9c1a7e4f5b8d0c3a6e9f2b5d8c1a4e7f0b3d6c9a"),
                   QStringLiteral("2026-09-20T18:00:00+00:00")),
            talvek(host, QStringLiteral("0.1.0"), 37998592, std::nullopt, QStringLiteral("memory-talvek-0-1-0"),
                   QStringLiteral("a1d4e7b0c3f6a9d2e5b8c1f4a7d0e3b6c9f2a5d8e1b4c7f0a3d6e9b2c5f8a1d4"),
                   QStringLiteral("2026-09-20T17:00:00+00:00"))};
}

QCoro::Task<QList<GameRelease>> MemoryGameCatalogService::games()
{
    MemoryGate{credentials}.require();
    std::map<QString, GameRelease> newest;
    for (const GameRelease &release : seeded(blobHost))
        newest.try_emplace(release.slug, release);
    QList<GameRelease> out;
    // The map is walked in key order, so the games come out sorted by slug.
    for (auto &[slug, release] : newest)
        out.append(release);
    co_return out;
}

QCoro::Task<QList<GameRelease>> MemoryGameCatalogService::releases(QString slug)
{
    MemoryGate{credentials}.require();
    QList<GameRelease> out;
    for (const GameRelease &release : seeded(blobHost))
        if (release.slug == slug)
            out.append(release);
    // An unknown slug is an error, so a caller that gets a list can rely on at least one release
    // in it.
    if (out.isEmpty())
        throw VornError::rejected(404, QStringLiteral("not_found"));
    co_return out;
}

} // namespace VornAPIKit
