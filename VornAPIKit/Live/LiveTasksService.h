#pragma once

#include <QString>

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The tasks service over HTTP; its operations come with their domain.
struct LiveTasksService {
    static inline const QString prefix = QStringLiteral("/api/tasks/");

    std::shared_ptr<VornHTTPClient> client;

    // The path of one task's resource: the prefix, the encoded identifier, then the suffix.
    static QString path(const QString &id, const QString &suffix);
};

} // namespace VornAPIKit
