#pragma once

#include "VornAPIKit/Services/MessagesService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The workspace chat of the in-memory platform. Every operation first asks for a signed-in user.
// The workspace arguments are taken and not used: the simulation has one set of conversations.
class MemoryMessagesService final : public MessagesService {
public:
    MemoryMessagesService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<QList<Conversation>> conversations(QString workspace) override;
    // 404 "not_found" for a conversation without a thread.
    QCoro::Task<QList<Message>> thread(QString conversationId, QString workspace) override;
    // A text of nothing but spaces and tabs is refused with 400 "body_required"; any other is
    // stored as sent. The thread after the message.
    QCoro::Task<QList<Message>> send(QString conversationId, QString text, QString workspace) override;
    // A channel, a direct conversation with a seeded member, or a group; the member ids are not kept.
    QCoro::Task<QString> createConversation(QString workspace, std::optional<QString> recipientId,
                                            std::optional<QString> name, QList<QString> memberIds, bool channel) override;
    QCoro::Task<std::optional<QString>> findDM(QString recipientId, QString workspace) override;
    // Every seeded member, whatever the conversation; the signed-in user is its owner.
    QCoro::Task<QList<Participant>> participants(QString conversationId, QString workspace) override;
    // The other members whose names hold the query, letter case aside.
    QCoro::Task<QList<DirectoryMember>> directory(QString query, QString workspace) override;
    QCoro::Task<ImageUpload> sendPhoto(QString conversationId, QString filename, QString contentType, QByteArray data,
                                       QString workspace) override;
    QCoro::Task<QByteArray> attachmentData(QString path) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
