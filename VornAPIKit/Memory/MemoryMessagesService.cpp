#include "VornAPIKit/Memory/MemoryMessagesService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/MessageAttachment.h"
#include "VornAPIKit/Models/MessageRecords.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

// The in-memory state names what is missing by its code, as the platform does.
VornError missingThing() { return VornError::rejected(404, QStringLiteral("not_found")); }

// Only spaces and tabs count as blank: a line break is a message.
bool isBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace

QCoro::Task<QList<Conversation>> MemoryMessagesService::conversations(QString)
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.conversations; });
}

QCoro::Task<QList<Message>> MemoryMessagesService::thread(QString conversationId, QString)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        const auto &threads = turn.fields.seed.threads;
        const auto found = threads.find(conversationId);
        if (found == threads.end())
            throw missingThing();
        return found->second;
    });
}

QCoro::Task<QList<Message>> MemoryMessagesService::send(QString conversationId, QString text, QString)
{
    MemoryGate{credentials}.require();
    if (isBlank(text))
        throw VornError::rejected(400, QStringLiteral("body_required"));
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.appendMessage(conversationId, text); });
}

QCoro::Task<QString> MemoryMessagesService::createConversation(QString, std::optional<QString> recipientId,
                                                               std::optional<QString> name, QList<QString>, bool channel)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.insertConversation(recipientId, name, channel); });
}

QCoro::Task<std::optional<QString>> MemoryMessagesService::findDM(QString recipientId, QString)
{
    MemoryGate{credentials}.require();
    const QString word = QString(recipientId).remove(QStringLiteral("u-"));
    co_return state->transact([&](MemoryState::Turn &turn) -> std::optional<QString> {
        for (const Conversation &conversation : turn.fields.seed.conversations)
            if (conversation.kind == u"dm" && conversation.id.endsWith(word))
                return conversation.id;
        return std::nullopt;
    });
}

QCoro::Task<QList<Participant>> MemoryMessagesService::participants(QString, QString)
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) {
        QList<Participant> out;
        for (const WorkspaceMember &member : turn.fields.seed.members)
            out.append({member.id, member.name, member.avatarUrl,
                        member.isSelf ? QStringLiteral("owner") : QStringLiteral("member")});
        return out;
    });
}

QCoro::Task<QList<DirectoryMember>> MemoryMessagesService::directory(QString query, QString)
{
    MemoryGate{credentials}.require();
    const QString wanted = query.toLower();
    co_return state->transact([&](MemoryState::Turn &turn) {
        QList<DirectoryMember> out;
        for (const WorkspaceMember &member : turn.fields.seed.members) {
            if (member.isSelf || !member.name.toLower().contains(wanted))
                continue;
            out.append({member.id, member.name, member.email, member.avatarUrl});
        }
        return out;
    });
}

QCoro::Task<ImageUpload> MemoryMessagesService::sendPhoto(QString conversationId, QString filename, QString contentType,
                                                          QByteArray data, QString)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        if (!turn.fields.seed.threads.contains(conversationId))
            throw missingThing();
        if (data.isEmpty())
            throw VornError::rejected(400, QStringLiteral("bad_image"));
        return turn.storeImage(filename, contentType, data);
    });
}

QCoro::Task<QByteArray> MemoryMessagesService::attachmentData(QString path)
{
    MemoryGate{credentials}.require();
    const std::optional<QString> id = MessageAttachment::imageId(path);
    if (!id)
        throw VornError::rejected(400, QStringLiteral("bad_attachment_path"));
    co_return state->transact([&](MemoryState::Turn &turn) {
        const auto &images = turn.fields.seed.images;
        const auto found = images.find(*id);
        if (found == images.end())
            throw missingThing();
        return found->second;
    });
}

} // namespace VornAPIKit
