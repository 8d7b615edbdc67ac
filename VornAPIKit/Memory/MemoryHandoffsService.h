#pragma once

#include "VornAPIKit/Services/HandoffsService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The receiving side of app handoffs in the in-memory platform. Looking an offer up by its link
// needs no sign-in, so a person without an account can see what is offered; previewing,
// accepting and declining do.
class MemoryHandoffsService final : public HandoffsService {
public:
    using HandoffsService::accept;
    using HandoffsService::preview;

    MemoryHandoffsService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<HandoffPreview> byToken(QString token) override;
    // What accepting would move, with every check of accepting; the offer stays pending.
    QCoro::Task<TransferReport> preview(QString token, QString to, std::optional<QString> newName) override;
    QCoro::Task<TransferReport> accept(QString token, QString to, std::optional<QString> newName) override;
    QCoro::Task<HandoffOffer> decline(QString token) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
