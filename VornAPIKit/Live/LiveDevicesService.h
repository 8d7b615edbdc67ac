#pragma once

#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Services/DevicesService.h"

#include <memory>

namespace VornAPIKit {

class JSONValue;
class VornHTTPClient;

// The devices service over HTTP under "/api/devices": the list, shell grants, TV mode and model
// fits as plain resources, and files, the TV status and installs through the device RPC, whose
// refusal ("ok" false with an "error") becomes the fabric error carrying the device's sentence.
class LiveDevicesService final : public DevicesService {
public:
    explicit LiveDevicesService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<QList<Device>> list() override;
    QCoro::Task<std::optional<JSONValue>> rpc(QString deviceId, QString capability, QString method, JSONValue params) override;
    QCoro::Task<DeviceListing> listFiles(QString deviceId, QString path) override;
    // The "data" of the read answer, which must be padded standard Base64 without blanks. A
    // negative offset or length is refused with 400 "invalid_range" before anything is sent.
    QCoro::Task<QByteArray> readFile(QString deviceId, QString path, int64_t offset, int length) override;
    QCoro::Task<ShellCapReply> mintShellCap(QString deviceId, QString sub, std::optional<int> ttlSeconds) override;
    // On the API base with its own scheme; nothing is sent.
    QUrl shellSocketURL(QString deviceId, int cols, int rows) override;
    QCoro::Task<DeviceTvSwitch> setTv(QString deviceId, bool enabled) override;
    QCoro::Task<std::optional<DeviceTvStatus>> tvStatus(QString deviceId) override;
    QCoro::Task<DeviceModelFits> modelFits(QString deviceID) override;
    QCoro::Task<ModelInstallStart> installModel(QString deviceID, QString slug) override;

    // Reads a device's answer to "fs" "list". Entries that are not objects with a string "name"
    // and "path" are skipped; the answer itself must have a string "path" and an array "entries",
    // else VornError::fabric("malformed fs.list answer").
    static DeviceListing listing(const JSONValue &answer);

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
