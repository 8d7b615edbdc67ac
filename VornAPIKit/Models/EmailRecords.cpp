/*
 * Turns mail JSON into records and back: accounts, threads, messages, saved files and outgoing
 * mail. Word tables tie the folder, triage and outbound enums to their wire words and labels,
 * while an outgoing mail keeps its status as raw text and maps it to the enum only when asked.
 * Decoding leans on fallbacks, so a sparse thread or message still gives usable values. Changes
 * are made through with, which returns an altered copy and leaves the original alone. For outgoing
 * mail, make and with both settle the attachment total that attachmentsRoom measures against the
 * limit.
 */
#include "VornAPIKit/Models/EmailRecords.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <limits>

namespace VornAPIKit {

namespace {

// Pairs the word used on the wire with the label shown to people. A row's position in its table is
// the value of its enum case.
struct EmailWordRow {
    const char *raw;
    const char *label;
};

// Rows must stand in the order the enum declares its cases, because rawValue and label index by
// the case's number and emailWordCase casts a row number back. A row put in the middle of one side
// only would shift the later words without a compile error.
constexpr EmailWordRow emailFolderRows[] = {{"inbox", "Inbox"},     {"unread", "Unread"}, {"priority", "Priority"},
                                            {"archive", "Archive"}, {"sent", "Sent"},     {"all", "All"}};
constexpr EmailWordRow emailTriageRows[] = {{"read", "Mark read"}, {"unread", "Mark unread"}, {"archive", "Archive"},
                                            {"trash", "Trash"},    {"star", "Star"},          {"unstar", "Unstar"},
                                            {"spam", "Spam"}};
// One label holds an ellipsis, which is not Latin-1, so label for this table decodes UTF-8;
// fromLatin1 would show the character's bytes as separate letters. The raw words are plain ASCII.
constexpr EmailWordRow emailOutboundRows[] = {{"draft", "Draft"}, {"pending_approval", "Waiting for you"},
                                              {"approved", "Sending\u2026"}, {"sent", "Sent"},
                                              {"denied", "Discarded"}, {"failed", "Failed"}};

// Scans the table for an exact, case-sensitive match and turns the row number into the enum case:
// "trash" is row 3 of the triage table and gives Enum(3). N comes from the array itself, so a
// longer table needs no change here. An unknown word gives no value, and the caller decides what
// that means.
template<typename Enum, size_t N>
std::optional<Enum> emailWordCase(const EmailWordRow (&rows)[N], const QString &raw)
{
    for (size_t i = 0; i < N; ++i)
        if (raw == QLatin1StringView(rows[i].raw))
            return Enum(i);
    return std::nullopt;
}

// A recipient field: a list of texts as sent, else one text cut at commas into trimmed, non-blank
// pieces, else nothing; any other shape reads as no recipients rather than failing the message.
QStringList emailAddresses(const WireReader &r, const char *key)
{
    const std::optional<nlohmann::json> value = r.find(key);
    if (!value)
        return {};
    if (value->is_array()) {
        // One unreadable entry empties the whole field, not just that entry. The error is caught
        // here so that a bad recipient list does not cost the reader the rest of the message.
        try {
            return r.texts(key);
        } catch (const DecodingError &) {
            return {};
        }
    }
    if (!value->is_string())
        return {};
    QStringList addresses;
    for (const QString &piece : QString::fromStdString(value->get<std::string>()).split(u',', Qt::SkipEmptyParts)) {
        const QString address = trimmedHorizontal(piece);
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

// Shared by threads and messages so both name a sender the same way: the name, else the address,
// else a fixed phrase. Only an empty name is passed over; one made of spaces is returned as it is.
QString fromLabelOf(const QString &name, const QString &email)
{
    if (!name.isEmpty())
        return name;
    return email.isEmpty() ? QStringLiteral("Unknown sender") : email;
}

// Adds without signed overflow, which would be undefined behaviour in C++. A sum leaves the range
// only when both numbers have the same sign, so the sign of b tells which end was crossed: the
// maximum plus 1 stays the maximum, and the minimum plus -1 stays the minimum.
int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace

// The index is not range-checked, so the value must be one of the declared cases with a row in the
// table.
QString rawValue(VornEmailFolder folder) { return QString::fromLatin1(emailFolderRows[size_t(folder)].raw); }
QString label(VornEmailFolder folder) { return QString::fromLatin1(emailFolderRows[size_t(folder)].label); }
std::optional<VornEmailFolder> emailFolder(const QString &raw) { return emailWordCase<VornEmailFolder>(emailFolderRows, raw); }
// The forgiving form, for words as people write them: " Inbox " finds the inbox here, while
// emailFolder accepts only the exact wire word.
std::optional<VornEmailFolder> emailFolderOfWord(const QString &word) { return emailFolder(word.trimmed().toLower()); }

QString rawValue(VornEmailTriage triage) { return QString::fromLatin1(emailTriageRows[size_t(triage)].raw); }
QString label(VornEmailTriage triage) { return QString::fromLatin1(emailTriageRows[size_t(triage)].label); }
// True for the actions that take a thread out of the inbox list; read, unread, star and unstar
// answer false. A new action answers false until it is named here.
bool leavesInbox(VornEmailTriage triage)
{
    return triage == VornEmailTriage::archive || triage == VornEmailTriage::trash || triage == VornEmailTriage::spam;
}
std::optional<VornEmailTriage> emailTriage(const QString &raw) { return emailWordCase<VornEmailTriage>(emailTriageRows, raw); }

QString rawValue(VornEmailOutboundStatus status) { return QString::fromLatin1(emailOutboundRows[size_t(status)].raw); }
QString label(VornEmailOutboundStatus status) { return QString::fromUtf8(emailOutboundRows[size_t(status)].label); }
// A failed mail can be edited again, as can a draft or one awaiting approval. Approved, sent and
// denied mail is locked.
bool isEditable(VornEmailOutboundStatus status)
{
    return status == VornEmailOutboundStatus::draft || status == VornEmailOutboundStatus::pendingApproval ||
           status == VornEmailOutboundStatus::failed;
}
std::optional<VornEmailOutboundStatus> emailOutboundStatus(const QString &raw)
{
    return emailWordCase<VornEmailOutboundStatus>(emailOutboundRows, raw);
}

VornEmailAccount VornEmailAccount::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The fallbacks favour a working account: with the flags missing it counts as active and not
    // revoked.
    return {r.text("id", {}), r.text("email", {}), r.flag("is_active", true), r.text("sync_status", {}),
            r.optionalText("last_synced_at"), r.flag("revoked", false)};
}

nlohmann::ordered_json VornEmailAccount::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("email", email)
        .flag("is_active", isActive)
        .text("sync_status", syncStatus)
        .text("last_synced_at", lastSyncedAt)
        .flag("revoked", revoked)
        .done();
}

VornEmailAccounts VornEmailAccounts::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornEmailAccounts accounts;
    accounts.accounts = r.listOr<VornEmailAccount>("accounts");
    const QString path = r.text("connect_path", {});
    // A missing path and an empty one are treated alike, because both arrive here as an empty
    // text; either way the default path is used.
    accounts.connectPath = path.isEmpty() ? defaultConnectPath : path;
    accounts.sendEnabled = r.flag("send_enabled", false);
    return accounts;
}

nlohmann::ordered_json VornEmailAccounts::toWire() const
{
    return WireWriter().records("accounts", accounts).text("connect_path", connectPath).flag("send_enabled", sendEnabled).done();
}

VornEmailSummaryPrefs VornEmailSummaryPrefs::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The summary counts as enabled unless the answer says otherwise. The hour is taken as sent,
    // with no check that it lies between 0 and 23.
    return {r.flag("enabled", true), r.optionalInteger("hour_utc"), r.optionalText("last_summarized_at"),
            r.optionalText("folder_id")};
}

