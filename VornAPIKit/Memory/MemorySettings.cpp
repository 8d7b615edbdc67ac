#include "VornAPIKit/Memory/MemorySettings.h"

#include <QSettings>

namespace VornAPIKit {

QString withoutClosingSlash(QString origin)
{
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin;
}

QString originSetting(const QString &key, const QString &fallback, const QSettings *settings)
{
    QSettings application;
    const QSettings &source = settings ? *settings : application;
    const QString origin = source.value(key).toString().trimmed();
    return withoutClosingSlash(origin.isEmpty() ? fallback : origin);
}

} // namespace VornAPIKit
