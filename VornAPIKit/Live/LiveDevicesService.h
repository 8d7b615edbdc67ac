#pragma once

#include "VornAPIKit/Models/DeviceListing.h"

#include <memory>

namespace VornAPIKit {

class JSONValue;
class VornHTTPClient;

// The devices service over HTTP; its operations come with their domain.
struct LiveDevicesService {
    std::shared_ptr<VornHTTPClient> client;

    // Reads a device's answer to "fs" "list". Entries that are not objects with a string "name"
    // and "path" are skipped; the answer itself must have a string "path" and an array "entries",
    // else VornError::fabric("malformed fs.list answer").
    static DeviceListing listing(const JSONValue &answer);
};

} // namespace VornAPIKit
