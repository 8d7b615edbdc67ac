#pragma once

#include "VornAPIKit/Services/NotificationsService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The signed-in person's notifications in the in-memory platform. Every operation first asks for
// a signed-in user; reading marks change the state and are announced on its event stream.
class MemoryNotificationsService final : public NotificationsService {
public:
    MemoryNotificationsService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    // The first `limit` notifications, newest first (none for a limit of zero or less), with the
    // unread count of the whole list, also given for the active workspace when it is zero.
    QCoro::Task<NotificationPage> list(int limit) override;
    QCoro::Task<> markRead(QString id) override;
    QCoro::Task<> markAllRead() override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
