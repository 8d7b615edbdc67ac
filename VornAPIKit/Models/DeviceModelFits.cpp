/*
 * Turns the answer to "which models suit this device" from JSON into nested records and back, and
 * can build a fixed sample of it without any JSON. Data nests three deep: the answer holds a
 * device profile and size classes, each class holds model rows, and each row holds its needs,
 * licence and builds. Every level decodes its own keys and hands the nested ones to the next type,
 * and writing takes the same path. No step here compares a row's needs with the profile: the
 * verdicts are read from the wire or written by hand in the sample.
 */
#include "VornAPIKit/Models/DeviceModelFits.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

namespace {

// The shift is done in 64 bits, and an int multiplied by this constant widens too. 75 * gb is
// 80,530,636,800, which a 32-bit int couldn't hold.
constexpr int64_t gb = int64_t(1) << 30;

const QString apacheName = QStringLiteral("Apache License 2.0");
const QString apacheUrl = QStringLiteral("https://www.apache.org/licenses/LICENSE-2.0");

// Builds one sample row from whole gigabytes, so the sentence shown and the byte counts come from
// the same two numbers. The three flags sit side by side and would compile in any order: true,
// true, false means it fits, is resident and isn't installable. The build and the list of builds
// aren't filled in.
DeviceModelFit fit(const QString &slug, const QString &label, const QString &blurb, const QString &sizeClass,
                   int memoryGb, int diskGb, const QString &runtime, bool fits, bool resident, bool installable,
                   const QString &publisher, const QString &reason, ModelLicence licence)
{
    DeviceModelFit row;
    row.slug = slug;
    row.label = label;
    row.blurb = blurb;
    row.sizeClass = sizeClass;
    // Memory takes %1 and disk %2, so 8 and 4 give "Needs 8 GB memory · 4 GB disk".
    row.requirement = QStringLiteral("Needs %1 GB memory \u00b7 %2 GB disk").arg(memoryGb).arg(diskGb);
    // The order is memory, video memory, disk, runtime. Video memory is 0 for each sample row, the
    // GPU one included.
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

// The list is built on the first call and shared by later ones, so the reference stays valid.
// emptyClasses spells out the same order separately, so a new class has to be added in both.
const QStringList &ModelSizeClass::order()
{
    static const QStringList classes{small, medium, large, gpu};
    return classes;
}

// Flattens the classes into one list, keeping class order and then row order within each class.
// The sample gives two small rows, one medium, two large and one GPU row.
QList<DeviceModelFit> DeviceModelFits::models() const
{
    QList<DeviceModelFit> all;
    for (const ModelSizeClass &sizeClass : classes)
        all += sizeClass.models;
    return all;
}

// Searches class by class and returns a copy of the first row whose slug matches exactly, case
// included. If a slug appears in two classes, the earlier class wins.
std::optional<DeviceModelFit> DeviceModelFits::model(const QString &slug) const
{
    for (const ModelSizeClass &sizeClass : classes)
        for (const DeviceModelFit &row : sizeClass.models)
            if (row.slug == slug)
                return row;
    return std::nullopt;
}

// The headings with no rows yet. memorySample fills them by position, so their order and number
// are part of the contract.
QList<ModelSizeClass> DeviceModelFits::emptyClasses()
{
    return {
        {ModelSizeClass::small, QStringLiteral("Small \u00b7 8 GB of memory or less"), {}},
        {ModelSizeClass::medium, QStringLiteral("Medium \u00b7 up to 16 GB of memory"), {}},
        {ModelSizeClass::large, QStringLiteral("Large \u00b7 more than 16 GB of memory"), {}},
        {ModelSizeClass::gpu, QStringLiteral("GPU machines"), {}},
    };
}

// The device id is only stored; each device gets the same rows. The verdicts are literals, so they
// must be kept in step by hand with the profile set below.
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
    // The second row needs 75 GB, and its reason quotes the 64 GB given to the profile's
    // memoryBytes. Changing either number means changing the flag and the sentence too.
    const QList<DeviceModelFit> large{
        fit(QStringLiteral("dyra"), QStringLiteral("Vorny Edge 26B"), QStringLiteral("The largest rung, for machines with memory to spare"),
            ModelSizeClass::large, 32, 18, onDevice, true, false, true, harbex, {}, apache),
        fit(QStringLiteral("laguna-xs-2.1"), QStringLiteral("Laguna XS 2.1"),
            QStringLiteral("Open-weight coding model, 33B with 3B active"), ModelSizeClass::large, 75, 62, onDevice, false, false,
            false, QStringLiteral("Poolside"), QStringLiteral("Needs 75 GB memory \u2014 this device has 64 GB."),
            {QStringLiteral("OpenMDW License 1.1"), QStringLiteral("https://huggingface.co/poolside/Laguna-XS-2.1/blob/main/LICENSE"),
             true}),
    };
    // This row is grouped by its runtime, not its memory: 16 GB would otherwise place it under
    // medium. The final empty braces give it a default licence, in keeping with its reason.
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
    // More than the largest sample row's 62 GB of disk, so memory alone explains why that row
    // doesn't fit.
    sample.profile.freeDiskBytes = 100 * gb;
    sample.profile.engines = {QStringLiteral("dyra-edge")};
    // Must agree with the rows' resident flags: dyra-edge is the one row passed as resident.
    sample.profile.residentModels = {QStringLiteral("dyra-edge")};
    sample.classes = emptyClasses();
    // Index i here pairs with class i from emptyClasses, and the loop runs to the number of
    // classes. A class added there needs a list at the same position here.
    const QList<DeviceModelFit> lists[] = {small, medium, large, gpu};
    for (qsizetype i = 0; i < sample.classes.size(); ++i)
        sample.classes[i].models = lists[i];
    return sample;
}

DeviceModelProfile DeviceModelProfile::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DeviceModelProfile profile;
    profile.reported = r.flag("reported", false);
    profile.chipFamily = r.optionalText("chip_family");
    // The sizes stay optional so that a figure the device didn't give can be told apart from a
    // real 0.
    profile.memoryBytes = r.optionalInteger("memory_bytes");
    profile.vramBytes = r.optionalInteger("vram_bytes");
    profile.freeDiskBytes = r.optionalInteger("free_disk_bytes");
    profile.engines = r.textsOr("engines");
    profile.residentModels = r.textsOr("resident_models");
    return profile;
}

