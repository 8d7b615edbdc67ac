/*
 * Keeps outgoing mail as rows in the seed and moves them from draft to sent, failed or denied.
 * Changes to a row follow one path: find its index, check that it may be edited, collect the
 * differences in a Changes value and hand them to store. Checks come before store, so a refusal
 * leaves the row untouched. A caller needs the version from the last returned row for its next
 * change, as each accepted one makes the old number stale.
 */
#include "VornAPIKit/Memory/MemoryOutbox.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/StoredFile.h"

#include <QUuid>

#include <algorithm>

namespace VornAPIKit {

namespace {

VornError outboxRefusal(int status, const QString &code) { return VornError::rejected(status, code); }

QString lowerUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); }

QString outboxNow() { return MemoryOutbox::timeText(QDateTime::currentDateTimeUtc()); }

} // namespace

QString MemoryOutbox::timeText(const QDateTime &time)
{
    // Qt's ISO form is fixed and ignores the process locale.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QList<VornEmailOutbound> MemoryOutbox::list() const
{
    // The stable sort keeps rows of equal creation time in stored order, and create puts new rows
    // first.
    QList<VornEmailOutbound> rows = turn.fields.seed.emailOutbound;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const VornEmailOutbound &a, const VornEmailOutbound &b) { return a.createdAt > b.createdAt; });
    return rows;
}

qsizetype MemoryOutbox::index(const QString &id) const
{
    const QList<VornEmailOutbound> &rows = turn.fields.seed.emailOutbound;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return i;
    throw outboxRefusal(404, VornEmailErrorCode::notFound);
}

// Returns a place in the list for store to write to. With the row at version 3, a caller naming 3
// passes and store makes it 4; naming 3 again is then refused with 409.
qsizetype MemoryOutbox::editable(const QString &id, int64_t version) const
{
    const qsizetype at = index(id);
    const VornEmailOutbound &row = turn.fields.seed.emailOutbound[at];
    // A stale copy is told so first, whatever became of the row since.
    if (version != row.version)
        throw outboxRefusal(409, VornEmailOutboundErrorCode::versionConflict);
    if (!row.isEditable())
        throw outboxRefusal(409, VornEmailOutboundErrorCode::frozen);
    return at;
}

// Sets the version and updatedAt itself, over whatever the caller put there, so no operation has
// to remember them. It does no checks: callers do these first.
VornEmailOutbound MemoryOutbox::store(qsizetype at, VornEmailOutbound::Changes changes)
{
    VornEmailOutbound &row = turn.fields.seed.emailOutbound[at];
    changes.version = row.version + 1;
    changes.updatedAt = outboxNow();
    row = row.with(changes);
    return row;
}

bool MemoryOutbox::isConnected(const QString &account) const
{
    const QList<VornEmailAccount> &accounts = turn.fields.seed.emailAccounts;
    return std::any_of(accounts.begin(), accounts.end(), [&](const VornEmailAccount &a) { return a.id == account; });
}

VornEmailOutbound MemoryOutbox::row(const QString &id) const { return turn.fields.seed.emailOutbound[index(id)]; }

// A missing or blank account means the first connected one, while a named account must match a
// connected id exactly. With no account connected, both ways end in 400. The body is trimmed here
// too, unlike in update.
VornEmailOutbound MemoryOutbox::create(const std::optional<QString> &account, const QString &to, const QString &cc,
                                       const QString &subject, const QString &body)
{
    MemorySeed &seed = turn.fields.seed;
    const QString named = account ? account->trimmed() : QString();
    QString accountId;
    if (!named.isEmpty()) {
        if (!isConnected(named))
            throw outboxRefusal(400, VornEmailOutboundErrorCode::unknownAccount);
        accountId = named;
    } else {
        if (seed.emailAccounts.isEmpty())
            throw outboxRefusal(400, VornEmailOutboundErrorCode::unknownAccount);
        accountId = seed.emailAccounts.front().id;
    }
    const QString id = QStringLiteral("out-") + lowerUuid();
    const QString time = outboxNow();
    const VornEmailOutbound row = VornEmailOutbound::make(
        id, QStringLiteral("draft"), 1, accountId, to.trimmed(), cc.trimmed(), subject.trimmed(), body.trimmed(),
        std::nullopt, QStringLiteral("me"), std::nullopt, std::nullopt, std::nullopt, time, time, {}, 0,
        VornEmailOutbound::defaultAttachmentsMaxBytes);
    seed.emailOutbound.prepend(row);
    return row;
}

VornEmailOutbound MemoryOutbox::update(const QString &id, int64_t version, const VornEmailOutboundFields &fields)
{
    const qsizetype at = editable(id, version);
    // A blank account id counts as not given: the connection check and the change of account are
    // both skipped.
    const QString account = fields.accountId ? fields.accountId->trimmed() : QString();
    if (!account.isEmpty() && !isConnected(account))
        throw outboxRefusal(400, VornEmailOutboundErrorCode::unknownAccount);
    // Addresses and the subject lose their blanks; the body is kept exactly as written.
    VornEmailOutboundFields merged;
    if (fields.to)
        merged.to = fields.to->trimmed();
    if (fields.cc)
        merged.cc = fields.cc->trimmed();
    if (fields.subject)
        merged.subject = fields.subject->trimmed();
    merged.body = fields.body;
    if (!account.isEmpty())
        merged.accountId = account;
    VornEmailOutbound::Changes changes;
    changes.fields = merged;
    return store(at, changes);
}

