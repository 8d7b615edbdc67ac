/*
 * Carries conversations, notifications and search over HTTP. Message calls put the workspace in
 * the query, apart from attachmentData, and usually decode an envelope and return the one field
 * the caller wants. Coroutines copy the client into a local before they wait, so resuming does not
 * read it through the service. The notification methods wait for nothing themselves and return the
 * client's task.
 */
#include "VornAPIKit/Live/LiveMessagesService.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/MessageAttachment.h"
#include "VornAPIKit/Models/MessageRecords.h"
#include "VornAPIKit/Models/VornNotification.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

QueryPairs inWorkspace(const QString &workspace) { return {{QStringLiteral("workspace"), workspace}}; }

// The one conversations list, without the trailing slash of a resource path.
QString conversationsPath() { return LiveMessagesService::prefix.chopped(1); }

} // namespace

// The prefix here already ends in a slash, so an id "c1" with the suffix "/photo" gives
// "/api/messages/c1/photo".
QString LiveMessagesService::path(const QString &id, const QString &suffix) { return resourcePath(prefix, id, suffix); }

QCoro::Task<QList<Conversation>> LiveMessagesService::conversations(QString workspace)
{
    auto client = this->client;
    auto request = client->get<ConversationsEnvelope>(conversationsPath(), inWorkspace(workspace));
    ConversationsEnvelope envelope = co_await request;
    co_return envelope.conversations;
}

QCoro::Task<QList<Message>> LiveMessagesService::thread(QString conversationId, QString workspace)
{
    auto client = this->client;
    auto request = client->get<ThreadEnvelope>(path(conversationId, {}), inWorkspace(workspace));
    ThreadEnvelope envelope = co_await request;
    co_return envelope.messages;
}

// Posts to the same address that thread reads, and the answer has the same shape, so the returned
// messages come from the POST itself without a second read.
QCoro::Task<QList<Message>> LiveMessagesService::send(QString conversationId, QString text, QString workspace)
{
    auto client = this->client;
    auto request = client->sendWire<ThreadEnvelope>(QStringLiteral("POST"), path(conversationId, {}), inWorkspace(workspace),
                                                    WireWriter().text("content", text).done(), true);
    ThreadEnvelope envelope = co_await request;
    co_return envelope.messages;
}

// Adds each member only when it holds something. With just a name "Team" and channel true, the
// body has those two keys and no recipient or member list; nothing here checks how the arguments
// combine.
QCoro::Task<QString> LiveMessagesService::createConversation(QString workspace, std::optional<QString> recipientId,
                                                             std::optional<QString> name, QList<QString> memberIds,
                                                             bool channel)
{
    auto client = this->client;
    WireWriter body;
    if (recipientId && !recipientId->isEmpty())
        body.text("recipient_id", *recipientId);
    if (name && !name->isEmpty())
        body.text("name", *name);
    if (!memberIds.isEmpty())
        body.texts("member_ids", memberIds);
    // False is expressed by leaving the key out.
    if (channel)
        body.flag("channel", true);
    auto request = client->sendWire<ConversationCreatedEnvelope>(QStringLiteral("POST"), conversationsPath(),
                                                                 inWorkspace(workspace), body.done(), true);
    ConversationCreatedEnvelope created = co_await request;
    co_return created.conversationId;
}

QCoro::Task<std::optional<QString>> LiveMessagesService::findDM(QString recipientId, QString workspace)
{
    auto client = this->client;
    // The fixed "dm/" segment goes into the prefix, outside the id, so a recipient "u1" gives
    // "/api/messages/dm/u1".
    auto request = client->get<FindDMEnvelope>(resourcePath(prefix + QStringLiteral("dm/"), recipientId, {}),
                                               inWorkspace(workspace));
    FindDMEnvelope found = co_await request;
    co_return found.conversationId;
}

