/*
 * Passes reads, writes and removals straight to the application's one settings store, and relays
 * that store's change signal through a single object for listeners to connect to.
 */
#include "Platform/ViewKit/SettingValue.h"

#include "Platform/Settings/SettingsStore.h"

namespace Platform::ViewKit {

using Platform::Settings::SettingsStore;

QVariant SettingValue::read(const QString& key, const QVariant& fallback) {
    return SettingsStore::shared().value(key, fallback);
}

void SettingValue::write(const QString& key, const QVariant& value) { SettingsStore::shared().setValue(key, value); }

void SettingValue::remove(const QString& key) { SettingsStore::shared().remove(key); }

SettingValue& SettingValue::notifier() {
    // Made and connected at the first call; a store change before then is not relayed.
    static SettingValue* instance = [] {
        auto* made = new SettingValue;  // lives as long as the process
        connect(&SettingsStore::shared(), &SettingsStore::changed, made, &SettingValue::changed);
        return made;
    }();
    return *instance;
}

}  // namespace Platform::ViewKit
