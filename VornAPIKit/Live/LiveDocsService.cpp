#include "VornAPIKit/Live/LiveDocsService.h"

#include "VornAPIKit/Live/ResourcePath.h"

namespace VornAPIKit {

QString LiveDocsService::path(const QString &id, const QString &suffix) { return resourcePath(prefix, id, suffix); }

} // namespace VornAPIKit
