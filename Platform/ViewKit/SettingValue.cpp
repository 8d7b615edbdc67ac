#include "Platform/ViewKit/SettingValue.h"

#include <QSettings>

namespace Platform::ViewKit {

QVariant SettingValue::read(const QString& key, const QVariant& fallback) {
    return QSettings().value(key, fallback);
}

void SettingValue::write(const QString& key, const QVariant& value) {
    {
        QSettings settings;
        if (settings.contains(key) && settings.value(key) == value) return;
        settings.setValue(key, value);
    }
    emit notifier().changed(key);
}

void SettingValue::remove(const QString& key) {
    {
        QSettings settings;
        if (!settings.contains(key)) return;
        settings.remove(key);
    }
    emit notifier().changed(key);
}

SettingValue& SettingValue::notifier() {
    static SettingValue* instance = new SettingValue;  // lives as long as the process
    return *instance;
}

}  // namespace Platform::ViewKit
