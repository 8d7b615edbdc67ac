#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct StyleRegistry;

// The style registry.
class StylesService {
public:
    virtual ~StylesService() = default;

    virtual QCoro::Task<StyleRegistry> list() = 0;
};

// Refuses every operation as unavailable ("styles_unavailable").
class UnavailableStylesService final : public StylesService {
public:
    QCoro::Task<StyleRegistry> list() override;
};

} // namespace VornAPIKit
