/*
 * Manages share links for stored files and builds the media library listing. Links are rows in the
 * shared state, each tied to one file; they are checked, created, listed and revoked within a
 * turn, and all times come from one replaceable clock. A password is digested first by digestFor,
 * and createFileShare takes the finished digest and refuses to go on if one is needed but missing.
 * The media half merges stored files with seeded items, applies permission overrides and then
 * filters.
 */
#include "VornAPIKit/Memory/MemoryFileStore.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/PasswordDigest.h"

#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Models/FileRefusal.h"

#include <QRandomGenerator>

#include <openssl/evp.h>

#include <algorithm>

namespace VornAPIKit {

namespace {

// One answer serves an unknown file, an unknown link and a link that belongs to another file, so a
// caller cannot tell which of them it was.
FileRefusal noSuchLink()
{
    return FileRefusal(404, QStringLiteral("not_found"), QStringLiteral("no such file or link in this workspace"));
}

std::optional<QString> isoOf(const std::optional<QDateTime> &time)
{
    if (!time)
        return std::nullopt;
    return MemoryState::isoSeconds(*time);
}

} // namespace

// Passing an empty function brings the system clock back, because nowTime() tests for one before
// calling it.
void MemoryState::setFilesClock(std::function<QDateTime()> clock)
{
    transact([&](Turn &turn) { turn.fields.filesClock = std::move(clock); });
}

QDateTime MemoryFileStore::nowTime() const
{
    const QDateTime now = turn.fields.filesClock ? turn.fields.filesClock() : QDateTime::currentDateTimeUtc();
    // A replaced clock may answer in local time. Converting keeps stored and compared times in one
    // zone: 12:00 at +02:00 becomes 10:00 UTC.
    return now.toUTC();
}

// Returns a reference into the state's file list, valid only until that list is changed. It throws
// instead of returning nothing, so callers need no check.
const StoredFile &MemoryFileStore::shareableFile(const QString &id) const
{
    for (const StoredFile &file : turn.fields.files)
        if (file.id == id)
            return file;
    throw noSuchLink();
}

QString MemoryFileStore::passwordDigest(const QString &password)
{
    return PasswordDigest::make(password, shareDigestRounds);
}

// Turns a stored row into what a caller may see. The link address and token are filled in only
// when an origin is given, which creation does and listing and revoking do not; a caller therefore
// gets them once and has to keep them.
FileShare MemoryFileStore::fileShareOut(const MemoryFileShareRow &row, const QDateTime &now,
                                        const std::optional<QString> &origin)
{
    FileShare share;
    share.id = row.id;
    share.fileId = row.fileId;
    // The status depends on the moment passed in, so rows shown together should be given the same
    // one.
    share.status = row.status(now);
    share.createdBy = row.createdBy;
    share.createdAt = MemoryState::isoSeconds(row.created);
    share.expiresAt = isoOf(row.expires);
    share.revokedAt = isoOf(row.revoked);
    // Only the existence of a password is reported; the digest stays in the row.
    share.hasPassword = row.password.has_value();
    share.maxDownloads = row.maxDownloads;
    share.downloadCount = row.downloadCount;
    share.lastDownloadAt = isoOf(row.lastDownload);
    if (origin) {
        share.url = *origin + QStringLiteral("/s/f/") + row.token;
        share.token = row.token;
    }
    return share;
}

QList<FileShare> MemoryFileStore::fileShares(const QString &fileID) const
{
    const StoredFile &file = shareableFile(fileID);
    // Pointers spare copying the rows while sorting. They hold because nothing changes the share
    // list before the output is built.
    QList<const MemoryFileShareRow *> rows;
    for (const MemoryFileShareRow &row : turn.fields.fileShares)
        if (row.fileId == file.id)
            rows.append(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const MemoryFileShareRow *a, const MemoryFileShareRow *b) {
        // Newest first. Links made at the same instant are ordered by id, highest first as text,
        // so the order is the same on each call.
        if (a->created != b->created)
            return a->created > b->created;
        return a->id > b->id;
    });
    // Read once, so that a link close to its expiry is not judged at a different instant from its
    // neighbours.
    const QDateTime now = nowTime();
    QList<FileShare> out;
    for (const MemoryFileShareRow *row : rows)
        out.append(fileShareOut(*row, now, std::nullopt));
    return out;
}

// Gives nothing both when no password was asked for and when the request is invalid.
// createFileShare tells the two apart by checking the request again.
std::optional<QString> MemoryFileStore::digestFor(const FileShareRequest &request)
{
    JSONValue::Object body;
    try {
        body = request.body();
    } catch (const VornError &) {
        // The error is dropped here because createFileShare calls body() itself and lets the same
        // failure through to the caller.
        return std::nullopt;
    }
    const auto given = body.find(QStringLiteral("password"));
    if (given == body.end())
        return std::nullopt;
    return passwordDigest(*given->second.stringValue());
}

