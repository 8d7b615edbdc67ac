#include "VornAPIKit/Models/VornNotification.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"

namespace VornAPIKit {

VornNotification VornNotification::decode(const JSONDecoder &decoder)
{
    VornNotification notification;
    notification.id = decoder.member(QStringLiteral("id")).string();
    notification.kind = decoder.member(QStringLiteral("kind")).string();
    notification.title = decoder.member(QStringLiteral("title")).string();
    if (auto message = decoder.optionalMember(QStringLiteral("message")))
        notification.message = message->string();
    if (auto link = decoder.optionalMember(QStringLiteral("link")))
        notification.link = link->string();
    notification.read = decoder.member(QStringLiteral("read")).boolean();
    notification.createdAt = decoder.member(QStringLiteral("created_at")).string();
    return notification;
}

JSONValue VornNotification::toJSON() const
{
    JSONValue::Object object{{QStringLiteral("id"), id},
                             {QStringLiteral("kind"), kind},
                             {QStringLiteral("title"), title},
                             {QStringLiteral("read"), read},
                             {QStringLiteral("created_at"), createdAt}};
    if (message)
        object[QStringLiteral("message")] = *message;
    if (link)
        object[QStringLiteral("link")] = *link;
    return object;
}

} // namespace VornAPIKit
