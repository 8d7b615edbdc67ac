#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/DeviceModelFits.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;

// Records of registered devices and the answers of the device operations. Each key reads by its
// own rule: a missing key or a null takes its default; for most keys a value of the wrong JSON
// type fails the record (and every list holding it), while the keys a device agent fills in
// loosely (capabilities, its fabric id and port, displays, the RPC connection) drop such a value.

// One display of a device's TV runtime.
struct TvDisplay {
    std::optional<int64_t> w;
    std::optional<int64_t> h;

    static TvDisplay decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TvDisplay &) const = default;
};

struct Device {
    // The operating-system family, which chooses the commands a shell sends.
    enum class Flavor { mac, linux, other };
    static QString word(Flavor flavor);
    // Exactly "mac", "linux" or "other".
    static std::optional<Flavor> flavorFromWord(const QString &word);

    QString id;
    QString deviceKey;
    QString name;
    QString platform;
    std::optional<QString> baseUrl;
    std::optional<QString> model;
    std::optional<QString> modelDisplayName;
    bool useForInference = false;
    int64_t secondsSinceSeen = std::numeric_limits<int64_t>::max(); // never seen
    QStringList capabilities;
    bool useAsTv = false;
    std::optional<QString> vornId;
    std::optional<int64_t> vornPort;
    std::optional<QString> tvRuntime;
    std::optional<bool> tvWidevine;
    QList<TvDisplay> tvDisplays;
    std::optional<bool> rpcConnected;

    bool has(const QString &capability) const { return capabilities.contains(capability); }
    bool canShell() const;
    bool advertisesTv() const;
    bool canServeFiles() const;
    // Heard from within the last two minutes.
    bool isOnline() const { return secondsSinceSeen <= 120; }
    // The live RPC connection when the platform says, else whether it is online.
    bool isReachable() const { return rpcConnected.value_or(isOnline()); }
    // "macos", "darwin" and "mac" in any case are mac, "linux" is linux; only whole words count.
    Flavor flavor() const;
    Device with(bool useAsTv) const;

    static Device decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const Device &) const = default;
};

// The workspace's devices; one device that fails fails the list.
struct DevicesEnvelope {
    QList<Device> devices;
    static DevicesEnvelope decode(const JSONDecoder &decoder);
};

// The answer of one device RPC call.
struct DeviceRpcEnvelope {
    std::optional<bool> ok; // false when the device refused or failed
    std::optional<JSONValue> result;
    std::optional<QString> error;
    static DeviceRpcEnvelope decode(const JSONDecoder &decoder);
};

// A relay that reaches the device for one shell connection.
struct ShellCapRelay {
    QString host;
    int64_t port = 0;
    QString sessionToken; // a credential: admits this connection at the relay

    static ShellCapRelay decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ShellCapRelay &) const = default;
};

// A grant to open a remote shell on a device; decoded only.
struct ShellCapReply {
    QString cap; // a credential: the token that admits the shell
    QString vornId;
    std::optional<int64_t> vornPort;
    QStringList candidates; // addresses that may reach the device directly
    std::optional<ShellCapRelay> relay;
    int64_t expiresAt = 0; // seconds since 1970 UTC

    static ShellCapReply decode(const JSONDecoder &decoder);
    bool operator==(const ShellCapReply &) const = default;
};

struct DeviceTvSwitch {
    bool ok = false;
    bool useAsTv = false;

    static DeviceTvSwitch decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DeviceTvSwitch &) const = default;
};

// One streaming service a TV runtime offers.
struct DeviceTvService {
    QString id;
    std::optional<QString> name;

    static DeviceTvService decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DeviceTvService &) const = default;
};

// A device's TV state. It reads whatever it can and fails only on a value that is no object:
// TV runtimes of several versions write the active service as "activeService" or "active_service".
struct DeviceTvStatus {
    std::optional<QString> activeService;
    std::optional<bool> widevine;
    QList<DeviceTvService> services;

    static DeviceTvStatus decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DeviceTvStatus &) const = default;
};

size_t qHash(const TvDisplay &display, size_t seed = 0) noexcept;
size_t qHash(const DeviceTvService &service, size_t seed = 0) noexcept;
size_t qHash(const Device &device, size_t seed = 0) noexcept;

} // namespace VornAPIKit
