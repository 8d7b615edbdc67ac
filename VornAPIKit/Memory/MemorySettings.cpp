/*
 * Reads text and origin settings for the in-memory backend, with settingsOr picking the store for
 * each lookup.
 */
#include "VornAPIKit/Memory/MemorySettings.h"

#include "Platform/Settings/SettingsStore.h"

namespace VornAPIKit {

QString withoutClosingSlash(QString origin)
{
    // A loop, so "host//" becomes "host" and a lone "/" becomes empty.
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin;
}

const Platform::Settings::SettingsStore &settingsOr(const Platform::Settings::SettingsStore *settings)
{
    return settings ? *settings : Platform::Settings::SettingsStore::shared();
}

QString textSetting(const QString &key, const QString &fallback, const Platform::Settings::SettingsStore *settings)
{
    const Platform::Settings::SettingsStore &source = settingsOr(settings);
    // Trimmed before the test below, so a value of nothing but spaces also gives the fallback.
    const QString text = source.value(key).toString().trimmed();
    return text.isEmpty() ? fallback : text;
}

QString originSetting(const QString &key, const QString &fallback, const Platform::Settings::SettingsStore *settings)
{
    return withoutClosingSlash(textSetting(key, fallback, settings));
}

} // namespace VornAPIKit
