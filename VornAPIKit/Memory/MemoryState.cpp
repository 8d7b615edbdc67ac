#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/MessageAttachment.h"

#include "VornAPIKit/Core/VornError.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace VornAPIKit {

namespace {

QString startingWorkspace(const MemorySeed &seed)
{
    if (seed.profile.teamId)
        return *seed.profile.teamId;
    if (!seed.workspaces.isEmpty())
        return seed.workspaces.first().id;
    return QStringLiteral("ws");
}

QString isoNow() { return MemoryState::isoSeconds(QDateTime::currentDateTimeUtc()); }

} // namespace

std::shared_ptr<MemoryState> MemoryState::create(MemorySeed seed)
{
    return std::shared_ptr<MemoryState>(new MemoryState(std::move(seed)));
}

MemoryState::MemoryState(MemorySeed seed)
{
    fields_.activeWorkspaceId = startingWorkspace(seed);
    fields_.homeWorkspaceId = fields_.activeWorkspaceId;
    fields_.seed = std::move(seed);
}

QString MemoryState::isoSeconds(const QDateTime &time) { return time.toUTC().toString(Qt::ISODate); }

QString MemoryState::stamp()
{
    return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MMM d, yyyy HH:mm"));
}

QString MemoryState::Turn::nextId(const QString &prefix)
{
    return prefix + u'-' + QString::number(++state_.counter_);
}

UserProfile MemoryState::Turn::profile() const
{
    const MemorySeed &seed = fields.seed;
    UserProfile profile = seed.profile;
    profile.teamId = fields.activeWorkspaceId;
    const auto active = std::find_if(seed.workspaces.begin(), seed.workspaces.end(),
                                     [&](const Workspace &w) { return w.id == fields.activeWorkspaceId; });
    if (active != seed.workspaces.end())
        profile.workspaceName = active->name;
    profile.docCount = int(seed.docs.size());
    profile.taskCount = int(seed.tasks.size());
    profile.storage = std::nullopt;
    return profile;
}

VornTokens MemoryState::Turn::mintTokens()
{
    VornTokens tokens;
    tokens.accessToken = QStringLiteral("mem-access-") + nextId(QStringLiteral("t"));
    tokens.refreshToken = QStringLiteral("mem-refresh-") + nextId(QStringLiteral("r"));
    tokens.expiresAt = QDateTime::currentSecsSinceEpoch() + 3600;
    return tokens;
}

void MemoryState::Turn::insertNotification(VornNotification notification)
{
    fields.seed.notifications.prepend(std::move(notification));
}

void MemoryState::Turn::markRead(const std::optional<QString> &id)
{
    std::optional<VornNotification> row;
    for (VornNotification &notification : fields.seed.notifications) {
        if (id && notification.id != *id)
            continue;
        notification.read = true;
        if (id && !row)
            row = notification;
    }
    if (id)
        emitNotification(QStringLiteral("notification.read"), *id, row);
    else
        emitNotification(QStringLiteral("notification.read_all"), QString(), std::nullopt);
}

MemoryState::UnreadTotals MemoryState::Turn::unreadCounts() const
{
    UnreadTotals totals;
    for (const VornNotification &notification : fields.seed.notifications)
        totals.total += notification.read ? 0 : 1;
    if (totals.total > 0)
        totals.byWorkspace[fields.activeWorkspaceId] = totals.total;
    return totals;
}

EventsHello MemoryState::Turn::helloFrame(const QString &workspace) const
{
    const UnreadTotals totals = unreadCounts();
    return EventsHello{state_.eventSeq_, workspace, totals.total, totals.byWorkspace, stamp()};
}

EventsFrame MemoryState::Turn::emitFrame(EventsFrame frame)
{
    state_.ring_.push_back(frame);
    while (state_.ring_.size() > ringCapacity)
        state_.ring_.pop_front();
    for (const auto &[id, continuation] : state_.eventStreams_)
        continuation.yield(EventsItem::event(frame));
    return frame;
}

EventsFrame MemoryState::Turn::emitChange(QString kind, QString entity, QString id, std::optional<QString> actor,
                                          JSONValue hint)
{
    const int64_t seq = ++state_.eventSeq_;
    return emitFrame(EventsChange{seq, std::move(kind), std::move(entity), std::move(id), std::move(actor), std::move(hint)});
}

EventsFrame MemoryState::Turn::emitNotification(QString kind, QString id, std::optional<VornNotification> row)
{
    const int64_t seq = ++state_.eventSeq_;
    const UnreadTotals totals = unreadCounts();
    return emitFrame(EventsNotification{seq, std::move(kind), std::move(id), std::move(row), totals.total, totals.byWorkspace});
}

void MemoryState::Turn::emitResync(const QString &reason)
{
    const EventsFrame frame = EventsFrame::resync(reason, state_.eventSeq_);
    for (const auto &[id, continuation] : state_.eventStreams_)
        continuation.yield(EventsItem::event(frame));
}

