#pragma once

#include <QString>

namespace VornAPIKit {

// The path of one platform resource: the prefix, the identifier percent-encoded (everything but
// letters, digits, combining marks and "-._~"), and the suffix as it stands.
QString resourcePath(const QString &prefix, const QString &id, const QString &suffix);

} // namespace VornAPIKit