nlohmann::ordered_json VornEmailSummaryPrefs::toWire() const
{
    return WireWriter()
        .flag("enabled", enabled)
        .integer("hour_utc", hourUtc)
        .text("last_summarized_at", lastSummarizedAt)
        .text("folder_id", folderId)
        .done();
}

// The parameter hides the member of the same name, so a bare "enabled" in this body is the
// argument.
VornEmailSummaryPrefs VornEmailSummaryPrefs::with(bool enabled) const
{
    VornEmailSummaryPrefs copy = *this;
    copy.enabled = enabled;
    return copy;
}

VornEmailThread VornEmailThread::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornEmailThread t;
    t.id = r.text("id", {});
    t.accountId = r.text("account_id", {});
    t.accountEmail = r.text("account_email", {});
    t.subject = r.text("subject", {});
    t.snippet = r.text("snippet", {});
    t.fromName = r.text("from_name", {});
    t.fromEmail = r.text("from_email", {});
    t.isUnread = r.flag("is_unread", false);
    // A thread with no count given is taken to hold one message, not none.
    t.messageCount = r.integer("message_count", 1);
    t.lastMessageAt = r.optionalText("last_message_at");
    t.hasAttachments = r.flag("has_attachments", false);
    t.gold = r.flag("gold", false);
    t.lead = r.flag("lead", false);
    t.labels = r.textsOr("labels");
    return t;
}

