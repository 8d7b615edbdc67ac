#pragma once

#include "VornAPIKit/Models/DeviceRecords.h"
#include "VornAPIKit/Services/DevicesService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The devices of the in-memory platform, answered from the seed: the device list, the device RPC
// of "fs", "tv" and "infer", listings and reads of the seeded files, shell grants that are
// computed and never stored, TV mode and the local models of a device. Every operation but the
// socket address first asks for a signed-in user, and again inside each operation it calls.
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
    // A grant for a device that advertises "shell"; nothing is stored or checked later.
    QCoro::Task<ShellCapReply> mintShellCap(QString deviceId, QString sub, std::optional<int> ttlSeconds) override;
    QUrl shellSocketURL(QString deviceId, int cols, int rows) override;
    QCoro::Task<DeviceTvSwitch> setTv(QString deviceId, bool enabled) override;
    QCoro::Task<std::optional<DeviceTvStatus>> tvStatus(QString deviceId) override;
    QCoro::Task<DeviceModelFits> modelFits(QString deviceID) override;
    QCoro::Task<ModelInstallStart> installModel(QString deviceID, QString slug) override;

    // The simulated device's "infer" "install": a resident fit answers so and records nothing, an
    // installable one is recorded and answered as started; anything else is 502 "device_error".
    QCoro::Task<JSONValue> memoryInstall(QString deviceId, JSONValue params);

    // What "fs" "read" reads when the call names no usable length.
    static constexpr int64_t defaultReadLength = 65536;
    // Shell grants live 300 seconds unless asked otherwise, and between 1 and 900.
    static constexpr int defaultGrantSeconds = 300;
    static constexpr int shortestGrantSeconds = 1;
    static constexpr int longestGrantSeconds = 900;
    // Marks a grant as one of this backend; the device id and the subject follow it.
    static inline const QString grantPrefix = QStringLiteral("vorn-memcap.");
    static inline const QString grantFabricId = QStringLiteral("id:memory");
    static constexpr int64_t grantFabricPort = 7573;

    static inline const QString notReadable = QStringLiteral("path_not_readable");

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;

private:
    // The first seeded device with exactly this id.
    std::optional<Device> seededDevice(const QString &id) const;
    // That device when it advertises `capability`: 404 "not_found" without one, else 400
    // "capability_not_advertised".
    Device deviceWith(const QString &id, const QString &capability) const;
};

} // namespace VornAPIKit
