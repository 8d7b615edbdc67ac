#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct HandoffOffer;
struct HandoffPreview;
struct TransferReport;

// The receiving side of an app handoff offer; the first argument is the offer's token.
class HandoffsService {
public:
    virtual ~HandoffsService() = default;

    virtual QCoro::Task<HandoffPreview> byToken(QString token) = 0;
    virtual QCoro::Task<TransferReport> preview(QString token, QString to, std::optional<QString> newName) = 0;
    virtual QCoro::Task<TransferReport> accept(QString token, QString to, std::optional<QString> newName) = 0;
    virtual QCoro::Task<HandoffOffer> decline(QString token) = 0;

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<TransferReport> preview(QString token, QString to);
    QCoro::Task<TransferReport> accept(QString token, QString to);
};

// Refuses every operation with status 404.
class UnavailableHandoffsService final : public HandoffsService {
public:
    using HandoffsService::accept;
    using HandoffsService::preview;
    QCoro::Task<HandoffPreview> byToken(QString token) override;
    QCoro::Task<TransferReport> preview(QString token, QString to, std::optional<QString> newName) override;
    QCoro::Task<TransferReport> accept(QString token, QString to, std::optional<QString> newName) override;
    QCoro::Task<HandoffOffer> decline(QString token) override;
};

} // namespace VornAPIKit