nlohmann::ordered_json VornEmailThread::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("account_id", accountId)
        .text("account_email", accountEmail)
        .text("subject", subject)
        .text("snippet", snippet)
        .text("from_name", fromName)
        .text("from_email", fromEmail)
        .flag("is_unread", isUnread)
        .integer("message_count", messageCount)
        .text("last_message_at", lastMessageAt)
        .flag("has_attachments", hasAttachments)
        .flag("gold", gold)
        .flag("lead", lead)
        .texts("labels", labels)
        .done();
}

// An unset argument keeps the current value. Passing an empty list is different from passing none:
// it clears the labels.
VornEmailThread VornEmailThread::with(std::optional<bool> unread, std::optional<QStringList> newLabels) const
{
    VornEmailThread copy = *this;
    if (unread)
        copy.isUnread = *unread;
    // Moving is fine because the argument was taken by value and belongs to this call.
    if (newLabels)
        copy.labels = std::move(*newLabels);
    return copy;
}

QString VornEmailThread::fromLabel() const { return fromLabelOf(fromName, fromEmail); }
QString VornEmailThread::subjectLabel() const { return subject.isEmpty() ? QStringLiteral("(No subject)") : subject; }

// Compares in upper case, so "starred" and "Starred" count as well as "STARRED". The star is only
// a label and has no field of its own, so changing it means handing with a new label list.
bool VornEmailThread::isStarred() const
{
    return std::any_of(labels.begin(), labels.end(), [](const QString &l) { return l.toUpper() == u"STARRED"; });
}

VornEmailThreadPage VornEmailThreadPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The folder comes back as plain text and is not mapped to VornEmailFolder, so a word outside
    // the table does not fail the page.
    return {r.listOr<VornEmailThread>("threads"), r.flag("has_more", false), r.optionalText("folder"),
            r.optionalText("account")};
}

nlohmann::ordered_json VornEmailThreadPage::toWire() const
{
    return WireWriter()
        .records("threads", threads)
        .flag("has_more", hasMore)
        .text("folder", folder)
        .text("account", account)
        .done();
}

VornEmailAttachment VornEmailAttachment::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id", {}), r.text("filename", {}), r.text("mime_type", {}), r.optionalInteger("size"), r.text("href", {})};
}

nlohmann::ordered_json VornEmailAttachment::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("filename", filename)
        .text("mime_type", mimeType)
        .integer("size", size)
        .text("href", href)
        .done();
}

