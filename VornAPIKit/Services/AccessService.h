#pragma once

#include "VornAPIKit/Models/Permissions.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct AccessAsk;

// Asks for access to a thing one cannot open.
class AccessService {
public:
    virtual ~AccessService() = default;

    virtual QCoro::Task<AccessAsk> ask(PermissionsKind kind, QString id) = 0;
};

// Refuses every operation with status 404.
class UnavailableAccessService final : public AccessService {
public:
    QCoro::Task<AccessAsk> ask(PermissionsKind kind, QString id) override;
};

} // namespace VornAPIKit
