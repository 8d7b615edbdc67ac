#include "VornAPIKit/Live/LiveMessagesService.h"

#include "VornAPIKit/Live/ResourcePath.h"

namespace VornAPIKit {

QString LiveMessagesService::path(const QString &id, const QString &suffix) { return resourcePath(prefix, id, suffix); }

} // namespace VornAPIKit
