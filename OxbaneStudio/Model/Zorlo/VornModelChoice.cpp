/*
 * Converts a model choice to the text kept in the settings and back; both directions share the
 * "device:" and "cloud:" prefixes, and any text that fits neither reads as the automatic choice.
 */
#include "OxbaneStudio/Model/Zorlo/VornModelChoice.h"

#include "Platform/Settings/SettingsStore.h"

#include <limits>

namespace OxbaneStudio {

// Must be true before secondsSinceSeen is dereferenced; the offline sentences rely on it for that.
bool VornInferenceDevice::hasKnownAge() const
{
    return secondsSinceSeen && *secondsSinceSeen != std::numeric_limits<int64_t>::max();
}

VornModelChoice VornModelChoice::fromRawValue(const std::optional<QString> &text)
{
    if (!text)
        return {};
    const QString trimmed = VornModelChoiceCopy::trimmedHorizontally(*text);
    const QString cloudPrefix = QStringLiteral("cloud:");
    const QString devicePrefix = QStringLiteral("device:");
    if (trimmed.startsWith(cloudPrefix)) {
        // Trimmed a second time, so blanks after the prefix are dropped: "cloud: x" names row "x".
        const QString id = VornModelChoiceCopy::trimmedHorizontally(trimmed.mid(cloudPrefix.size()));
        if (!id.isEmpty())
            return Cloud{id};
        return {};
    }
    if (trimmed.startsWith(devicePrefix)) {
        // The ids are not trimmed: only the whole text was.
        const QString rest = trimmed.mid(devicePrefix.size());
        // The first bar splits the text, so a model id may contain bars but a device id may not:
        // "device:a|b|c" is device "a" with model "b|c".
        const qsizetype bar = rest.indexOf(u'|');
        if (bar < 0)
            return {};
        const QString device = rest.left(bar);
        const QString model = rest.mid(bar + 1);
        if (!device.isEmpty() && !model.isEmpty())
            return Device{device, model};
    }
    return {};
}

QString VornModelChoice::rawValue() const
{
    if (const auto *device = as<Device>())
        return QStringLiteral("device:") + device->deviceID + u'|' + device->modelID;
    if (const auto *cloud = as<Cloud>())
        return QStringLiteral("cloud:") + cloud->rowID;
    return QStringLiteral("auto");
}

void VornModelChoice::persist(Platform::Settings::SettingsStore &defaults) const
{
    defaults.setValue(settingsKey, rawValue());
}

} // namespace OxbaneStudio
