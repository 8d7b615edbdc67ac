#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace VornAPIKit {

// One entry of a device's directory listing.
struct DeviceFileEntry {
    QString name;
    QString path; // the full path on the device
    bool isDirectory = false;
    std::optional<int64_t> size; // absent for directories and when the device gives none
    std::optional<QDateTime> modified;

    bool operator==(const DeviceFileEntry &) const = default;
};

// A directory of a device, as its file-listing call answered.
struct DeviceListing {
    QString path;
    std::vector<DeviceFileEntry> entries;
    bool truncated = false; // the device cut the list short

    bool operator==(const DeviceListing &) const = default;
};

} // namespace VornAPIKit
