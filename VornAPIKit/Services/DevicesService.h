#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct Device;
struct DeviceListing;
struct DeviceModelFits;
struct DeviceTvStatus;
struct DeviceTvSwitch;
struct ModelInstallStart;
struct ShellCapReply;

// The workspace's registered devices.
class DevicesService {
public:
    static inline const QString tvCapability = QStringLiteral("tv");
    static inline const QString tvStatusMethod = QStringLiteral("status");
    static inline const QString inferCapability = QStringLiteral("infer");
    static inline const QString installMethod = QStringLiteral("install");

    virtual ~DevicesService() = default;

    virtual QCoro::Task<QList<Device>> list() = 0;
    virtual QCoro::Task<std::optional<JSONValue>> rpc(QString deviceId, QString capability, QString method, JSONValue params) = 0;
    virtual QCoro::Task<DeviceListing> listFiles(QString deviceId, QString path) = 0;
    virtual QCoro::Task<QByteArray> readFile(QString deviceId, QString path, int64_t offset, int length) = 0;
    virtual QCoro::Task<ShellCapReply> mintShellCap(QString deviceId, QString sub, std::optional<int> ttlSeconds) = 0;
    virtual QUrl shellSocketURL(QString deviceId, int cols, int rows) = 0;
    virtual QCoro::Task<DeviceTvSwitch> setTv(QString deviceId, bool enabled) = 0;
    virtual QCoro::Task<std::optional<DeviceTvStatus>> tvStatus(QString deviceId) = 0;
    virtual QCoro::Task<DeviceModelFits> modelFits(QString deviceID) = 0;
    virtual QCoro::Task<ModelInstallStart> installModel(QString deviceID, QString slug) = 0;

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    // The full call's JSON read as T (with a static decode): none for no answer or null; a
    // JSON that does not fit T fails with the decoding error. Declared in DeviceCalls.h.
    template<typename T>
    QCoro::Task<std::optional<T>> rpcAs(QString deviceId, QString capability, QString method, JSONValue params);
    // The install every service makes through its own call: "infer" "install" with the slug, read
    // as the install start; no answer or null fails with the fabric error "the device answered
    // nothing for install".
    QCoro::Task<ModelInstallStart> installThroughRpc(QString deviceId, QString slug);

    // Every service refuses a negative offset or length of a read with 400 and this code.
    static inline const QString invalidRange = QStringLiteral("invalid_range");
    static inline const QString nothingForInstall = QStringLiteral("the device answered nothing for install");
};

// Refuses every operation with status 404.
class UnavailableDevicesService final : public DevicesService {
public:
    QCoro::Task<QList<Device>> list() override;
    QCoro::Task<std::optional<JSONValue>> rpc(QString deviceId, QString capability, QString method, JSONValue params) override;
    QCoro::Task<DeviceListing> listFiles(QString deviceId, QString path) override;
    QCoro::Task<QByteArray> readFile(QString deviceId, QString path, int64_t offset, int length) override;
    QCoro::Task<ShellCapReply> mintShellCap(QString deviceId, QString sub, std::optional<int> ttlSeconds) override;
    QUrl shellSocketURL(QString deviceId, int cols, int rows) override;
    QCoro::Task<DeviceTvSwitch> setTv(QString deviceId, bool enabled) override;
    QCoro::Task<std::optional<DeviceTvStatus>> tvStatus(QString deviceId) override;
    QCoro::Task<DeviceModelFits> modelFits(QString deviceID) override;
    QCoro::Task<ModelInstallStart> installModel(QString deviceID, QString slug) override;
};

} // namespace VornAPIKit