nlohmann::ordered_json DeviceModelProfile::toWire() const
{
    return WireWriter()
        .flag("reported", reported)
        .text("chip_family", chipFamily)
        .integer("memory_bytes", memoryBytes)
        .integer("vram_bytes", vramBytes)
        .integer("free_disk_bytes", freeDiskBytes)
        .texts("engines", engines)
        .texts("resident_models", residentModels)
        .done();
}

ModelNeeds ModelNeeds::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Filled by position, and the first three are all integers, so swapping two would still
    // compile but put the bytes in the wrong field.
    return {r.integer("memory_bytes"), r.integer("vram_bytes"), r.integer("disk_bytes"), r.text("runtime")};
}

nlohmann::ordered_json ModelNeeds::toWire() const
{
    return WireWriter()
        .integer("memory_bytes", memoryBytes)
        .integer("vram_bytes", vramBytes)
        .integer("disk_bytes", diskBytes)
        .text("runtime", runtime)
        .done();
}

ModelLicence ModelLicence::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("name"), r.text("url"), r.flag("verified")};
}

nlohmann::ordered_json ModelLicence::toWire() const
{
    return WireWriter().text("name", name).text("url", url).flag("verified", verified).done();
}

ModelSource ModelSource::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("repository"), r.text("revision")};
}

nlohmann::ordered_json ModelSource::toWire() const
{
    return WireWriter().text("repository", repository).text("revision", revision).done();
}

