#include "VornAPIKit/Live/LiveDevicesService.h"

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/VornError.h"

namespace VornAPIKit {

DeviceListing LiveDevicesService::listing(const JSONValue &answer)
{
    const std::optional<QString> path = answer[QStringLiteral("path")] ? answer[QStringLiteral("path")]->stringValue() : std::nullopt;
    const std::optional<JSONValue::Array> entries =
        answer[QStringLiteral("entries")] ? answer[QStringLiteral("entries")]->arrayValue() : std::nullopt;
    if (!path || !entries)
        throw VornError::fabric(QStringLiteral("malformed fs.list answer"));

    DeviceListing listing;
    listing.path = *path;
    for (const JSONValue &element : *entries) {
        if (element.kind() != JSONValue::Kind::object)
            continue;
        const auto name = element[QStringLiteral("name")] ? element[QStringLiteral("name")]->stringValue() : std::nullopt;
        const auto entryPath = element[QStringLiteral("path")] ? element[QStringLiteral("path")]->stringValue() : std::nullopt;
        if (!name || !entryPath)
            continue;
        DeviceFileEntry entry{*name, *entryPath};
        const auto isDir = element[QStringLiteral("is_dir")];
        entry.isDirectory = isDir && isDir->boolValue() == true;
        if (!entry.isDirectory)
            if (auto size = element[QStringLiteral("size")])
                entry.size = size->intValue(); // truncated toward zero; beyond 64 bits it saturates
        listing.entries.push_back(std::move(entry));
    }
    const auto truncated = answer[QStringLiteral("truncated")];
    listing.truncated = truncated && truncated->boolValue() == true;
    return listing;
}

} // namespace VornAPIKit
