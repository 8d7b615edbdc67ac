#include "VornAPIKit/Live/LiveTasksService.h"

#include "VornAPIKit/Live/ResourcePath.h"

namespace VornAPIKit {

QString LiveTasksService::path(const QString &id, const QString &suffix) { return resourcePath(prefix, id, suffix); }

} // namespace VornAPIKit
