#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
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
    nlohmann::ordered_json toWire() const;

    bool isNewMessage() const { return kind == u"new_message"; }

    // The conversation a link "/messages/<id>[?workspace=<id>]" points at, as the in-memory
    // platform links a new message; none for any other link.
    struct MessageTarget {
        QString conversationId;
        std::optional<QString> workspaceId;
        bool operator==(const MessageTarget &) const = default;
    };
    std::optional<MessageTarget> messageTarget() const;

    bool operator==(const VornNotification &) const = default;
};

// One page of the signed-in person's notifications, with the unread count of the whole list.
struct NotificationPage {
    QList<VornNotification> notifications;
    int64_t unreadCount = 0;
    std::map<QString, int64_t> unreadByWorkspace;

    static NotificationPage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const NotificationPage &) const = default;
};

// One result of the workspace-wide search, reduced to what a list row shows.
struct SearchHit {
    enum class Kind { doc, task, app, message, file, device };
    static constexpr std::array<Kind, 6> allKinds{Kind::doc, Kind::task, Kind::app, Kind::message, Kind::file, Kind::device};
    static QString word(Kind kind);
    // Exactly one of the six words.
    static std::optional<Kind> kindOfWord(const QString &word);

    std::optional<Kind> kind; // none for a kind this client does not know
    QString id;
    QString title;
    QString detail;

    // Each kind sends its own members; a member of the wrong type reads as empty, and only a
    // "kind" that is not text fails the hit.
    static SearchHit decode(const JSONDecoder &decoder);
    bool operator==(const SearchHit &) const = default;
};

// The answer of a search.
struct SearchEnvelope {
    QList<SearchHit> results;

    static SearchEnvelope decode(const JSONDecoder &decoder);
    bool operator==(const SearchEnvelope &) const = default;
};

size_t qHash(SearchHit::Kind kind, size_t seed = 0);

} // namespace VornAPIKit
