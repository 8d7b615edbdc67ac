#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/ServiceEnums.h"
#include "VornAPIKit/Models/StorageRecords.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of file shares and the media library; storage use is in StorageRecords.h.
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

} // namespace VornAPIKit
