/*
 * Turns chats into a JSON document and back, and keeps that document in a file. On the way out,
 * kept picks the chats worth saving, Chat::of and Row::of copy them into plain records, encoded
 * writes each record as text and join pastes the texts into one document. On the way in, read
 * decodes the records and Chat::chat rebuilds live chats from them. VornChatArchiveParts holds the
 * encoded text of each kept chat between saves, so that only changed chats are encoded again.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatArchive.h"

#include "OxbaneStudio/Model/Zorlo/VornAgentWireJSON.h"
#include "OxbaneStudio/Model/Zorlo/VornChat.h"

#include "RuruvavOzed/Song/AtomicFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

namespace OxbaneStudio {

using VornAPIKit::JSONDecoder;
using nlohmann::json;

namespace {

const QDateTime &referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

std::string utf8(const QString &text) { return text.toStdString(); }

json textList(const QStringList &texts)
{
    json list = json::array();
    for (const QString &text : texts)
        list.push_back(utf8(text));
    return list;
}

QStringList textList(const JSONDecoder &decoder)
{
    QStringList texts;
    for (size_t i = 0; i < decoder.count(); ++i)
        texts.push_back(decoder.element(i).string());
    return texts;
}

// A missing value leaves its key out of the object, while an empty string that is present is still
// written.
void put(json &object, const char *key, const std::optional<QString> &value)
{
    if (value)
        object[key] = utf8(*value);
}

std::optional<int64_t> optionalInteger(const JSONDecoder &decoder, const char *key)
{
    const auto member = decoder.optionalMember(QString::fromLatin1(key));
    return member ? std::optional<int64_t>(member->int64()) : std::nullopt;
}

// A failed device call keeps its first non-empty output line as the step's message.
QString firstLine(const QString &output)
{
    // The output "\n\nNo such file\nmore" gives "No such file". The empty piece inside a CR LF
    // pair is skipped like any empty line, and output made only of line breaks is returned as it
    // is.
    static const QRegularExpression newlines(QStringLiteral("[\\n\\r\\x{000B}\\f\\x{0085}\\x{2028}\\x{2029}]"));
    for (const QString &line : output.split(newlines)) {
        if (!line.isEmpty())
            return line;
    }
    return output;
}

// These names go into the file, and Row::entry finds the kind by comparing against them. Renaming
// one would make rows saved under the old name disappear on loading.
const char *kindName(VornChatEntry::Kind kind)
{
    switch (kind) {
    case VornChatEntry::Kind::user: return "user";
    case VornChatEntry::Kind::assistant: return "assistant";
    case VornChatEntry::Kind::tool: break;
    }
    return "tool";
}

} // namespace

// Dates are stored as seconds from the start of 2001 in UTC, with milliseconds as the fraction:
// one minute and 1500 ms after it gives 61500 ms, stored as 61.5. Earlier dates come out negative.
double VornChatArchive::seconds(const QDateTime &date)
{
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

// Rounds instead of truncating, since a product that lands just under a whole millisecond would
// otherwise come back one millisecond early.
QDateTime VornChatArchive::date(double seconds)
{
    return referenceDate().addMSecs(std::llround(seconds * 1000.0));
}

VornChatArchive::Row VornChatArchive::Row::of(const VornChatEntry &entry)
{
    Row row;
    row.kind = QString::fromLatin1(kindName(entry.kind));
    row.text = entry.text;
    row.title = entry.title;
    row.attachmentNames = entry.attachmentNames;
    if (entry.kind == VornChatEntry::Kind::tool)
        row.role = VornChatEntry::archiveName(entry.role);
    // The index means something only beside a list of versions, so the two are stored together or
    // not at all.
    if (!entry.versions.isEmpty()) {
        row.versions = entry.versions;
        row.version = entry.version;
    }
    row.call = entry.call;
    row.thought = entry.thought;
    row.thoughtSeconds = entry.thoughtSeconds;
    row.app = entry.app;
    row.doc = entry.doc;
    row.failed = entry.archivedFailure();
    return row;
}

// Gives nothing for a kind it does not know, and Chat::chat then leaves that row out. Role, call,
// app, doc and outcome are restored for tool rows only.
std::optional<VornChatEntry> VornChatArchive::Row::entry() const
{
    using Kind = VornChatEntry::Kind;
    std::optional<Kind> entryKind;
    for (Kind candidate : {Kind::user, Kind::assistant, Kind::tool}) {
        if (kind == QLatin1String(kindName(candidate)))
            entryKind = candidate;
    }
    if (!entryKind)
        return std::nullopt;
    VornChatEntry entry{.kind = *entryKind, .text = text, .title = title, .attachmentNames = attachmentNames};
    entry.thought = thought;
    entry.thoughtSeconds = thoughtSeconds;
    if (*entryKind == Kind::tool) {
        entry.role = VornChatEntry::roleNamed(role);
        entry.call = call;
        entry.app = app;
        entry.doc = doc;
        if (entry.role == VornChatEntry::Role::step) {
            // A restored step is either done or failed. A stored call decides by its own ok flag,
            // and `failed` is consulted only when there is no call; with neither, the step counts
            // as done.
            if (!call)
                entry.outcome = failed ? VornChatEntry::Outcome(VornChatEntry::Failed{*failed}) : VornChatEntry::Done{};
            else if (call->ok)
                entry.outcome = VornChatEntry::Done{};
            else
                entry.outcome = VornChatEntry::Failed{firstLine(call->output)};
        }
    }
    if (!versions.isEmpty()) {
        entry.versions = versions;
        // The stored index is forced into the list: with three versions, 7 becomes 2, -1 becomes 0
        // and a missing one becomes 2, the latest. The check for an empty list has to come first,
        // because the upper bound would be -1 and std::clamp needs its bounds in order.
        const int64_t last = versions.size() - 1;
        entry.version = std::clamp<int64_t>(version.value_or(last), 0, last);
    }
    return entry;
}

json VornChatArchive::Row::json() const
{
    // Spelled out in full because inside this member function plain `json` names the function
    // itself.
    nlohmann::json object = {{"kind", utf8(kind)}, {"text", utf8(text)}};
    put(object, "title", title);
    if (!attachmentNames.isEmpty())
        object["attachmentNames"] = textList(attachmentNames);
    put(object, "role", role);
    if (!versions.isEmpty()) {
        object["versions"] = textList(versions);
        object["version"] = version.value_or(versions.size() - 1);
    }
    if (call)
        object["call"] = call->json();
    put(object, "thought", thought);
    if (thoughtSeconds)
        object["thoughtSeconds"] = *thoughtSeconds;
    if (app)
        object["app"] = app->json();
    if (doc)
        object["doc"] = doc->json();
    put(object, "failed", failed);
    return object;
}

// A DecodingError thrown here is not caught before VornChatArchive::read, so one malformed row
// costs its whole chat. A row whose kind is merely unknown decodes well and is dropped alone,
// later, by Row::entry.
VornChatArchive::Row VornChatArchive::Row::decode(const JSONDecoder &decoder)
{
    Row row;
    row.kind = decoder.member("kind").string();
    row.text = decoder.member("text").string();
    row.title = ZorloWire::optionalText(decoder, "title");
    if (const auto names = decoder.optionalMember("attachmentNames"))
        row.attachmentNames = textList(*names);
    row.role = ZorloWire::optionalText(decoder, "role");
    if (const auto versions = decoder.optionalMember("versions"))
        row.versions = textList(*versions);
    row.version = optionalInteger(decoder, "version");
    if (const auto call = decoder.optionalMember("call"))
        row.call = VornDeviceToolStep::decode(*call);
    row.thought = ZorloWire::optionalText(decoder, "thought");
    row.thoughtSeconds = optionalInteger(decoder, "thoughtSeconds");
    if (const auto app = decoder.optionalMember("app"))
        row.app = VornChatAppRef::decode(*app);
    if (const auto doc = decoder.optionalMember("doc"))
        row.doc = VornChatDocRef::decode(*doc);
    row.failed = ZorloWire::optionalText(decoder, "failed");
    return row;
}

VornChatArchive::Chat VornChatArchive::Chat::of(const VornChat &chat)
{
    // Filled by position, so the values must stay in the order of the record's fields. The empty
    // braces are the rows, added below.
    Chat record{chat.id,        chat.createdAt,  chat.updatedAt(), chat.conversationID, chat.storedTitle(), {}, chat.thinks(),
                chat.approvedTools()};
    // Reading through transcript() first brings a followed row up to its stream, so a chat saved
    // in the middle of an answer includes the text received so far.
    for (const VornChatEntry &entry : chat.transcript())
        record.rows.push_back(Row::of(entry));
    return record;
}

std::shared_ptr<VornChat> VornChatArchive::Chat::chat(VornMonotonicClock clock) const
{
    auto restored = std::make_shared<VornChat>(id, createdAt, std::move(clock));
    // The constructor sets updatedAt to createdAt, so the saved time has to be put back, or kept
    // would rank the chat by its creation.
    restored->setUpdatedAt(updatedAt);
    restored->conversationID = conversationID;
    restored->setStoredTitle(title);
    restored->setThinks(thinks);
    restored->setApprovedTools(approvedTools);
    std::vector<VornChatEntry> transcript;
    for (const Row &row : rows) {
        // Rows without an entry are skipped, and an archive later made from this chat no longer
        // has them.
        if (auto entry = row.entry())
            transcript.push_back(std::move(*entry));
    }
    restored->setTranscript(std::move(transcript));
    return restored;
}

json VornChatArchive::Chat::json() const
{
    nlohmann::json object = {{"id", utf8(id)}, {"createdAt", seconds(createdAt)}, {"updatedAt", seconds(updatedAt)}};
    put(object, "conversationID", conversationID);
    put(object, "title", title);
    nlohmann::json list = nlohmann::json::array();
    for (const Row &row : rows)
        list.push_back(row.json());
    object["rows"] = std::move(list);
    // Written only when true, and the approved tools only when there are some; decode leaves the
    // fields at their defaults when the keys are absent.
    if (thinks)
        object["thinks"] = true;
    if (!approvedTools.empty()) {
        nlohmann::json names = nlohmann::json::array();
        for (const QString &name : approvedTools) // a std::set is already in ascending order
            names.push_back(utf8(name));
        object["approvedTools"] = std::move(names);
    }
    return object;
}

VornChatArchive::Chat VornChatArchive::Chat::decode(const JSONDecoder &decoder)
{
    Chat chat;
    chat.id = decoder.member("id").string();
    chat.createdAt = date(decoder.member("createdAt").number());
    chat.updatedAt = date(decoder.member("updatedAt").number());
    chat.conversationID = ZorloWire::optionalText(decoder, "conversationID");
    chat.title = ZorloWire::optionalText(decoder, "title");
    const JSONDecoder rows = decoder.member("rows");
    for (size_t i = 0; i < rows.count(); ++i)
        chat.rows.push_back(Row::decode(rows.element(i)));
    if (const auto thinks = decoder.optionalMember("thinks"))
        chat.thinks = thinks->boolean();
    if (const auto names = decoder.optionalMember("approvedTools")) {
        for (const QString &name : textList(*names))
            chat.approvedTools.insert(name);
    }
    return chat;
}

// Chats without rows are left out, even when they hold a draft. The result points into the
// caller's chats and is good only while those are alive.
std::vector<const VornChat *> VornChatArchive::kept(const std::vector<std::shared_ptr<VornChat>> &chats)
{
    std::vector<const VornChat *> kept;
    for (const auto &chat : chats) {
        if (!chat->transcript().empty())
            kept.push_back(chat.get());
    }
    // Newest first, so that the cut to chatLimit drops the chats left untouched longest. Chats
    // with equal times keep the order they came in.
    std::stable_sort(kept.begin(), kept.end(), [](const VornChat *a, const VornChat *b) { return a->updatedAt() > b->updatedAt(); });
    if (kept.size() > size_t(chatLimit))
        kept.resize(chatLimit);
    return kept;
}

VornChatArchive VornChatArchive::of(const std::vector<std::shared_ptr<VornChat>> &chats)
{
    VornChatArchive archive;
    for (const VornChat *chat : kept(chats))
        archive.chats.push_back(Chat::of(*chat));
    return archive;
}

std::shared_ptr<const std::string> VornChatArchive::encoded(const Chat &chat)
{
    // Compact output with non-ASCII text left as UTF-8. The replace handler puts U+FFFD in place
    // of invalid bytes, where the default handler would throw and the chat could not be saved.
    return std::make_shared<const std::string>(chat.json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

QByteArray VornChatArchive::data() const
{
    std::vector<std::shared_ptr<const std::string>> parts;
    for (const Chat &chat : chats)
        parts.push_back(encoded(chat));
    return join(parts);
}

// The parts are pasted in unparsed, so each must already be a complete JSON value.
QByteArray VornChatArchive::join(const std::vector<std::shared_ptr<const std::string>> &encoded)
{
    // The compact form of {"chats": [...]}, a document of one member.
    static constexpr std::string_view head = R"({"chats":[)";
    static constexpr std::string_view tail = "]}";
    // Counts one byte per chat for commas, one more than needed when there are chats. Two chats of
    // 40 and 60 bytes reserve 10 + 2 + 2 + 100 = 114 and use 113, so the appends do not
    // reallocate.
    qsizetype size = qsizetype(head.size() + tail.size() + encoded.size());
    for (const auto &chat : encoded)
        size += qsizetype(chat->size());
    QByteArray bytes;
    bytes.reserve(size);
    bytes.append(head.data(), qsizetype(head.size()));
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (i > 0)
            bytes.append(',');
        bytes.append(encoded[i]->data(), qsizetype(encoded[i]->size()));
    }
    bytes.append(tail.data(), qsizetype(tail.size()));
    return bytes;
}

std::vector<std::shared_ptr<const std::string>> VornChatArchiveParts::of(const std::vector<std::shared_ptr<VornChat>> &chats)
{
    std::map<QString, Part> kept;
    std::vector<std::shared_ptr<const std::string>> encoded;
    for (const VornChat *chat : VornChatArchive::kept(chats)) {
        // Asking for the revision also writes any waiting stream text into the row, which moves
        // the number. Read before the comparison, it keeps a text that lacks the newest tokens
        // from being reused.
        const uint64_t revision = chat->revision();
        Part part;
        // The conversation is compared separately because setting it does not move the revision: a
        // chat still at revision 41 that has since gained a conversationID is encoded again.
        if (const auto found = parts_.find(chat->id);
            found != parts_.end() && found->second.revision == revision && found->second.conversationID == chat->conversationID)
            part = std::move(found->second);
        else
            part = Part{revision, chat->conversationID, VornChatArchive::encoded(VornChatArchive::Chat::of(*chat))};
        // Must come before the move below, which would leave this pointer empty.
        encoded.push_back(part.encoded);
        kept.emplace(chat->id, std::move(part));
    }
    // Replacing the whole map forgets chats that are no longer kept, and also the old entries
    // whose contents were moved out above.
    parts_ = std::move(kept);
    return encoded;
}

// A DecodingError does not leave this function; `damaged` reports that something was lost. Bytes
// that do not parse give no chats and the flag, while three chats with a malformed second give two
// chats and the flag.
VornChatArchive::Reading VornChatArchive::read(const QByteArray &bytes)
{
    Reading reading;
    nlohmann::json document;
    try {
        document = JSONDecoder::parseBytes(bytes);
        const JSONDecoder chats = JSONDecoder(document).member("chats");
        for (size_t i = 0; i < chats.count(); ++i) {
            // One malformed chat costs that chat only: the rest of the user's history comes back.
            try {
                reading.chats.push_back(Chat::decode(chats.element(i)));
            } catch (const VornAPIKit::DecodingError &) {
                reading.damaged = true;
            }
        }
    } catch (const VornAPIKit::DecodingError &) {
        reading.damaged = true;
    }
    return reading;
}

std::optional<QByteArray> VornChatArchiveFile::read() const
{
    const std::filesystem::path path = path_.toStdString();
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // present and goes on to the read instead of passing for an archive that was never written.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return std::nullopt;
    return QByteArray::fromStdString(RuruvavOzed::AtomicFile::read(path));
}

void VornChatArchiveFile::write(const QByteArray &bytes) const
{
    // absolutePath yields a full folder path even when path_ is a bare file name. The folder is
    // created first, so the first save works where none exists yet.
    const QString folder = QFileInfo(path_).absolutePath();
    std::filesystem::create_directories(folder.toStdString());
    // A person's chats: for their eyes only, also where others may read their home folder.
    RuruvavOzed::AtomicFile::write(path_.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())),
                                   RuruvavOzed::AtomicFile::Readers::owner);
}

QString VornChatArchiveFile::moveAside() const
{
    // Asks for the same owner-only access as write, so a file set aside is no more readable than
    // the archive was.
    return QString::fromStdString(RuruvavOzed::AtomicFile::moveAside(path_.toStdString(), RuruvavOzed::AtomicFile::Readers::owner).string());
}

void VornChatArchiveFile::removeLeftovers() const
{
    const QFileInfo file(path_);
    RuruvavOzed::AtomicFile::removeLeftovers(file.absolutePath().toStdString(), {file.fileName().toStdString()});
}

} // namespace OxbaneStudio
