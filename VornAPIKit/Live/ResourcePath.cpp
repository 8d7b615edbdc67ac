/*
 * Joins prefix, encoded id and suffix into one path, adding no slashes of its own.
 */
#include "VornAPIKit/Live/ResourcePath.h"

#include "VornAPIKit/Config/VornEnvironment.h"

namespace VornAPIKit {

QString resourcePath(const QString &prefix, const QString &id, const QString &suffix)
{
    const QString encoded = VornEnvironment::encode(id);
    // An empty id leaves its segment empty: "/api/tasks/" with "/status" gives
    // "/api/tasks//status".
    return prefix + (encoded.isEmpty() ? id : encoded) + suffix;
}

} // namespace VornAPIKit