QCoro::Task<QList<Participant>> LiveMessagesService::participants(QString conversationId, QString workspace)
{
    auto client = this->client;
    auto request = client->get<ParticipantsEnvelope>(path(conversationId, QStringLiteral("/members")), inWorkspace(workspace));
    ParticipantsEnvelope envelope = co_await request;
    co_return envelope.members;
}

QCoro::Task<QList<DirectoryMember>> LiveMessagesService::directory(QString query, QString workspace)
{
    auto client = this->client;
    QueryPairs pairs = inWorkspace(workspace);
    if (const QString trimmed = trimmedHorizontal(query); !trimmed.isEmpty())
        pairs.emplace_back(QStringLiteral("q"), trimmed);
    // The directory lives at "/api/messages/members", with no conversation id; participants puts
    // an id before that last segment.
    auto request = client->get<DirectoryEnvelope>(prefix + QStringLiteral("members"), std::move(pairs));
    DirectoryEnvelope envelope = co_await request;
    co_return envelope.members;
}

QCoro::Task<ImageUpload> LiveMessagesService::sendPhoto(QString conversationId, QString filename, QString contentType,
                                                        QByteArray data, QString workspace)
{
    auto client = this->client;
    // The photo travels as a multipart part named "file", with the caller's filename and content
    // type passed on as given.
    auto request = client->upload<ImageUpload>(path(conversationId, QStringLiteral("/photo")), inWorkspace(workspace), {},
                                               MultipartFile{QStringLiteral("file"), filename, contentType, data});
    ImageUpload upload = co_await request;
    co_return upload;
}

// The parameter path hides the static method of that name inside this body, so the address is
// built with resourcePath directly.
QCoro::Task<QByteArray> LiveMessagesService::attachmentData(QString path)
{
    auto client = this->client;
    const std::optional<QString> image = MessageAttachment::imageId(path);
    if (!image)
        throw VornError::rejected(400, QStringLiteral("bad_attachment_path"));
    // The address is rebuilt from the image id alone; the caller's path itself is never requested.
    auto request = client->download(resourcePath(QStringLiteral("/api/images/"), *image, QStringLiteral("/file")));
    RawDownload download = co_await request;
    co_return download.data;
}

// --- Notifications ---

QCoro::Task<NotificationPage> LiveNotificationsService::list(int limit)
{
    // The limit is sent as given, with no clamping.
    return client->get<NotificationPage>(prefix, {{QStringLiteral("limit"), QString::number(limit)}});
}

QCoro::Task<> LiveNotificationsService::markRead(QString id)
{
    // This prefix has no trailing slash, unlike the one for messages, so the slash is added before
    // the id.
    return client->sendEmpty(QStringLiteral("POST"), resourcePath(prefix + u'/', id, QStringLiteral("/read")), {}, std::nullopt);
}

QCoro::Task<> LiveNotificationsService::markAllRead()
{
    // Appends a fixed suffix to the prefix, so no id is involved.
    return client->sendEmpty(QStringLiteral("POST"), prefix + QStringLiteral("/read-all"), {}, std::nullopt);
}

// --- Search ---

QCoro::Task<QList<SearchHit>> LiveSearchService::search(QString query, std::optional<QString> types, std::optional<int> limit)
{
    auto client = this->client;
    // The query goes out untrimmed, and an empty one is still sent as q.
    QueryPairs pairs{{QStringLiteral("q"), query}};
    if (types && !types->isEmpty())
        pairs.emplace_back(QStringLiteral("types"), *types);
    // Tests presence only, so a limit of 0 is sent too.
    if (limit)
        pairs.emplace_back(QStringLiteral("limit"), QString::number(*limit));
    auto request = client->get<SearchEnvelope>(path, std::move(pairs));
    SearchEnvelope envelope = co_await request;
    // Filtering happens after the answer arrives, so a search can return fewer hits than the
    // server sent: of 10 hits, 2 without a kind leave 8.
    envelope.results.removeIf([](const SearchHit &hit) { return !hit.kind; });
    co_return envelope.results;
}

} // namespace VornAPIKit
