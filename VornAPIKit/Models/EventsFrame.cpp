/*
 * Turns one server-sent frame into a typed event and reads details out of it.
 * EventsFrame::decode() parses the data as JSON, chooses the payload by the frame's event name and
 * gives none when a required member is missing, while optional members fall back to empty values.
 * The helpers in the unnamed namespace take optional JSON values, so a lookup can be passed on
 * without testing first whether it found anything. A decoded change keeps its hint as JSON, and
 * the EventsChange accessors look their keys up in it on each call. No state is kept from one
 * frame to the next.
 */
#include "VornAPIKit/Models/EventsFrame.h"

#include "VornAPIKit/Core/JSONDecoder.h"

namespace VornAPIKit {

namespace {

// Wire numbers are doubles; integers are read by truncation toward zero (saturating beyond 64 bits).
std::optional<int64_t> integerOf(const std::optional<JSONValue> &value)
{
    return value ? value->intValue() : std::nullopt;
}

std::optional<QString> stringOf(const std::optional<JSONValue> &value)
{
    return value ? value->stringValue() : std::nullopt;
}

// An absent value or one that is no object gives an empty map. A member that yields no integer is
// left out while the others stay, so one bad count does not cost the rest.
UnreadCounts countsOf(const std::optional<JSONValue> &value)
{
    UnreadCounts counts;
    const auto object = value ? value->objectValue() : std::nullopt;
    if (!object)
        return counts;
    for (const auto &[name, member] : *object) {
        if (auto number = integerOf(member))
            counts.emplace(name, *number);
    }
    return counts;
}

// A notification that fails to decode counts as absent, so the frame around it still delivers its
// sequence number and unread counts.
std::optional<VornNotification> notificationOf(const std::optional<JSONValue> &value)
{
    if (!value || value->isNull())
        return std::nullopt;
    try {
        return JSONDecoder::decode<VornNotification>(value->data());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> EventsChange::hintString(const char *key) const { return stringOf(hint[QString::fromLatin1(key)]); }

std::optional<int64_t> EventsChange::hintInteger(const char *key) const { return integerOf(hint[QString::fromLatin1(key)]); }

bool EventsChange::isDelivery() const { return entity == EventsEntity::pullRequest || entity == EventsEntity::deployment; }
// The accessors below do not look at `entity`: deploymentStatus() returns "status" and docTitle()
// returns "title" from whatever change carries that key. Code that needs the value for one kind of
// entity has to check `entity` first.
std::optional<QString> EventsChange::conversationId() const { return hintString("conversation_id"); }
std::optional<QString> EventsChange::snippet() const { return hintString("snippet"); }
std::optional<QString> EventsChange::appId() const { return hintString("app_id"); }
std::optional<int64_t> EventsChange::pullRequestNumber() const { return hintInteger("pr_number"); }
std::optional<QString> EventsChange::ciStatus() const { return hintString("ci_status"); }
std::optional<QString> EventsChange::deploymentId() const { return hintString("deployment_id"); }
std::optional<QString> EventsChange::deploymentStatus() const { return hintString("status"); }
std::optional<QString> EventsChange::docTitle() const { return hintString("title"); }
std::optional<QString> EventsChange::slug() const { return hintString("slug"); }
std::optional<QString> EventsChange::folderId() const { return hintString("folder_id"); }
std::optional<QString> EventsChange::blockId() const { return hintString("block_id"); }
std::optional<QString> EventsChange::blockOp() const { return hintString("op"); }
std::optional<QString> EventsChange::blockSlot() const { return hintString("slot"); }
std::optional<int64_t> EventsChange::docVersion() const { return hintInteger("version"); }

std::optional<QString> EventsChange::actorKind() const
{
    // "actor_kind" wins when it holds text; "created_by_kind" is read only when it does not.
    if (auto kind = hintString("actor_kind"))
        return kind;
    return hintString("created_by_kind");
}

std::optional<int64_t> EventsFrame::seq() const
{
    return std::visit(
        [](const auto &payload) -> std::optional<int64_t> {
            // The branch must be chosen at compile time, because Unavailable has no `seq` member
            // and a plain `if` would not compile for it. A new payload type needs either that
            // member or a branch of its own.
            if constexpr (std::is_same_v<std::decay_t<decltype(payload)>, Unavailable>)
                return std::nullopt;
            else
                return payload.seq;
        },
        payload_);
}

std::optional<EventsFrame> EventsFrame::decode(const SSEFrame &frame)
{
    // A frame whose bytes are not UTF-8 arrived damaged and is dropped like any other unreadable one.
    if (!frame.data.isValidUtf8())
        return std::nullopt;
    JSONValue data;
    try {
        data = JSONValue::parse(frame.data);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    auto member = [&](const char *key) { return data[QString::fromLatin1(key)]; };
    // Read ahead of the branches because they treat a missing number differently: hello, change
    // and notification are dropped without it, resync is not.
    const std::optional<int64_t> seq = integerOf(member("seq"));

    if (frame.event == u"hello") {
        if (!seq)
            return std::nullopt;
        EventsHello hello{*seq, stringOf(member("workspace")).value_or(QString()),
                          integerOf(member("unread_count")).value_or(0), countsOf(member("by_workspace")),
                          stringOf(member("server_time")).value_or(QString())};
        return EventsFrame(std::move(hello));
    }
    if (frame.event == u"change") {
        auto kind = stringOf(member("kind"));
        auto entity = stringOf(member("entity"));
        auto id = stringOf(member("id"));
        if (!seq || !kind || !entity || !id)
            return std::nullopt;
        // A missing actor stays none, and a missing hint becomes an empty object, the same as the
        // field's default.
        EventsChange change{*seq, *kind, *entity, *id, stringOf(member("actor")),
                            member("hint").value_or(JSONValue(JSONValue::Object{}))};
        return EventsFrame(std::move(change));
    }
    if (frame.event == u"notification") {
        auto kind = stringOf(member("kind"));
        if (!seq || !kind)
            return std::nullopt;
        // Only `seq` and `kind` are required here. A missing id becomes an empty string and a
        // missing unread count becomes 0, which reads the same as a count of zero sent by the
        // server.
        EventsNotification notification{*seq,
                                        *kind,
                                        stringOf(member("id")).value_or(QString()),
                                        notificationOf(member("notification")),
                                        integerOf(member("unread_count")).value_or(0),
                                        countsOf(member("by_workspace"))};
        return EventsFrame(std::move(notification));
    }
    if (frame.event == u"resync") {
        auto reason = stringOf(member("reason"));
        if (!reason)
            return std::nullopt;
        // A resync without a number is still delivered, with 0 in its place: data of {"reason":
        // "gap"} gives a frame whose seq() is 0, not none.
        return resync(*reason, seq.value_or(0));
    }
    return std::nullopt;
}

namespace EventsEntity {

const QSet<QString> &delivery()
{
    // Built once, on the first call, with thread-safe initialisation; later calls share the same
    // set. EventsChange::isDelivery() compares with these two words directly, so a word added here
    // has to be added there too.
    static const QSet<QString> words{pullRequest, deployment};
    return words;
}

const QSet<QString> &workspaceDocs()
{
    static const QSet<QString> words{doc, folder, presentation};
    return words;
}

} // namespace EventsEntity

} // namespace VornAPIKit