Message MemoryState::Turn::addMessage(QList<Message> &thread, const QString &userId, const QString &userName,
                                      const QString &text)
{
    Message message;
    message.id = nextId(QStringLiteral("m"));
    message.author = QStringLiteral("user");
    message.userId = userId;
    message.userName = userName;
    message.content = text;
    message.createdAt = stamp();
    message.createdAtIso = isoNow();
    thread.append(message);
    return message;
}

std::optional<Conversation> MemoryState::Turn::announceMessage(const QString &conversationId, const Message &message,
                                                             const QString &snippet)
{
    MemorySeed &seed = fields.seed;
    const auto conversation = std::find_if(seed.conversations.begin(), seed.conversations.end(),
                                           [&](const Conversation &c) { return c.id == conversationId; });
    if (conversation == seed.conversations.end())
        return std::nullopt;
    Conversation updated = *conversation;
    updated.snippet = snippet;
    updated.lastMessageAt = message.createdAt;
    updated.lastMessageAtIso = message.createdAtIso;
    seed.conversations.erase(conversation);
    seed.conversations.prepend(updated);

    emitChange(QStringLiteral("message.created"), QStringLiteral("message"), message.id, message.userId,
               JSONValue::object({{QStringLiteral("conversation_id"), conversationId}, {QStringLiteral("snippet"), message.content}}));
    emitChange(QStringLiteral("conversation.updated"), QStringLiteral("conversation"), conversationId, message.userId,
               JSONValue::object({{QStringLiteral("conversation_id"), conversationId}}));
    return updated;
}

QList<Message> MemoryState::Turn::appendMessage(const QString &conversationId, const QString &text)
{
    MemorySeed &seed = fields.seed;
    auto thread = seed.threads.find(conversationId);
    if (thread == seed.threads.end())
        throw VornError::rejected(404, QStringLiteral("not_found"));
    const QString name = seed.profile.displayName ? *seed.profile.displayName : seed.profile.email;
    const Message message = addMessage(thread->second, seed.profile.userId, name, text);
    announceMessage(conversationId, message, text.left(120));
    return thread->second;
}

QString MemoryState::Turn::insertConversation(const std::optional<QString> &recipientId, const std::optional<QString> &name,
                                              bool channel)
{
    MemorySeed &seed = fields.seed;
    Conversation conversation;
    conversation.id = nextId(QStringLiteral("c"));
    const auto member = recipientId ? std::find_if(seed.members.begin(), seed.members.end(),
                                                   [&](const WorkspaceMember &m) { return m.id == *recipientId; })
                                    : seed.members.end();
    const bool found = member != seed.members.end();
    conversation.kind = channel ? QStringLiteral("channel") : found ? QStringLiteral("dm") : QStringLiteral("group");
    conversation.displayName = found ? member->name : name ? *name : QStringLiteral("New conversation");
    conversation.lastMessageAt = stamp();
    seed.conversations.prepend(conversation);
    seed.threads[conversation.id] = {};
    return conversation.id;
}

Message MemoryState::Turn::receiveMessage(const QString &conversationId, const QString &from, const QString &text)
{
    MemorySeed &seed = fields.seed;
    auto thread = seed.threads.find(conversationId);
    const bool listed = std::any_of(seed.conversations.begin(), seed.conversations.end(),
                                    [&](const Conversation &c) { return c.id == conversationId; });
    if (thread == seed.threads.end() || !listed)
        throw VornError::rejected(404, QStringLiteral("not_found"));

    const auto sender = std::find_if(seed.members.begin(), seed.members.end(),
                                     [&](const WorkspaceMember &m) { return m.id == from; });
    const bool isMember = sender != seed.members.end();
    const Message message = addMessage(thread->second, from, isMember ? sender->name : from, text);
    // The list shows what the message says; a message of attachment lines alone says "Attachment".
    const MessageAttachment::Split parts = MessageAttachment::split(text);
    const QString preview = !parts.text.isEmpty()         ? parts.text
                            : !parts.attachments.isEmpty() ? QStringLiteral("Attachment")
                                                           : text;
    const Conversation updated = *announceMessage(conversationId, message, preview.left(120));

    const QString name = updated.kind == u"dm" && isMember ? sender->name : updated.displayName;
    VornNotification notification;
    notification.id = nextId(QStringLiteral("n"));
    notification.kind = QStringLiteral("new_message");
    notification.title = QStringLiteral("New message in \u201C") + name + QStringLiteral("\u201D");
    notification.message = text.left(120);
    notification.link = QStringLiteral("/messages/") + conversationId + QStringLiteral("?workspace=") + fields.activeWorkspaceId;
    notification.read = false;
    notification.createdAt = message.createdAt;
    insertNotification(notification);
    emitNotification(QStringLiteral("notification.created"), notification.id, notification);
    return message;
}