VornEmailOutbound MemoryOutbox::saveDraft(const QString &id, int64_t version)
{
    const qsizetype at = editable(id, version);
    const VornEmailOutbound &row = turn.fields.seed.emailOutbound[at];
    VornEmailOutbound::Changes changes;
    // The draft id is set once and left alone by later saves, though each save still raises the
    // version. It ends in the last eight characters of the row id:
    // out-550e8400-e29b-41d4-a716-446655440000 gives draft-55440000.
    if (!row.gmailDraftId)
        changes.gmailDraftId = QStringLiteral("draft-") + row.id.right(8);
    return store(at, changes);
}

VornEmailOutbound MemoryOutbox::release(const QString &id, int64_t version)
{
    const qsizetype at = editable(id, version);
    const VornEmailOutbound &row = turn.fields.seed.emailOutbound[at];
    VornEmailOutbound::Changes changes;
    // Only the to field counts, so a message with just a cc address fails as well.
    if (row.to.trimmed().isEmpty()) {
        // Not a refusal: the row is kept as failed with its reason and may be mended and released again.
        changes.status = VornEmailOutboundStatus::failed;
        changes.error = std::optional<QString>(noRecipient);
    } else {
        changes.status = VornEmailOutboundStatus::sent;
        changes.error = std::optional<QString>();
        changes.remoteMessageId = std::optional<QString>(QStringLiteral("msg-") + row.id.right(8));
    }
    return store(at, changes);
}

// The row is not removed: it stays in the list with the denied status.
VornEmailOutbound MemoryOutbox::discard(const QString &id, int64_t version)
{
    const qsizetype at = editable(id, version);
    VornEmailOutbound::Changes changes;
    changes.status = VornEmailOutboundStatus::denied;
    return store(at, changes);
}

// A file that exactly fills the room left is accepted: with 100 bytes allowed and 90 used, a size
// of 10 fits and 11 gives 413.
VornEmailOutbound MemoryOutbox::attach(const QString &id, int64_t version, const QString &fileId)
{
    const QString wanted = fileId.trimmed();
    // Checked before the row is looked up, so a blank file id gives 400 even for an unknown row.
    if (wanted.isEmpty())
        throw outboxRefusal(400, VornEmailOutboundErrorCode::fileRequired);
    const qsizetype at = editable(id, version);
    const VornEmailOutbound &row = turn.fields.seed.emailOutbound[at];

    VornEmailOutboundAttachment attachment;
    attachment.fileId = wanted;
    const QList<StoredFile> &files = turn.fields.files;
    const auto file = std::find_if(files.begin(), files.end(), [&](const StoredFile &f) { return f.id == wanted; });
    if (file != files.end()) {
        const QStringList parts = file->publicPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // The original filename is preferred, then the last part of the path: /files/a/report.pdf
        // gives report.pdf. A path with no parts, such as a lone slash, falls back to the file id.
        attachment.name = file->originalFilename.value_or(parts.isEmpty() ? wanted : parts.last());
        attachment.size = file->sizeBytes;
        attachment.contentType = file->contentType;
    } else {
        // A file the store does not know goes on as an empty placeholder under its id.
        attachment.name = wanted;
        attachment.size = 0;
        attachment.contentType = QStringLiteral("application/octet-stream");
    }
    // Compared as room left, so neither side of the sum can overflow.
    if (attachment.size > row.attachmentsMaxBytes - row.attachmentsBytes)
        throw outboxRefusal(413, VornEmailOutboundErrorCode::attachmentsTooLarge);
    // Each attachment gets its own id, so the same file can be attached twice and detach can take
    // away just one of them.
    attachment.id = QStringLiteral("att-") + lowerUuid();
    QList<VornEmailOutboundAttachment> attachments = row.attachments;
    attachments.append(attachment);
    VornEmailOutbound::Changes changes;
    changes.attachments = attachments;
    return store(at, changes);
}

// With no version to compare, this checks only that the row exists and is editable before looking
// for the attachment. The change still raises the version, so a copy held by the caller is stale
// afterwards.
VornEmailOutbound MemoryOutbox::detach(const QString &id, const QString &attachment)
{
    const qsizetype at = index(id);
    const VornEmailOutbound &row = turn.fields.seed.emailOutbound[at];
    if (!row.isEditable())
        throw outboxRefusal(409, VornEmailOutboundErrorCode::frozen);
    QList<VornEmailOutboundAttachment> attachments = row.attachments;
    if (attachments.removeIf([&](const VornEmailOutboundAttachment &a) { return a.id == attachment; }) == 0)
        throw outboxRefusal(404, VornEmailErrorCode::notFound);
    VornEmailOutbound::Changes changes;
    changes.attachments = attachments;
    return store(at, changes);
}

} // namespace VornAPIKit
