#pragma once

#include <QString>

namespace Platform::Settings {
class SettingsStore;
}

namespace VornAPIKit {

// The settings the in-memory backend reads: `settings` when the caller gives them, else the
// application's store. Never a QSettings of its own on the application's file: that would wait on
// the store's writer while it syncs.
const Platform::Settings::SettingsStore &settingsOr(const Platform::Settings::SettingsStore *settings);
// The text of a setting of the application's settings (or of `settings` when given), trimmed;
// `fallback` when it is not set or empty.
QString textSetting(const QString &key, const QString &fallback, const Platform::Settings::SettingsStore *settings = nullptr);
// The text of an origin setting of the application's settings (or of `settings` when given),
// trimmed; `fallback` when it is not set or empty. A closing "/" is dropped either way.
QString originSetting(const QString &key, const QString &fallback, const Platform::Settings::SettingsStore *settings = nullptr);
QString withoutClosingSlash(QString origin);

} // namespace VornAPIKit