ImageUpload MemoryState::Turn::storeImage(const QString &filename, const QString &contentType, const QByteArray &data)
{
    const QString id = nextId(QStringLiteral("img"));
    fields.seed.images[id] = data;
    return ImageUpload{id, MessageAttachment::imagePath(id), contentType, data.size(), filename};
}

QString MemoryState::nextId(const QString &prefix)
{
    return transact([&](Turn &turn) { return turn.nextId(prefix); });
}

UserProfile MemoryState::profile()
{
    return transact([](Turn &turn) { return turn.profile(); });
}

VornTokens MemoryState::mintTokens()
{
    return transact([](Turn &turn) { return turn.mintTokens(); });
}

void MemoryState::insertNotification(VornNotification notification)
{
    transact([&](Turn &turn) { turn.insertNotification(std::move(notification)); });
}

MemoryState::UnreadTotals MemoryState::unreadCounts()
{
    return transact([](Turn &turn) { return turn.unreadCounts(); });
}

EventsFrame MemoryState::emitChange(QString kind, QString entity, QString id, std::optional<QString> actor, JSONValue hint)
{
    return transact([&](Turn &turn) {
        return turn.emitChange(std::move(kind), std::move(entity), std::move(id), std::move(actor), std::move(hint));
    });
}

EventsFrame MemoryState::emitNotification(QString kind, QString id, std::optional<VornNotification> row)
{
    return transact([&](Turn &turn) { return turn.emitNotification(std::move(kind), std::move(id), std::move(row)); });
}

void MemoryState::emitResync(const QString &reason)
{
    transact([&](Turn &turn) { turn.emitResync(reason); });
}

Message MemoryState::receiveMessage(const QString &conversationId, const QString &from, const QString &text)
{
    return transact([&](Turn &turn) { return turn.receiveMessage(conversationId, from, text); });
}

ImageUpload MemoryState::storeImage(const QString &filename, const QString &contentType, const QByteArray &data)
{
    return transact([&](Turn &turn) { return turn.storeImage(filename, contentType, data); });
}

EventsItems MemoryState::subscribeEvents(const QString &workspace, std::optional<int64_t> since,
                                         std::optional<QString> device, std::optional<QString> platform)
{
    auto [stream, continuation] = EventsItems::make();
    const QUuid id = QUuid::createUuid();
    transact([&, &continuation = continuation](Turn &turn) {
        fields_.lastEventsSince = since;
        fields_.lastEventsDevice = std::move(device);
        fields_.lastEventsPlatform = std::move(platform);
        eventStreams_.emplace(id, continuation);
        continuation.yield(EventsItem::event(turn.helloFrame(workspace)));
        if (!since)
            return;
        const int64_t oldest = ring_.empty() ? eventSeq_ + 1 : *ring_.front().seq();
        if (*since < oldest - 1) {
            continuation.yield(EventsItem::event(EventsFrame::resync(QStringLiteral("retention"), eventSeq_)));
            return;
        }
        for (const EventsFrame &frame : ring_)
            if (*frame.seq() > *since)
                continuation.yield(EventsItem::event(frame));
    });
    // Installed after the turn: it may run at once (the consumer already gone), and it takes the
    // lock itself.
    continuation.onTermination([weak = weak_from_this(), id] {
        if (auto state = weak.lock())
            state->unsubscribeEvents(id);
    });
    return stream;
}

void MemoryState::unsubscribeEvents(const QUuid &id)
{
    std::optional<EventsItems::Continuation> removed;
    {
        std::lock_guard guard(lock_);
        auto it = eventStreams_.find(id);
        if (it == eventStreams_.end())
            return;
        removed = std::move(it->second);
        eventStreams_.erase(it);
    }
    // Finished outside the lock: finishing runs the termination handler, which comes back here.
    removed->finish();
}

size_t MemoryState::openStreamCount()
{
    std::lock_guard guard(lock_);
    return eventStreams_.size();
}

int64_t MemoryState::eventSeq()
{
    std::lock_guard guard(lock_);
    return eventSeq_;
}

std::vector<EventsFrame> MemoryState::ring()
{
    std::lock_guard guard(lock_);
    return {ring_.begin(), ring_.end()};
}

std::optional<int64_t> MemoryState::lastEventsSince()
{
    std::lock_guard guard(lock_);
    return fields_.lastEventsSince;
}

std::optional<QString> MemoryState::lastEventsDevice()
{
    std::lock_guard guard(lock_);
    return fields_.lastEventsDevice;
}

std::optional<QString> MemoryState::lastEventsPlatform()
{
    std::lock_guard guard(lock_);
    return fields_.lastEventsPlatform;
}

} // namespace VornAPIKit
