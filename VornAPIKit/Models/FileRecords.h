#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of file shares, the media library and storage use.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct FileShare {
    QString id;
    QString fileId;
    QString status;
    QString createdBy;
    QString createdAt;
    QString expiresAt;
    QString revokedAt;
    bool hasPassword = false;
    bool operator==(const FileShare &) const = default;
};

struct FileShareRequest {
    std::optional<QString> expiry;
    std::optional<QString> password;
    std::optional<int> maxDownloads;
    bool operator==(const FileShareRequest &) const = default;
};

// Where a media item is used.
struct MediaUse {
    QString siteId;
    QString siteName;
    bool operator==(const MediaUse &) const = default;
};

struct MediaItem {
    QString id;
    QString kind;
    QString family;
    QString title;
    std::optional<QString> originalFilename;
    QString contentType;
    int64_t sizeBytes = 0;
    QString createdAt;
    QString createdBy;
    QString state = QStringLiteral("ready");
    QString publicPath;
    std::optional<QString> thumbPath;
    QList<MediaUse> usedBy;
    Permissions permissions;
    bool operator==(const MediaItem &) const = default;
};

struct MediaPage {
    JSONValue media;
    std::optional<int> nextOffset;
    bool operator==(const MediaPage &) const = default;
};

struct StorageUsage {
    int64_t used = 0;
    int64_t included = 0;
    int64_t boost = 0;
    int64_t perFile = 0;
    bool unlimited = false;
    int64_t reserved = 0;
    int64_t free = 0;
    int percent = 0;
    bool operator==(const StorageUsage &) const = default;
};

} // namespace VornAPIKit
