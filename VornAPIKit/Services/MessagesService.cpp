/*
 * Implements the chat interface by refusing: each operation ignores its arguments and returns the
 * task that refuse builds for its own result type. No state is kept, so the order of calls makes
 * no difference.
 */
#include "VornAPIKit/Services/MessagesService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/MessageRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<Conversation>> UnavailableMessagesService::conversations(QString)
{
    return refuse<QList<Conversation>>(notFound());
}

QCoro::Task<QList<Message>> UnavailableMessagesService::thread(QString, QString)
{
    return refuse<QList<Message>>(notFound());
}

QCoro::Task<QList<Message>> UnavailableMessagesService::send(QString, QString, QString)
{
    return refuse<QList<Message>>(notFound());
}

QCoro::Task<QString> UnavailableMessagesService::createConversation(QString, std::optional<QString>, std::optional<QString>, QList<QString>, bool)
{
    return refuse<QString>(notFound());
}

// The result type also allows std::nullopt as an ordinary answer; the refusal is an error instead,
// so a caller cannot take it for a search without a match.
QCoro::Task<std::optional<QString>> UnavailableMessagesService::findDM(QString, QString)
{
    return refuse<std::optional<QString>>(notFound());
}

QCoro::Task<QList<Participant>> UnavailableMessagesService::participants(QString, QString)
{
    return refuse<QList<Participant>>(notFound());
}

QCoro::Task<QList<DirectoryMember>> UnavailableMessagesService::directory(QString, QString)
{
    return refuse<QList<DirectoryMember>>(notFound());
}

QCoro::Task<ImageUpload> UnavailableMessagesService::sendPhoto(QString, QString, QString, QByteArray, QString)
{
    return refuse<ImageUpload>(notFound());
}

// Refuses too, in place of returning an empty byte array that could pass for an empty attachment.
QCoro::Task<QByteArray> UnavailableMessagesService::attachmentData(QString)
{
    return refuse<QByteArray>(notFound());
}

} // namespace VornAPIKit