// Gives a nameless attachment a file name to save under. The sent name is returned unchanged, with
// no characters replaced.
QString VornEmailAttachment::saveName() const { return filename.isEmpty() ? QStringLiteral("attachment") : filename; }

VornEmailMessage VornEmailMessage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornEmailMessage m;
    m.id = r.text("id", {});
    m.fromName = r.text("from_name", {});
    m.fromEmail = r.text("from_email", {});
    // Goes through emailAddresses because recipients may come as a list or as one text with
    // commas.
    m.to = emailAddresses(r, "to");
    m.cc = emailAddresses(r, "cc");
    m.date = r.optionalText("date");
    m.isUnread = r.flag("is_unread", false);
    m.snippet = r.text("snippet", {});
    m.bodyText = r.optionalText("body_text");
    m.bodyHtml = r.optionalText("body_html");
    m.attachments = r.listOr<VornEmailAttachment>("attachments");
    // Needs the attachments read first, since a missing flag is derived from them: two attachments
    // and no flag give true. A flag that was sent wins, even if it disagrees with the list.
    m.hasAttachments = r.flag("has_attachments", !m.attachments.isEmpty());
    return m;
}

nlohmann::ordered_json VornEmailMessage::toWire() const
{
    // Recipients go out as lists even when they came in as one text with commas, so a round trip
    // can change the shape of "to" and "cc".
    return WireWriter()
        .text("id", id)
        .text("from_name", fromName)
        .text("from_email", fromEmail)
        .texts("to", to)
        .texts("cc", cc)
        .text("date", date)
        .flag("is_unread", isUnread)
        .text("snippet", snippet)
        .text("body_text", bodyText)
        .text("body_html", bodyHtml)
        .flag("has_attachments", hasAttachments)
        .records("attachments", attachments)
        .done();
}

QString VornEmailMessage::fromLabel() const { return fromLabelOf(fromName, fromEmail); }

VornEmailThreadDetail VornEmailThreadDetail::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.record<VornEmailThread>("thread"), r.listOr<VornEmailMessage>("messages"), r.optionalText("note")};
}

nlohmann::ordered_json VornEmailThreadDetail::toWire() const
{
    return WireWriter().record("thread", thread).records("messages", messages).text("note", note).done();
}

// Replaces the thread and keeps the messages and note. The messages have unread flags of their
// own, and marking the thread read does not touch them.
VornEmailThreadDetail VornEmailThreadDetail::with(VornEmailThread newThread) const
{
    return {std::move(newThread), messages, note};
}

// Narrows the library to two words: "images" is kept, and anything else, including "Images" and an
// empty text, becomes "files".
VornEmailSavedFile VornEmailSavedFile::make(QString id, QString name, QString mimeType, std::optional<int64_t> size,
                                            QString href, const QString &library, QString fromThread, QString messageId,
                                            QString attachmentId, std::optional<QString> note)
{
    return {std::move(id),         std::move(name),      std::move(mimeType),
            size,                  std::move(href),      library == u"images" ? library : QStringLiteral("files"),
            std::move(fromThread), std::move(messageId), std::move(attachmentId),
            std::move(note)};
}

VornEmailSavedFile VornEmailSavedFile::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    const JSONDecoder fileAt = r.at("file");
    const WireReader file(fileAt);
    // The file's own fields come from under "file" only; copies beside it are not read.
    const QString id = file.text("id");
    // A library that gives no text is passed on as empty, which make turns into "files".
    return make(id, file.text("name", {}), file.text("mime_type", {}), file.optionalInteger("size"), file.text("href", {}),
                r.lenientText("library").value_or(QString()), r.text("from_thread", {}), r.text("message_id", {}),
                r.text("attachment_id", {}), r.optionalText("note"));
}

// Goes by the same test as make, so any library other than "images" is described as Uploads.
QString VornEmailSavedFile::libraryWords() const
{
    return library == u"images" ? QStringLiteral("the image library") : QStringLiteral("Uploads");
}

