/*
 * Defines workspace chat as an abstract interface of asynchronous operations, with an
 * implementation that refuses them all. Callers hold the interface and await the tasks it returns;
 * the workspace travels as an argument, not as state of the service. A new pure operation must be
 * added to both classes, or the refusing one becomes abstract and cannot be created.
 */
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Forward declarations are enough to declare the tasks; code that awaits a result needs the full
// type.
struct Conversation;
struct DirectoryMember;
struct ImageUpload;
struct Message;
struct Participant;

// Workspace chat; every operation names the workspace it works in.
class MessagesService {
public:
    virtual ~MessagesService() = default;

    virtual QCoro::Task<QList<Conversation>> conversations(QString workspace) = 0;
    virtual QCoro::Task<QList<Message>> thread(QString conversationId, QString workspace) = 0;
    // All three arguments are strings, so a swapped order still compiles; the workspace comes last
    // here but first in createConversation.
    virtual QCoro::Task<QList<Message>> send(QString conversationId, QString text, QString workspace) = 0;
    // Yields a bare string, not a Conversation. Recipient, name and member list can be given in
    // any mix as far as the signature goes.
    virtual QCoro::Task<QString> createConversation(QString workspace, std::optional<QString> recipientId, std::optional<QString> name, QList<QString> memberIds, bool channel) = 0;
    virtual QCoro::Task<std::optional<QString>> findDM(QString recipientId, QString workspace) = 0;
    virtual QCoro::Task<QList<Participant>> participants(QString conversationId, QString workspace) = 0;
    virtual QCoro::Task<QList<DirectoryMember>> directory(QString query, QString workspace) = 0;
    virtual QCoro::Task<ImageUpload> sendPhoto(QString conversationId, QString filename, QString contentType, QByteArray data, QString workspace) = 0;
    // Takes a path alone, with no workspace beside it.
    virtual QCoro::Task<QByteArray> attachmentData(QString path) = 0;
};

// Refuses every operation with status 404.
class UnavailableMessagesService final : public MessagesService {
public:
    QCoro::Task<QList<Conversation>> conversations(QString workspace) override;
    QCoro::Task<QList<Message>> thread(QString conversationId, QString workspace) override;
    QCoro::Task<QList<Message>> send(QString conversationId, QString text, QString workspace) override;
    QCoro::Task<QString> createConversation(QString workspace, std::optional<QString> recipientId, std::optional<QString> name, QList<QString> memberIds, bool channel) override;
    QCoro::Task<std::optional<QString>> findDM(QString recipientId, QString workspace) override;
    QCoro::Task<QList<Participant>> participants(QString conversationId, QString workspace) override;
    QCoro::Task<QList<DirectoryMember>> directory(QString query, QString workspace) override;
    QCoro::Task<ImageUpload> sendPhoto(QString conversationId, QString filename, QString contentType, QByteArray data, QString workspace) override;
    QCoro::Task<QByteArray> attachmentData(QString path) override;
};

} // namespace VornAPIKit
