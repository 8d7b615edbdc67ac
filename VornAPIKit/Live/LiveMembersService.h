#pragma once

#include "VornAPIKit/Services/MembersService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The members of the active workspace over HTTP.
class LiveMembersService : public MembersService {
public:
    static inline const QString path = QStringLiteral("/api/members");

    explicit LiveMembersService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<QList<WorkspaceMember>> workspaceMembers() override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
