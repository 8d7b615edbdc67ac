#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct BuildJob;

// Build jobs; no property of the backend hands it out.
class BuildService {
public:
    virtual ~BuildService() = default;

    virtual QCoro::Task<QList<BuildJob>> jobs() = 0;
};

// Refuses every operation with status 404.
class UnavailableBuildService final : public BuildService {
public:
    QCoro::Task<QList<BuildJob>> jobs() override;
};

} // namespace VornAPIKit