VornEmailTriageOutcome VornEmailTriageOutcome::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornEmailTriageOutcome outcome;
    // An answer that leaves out "ok" counts as a success.
    outcome.ok = r.flag("ok", true);
    outcome.thread = r.record<VornEmailThread>("thread");
    return outcome;
}

VornEmailOutboundAttachment VornEmailOutboundAttachment::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // An unknown content type falls back to the generic binary type. A missing size becomes 0, so
    // sizeSum counts that file as nothing.
    return {r.text("id"), r.text("file_id", {}), r.text("name", {}), r.integer("size", 0),
            r.text("content_type", QStringLiteral("application/octet-stream"))};
}

nlohmann::ordered_json VornEmailOutboundAttachment::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("file_id", fileId)
        .text("name", name)
        .integer("size", size)
        .text("content_type", contentType)
        .done();
}

// The version is an argument and not a field of this record, so the caller has to supply the one
// these edits belong to.
nlohmann::ordered_json VornEmailOutboundFields::wireBody(int64_t version) const
{
    return WireWriter()
        .integer("version", version)
        .text("to", to)
        .text("cc", cc)
        .text("subject", subject)
        .text("body", body)
        .text("account_id", accountId)
        .done();
}

// Holds the same keys and values as wireBody but not their order: converting to nlohmann::json
// sorts keys by name, so "account_id" comes first and "version" last.
JSONValue VornEmailOutboundFields::wire(int64_t version) const
{
    return JSONValue::fromNlohmann(nlohmann::json(wireBody(version)));
}

// An empty list sums to 0. The total stops at the 64-bit limit instead of wrapping, so absurd
// sizes cannot turn a huge total into a negative one.
int64_t VornEmailOutbound::sizeSum(const QList<VornEmailOutboundAttachment> &attachments)
{
    int64_t sum = 0;
    for (const VornEmailOutboundAttachment &attachment : attachments)
        sum = saturatingAdd(sum, attachment.size);
    return sum;
}

VornEmailOutbound VornEmailOutbound::make(QString id, QString status, int64_t version, QString accountId, QString to,
                                          QString cc, QString subject, QString body, std::optional<QString> threadId,
                                          std::optional<QString> createdBy, std::optional<QString> error,
                                          std::optional<QString> remoteMessageId, std::optional<QString> gmailDraftId,
                                          QString createdAt, QString updatedAt,
                                          QList<VornEmailOutboundAttachment> attachments,
                                          std::optional<int64_t> attachmentsBytes, int64_t attachmentsMaxBytes)
{
    VornEmailOutbound o;
    o.id = std::move(id);
    o.status = std::move(status);
    o.version = version;
    o.accountId = std::move(accountId);
    o.to = std::move(to);
    o.cc = std::move(cc);
    o.subject = std::move(subject);
    o.body = std::move(body);
    o.threadId = std::move(threadId);
    o.createdBy = std::move(createdBy);
    o.error = std::move(error);
    o.remoteMessageId = std::move(remoteMessageId);
    o.gmailDraftId = std::move(gmailDraftId);
    o.createdAt = std::move(createdAt);
    o.updatedAt = std::move(updatedAt);
    // A total that was given is kept even if it differs from the sum of the files. The sum must be
    // taken before the next line moves the list away, or it would be worked out from the
    // moved-from list.
    o.attachmentsBytes = attachmentsBytes ? *attachmentsBytes : sizeSum(attachments);
    o.attachments = std::move(attachments);
    o.attachmentsMaxBytes = attachmentsMaxBytes;
    return o;
}

