/*
 * Decodes notifications, their pages and search hits, and writes the first two back. Notifications
 * are strict, so one bad entry fails its page; search hits are lenient and take their members from
 * the table row chosen by their kind. messageTarget() parses the stored link on each call, so the
 * link itself stays as received.
 */
#include "VornAPIKit/Models/VornNotification.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/LenientJSON.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace VornAPIKit {

namespace {

// The members each kind of search hit fills its id, title and detail from.
struct SearchHitMembers {
    SearchHit::Kind kind;
    const char *word;
    const char *id;
    const char *title;
    const char *detail;
};

// Rows must stand in the order of SearchHit::Kind, because word() and SearchHit::decode() use the
// enum value as the index. A row out of place would give one kind the words and members of
// another.
constexpr SearchHitMembers searchHitMembers[] = {
    {SearchHit::Kind::doc, "doc", "id", "title", "snippet"},
    {SearchHit::Kind::task, "task", "task_id", "name", "status"},
    {SearchHit::Kind::app, "app", "app_id", "name", "description"},
    {SearchHit::Kind::message, "message", "conversation_id", "title", "snippet"},
    {SearchHit::Kind::file, "file", "file_id", "name", "content_type"},
    {SearchHit::Kind::device, "device", "device_id", "name", "platform"},
};

} // namespace

VornNotification VornNotification::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornNotification notification;
    notification.id = r.text("id");
    notification.kind = r.text("kind");
    notification.title = r.text("title");
    notification.message = r.optionalText("message");
    notification.link = r.optionalText("link");
    notification.read = r.flag("read");
    notification.createdAt = r.text("created_at");
    return notification;
}

nlohmann::ordered_json VornNotification::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("kind", kind)
        .text("title", title)
        .text("message", message)
        .text("link", link)
        .flag("read", read)
        .text("created_at", createdAt)
        .done();
}

// nlohmann::json sorts its members by key, so the order in which toWire() put them is not kept
// here.
JSONValue VornNotification::toJSON() const { return JSONValue::fromNlohmann(nlohmann::json(toWire())); }

std::optional<VornNotification::MessageTarget> VornNotification::messageTarget() const
{
    if (!link)
        return std::nullopt;
    const QUrl url(*link, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // Empty pieces are skipped, so "/messages/c42/" also gives messages and c42, while "/messages"
    // and "/messages/c42/x" have the wrong count and give no target.
    const QStringList pieces = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() != 2 || pieces[0] != u"messages")
        return std::nullopt;
    MessageTarget target{pieces[1], std::nullopt};
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name != u"workspace")
            continue;
        if (!value.isEmpty())
            target.workspaceId = value;
        // The first workspace item decides, even an empty one: "?workspace=&workspace=w7" leaves
        // the target without a workspace.
        break;
    }
    return target;
}

NotificationPage NotificationPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    NotificationPage page;
    page.notifications = r.listOr<VornNotification>("notifications");
    page.unreadCount = r.integer("unread_count", 0);
    if (r.has("unread_by_workspace")) {
        const JSONDecoder counts = r.at("unread_by_workspace");
        if (!counts.isObject())
            counts.typeMismatch("Dictionary");
        // items() only refers to the object it walks, so the tree gets a name that lives as long
        // as the loop.
        const nlohmann::json members = counts.json();
        // The count is read again through the decoder rather than taken from the pair, so a value
        // that int64() rejects fails the page with the workspace in its path.
        for (const auto &[workspace, count] : members.items())
            page.unreadByWorkspace[QString::fromStdString(workspace)] = counts.member(QString::fromStdString(workspace)).int64();
    }
    return page;
}

nlohmann::ordered_json NotificationPage::toWire() const
{
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    for (const auto &[workspace, count] : unreadByWorkspace)
        counts[workspace.toStdString()] = count;
    return WireWriter()
        .records("notifications", notifications)
        .integer("unread_count", unreadCount)
        .value("unread_by_workspace", std::move(counts))
        .done();
}

QString SearchHit::word(Kind kind) { return QString::fromLatin1(searchHitMembers[size_t(kind)].word); }

std::optional<SearchHit::Kind> SearchHit::kindOfWord(const QString &word)
{
    for (const SearchHitMembers &row : searchHitMembers)
        if (word == QLatin1StringView(row.word))
            return row.kind;
    return std::nullopt;
}

SearchHit SearchHit::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    SearchHit hit;
    const std::optional<QString> word = r.optionalText("kind");
    hit.kind = word ? kindOfWord(*word) : std::nullopt;
    // An unknown or missing kind still yields a hit, with empty texts, so it does not fail the
    // whole search.
    if (!hit.kind)
        return hit;
    const SearchHitMembers &members = searchHitMembers[size_t(*hit.kind)];
    // With kind "task", the members "task_id": "t1", "name": "Ship" and "status": "open" become id
    // t1, title Ship and detail open.
    hit.id = r.lenientText(members.id).value_or(QString());
    hit.title = r.lenientText(members.title).value_or(QString());
    hit.detail = r.lenientText(members.detail).value_or(QString());
    return hit;
}

SearchEnvelope SearchEnvelope::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.list<SearchHit>("results")};
}

// The leading :: is needed, because this overload hides the global qHash inside the namespace.
size_t qHash(SearchHit::Kind kind, size_t seed) { return ::qHash(int(kind), seed); }

} // namespace VornAPIKit
