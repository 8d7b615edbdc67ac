#include "VornAPIKit/Models/PermissionsKind.h"

namespace VornAPIKit {

QString rawValue(PermissionsKind kind) { return word(kind) + u's'; }

QString word(PermissionsKind kind)
{
    switch (kind) {
    case PermissionsKind::docs:
        return QStringLiteral("doc");
    case PermissionsKind::presentations:
        return QStringLiteral("presentation");
    case PermissionsKind::apps:
        return QStringLiteral("app");
    case PermissionsKind::files:
        return QStringLiteral("file");
    case PermissionsKind::images:
        return QStringLiteral("image");
    case PermissionsKind::domains:
        return QStringLiteral("domain");
    }
    return {};
}

} // namespace VornAPIKit
