#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace VornAPIKit {
class JSONDecoder;
}

namespace OxbaneStudio {

// The assistant's past conversations as the platform keeps them. Reading fails as a whole (a
// VornAPIKit::DecodingError) when a required key is missing or of the wrong type.

struct VornRemoteConversation {
    QString id;
    std::optional<QString> title;
    QString updatedAt; // the platform's ISO 8601 text, as sent

    QByteArray data() const;
    static VornRemoteConversation decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornRemoteConversation &) const = default;
};

struct VornRemoteMessage {
    QString role;
    QString content;

    QByteArray data() const;
    static VornRemoteMessage decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornRemoteMessage &) const = default;
};

struct VornRemoteConversationsBody {
    std::vector<VornRemoteConversation> conversations;
    static VornRemoteConversationsBody decode(const VornAPIKit::JSONDecoder &decoder);
};

struct VornRemoteMessagesBody {
    std::vector<VornRemoteMessage> messages;
    static VornRemoteMessagesBody decode(const VornAPIKit::JSONDecoder &decoder);
};

} // namespace OxbaneStudio
