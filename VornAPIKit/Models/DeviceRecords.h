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

// What a device reported about its hardware.
struct DeviceModelProfile {
    bool reported = false;
    std::optional<QString> chipFamily;
    std::optional<int64_t> memoryBytes;
    std::optional<int64_t> vramBytes;
    std::optional<int64_t> freeDiskBytes;
    QStringList engines;
    QStringList residentModels; // slugs of models already on the device
    bool operator==(const DeviceModelProfile &) const = default;
};

// What a model needs to run.
struct ModelNeeds {
    int64_t memoryBytes = 0;
    int64_t vramBytes = 0;
    int64_t diskBytes = 0;
    QString runtime;
    bool operator==(const ModelNeeds &) const = default;
};

struct ModelLicence {
    QString name;
    QString url;
    bool verified = false;
    bool operator==(const ModelLicence &) const = default;
};

// Where a build comes from.
struct ModelSource {
    QString repository;
    QString revision;
    bool operator==(const ModelSource &) const = default;
};

// One downloadable build of a model.
struct ModelBuild {
    QString format;
    QString runtime;
    int64_t memoryBytes = 0;
    int64_t diskBytes = 0;
    int64_t sizeBytes = 0;
    bool installable = false;
    std::optional<ModelSource> source;
    bool operator==(const ModelBuild &) const = default;
};

// One candidate model and the platform's verdict for one device; the record judges nothing.
struct DeviceModelFit {
    QString slug;
    QString label;
    QString blurb;
    QString sizeClass;
    QString requirement;
    ModelNeeds needs;
    bool fits = false;
    bool fitsHardware = false;
    QString reason; // empty when there is nothing to explain
    bool resident = false;
    bool installable = false;
    ModelLicence licence;
    QString publisher;
    int64_t sizeBytes = 0;
    std::optional<ModelBuild> build;
    QList<ModelBuild> builds;
    bool operator==(const DeviceModelFit &) const = default;
};

// One size class and its candidate models.
struct ModelSizeClass {
    static inline const QString small = QStringLiteral("small");
    static inline const QString medium = QStringLiteral("medium");
    static inline const QString large = QStringLiteral("large");
    static inline const QString gpu = QStringLiteral("gpu");
    static const QStringList &order();

    QString sizeClass;
    QString label;
    QList<DeviceModelFit> models;
    bool operator==(const ModelSizeClass &) const = default;
};

// Which local models suit a device.
struct DeviceModelFits {
    QString deviceId;
    DeviceModelProfile profile;
    QList<ModelSizeClass> classes;

    // Every fit of every class, in stored order.
    QList<DeviceModelFit> models() const;
    // The first fit with exactly this slug.
    std::optional<DeviceModelFit> model(const QString &slug) const;
    // The four classes in their canonical order, with their headings and no models.
    static QList<ModelSizeClass> emptyClasses();
    // The demo catalogue of a 64 GB laptop.
    static DeviceModelFits memorySample(const QString &deviceId);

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
