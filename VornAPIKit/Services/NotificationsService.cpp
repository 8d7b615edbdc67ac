/*
 * Refuses listing and both ways of marking as read with the 404 error, so marking does not appear
 * to succeed.
 */
#include "VornAPIKit/Services/NotificationsService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/VornNotification.h"

namespace VornAPIKit {

QCoro::Task<NotificationPage> UnavailableNotificationsService::list(int)
{
    return refuse<NotificationPage>(notFound());
}

QCoro::Task<> UnavailableNotificationsService::markRead(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableNotificationsService::markAllRead()
{
    return refuse<void>(notFound());
}

} // namespace VornAPIKit
