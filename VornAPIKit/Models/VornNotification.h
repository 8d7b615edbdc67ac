#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <map>

#include <optional>

namespace VornAPIKit {

class JSONDecoder;
class JSONValue;

// One entry of the user's notification list. Time stamps are kept as the server wrote them.
struct VornNotification {
    QString id;
    QString kind;
    QString title;
    std::optional<QString> message;
    std::optional<QString> link;
    bool read = false;
    QString createdAt;

    // "id", "kind", "title", "read" and "created_at" are required; "message" and "link" may be
    // absent or null, and of any other type fail the record.
    static VornNotification decode(const JSONDecoder &decoder);
    JSONValue toJSON() const;

    bool isNewMessage() const { return kind == u"new_message"; }

    bool operator==(const VornNotification &) const = default;
};

// One page of the signed-in person's notifications, with the unread count of the whole list.
struct NotificationPage {
    QList<VornNotification> notifications;
    int unreadCount = 0;
    std::map<QString, int64_t> unreadByWorkspace;
    bool operator==(const NotificationPage &) const = default;
};

} // namespace VornAPIKit
