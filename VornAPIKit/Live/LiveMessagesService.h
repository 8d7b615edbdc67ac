#pragma once

#include <QString>

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The conversations service over HTTP; its operations come with their domain.
struct LiveMessagesService {
    static inline const QString prefix = QStringLiteral("/api/messages/");

    std::shared_ptr<VornHTTPClient> client;

    // The path of one conversation's resource: the prefix, the encoded identifier, then the suffix.
    static QString path(const QString &id, const QString &suffix);
};

} // namespace VornAPIKit
