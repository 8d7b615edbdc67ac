#pragma once

#include "VornAPIKit/Services/HandoffsService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The receiving side of an app handoff over HTTP.
class LiveHandoffsService final : public HandoffsService {
public:
    using HandoffsService::accept;
    using HandoffsService::preview;

    explicit LiveHandoffsService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    // The offer link opens for anyone: the stored sign-in goes along as it is, when there is one,
    // and is never refreshed for it.
    QCoro::Task<HandoffPreview> byToken(QString token) override;
    QCoro::Task<TransferReport> preview(QString token, QString to, std::optional<QString> newName) override;
    QCoro::Task<TransferReport> accept(QString token, QString to, std::optional<QString> newName) override;
    QCoro::Task<HandoffOffer> decline(QString token) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
