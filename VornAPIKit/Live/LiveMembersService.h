#pragma once

#include "VornAPIKit/Services/MembersService.h"

#include <memory>

namespace VornAPIKit {

class JSONDecoder;
class VornHTTPClient;

// The platform's answer for the members path: {"members": [...]}.
struct MembersEnvelope {
    QList<WorkspaceMember> members;

    // "members" is required; each member needs its id, the rest fall back to their defaults.
    static MembersEnvelope decode(const JSONDecoder &decoder);
};

// The members of the active workspace over HTTP.
class LiveMembersService : public MembersService {
public:
    static inline const QString path = QStringLiteral("/api/members");

    explicit LiveMembersService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<QList<WorkspaceMember>> workspaceMembers() override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
