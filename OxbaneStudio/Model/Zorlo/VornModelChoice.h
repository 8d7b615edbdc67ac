#pragma once

#include "OxbaneStudio/Model/Zorlo/VornModelCatalog.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace Platform::Settings {
class SettingsStore;
}

namespace OxbaneStudio {

// One workspace device that can serve models (or a model server named in the settings).
struct VornInferenceDevice {
    QString id;
    QString name;
    std::optional<QString> baseURL;
    bool isOnline = false;
    std::optional<int64_t> secondsSinceSeen;
    bool isThisMachine = false;
    std::optional<bool> relayConnected;
    bool beatIsFresh = false;

    // The roster writes the largest 64-bit value for "never seen".
    bool hasKnownAge() const;
    bool isRelayUnreachable() const { return relayConnected == false && beatIsFresh; }
    bool operator==(const VornInferenceDevice &) const = default;
};

// How far a catalogue has been read. `Failed` carries the user's sentence.
struct VornCatalogIdle { bool operator==(const VornCatalogIdle &) const = default; };
struct VornCatalogLoading { bool operator==(const VornCatalogLoading &) const = default; };
struct VornCatalogFailed { QString sentence; bool operator==(const VornCatalogFailed &) const = default; };
template<typename Payload>
struct VornCatalogLoaded { Payload value; bool operator==(const VornCatalogLoaded &) const = default; };

using VornDeviceCatalogState =
    std::variant<VornCatalogIdle, VornCatalogLoading, VornCatalogLoaded<std::vector<VornDeviceModel>>, VornCatalogFailed>;
using VornCloudCatalogState = std::variant<VornCatalogIdle, VornCatalogLoading, VornCatalogLoaded<VornUIConfig>, VornCatalogFailed>;

// Which model answers: a device's model, a cloud row, or the platform's router. Stored as text
// under "vorn.chat.modelChoice".
struct VornModelChoice {
    struct Device {
        QString deviceID;
        QString modelID;
        bool operator==(const Device &) const = default;
    };
    struct Cloud {
        QString rowID;
        bool operator==(const Cloud &) const = default;
    };
    struct Auto { bool operator==(const Auto &) const = default; };
    using Value = std::variant<Device, Cloud, Auto>;

    static inline const QString settingsKey = QStringLiteral("vorn.chat.modelChoice");

    Value value = Auto{};

    VornModelChoice() = default;
    template<typename Case, typename = std::enable_if_t<std::is_constructible_v<Value, Case>>>
    VornModelChoice(Case choice) : value(std::move(choice)) {}
    // Never fails: text of any other shape gives auto.
    static VornModelChoice fromRawValue(const std::optional<QString> &text);
    QString rawValue() const;
    void persist(Platform::Settings::SettingsStore &defaults) const;

    template<typename T>
    const T *as() const { return std::get_if<T>(&value); }
    bool operator==(const VornModelChoice &) const = default;
};

} // namespace OxbaneStudio
