#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of registered devices and their local models.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct Device {
    QString id;
    QString deviceKey;
    QString name;
    QString platform;
    std::optional<QString> baseUrl;
    std::optional<QString> vornId;
    std::optional<int> vornPort;
    QString model;
    QString modelDisplayName;
    bool useForInference = false;
    int secondsSinceSeen = 0;
    JSONValue capabilities;
    bool useAsTv = false;
    QString tvRuntime;
    bool tvWidevine = false;
    JSONValue tvDisplays;
    std::optional<bool> rpcConnected;
    bool operator==(const Device &) const = default;
};

struct DeviceModelFits {
    QString deviceId;
    QString profile;
    JSONValue classes;
    bool operator==(const DeviceModelFits &) const = default;
};

struct DeviceTvStatus {
    QString activeService;
    bool widevine = false;
    JSONValue services;
    bool operator==(const DeviceTvStatus &) const = default;
};

struct DeviceTvSwitch {
    bool ok = false;
    bool useAsTv = false;
    bool operator==(const DeviceTvSwitch &) const = default;
};

struct ModelInstallStart {
    QString slug;
    bool started = false;
    bool resident = false;
    int64_t bytesDone = 0;
    int64_t bytesTotal = 0;
    bool operator==(const ModelInstallStart &) const = default;
};

struct ShellCapReply {
    QString cap;
    QString vornId;
    int vornPort = 0;
    JSONValue candidates;
    QString relay;
    QString expiresAt;
    bool operator==(const ShellCapReply &) const = default;
};

struct TvDisplay {
    int w = 0;
    int h = 0;
    bool operator==(const TvDisplay &) const = default;
};

} // namespace VornAPIKit
