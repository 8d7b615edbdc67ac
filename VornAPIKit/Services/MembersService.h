#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct WorkspaceMember;

// The members of the active workspace.
class MembersService {
public:
    virtual ~MembersService() = default;

    virtual QCoro::Task<QList<WorkspaceMember>> workspaceMembers() = 0;
};

// Refuses every operation with status 404.
class UnavailableMembersService final : public MembersService {
public:
    QCoro::Task<QList<WorkspaceMember>> workspaceMembers() override;
};

} // namespace VornAPIKit
