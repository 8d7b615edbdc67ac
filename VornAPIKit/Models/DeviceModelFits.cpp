#include "VornAPIKit/Models/DeviceRecords.h"

namespace VornAPIKit {

namespace {

constexpr int64_t gb = int64_t(1) << 30;

const QString apacheName = QStringLiteral("Apache License 2.0");
const QString apacheUrl = QStringLiteral("https://www.apache.org/licenses/LICENSE-2.0");

DeviceModelFit fit(const QString &slug, const QString &label, const QString &blurb, const QString &sizeClass,
                   int memoryGb, int diskGb, const QString &runtime, bool fits, bool resident, bool installable,
                   const QString &publisher, const QString &reason, ModelLicence licence)
{
    DeviceModelFit row;
    row.slug = slug;
    row.label = label;
    row.blurb = blurb;
    row.sizeClass = sizeClass;
    row.requirement = QStringLiteral("Needs %1 GB memory \u00b7 %2 GB disk").arg(memoryGb).arg(diskGb);
    row.needs = {memoryGb * gb, 0, diskGb * gb, runtime};
    row.fits = fits;
    row.fitsHardware = fits;
    row.reason = reason;
    row.resident = resident;
    row.installable = installable;
    row.licence = std::move(licence);
    row.publisher = publisher;
    row.sizeBytes = diskGb * gb;
    return row;
}

} // namespace

const QStringList &ModelSizeClass::order()
{
    static const QStringList classes{small, medium, large, gpu};
    return classes;
}

QList<DeviceModelFit> DeviceModelFits::models() const
{
    QList<DeviceModelFit> all;
    for (const ModelSizeClass &sizeClass : classes)
        all += sizeClass.models;
    return all;
}

std::optional<DeviceModelFit> DeviceModelFits::model(const QString &slug) const
{
    for (const ModelSizeClass &sizeClass : classes)
        for (const DeviceModelFit &row : sizeClass.models)
            if (row.slug == slug)
                return row;
    return std::nullopt;
}

QList<ModelSizeClass> DeviceModelFits::emptyClasses()
{
    return {
        {ModelSizeClass::small, QStringLiteral("Small \u00b7 8 GB of memory or less"), {}},
        {ModelSizeClass::medium, QStringLiteral("Medium \u00b7 up to 16 GB of memory"), {}},
        {ModelSizeClass::large, QStringLiteral("Large \u00b7 more than 16 GB of memory"), {}},
        {ModelSizeClass::gpu, QStringLiteral("GPU machines"), {}},
    };
}

DeviceModelFits DeviceModelFits::memorySample(const QString &deviceId)
{
    const QString harbex = QStringLiteral("Harbex");
    const QString onDevice = QStringLiteral("on-device");
    const ModelLicence apache{apacheName, apacheUrl, true};
    const QList<DeviceModelFit> small{
        fit(QStringLiteral("dyra-edge"), QStringLiteral("Vorny Edge 4B"), QStringLiteral("Everyday chat on the computer itself"),
            ModelSizeClass::small, 8, 4, onDevice, true, true, false, harbex, {}, apache),
        fit(QStringLiteral("dyra-edge-fc"), QStringLiteral("Vorny Edge 4B Tools"),
            QStringLiteral("Same size, tuned to call tools and fill in documents"), ModelSizeClass::small, 8, 4, onDevice, true,
            false, false, harbex, {}, apache),
    };
    const QList<DeviceModelFit> medium{
        fit(QStringLiteral("gpt-oss-20b"), QStringLiteral("gpt-oss-20b"),
            QStringLiteral("Open-weight reasoning model, 21B with 3.6B active"), ModelSizeClass::medium, 16, 13, onDevice, true,
            false, true, QStringLiteral("OpenAI"), {},
            {apacheName, QStringLiteral("https://huggingface.co/openai/gpt-oss-20b/blob/main/LICENSE"), true}),
    };
    const QList<DeviceModelFit> large{
        fit(QStringLiteral("dyra"), QStringLiteral("Vorny Edge 26B"), QStringLiteral("The largest rung, for machines with memory to spare"),
            ModelSizeClass::large, 32, 18, onDevice, true, false, true, harbex, {}, apache),
        fit(QStringLiteral("laguna-xs-2.1"), QStringLiteral("Laguna XS 2.1"),
            QStringLiteral("Open-weight coding model, 33B with 3B active"), ModelSizeClass::large, 75, 62, onDevice, false, false,
            false, QStringLiteral("Poolside"), QStringLiteral("Needs 75 GB memory \u2014 this device has 64 GB."),
            {QStringLiteral("OpenMDW License 1.1"), QStringLiteral("https://huggingface.co/poolside/Laguna-XS-2.1/blob/main/LICENSE"),
             true}),
    };
    const QList<DeviceModelFit> gpu{
        fit(QStringLiteral("dyra-gpu"), QStringLiteral("Vorny Edge for GPU machines"),
            QStringLiteral("The GPU lane, for a workstation with a dedicated card"), ModelSizeClass::gpu, 16, 20,
            QStringLiteral("gpu"), false, false, false, harbex,
            QStringLiteral("Not available to download yet \u2014 we haven't chosen the model for GPU machines, so there are no "
                           "licence terms to check."),
            {}),
    };

    DeviceModelFits sample;
    sample.deviceId = deviceId;
    sample.profile.reported = true;
    sample.profile.chipFamily = QStringLiteral("Apple M4 Max");
    sample.profile.memoryBytes = 64 * gb;
    sample.profile.freeDiskBytes = 100 * gb;
    sample.profile.engines = {QStringLiteral("dyra-edge")};
    sample.profile.residentModels = {QStringLiteral("dyra-edge")};
    sample.classes = emptyClasses();
    const QList<DeviceModelFit> lists[] = {small, medium, large, gpu};
    for (qsizetype i = 0; i < sample.classes.size(); ++i)
        sample.classes[i].models = lists[i];
    return sample;
}

} // namespace VornAPIKit
