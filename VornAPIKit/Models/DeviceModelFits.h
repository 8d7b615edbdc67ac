#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;

// Which local models suit a registered device, as the platform judged it. The records carry the
// verdicts and judge nothing themselves. On the wire: snake_case keys; a tolerant key that is
// missing or null takes its default, and a value of the wrong JSON type fails the record.

// What a device reported about its hardware.
struct DeviceModelProfile {
    bool reported = false;
    std::optional<QString> chipFamily;
    std::optional<int64_t> memoryBytes;
    std::optional<int64_t> vramBytes;
    std::optional<int64_t> freeDiskBytes;
    QStringList engines;
    QStringList residentModels; // slugs of models already on the device

    static DeviceModelProfile decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DeviceModelProfile &) const = default;
};

// What a model needs to run; every key is required.
struct ModelNeeds {
    int64_t memoryBytes = 0;
    int64_t vramBytes = 0;
    int64_t diskBytes = 0;
    QString runtime;

    static ModelNeeds decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ModelNeeds &) const = default;
};

struct ModelLicence {
    QString name;
    QString url;
    bool verified = false;

    static ModelLicence decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ModelLicence &) const = default;
};

// Where a build comes from.
struct ModelSource {
    QString repository;
    QString revision;

    static ModelSource decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ModelSource &) const = default;
};

// One downloadable build of a model.
struct ModelBuild {
    QString format;
    QString runtime;
    int64_t memoryBytes = 0;
    int64_t diskBytes = 0;
    int64_t sizeBytes = 0; // the download; the disk figure when the platform names none
    bool installable = false;
    std::optional<ModelSource> source;

    static ModelBuild decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ModelBuild &) const = default;
};

// One candidate model and the platform's verdict for one device.
struct DeviceModelFit {
    QString slug;
    QString label;
    QString blurb;
    QString sizeClass; // not checked against the class that lists it
    QString requirement;
    ModelNeeds needs;
    bool fits = false;
    bool fitsHardware = false; // the value of `fits` when the platform sends none
    QString reason;            // empty when there is nothing to explain
    bool resident = false;
    bool installable = false;
    ModelLicence licence;
    QString publisher;
    int64_t sizeBytes = 0;
    std::optional<ModelBuild> build;
    QList<ModelBuild> builds;

    static DeviceModelFit decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DeviceModelFit &) const = default;
};

// One size class and its candidate models.
struct ModelSizeClass {
    static inline const QString small = QStringLiteral("small");
    static inline const QString medium = QStringLiteral("medium");
    static inline const QString large = QStringLiteral("large");
    static inline const QString gpu = QStringLiteral("gpu");
    // The canonical order of the classes.
    static const QStringList &order();

    QString sizeClass;
    QString label;
    QList<DeviceModelFit> models;

    static ModelSizeClass decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ModelSizeClass &) const = default;
};

// Which local models suit a device.
struct DeviceModelFits {
    QString deviceId;
    DeviceModelProfile profile;
    QList<ModelSizeClass> classes;

    // Every fit of every class, in stored order, duplicates kept.
    QList<DeviceModelFit> models() const;
    // The first fit with exactly this slug.
    std::optional<DeviceModelFit> model(const QString &slug) const;
    // The four classes in their canonical order, with their headings and no models.
    static QList<ModelSizeClass> emptyClasses();
    // The demo catalogue of a 64 GB laptop.
    static DeviceModelFits memorySample(const QString &deviceId);

    static DeviceModelFits decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DeviceModelFits &) const = default;
};

// The answer to starting an install.
struct ModelInstallStart {
    QString slug;
    bool started = false;
    bool resident = false; // nothing to do: the model is already on the device
    std::optional<int64_t> bytesDone;
    std::optional<int64_t> bytesTotal;

    static ModelInstallStart decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ModelInstallStart &) const = default;
};

} // namespace VornAPIKit