// File, request and digest are all checked before an id is drawn or a row added, so a failed call
// leaves no partial link behind.
FileShare MemoryFileStore::createFileShare(const QString &fileID, const FileShareRequest &request, const QString &origin,
                                           const std::optional<QString> &passwordDigest)
{
    const StoredFile &file = shareableFile(fileID);
    const JSONValue::Object body = request.body();
    const QDateTime created = nowTime();
    std::optional<QDateTime> expires;
    switch (request.expiry.kind) {
    case FileShareRequest::Expiry::Kind::days:
        // Whole days of 86400 seconds from the creation time: 7 days is 604800 seconds.
        expires = created.addSecs(request.expiry.days * 86400);
        break;
    case FileShareRequest::Expiry::Kind::serverDefault:
        expires = created.addSecs(defaultShareSeconds);
        break;
    case FileShareRequest::Expiry::Kind::never:
        break;
    }
    // The row keeps a password exactly when the checked body carries one.
    const bool protectedLink = body.count(QStringLiteral("password")) > 0;
    // Without this check a link meant to have a password would be created open.
    if (protectedLink && !passwordDigest)
        throw VornError::transport(QStringLiteral("the link password could not be protected"));

    MemoryFileShareRow row;
    row.id = turn.nextId(QStringLiteral("file-share"));
    row.token = turn.nextId(QStringLiteral("file-share-token"));
    row.fileId = file.id;
    if (protectedLink)
        row.password = passwordDigest;
    row.expires = expires;
    row.maxDownloads = request.maxDownloads;
    row.createdBy = turn.fields.seed.profile.userId;
    row.created = created;
    turn.fields.fileShares.append(row);
    // Reuses the creation time as the present, so the new link's status is judged at the very
    // instant it was made.
    return fileShareOut(row, created, origin);
}

FileShare MemoryFileStore::revokeFileShare(const QString &fileID, const QString &shareID)
{
    const StoredFile &file = shareableFile(fileID);
    for (MemoryFileShareRow &row : turn.fields.fileShares) {
        // Both ids must match; a real link named under the wrong file is treated as not found.
        if (row.id != shareID || row.fileId != file.id)
            continue;
        const QDateTime now = nowTime();
        // Revoking again succeeds but keeps the first time, so the record shows when the link
        // really stopped working.
        if (!row.revoked)
            row.revoked = now;
        return fileShareOut(row, now, std::nullopt);
    }
    throw noSuchLink();
}

// --- Media rows ---

MediaItem MemoryFileStore::mediaItem(const StoredFile &file) const
{
    // Either sign is enough, so an image/ content type makes an image even when the category says
    // otherwise.
    const bool image = file.category == MediaItem::familyImage || file.contentType.startsWith(u"image/");
    MediaItem item;
    item.id = file.id;
    item.kind = image ? MediaItem::kindImage : MediaItem::kindFile;
    item.family = MediaItem::familyOf(item.kind, file.category);
    // The fallback title applies only when the name is absent.
    item.title = file.originalFilename.value_or(image ? QStringLiteral("Untitled image") : QStringLiteral("Untitled file"));
    item.originalFilename = file.originalFilename;
    item.contentType = file.contentType;
    item.sizeBytes = file.sizeBytes;
    item.createdAt = file.createdAt;
    item.createdBy = turn.fields.seed.profile.userId;
    item.state = file.state;
    item.publicPath = file.publicPath;
    // An image serves as its own thumbnail. Other files have one only if a poster exists, which a
    // video gets when readFile() finishes it.
    item.thumbPath = image ? std::optional<QString>(file.publicPath) : file.posterPath;
    item.usedBy = file.usedBy;
    const auto &overrides = turn.fields.seed.thingPermissions;
    const auto found = overrides.find(QStringLiteral("files:") + file.id);
    item.permissions = found == overrides.end() ? Permissions() : found->second;
    item.durationMs = file.durationMs;
    item.sampleRate = file.sampleRate;
    item.bitDepth = file.bitDepth;
    item.channels = file.channels;
    return item;
}

// Gathers all rows first and filters afterwards, because both family and visibility are known only
// once a row is complete.
QList<MediaItem> MemoryFileStore::mediaRows(MediaFamily family, MediaScope scope) const
{
    const MemorySeed &seed = turn.fields.seed;
    // Takes the item by value, so the override lands on a copy and the seed keeps its own
    // permissions. The kind prefix is part of the key, so an image and a file with equal ids do
    // not share an override.
    const auto overridden = [&](MediaItem item, const QString &kind) {
        const auto found = seed.thingPermissions.find(kind + item.id);
        if (found != seed.thingPermissions.end())
            item.permissions = found->second;
        return item;
    };
    QList<MediaItem> rows;
    for (const StoredFile &file : turn.fields.files)
        rows.append(mediaItem(file));
    for (const MediaItem &image : seed.libraryImages)
        rows.append(overridden(image, QStringLiteral("images:")));
    for (const MediaItem &document : MemoryMediaSeed::files())
        rows.append(overridden(document, QStringLiteral("files:")));

    QList<MediaItem> kept;
    for (MediaItem &row : rows) {
        if (!admits(family, row.family))
            continue;
        // Visibility is read after overrides were applied, so a row made public by an override
        // does appear in the public scope.
        const bool inScope = scope == MediaScope::workspace ||
                             (scope == MediaScope::mine && row.createdBy == seed.profile.userId) ||
                             (scope == MediaScope::public_ && row.permissions.visibility == PermissionsVisibility::public_);
        if (inScope)
            kept.append(std::move(row));
    }
    return kept;
}

} // namespace VornAPIKit
