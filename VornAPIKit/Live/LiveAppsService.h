#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/JSONValue.h"

#include <memory>
#include <optional>

namespace VornAPIKit {

class VornHTTPClient;

// The apps service over HTTP; its operations come with their domain.
struct LiveAppsService {
    std::shared_ptr<VornHTTPClient> client;

    // Where an app goes in a transfer or handoff: ("to", target), then ("new_name", the name
    // trimmed) when a name is given and is not blank.
    static QueryPairs transferQuery(const QString &target, const std::optional<QString> &newName);
    static JSONValue::Object transferBody(const QString &target, const std::optional<QString> &newName);
    // The query of code browsing: ("ref", reference) when one is given and not empty, then ("path", path).
    static QueryPairs refPath(const std::optional<QString> &ref, const QString &path);
};

} // namespace VornAPIKit
