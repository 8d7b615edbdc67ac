#pragma once

#include <QString>

#include <array>
#include <optional>

namespace VornAPIKit {

// The kind of thing that permissions and access requests name, in its declared order.
enum class PermissionsKind { docs, presentations, apps, files, images, domains };

inline constexpr std::array<PermissionsKind, 6> allPermissionsKinds{PermissionsKind::docs, PermissionsKind::presentations,
                                                                    PermissionsKind::apps, PermissionsKind::files,
                                                                    PermissionsKind::images, PermissionsKind::domains};

// The plural word ("docs"), which is also the collection name in request paths.
QString rawValue(PermissionsKind kind);
// Strict: only a plural word exactly as rawValue gives it.
std::optional<PermissionsKind> permissionsKind(const QString &raw);
// The singular word ("doc").
QString word(PermissionsKind kind);
// Whether things of this kind may be public at all (custom domains may not).
bool allowsPublic(PermissionsKind kind);

} // namespace VornAPIKit
