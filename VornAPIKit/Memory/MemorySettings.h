#pragma once

#include <QString>

class QSettings;

namespace VornAPIKit {

// The text of a setting of the application's settings (or of `settings` when given), trimmed;
// `fallback` when it is not set or empty.
QString textSetting(const QString &key, const QString &fallback, const QSettings *settings = nullptr);
// The text of an origin setting of the application's settings (or of `settings` when given),
// trimmed; `fallback` when it is not set or empty. A closing "/" is dropped either way.
QString originSetting(const QString &key, const QString &fallback, const QSettings *settings = nullptr);
QString withoutClosingSlash(QString origin);

} // namespace VornAPIKit