VornEmailOutbound VornEmailOutbound::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Reading into locals fixes the order of the reads. The arguments of a call may be evaluated
    // in any order, so with several bad fields it would otherwise be unsettled which one fails
    // first.
    QString id = r.text("id");
    // Kept as text so that a status this code does not know survives being read and written back;
    // state and isEditable interpret it later.
    QString status = r.text("status", QStringLiteral("draft"));
    const int64_t version = r.integer("version", 1);
    QString accountId = r.text("account_id", {});
    QString to = r.text("to", {});
    QString cc = r.text("cc", {});
    QString subject = r.text("subject", {});
    QString body = r.text("body", {});
    auto threadId = r.optionalText("thread_id");
    auto createdBy = r.optionalText("created_by");
    auto error = r.optionalText("error");
    auto remote = r.optionalText("remote_message_id");
    auto draft = r.optionalText("gmail_draft_id");
    QString createdAt = r.text("created_at", {});
    QString updatedAt = r.text("updated_at", {});
    auto attachments = r.listOr<VornEmailOutboundAttachment>("attachments");
    // Left unset when missing, so make can tell "no total given" from a total of 0 and add up the
    // files itself.
    const auto bytes = r.optionalInteger("attachments_bytes");
    const int64_t max = r.integer("attachments_max_bytes", defaultAttachmentsMaxBytes);
    return make(std::move(id), std::move(status), version, std::move(accountId), std::move(to), std::move(cc),
                std::move(subject), std::move(body), std::move(threadId), std::move(createdBy), std::move(error),
                std::move(remote), std::move(draft), std::move(createdAt), std::move(updatedAt), std::move(attachments),
                bytes, max);
}

nlohmann::ordered_json VornEmailOutbound::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("status", status)
        .integer("version", version)
        .text("to", to)
        .text("cc", cc)
        .text("subject", subject)
        .text("body", body)
        .records("attachments", attachments)
        .text("account_id", accountId)
        .text("created_at", createdAt)
        .text("updated_at", updatedAt)
        .integer("attachments_bytes", attachmentsBytes)
        .integer("attachments_max_bytes", attachmentsMaxBytes)
        .text("error", error)
        .text("thread_id", threadId)
        .text("created_by", createdBy)
        .text("remote_message_id", remoteMessageId)
        .text("gmail_draft_id", gmailDraftId)
        .done();
}

// A status outside the table is reported as failed, which gives callers a case they can always
// show.
VornEmailOutboundStatus VornEmailOutbound::state() const
{
    return emailOutboundStatus(status).value_or(VornEmailOutboundStatus::failed);
}

// Asks the table again instead of using state(), because state() turns an unknown status into
// failed, and failed is editable. Here an unknown status stays locked.
bool VornEmailOutbound::isEditable() const
{
    const auto known = emailOutboundStatus(status);
    // The namespace is spelled out because the member function hides the free function of the same
    // name.
    return known && VornAPIKit::isEditable(*known);
}

int64_t VornEmailOutbound::attachmentsRoom() const
{
    // Held at the limit: a negative byte count must not overflow the difference.
    int64_t room = 0;
    // With a limit of 100, 30 bytes used leave 70, and 130 used give -30, which is raised to 0
    // below. When the difference itself does not fit, a negative byte count means it ran past the
    // top, so the room is the maximum; otherwise it ran past the bottom and there is none.
    if (__builtin_sub_overflow(attachmentsMaxBytes, attachmentsBytes, &room))
        return attachmentsBytes < 0 ? std::numeric_limits<int64_t>::max() : 0;
    return std::max<int64_t>(room, 0);
}

// Applies only the changes that are set and keeps the rest. It does not ask isEditable, so the
// caller has to check that before offering an edit.
VornEmailOutbound VornEmailOutbound::with(const Changes &changes) const
{
    VornEmailOutbound copy = *this;
    if (changes.status)
        copy.status = rawValue(*changes.status);
    if (changes.version)
        copy.version = *changes.version;
    // The edited fields are optional one by one: a change that sets only the subject leaves the
    // recipients, body and account as they were.
    if (const auto &fields = changes.fields) {
        if (fields->accountId)
            copy.accountId = *fields->accountId;
        if (fields->to)
            copy.to = *fields->to;
        if (fields->cc)
            copy.cc = *fields->cc;
        if (fields->subject)
            copy.subject = *fields->subject;
        if (fields->body)
            copy.body = *fields->body;
    }
    if (changes.error)
        copy.error = *changes.error;
    if (changes.remoteMessageId)
        copy.remoteMessageId = *changes.remoteMessageId;
    if (changes.gmailDraftId)
        copy.gmailDraftId = *changes.gmailDraftId;
    if (changes.attachments)
        copy.attachments = *changes.attachments;
    if (changes.updatedAt)
        copy.updatedAt = *changes.updatedAt;
    // Recomputed on every copy, after the attachments are settled, even when they did not change.
    // A total from the server that differed from the sum is therefore replaced by the sum, and
    // attachmentsRoom follows it.
    copy.attachmentsBytes = sizeSum(copy.attachments);
    return copy;
}

