#pragma once

#include <QString>

#include <array>

namespace VornAPIKit {

// The kind of thing that permissions and access requests name, in its declared order.
enum class PermissionsKind { docs, presentations, apps, files, images, domains };

inline constexpr std::array<PermissionsKind, 6> allPermissionsKinds{PermissionsKind::docs, PermissionsKind::presentations,
                                                                    PermissionsKind::apps, PermissionsKind::files,
                                                                    PermissionsKind::images, PermissionsKind::domains};

// The plural word ("docs").
QString rawValue(PermissionsKind kind);
// The singular word ("doc").
QString word(PermissionsKind kind);

} // namespace VornAPIKit
