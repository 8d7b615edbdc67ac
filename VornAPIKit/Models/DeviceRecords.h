#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of registered devices and their local models.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct TvDisplay {
    int w = 0;
    int h = 0;
    bool operator==(const TvDisplay &) const = default;
};

struct Device {
    QString id;
    QString deviceKey;
    QString name;
    QString platform;
    std::optional<QString> baseUrl;
    std::optional<QString> vornId;
    std::optional<int> vornPort;
    std::optional<QString> model;
    std::optional<QString> modelDisplayName;
    bool useForInference = false;
    int64_t secondsSinceSeen = 0;
    QStringList capabilities;
    bool useAsTv = false;
    std::optional<QString> tvRuntime;
    std::optional<bool> tvWidevine;
    std::optional<QList<TvDisplay>> tvDisplays;
    std::optional<bool> rpcConnected;
    bool operator==(const Device &) const = default;
};

struct DeviceModelFits {
    QString deviceId;
    QString profile;
    JSONValue classes;
    bool operator==(const DeviceModelFits &) const = default;
};

struct DeviceTvService {
    QString id;
    QString name;
    bool operator==(const DeviceTvService &) const = default;
};

struct DeviceTvStatus {
    std::optional<QString> activeService;
    bool widevine = false;
    QList<DeviceTvService> services;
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


} // namespace VornAPIKit
