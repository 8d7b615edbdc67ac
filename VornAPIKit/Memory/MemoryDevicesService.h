#pragma once

#include "VornAPIKit/Services/DevicesService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The devices of the in-memory platform, answered from the seed. Every operation first asks for
// a signed-in user. The device list and file reads are simulated; the other operations refuse
// with 404 like the unavailable service until the device domain simulates them.
class MemoryDevicesService final : public DevicesService {
public:
    MemoryDevicesService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<QList<Device>> list() override;
    QCoro::Task<std::optional<JSONValue>> rpc(QString deviceId, QString capability, QString method, JSONValue params) override;
    QCoro::Task<DeviceListing> listFiles(QString deviceId, QString path) override;
    // The stored text of `path` from byte `offset`, at most `length` bytes; the device id is not
    // consulted. Only a clean absolute path names a file: one with "." or ".." segments, empty
    // segments or a backslash is never resolved, so a read cannot leave the stored files. A
    // negative offset or length fails with 400 "invalid_range", an unknown path with the fabric
    // error "path_not_readable".
    QCoro::Task<QByteArray> readFile(QString deviceId, QString path, int64_t offset, int length) override;
    QCoro::Task<ShellCapReply> mintShellCap(QString deviceId, QString sub, std::optional<int> ttlSeconds) override;
    QUrl shellSocketURL(QString deviceId, int cols, int rows) override;
    QCoro::Task<DeviceTvSwitch> setTv(QString deviceId, bool enabled) override;
    QCoro::Task<std::optional<DeviceTvStatus>> tvStatus(QString deviceId) override;
    QCoro::Task<DeviceModelFits> modelFits(QString deviceID) override;
    QCoro::Task<ModelInstallStart> installModel(QString deviceID, QString slug) override;

    static inline const QString notReadable = QStringLiteral("path_not_readable");
    static inline const QString invalidRange = QStringLiteral("invalid_range");

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
