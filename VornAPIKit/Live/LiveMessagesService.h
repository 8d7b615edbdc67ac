#pragma once

#include "VornAPIKit/Services/MessagesService.h"
#include "VornAPIKit/Services/NotificationsService.h"
#include "VornAPIKit/Services/SearchService.h"

#include <QString>

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// Conversations, their threads, members and photos over HTTP. Every call names its workspace in
// the query; ids in paths are percent-encoded one segment each.
class LiveMessagesService final : public MessagesService {
public:
    static inline const QString prefix = QStringLiteral("/api/messages/");

    explicit LiveMessagesService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    // The path of one conversation's resource: the prefix, the encoded identifier, then the suffix.
    static QString path(const QString &id, const QString &suffix);

    QCoro::Task<QList<Conversation>> conversations(QString workspace) override;
    QCoro::Task<QList<Message>> thread(QString conversationId, QString workspace) override;
    QCoro::Task<QList<Message>> send(QString conversationId, QString text, QString workspace) override;
    // Sends only the members that say something: a recipient, a name, member ids, a channel.
    QCoro::Task<QString> createConversation(QString workspace, std::optional<QString> recipientId,
                                            std::optional<QString> name, QList<QString> memberIds, bool channel) override;
    QCoro::Task<std::optional<QString>> findDM(QString recipientId, QString workspace) override;
    QCoro::Task<QList<Participant>> participants(QString conversationId, QString workspace) override;
    // The query trimmed of spaces and tabs; a blank one asks for the whole directory.
    QCoro::Task<QList<DirectoryMember>> directory(QString query, QString workspace) override;
    QCoro::Task<ImageUpload> sendPhoto(QString conversationId, QString filename, QString contentType, QByteArray data,
                                       QString workspace) override;
    // Only a message's image path is fetched: anything else is refused before the network.
    QCoro::Task<QByteArray> attachmentData(QString path) override;

    std::shared_ptr<VornHTTPClient> client;
};

// The signed-in person's notifications over HTTP.
class LiveNotificationsService final : public NotificationsService {
public:
    static inline const QString prefix = QStringLiteral("/api/notifications");

    explicit LiveNotificationsService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<NotificationPage> list(int limit) override;
    QCoro::Task<> markRead(QString id) override;
    QCoro::Task<> markAllRead() override;

    std::shared_ptr<VornHTTPClient> client;
};

// Workspace search over HTTP. Hits of a kind this client does not know are left out.
class LiveSearchService final : public SearchService {
public:
    static inline const QString path = QStringLiteral("/api/search");

    explicit LiveSearchService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<QList<SearchHit>> search(QString query, std::optional<QString> types, std::optional<int> limit) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
