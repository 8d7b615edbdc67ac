#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/SSEFrame.h"
#include "VornAPIKit/Models/VornNotification.h"

#include <QSet>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>

namespace VornAPIKit {

using UnreadCounts = std::map<QString, int64_t>;

// The first frame of a connection: the workspace served and the user's unread counts.
struct EventsHello {
    int64_t seq = 0;
    QString workspace;
    int64_t unreadCount = 0;
    UnreadCounts byWorkspace;
    QString serverTime; // the server's clock as it wrote it

    bool operator==(const EventsHello &) const = default;
};

// Something in the workspace changed: named by entity word and id, with details in `hint`.
struct EventsChange {
    int64_t seq = 0;
    QString kind;
    QString entity;
    QString id;
    std::optional<QString> actor;
    JSONValue hint = JSONValue::Object{};

    bool isDelivery() const;
    std::optional<QString> conversationId() const;
    std::optional<QString> snippet() const;
    std::optional<QString> appId() const;
    std::optional<int64_t> pullRequestNumber() const;
    std::optional<QString> ciStatus() const;
    std::optional<QString> deploymentId() const;
    std::optional<QString> deploymentStatus() const;
    std::optional<QString> docTitle() const;
    std::optional<QString> slug() const;
    std::optional<QString> folderId() const;
    std::optional<QString> blockId() const;
    std::optional<QString> blockOp() const;
    std::optional<QString> blockSlot() const;
    std::optional<int64_t> docVersion() const;
    bool isBlockEdit() const { return blockId().has_value(); }
    std::optional<QString> actorKind() const;

    bool operator==(const EventsChange &) const = default;

private:
    std::optional<QString> hintString(const char *key) const;
    std::optional<int64_t> hintInteger(const char *key) const;
};

// A notification was created or read, with the unread counts after it.
struct EventsNotification {
    int64_t seq = 0;
    QString kind;
    QString id;
    std::optional<VornNotification> notification;
    int64_t unreadCount = 0;
    UnreadCounts byWorkspace;

    bool operator==(const EventsNotification &) const = default;
};

struct EventsResync {
    QString reason;
    int64_t seq = 0;

    bool operator==(const EventsResync &) const = default;
};

// One frame of the platform's live event stream. `unavailable` never comes from the wire: the
// events stream hands it over when it gives up reconnecting.
class EventsFrame {
public:
    struct Unavailable {
        bool operator==(const Unavailable &) const = default;
    };
    using Payload = std::variant<EventsHello, EventsChange, EventsNotification, EventsResync, Unavailable>;

    EventsFrame(EventsHello hello) : payload_(std::move(hello)) {}
    EventsFrame(EventsChange change) : payload_(std::move(change)) {}
    EventsFrame(EventsNotification notification) : payload_(std::move(notification)) {}
    EventsFrame(EventsResync resync) : payload_(std::move(resync)) {}
    static EventsFrame resync(QString reason, int64_t seq) { return EventsFrame(EventsResync{std::move(reason), seq}); }
    static EventsFrame unavailable() { return EventsFrame(Unavailable{}); }

    const EventsHello *hello() const { return std::get_if<EventsHello>(&payload_); }
    const EventsChange *change() const { return std::get_if<EventsChange>(&payload_); }
    const EventsNotification *notification() const { return std::get_if<EventsNotification>(&payload_); }
    const EventsResync *resync() const { return std::get_if<EventsResync>(&payload_); }
    bool isUnavailable() const { return std::holds_alternative<Unavailable>(payload_); }
    const Payload &payload() const { return payload_; }

    // The sequence number of every frame but `unavailable`.
    std::optional<int64_t> seq() const;

    // The typed frame of one server-sent frame; nothing for unknown event names, data that is no
    // JSON (or was not valid UTF-8 on the wire) and frames without a required member.
    static std::optional<EventsFrame> decode(const SSEFrame &frame);

    bool operator==(const EventsFrame &) const = default;

private:
    explicit EventsFrame(Payload payload) : payload_(std::move(payload)) {}
    Payload payload_;
};

// The entity words a change can carry and subscribers filter by.
namespace EventsEntity {
inline const QString message = QStringLiteral("message");
inline const QString conversation = QStringLiteral("conversation");
inline const QString notification = QStringLiteral("notification");
inline const QString doc = QStringLiteral("doc");
inline const QString folder = QStringLiteral("folder");
inline const QString task = QStringLiteral("task");
inline const QString pullRequest = QStringLiteral("pr");
inline const QString deployment = QStringLiteral("deployment");
inline const QString post = QStringLiteral("post");
inline const QString presentation = QStringLiteral("presentation");
const QSet<QString> &delivery();
const QSet<QString> &workspaceDocs();
} // namespace EventsEntity

} // namespace VornAPIKit