VornEmailOutboundList VornEmailOutboundList::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<VornEmailOutbound>("outbound")};
}

nlohmann::ordered_json VornEmailOutboundList::toWire() const { return WireWriter().records("outbound", outbound).done(); }

// Qt's hash containers need equal values to have equal hashes. In this and the overloads below, a
// field may be hashed only if equality compares it too.
size_t qHash(const VornEmailAccount &a, size_t seed)
{
    return hashCombine(seed, fieldsHash(a.id, a.email, a.isActive, a.syncStatus, a.lastSyncedAt, a.revoked));
}

size_t qHash(const VornEmailSummaryPrefs &p, size_t seed)
{
    return hashCombine(seed, fieldsHash(p.enabled, p.hourUtc, p.lastSummarizedAt, p.folderId));
}

size_t qHash(const VornEmailThread &t, size_t seed)
{
    return hashCombine(seed, fieldsHash(t.id, t.accountId, t.accountEmail, t.subject, t.snippet, t.fromName, t.fromEmail,
                                        t.isUnread, t.messageCount, t.lastMessageAt, t.hasAttachments, t.gold, t.lead,
                                        t.labels));
}

size_t qHash(const VornEmailAttachment &a, size_t seed)
{
    return hashCombine(seed, fieldsHash(a.id, a.filename, a.mimeType, a.size, a.href));
}

size_t qHash(const VornEmailMessage &m, size_t seed)
{
    // The attachments are hashed apart by recordsHash and then folded in with the plain fields. A
    // new plain field has to be added to this list by hand.
    const size_t fields = fieldsHash(m.id, m.fromName, m.fromEmail, m.to, m.cc, m.date, m.isUnread, m.snippet, m.bodyText,
                                     m.bodyHtml, m.hasAttachments);
    return hashCombine(seed, hashCombine(fields, recordsHash(m.attachments)));
}

size_t qHash(const VornEmailSavedFile &f, size_t seed)
{
    return hashCombine(seed, fieldsHash(f.id, f.name, f.mimeType, f.size, f.href, f.library, f.fromThread, f.messageId,
                                        f.attachmentId, f.note));
}

size_t qHash(const VornEmailOutboundAttachment &a, size_t seed)
{
    return hashCombine(seed, fieldsHash(a.id, a.fileId, a.name, a.size, a.contentType));
}

// The version is not included, as wireBody takes it as an argument.
size_t qHash(const VornEmailOutboundFields &f, size_t seed)
{
    return hashCombine(seed, fieldsHash(f.to, f.cc, f.subject, f.body, f.accountId));
}

size_t qHash(const VornEmailOutbound &o, size_t seed)
{
    // Both the stored total and the attachments go in, so two mails with the same files but
    // different totals can hash apart.
    const size_t fields = fieldsHash(o.id, o.status, o.version, o.accountId, o.to, o.cc, o.subject, o.body, o.threadId,
                                     o.createdBy, o.error, o.remoteMessageId, o.gmailDraftId, o.createdAt, o.updatedAt,
                                     o.attachmentsBytes, o.attachmentsMaxBytes);
    return hashCombine(seed, hashCombine(fields, recordsHash(o.attachments)));
}

} // namespace VornAPIKit
