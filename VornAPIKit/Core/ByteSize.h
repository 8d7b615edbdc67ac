#pragma once

#include <QString>

namespace VornAPIKit {

// A size limit as people read it in an error: "64 MiB", "16 KiB", "1000 bytes".
inline QString byteSizeText(qint64 bytes)
{
    if (bytes > 0 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes > 0 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace VornAPIKit