ModelBuild ModelBuild::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    ModelBuild build;
    build.format = r.text("format");
    build.runtime = r.text("runtime");
    build.memoryBytes = r.integer("memory_bytes");
    build.diskBytes = r.integer("disk_bytes");
    // Falls back on the disk figure, so disk_bytes must be read first. With disk_bytes
    // 4,294,967,296 and no size_bytes, both fields hold 4,294,967,296.
    build.sizeBytes = r.integer("size_bytes", build.diskBytes);
    build.installable = r.flag("installable", false);
    build.source = r.optionalRecord<ModelSource>("source");
    return build;
}

nlohmann::ordered_json ModelBuild::toWire() const
{
    return WireWriter()
        .text("format", format)
        .text("runtime", runtime)
        .integer("memory_bytes", memoryBytes)
        .integer("disk_bytes", diskBytes)
        .integer("size_bytes", sizeBytes)
        .flag("installable", installable)
        .record("source", source)
        .done();
}

DeviceModelFit DeviceModelFit::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DeviceModelFit fit;
    fit.slug = r.text("slug");
    fit.label = r.text("label");
    fit.blurb = r.text("blurb", QString());
    // The key is "class", a reserved word in C++, hence the field's different name.
    fit.sizeClass = r.text("class");
    fit.requirement = r.text("requirement", QString());
    fit.needs = r.record<ModelNeeds>("needs");
    fit.fits = r.flag("fits");
    // Takes the overall verdict when the key is absent, so fits has to be decoded before this
    // line.
    fit.fitsHardware = r.flag("fits_hardware", fit.fits);
    fit.reason = r.text("reason", QString());
    fit.resident = r.flag("resident", false);
    fit.installable = r.flag("installable", false);
    fit.licence = r.record<ModelLicence>("licence");
    fit.publisher = r.text("publisher", QString());
    // Unlike a build's size, this falls back to 0 and not to the disk figure in needs.
    fit.sizeBytes = r.integer("size_bytes", 0);
    fit.build = r.optionalRecord<ModelBuild>("build");
    fit.builds = r.listOr<ModelBuild>("builds");
    return fit;
}

nlohmann::ordered_json DeviceModelFit::toWire() const
{
    return WireWriter()
        .text("slug", slug)
        .text("label", label)
        .text("blurb", blurb)
        .text("class", sizeClass)
        .text("requirement", requirement)
        .record("needs", needs)
        .flag("fits", fits)
        .flag("fits_hardware", fitsHardware)
        .text("reason", reason)
        .flag("resident", resident)
        .flag("installable", installable)
        .record("licence", licence)
        .text("publisher", publisher)
        .integer("size_bytes", sizeBytes)
        .record("build", build)
        .records("builds", builds)
        .done();
}

ModelSizeClass ModelSizeClass::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("class"), r.text("label"), r.list<DeviceModelFit>("models")};
}

nlohmann::ordered_json ModelSizeClass::toWire() const
{
    return WireWriter().text("class", sizeClass).text("label", label).records("models", models).done();
}

// The classes are kept as the list was read: they aren't sorted, and missing ones aren't added
// from emptyClasses. models() therefore follows the order of the answer.
DeviceModelFits DeviceModelFits::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("device_id"), r.record<DeviceModelProfile>("profile"), r.list<ModelSizeClass>("classes")};
}

nlohmann::ordered_json DeviceModelFits::toWire() const
{
    return WireWriter().text("device_id", deviceId).record("profile", profile).records("classes", classes).done();
}

ModelInstallStart ModelInstallStart::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    ModelInstallStart start;
    start.slug = r.text("slug");
    start.started = r.flag("started", false);
    start.resident = r.flag("resident", false);
    // Both counts are optional, so progress can be unknown, which differs from 0 bytes done.
    start.bytesDone = r.optionalInteger("bytes_done");
    start.bytesTotal = r.optionalInteger("bytes_total");
    return start;
}

nlohmann::ordered_json ModelInstallStart::toWire() const
{
    return WireWriter()
        .text("slug", slug)
        .flag("started", started)
        .flag("resident", resident)
        .integer("bytes_done", bytesDone)
        .integer("bytes_total", bytesTotal)
        .done();
}

} // namespace VornAPIKit
