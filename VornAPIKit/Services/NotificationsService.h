/*
 * Declares listing notifications and marking them read, with an implementation that refuses all
 * three.
 */
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct NotificationPage;

// Notifications of the signed-in person.
class NotificationsService {
public:
    virtual ~NotificationsService() = default;

    // Bounded by a limit but without an offset.
    virtual QCoro::Task<NotificationPage> list(int limit) = 0;
    // Marking yields no value: completion is the sign of success, and fresh records have to come
    // from list.
    virtual QCoro::Task<> markRead(QString id) = 0;
    virtual QCoro::Task<> markAllRead() = 0;
};

// Refuses every operation with status 404.
class UnavailableNotificationsService final : public NotificationsService {
public:
    QCoro::Task<NotificationPage> list(int limit) override;
    QCoro::Task<> markRead(QString id) override;
    QCoro::Task<> markAllRead() override;
};

} // namespace VornAPIKit
