#pragma once

#include "OxbaneStudio/Model/Zorlo/VornModelChoice.h"

#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <vector>

namespace OxbaneStudio {

// One top-level entry of the model menu.
struct VornModelMenuEntry {
    struct Device { VornInferenceDevice device; bool operator==(const Device &) const = default; };
    struct Router { bool operator==(const Router &) const = default; };
    struct Others { std::vector<VornModelRow> rows; bool operator==(const Others &) const = default; };
    struct AddLocalAI { bool operator==(const AddLocalAI &) const = default; };
    using Value = std::variant<Device, Router, Others, AddLocalAI>;
    Value value;

    QString id() const;
    // The devices, the router, the other cloud rows when there are any, and the way to add a server.
    static std::vector<VornModelMenuEntry> entries(const std::vector<VornInferenceDevice> &devices,
                                                   const std::vector<VornModelRow> &otherRows);
    bool operator==(const VornModelMenuEntry &) const = default;
};

// Every sentence about models and devices, and the rules that address a device turn.
namespace VornModelChoiceCopy {
bool isLocalOnly(const std::optional<QString> &host);
// Where a device turn goes: the model's server, then the device's address; loopback only on this machine.
std::optional<QUrl> deviceBase(const VornInferenceDevice &device, const VornDeviceModel &model);
// The first loopback candidate as host or host:port.
std::optional<QString> localOnlyAddress(const VornInferenceDevice &device, const VornDeviceModel &model);
std::optional<QString> deviceRefusal(const std::optional<VornInferenceDevice> &device, const VornDeviceCatalogState &catalog,
                                     const QString &modelID);
QString offline(const VornInferenceDevice &device);
QString relayUnreachable(const VornInferenceDevice &device);
QString lastSeen(int64_t seconds);
QString deviceCatalogFailure(const std::optional<QString> &deviceName, std::exception_ptr error);
std::optional<QString> composerName(const VornModelChoice &choice, const std::optional<VornDeviceModel> &deviceModel,
                                    const std::optional<VornModelRow> &cloudRow);
struct Wire {
    std::optional<QString> strategy;
    std::optional<QString> pin;
    bool operator==(const Wire &) const = default;
};
Wire wire(const VornModelChoice &choice, const std::optional<VornUIConfig> &config);
QString greeting(const std::optional<QString> &displayName);
QString retrying(int64_t attemptsLeft);
QString elapsed(double seconds);
QString credits(int64_t credits);
QString otherRowLine(const VornModelRow &row);
} // namespace VornModelChoiceCopy

} // namespace OxbaneStudio
