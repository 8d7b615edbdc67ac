#pragma once

#include <QString>

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The documents service over HTTP; its operations come with their domain.
struct LiveDocsService {
    static inline const QString prefix = QStringLiteral("/api/docs/");

    std::shared_ptr<VornHTTPClient> client;

    // The path of one document's resource: the prefix, the encoded identifier, then the suffix.
    static QString path(const QString &id, const QString &suffix);
};

} // namespace VornAPIKit
