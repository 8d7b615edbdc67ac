#pragma once

#include <QDateTime>
#include <QHashFunctions>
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

inline size_t qHash(const DeviceFileEntry &entry, size_t seed = 0) noexcept
{
    return qHashMulti(seed, entry.name, entry.path, entry.isDirectory, entry.size.value_or(-1), entry.size.has_value(),
                      entry.modified.value_or(QDateTime()), entry.modified.has_value());
}

// A directory of a device, as its file-listing call answered.
struct DeviceListing {
    QString path;
    std::vector<DeviceFileEntry> entries;
    bool truncated = false; // the device cut the list short

    bool operator==(const DeviceListing &) const = default;
};

} // namespace VornAPIKit
