/*
 * Derives a kind's words from one switch: the plural is the singular plus "s", and parsing
 * compares against those plurals, so a word changed in the switch changes both directions.
 */
#include "VornAPIKit/Models/PermissionsKind.h"

namespace VornAPIKit {

QString rawValue(PermissionsKind kind) { return word(kind) + u's'; }

// The match is case-sensitive: "docs" gives docs, while "doc" and "Docs" give nothing.
std::optional<PermissionsKind> permissionsKind(const QString &raw)
{
    for (PermissionsKind kind : allPermissionsKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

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
    // Reached only by a value outside the six enumerators.
    return {};
}

bool allowsPublic(PermissionsKind kind) { return kind != PermissionsKind::domains; }

} // namespace VornAPIKit
