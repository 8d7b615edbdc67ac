#include "VornAPIKit/Memory/MemorySettings.h"

#include <QSettings>

namespace VornAPIKit {

QString withoutClosingSlash(QString origin)
{
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin;
}

QString textSetting(const QString &key, const QString &fallback, const QSettings *settings)
{
    QSettings application;
    const QSettings &source = settings ? *settings : application;
    const QString text = source.value(key).toString().trimmed();
    return text.isEmpty() ? fallback : text;
}

QString originSetting(const QString &key, const QString &fallback, const QSettings *settings)
{
    return withoutClosingSlash(textSetting(key, fallback, settings));
}

} // namespace VornAPIKit
