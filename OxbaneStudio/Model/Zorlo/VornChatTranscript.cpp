/*
 * Converts between the rows a chat shows and the messages a request carries, and writes an answer
 * or an app back into the rows. wireMessages walks the rows once and leaves runs of device steps
 * to appendSteps, which tells it where to go on. The functions hold no state of their own; changes
 * to rows go through the chat's editTranscript. Rows are found again by ID or index inside such an
 * edit, as references into the transcript must not be relied on across one.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatTranscript.h"

#include "OxbaneStudio/Model/Zorlo/VornChat.h"

namespace OxbaneStudio {

namespace {

using EntryKind = VornChatEntry::Kind;

// Receipts, references and app rows are tool rows too, but carry no call; only rows with one can
// be sent as a tool call and its result.
bool isStep(const VornChatEntry &entry) { return entry.kind == EntryKind::tool && entry.call.has_value(); }

// Appends the device steps from `index` as one assistant message with their calls and one tool
// message each; returns the index after them.
size_t appendSteps(std::vector<VornAgentChatMessage> &messages, const std::vector<VornChatEntry> &entries, size_t index,
                   const QString &content)
{
    size_t end = index;
    while (end < entries.size() && isStep(entries[end]))
        ++end;
    // Returning `index` unchanged tells the caller that no step stood here and no message was
    // added.
    if (end == index)
        return index;
    std::vector<VornDeviceToolCall> calls;
    for (size_t i = index; i < end; ++i)
        calls.push_back({entries[i].call->id, entries[i].call->name, entries[i].call->arguments});
    messages.push_back({.role = QStringLiteral("assistant"), .content = content, .toolCalls = std::move(calls)});
    // Results follow in the order of the calls, each tied to its call by the same ID.
    for (size_t i = index; i < end; ++i)
        messages.push_back({.role = QStringLiteral("tool"), .content = entries[i].call->output, .toolCallID = entries[i].call->id});
    return end;
}

// The UTF-8 length of the character starting at `i`, and how many UTF-16 units it takes.
std::pair<int, int> utf8Width(const QString &text, qsizetype i)
{
    const char16_t unit = text.at(i).unicode();
    if (unit < 0x80)
        return {1, 1};
    if (unit < 0x800)
        return {2, 1};
    // A surrogate pair is one character of 4 bytes over 2 units. A surrogate without its partner
    // falls through and counts as 3 bytes over 1 unit.
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
        return {4, 2};
    return {3, 1};
}

} // namespace

std::vector<VornAgentChatMessage> VornChatTranscript::wireMessages(const std::vector<VornChatEntry> &entries,
                                                                   const std::optional<QStringList> &latestImages, bool keepsTools)
{
    std::optional<QUuid> newestAsk;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->kind == EntryKind::user) {
            newestAsk = it->id;
            break;
        }
    }
    std::vector<VornAgentChatMessage> messages;
    size_t index = 0;
    while (index < entries.size()) {
        const VornChatEntry &entry = entries[index];
        switch (entry.kind) {
        case EntryKind::user:
            messages.push_back({.role = QStringLiteral("user"), .content = entry.text,
                                .images = entry.id == newestAsk ? latestImages : std::nullopt});
            ++index;
            break;
        case EntryKind::assistant: {
            const QString text = entry.text.trimmed();
            // The steps right below an answer belong to it, so its text travels as the content of
            // the message that holds the calls. An answer with two steps below becomes one
            // assistant message and two tool messages, and the walk moves on by three rows.
            const size_t after = keepsTools ? appendSteps(messages, entries, index + 1, text) : index + 1;
            // No steps followed, so the answer is sent alone, and a blank one is left out. When
            // steps did follow, the text has already gone out with them.
            if (after == index + 1 && !text.isEmpty())
                messages.push_back({.role = QStringLiteral("assistant"), .content = text});
            index = after;
            break;
        }
        case EntryKind::tool:
            // Steps with no answer row directly above are sent with empty content. For a row that
            // is no step, appendSteps returns `index` itself; the max still moves on by one,
            // without which the loop would never end.
            index = keepsTools ? std::max(index + 1, appendSteps(messages, entries, index, QString())) : index + 1;
            break;
        }
    }
    return messages;
}

std::vector<VornAgentChatMessage> VornChatTranscript::withLine(std::vector<VornAgentChatMessage> messages, const QString &line)
{
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        // Only the newest user message changes; if there is none, the messages come back as they
        // were.
        if (it->role == u"user") {
            it->content = line + QStringLiteral("\n\n") + it->content;
            break;
        }
    }
    return messages;
}

bool VornChatTranscript::hasAsk(const VornChat &chat)
{
    return !chat.draft().trimmed().isEmpty() || !chat.attachments().empty();
}

QString VornChatTranscript::segment(const QString &text, qsizetype utf8Offset)
{
    if (utf8Offset < 1)
        return text;
    // Walk the characters counting their UTF-8 bytes instead of encoding the whole text.
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const auto [width, units] = utf8Width(text, i);
        // Example with "aé€" (1, 2 and 3 bytes): offset 1 is reached exactly at "é", so the result
        // is "é€". Offset 2 falls inside "é", so its last byte is decoded alone and "€" follows
        // it.
        if (bytes + width > utf8Offset) {
            if (bytes == utf8Offset)
                return text.mid(i);
            // The offset cuts this character: its remaining bytes are a broken sequence.
            const QByteArray tail = text.mid(i, units).toUtf8().mid(utf8Offset - bytes);
            return QString::fromUtf8(tail) + text.mid(i + units);
        }
        bytes += width;
        i += units;
    }
    // The offset lies at or past the end, so nothing is left.
    return QString();
}

void VornChatTranscript::close(qsizetype row, const QString &text, VornChat &chat)
{
    chat.editTranscript([&](std::vector<VornChatEntry> &rows) {
        // `at` throws for an index outside the rows, so the caller must pass one that was just
        // looked up.
        VornChatEntry &entry = rows.at(size_t(row));
        entry.text = text;
        if (!entry.versions.isEmpty()) {
            entry.versions.push_back(text);
            entry.version = entry.versions.size() - 1;
        }
    });
}

void VornChatTranscript::land(const VornChatAppRef &app, VornChat &chat)
{
    for (const VornChatEntry &entry : chat.transcript()) {
        if (entry.role == VornChatEntry::Role::app && entry.app && entry.app->appId == app.appId) {
            // The ID is copied and the edit looks the row up again, so nothing depends on the
            // loop's reference once the rows are open for change. Returning straight after also
            // keeps the loop from going on over edited rows.
            const QUuid id = entry.id;
            chat.editTranscript([&](std::vector<VornChatEntry> &rows) {
                for (VornChatEntry &row : rows) {
                    if (row.id == id)
                        row.app = app;
                }
            });
            return;
        }
    }
    chat.editTranscript([&](std::vector<VornChatEntry> &rows) {
        rows.push_back({.kind = EntryKind::tool, .text = app.publicUrl.value_or(QString()), .title = app.readyLine(),
                        .role = VornChatEntry::Role::app, .app = app});
    });
    // Only a new row is announced; refreshing an app already shown adds none.
    chat.rowArrived();
}

} // namespace OxbaneStudio
