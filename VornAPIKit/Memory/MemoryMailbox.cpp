#include "VornAPIKit/Memory/MemoryMailbox.h"

#include "VornAPIKit/Core/VornError.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

VornError mailNotFound() { return VornError::rejected(404, VornEmailErrorCode::notFound); }

bool hasLabel(const QStringList &labels, const QString &label)
{
    return std::any_of(labels.begin(), labels.end(),
                       [&](const QString &l) { return l.compare(label, Qt::CaseInsensitive) == 0; });
}

void removeLabel(QStringList &labels, const QString &label)
{
    labels.removeIf([&](const QString &l) { return l.compare(label, Qt::CaseInsensitive) == 0; });
}

void addLabel(QStringList &labels, const QString &label)
{
    if (!hasLabel(labels, label))
        labels.append(label.toUpper());
}

QString attachmentKey(const QString &message, const QString &id) { return message + QLatin1Char('/') + id; }

} // namespace

bool MemoryMailbox::isIn(const VornEmailThread &thread, VornEmailFolder folder)
{
    const bool junk = hasLabel(thread.labels, QStringLiteral("TRASH")) || hasLabel(thread.labels, QStringLiteral("SPAM"));
    if (junk)
        return false;
    const bool inbox = hasLabel(thread.labels, QStringLiteral("INBOX"));
    switch (folder) {
    case VornEmailFolder::inbox:
        return inbox;
    case VornEmailFolder::unread:
        return inbox && thread.isUnread;
    case VornEmailFolder::priority:
        return inbox && thread.gold;
    case VornEmailFolder::archive:
        return !inbox && !hasLabel(thread.labels, QStringLiteral("SENT"));
    case VornEmailFolder::sent:
        return hasLabel(thread.labels, QStringLiteral("SENT"));
    case VornEmailFolder::all:
        return true;
    }
    return false;
}

VornEmailThread MemoryMailbox::after(const VornEmailThread &thread, VornEmailTriage action)
{
    QStringList labels = thread.labels;
    std::optional<bool> unread;
    switch (action) {
    case VornEmailTriage::read:
        removeLabel(labels, QStringLiteral("UNREAD"));
        unread = false;
        break;
    case VornEmailTriage::unread:
        addLabel(labels, QStringLiteral("UNREAD"));
        unread = true;
        break;
    case VornEmailTriage::archive:
        removeLabel(labels, QStringLiteral("INBOX"));
        break;
    case VornEmailTriage::trash:
        removeLabel(labels, QStringLiteral("INBOX"));
        addLabel(labels, QStringLiteral("TRASH"));
        break;
    case VornEmailTriage::star:
        addLabel(labels, QStringLiteral("STARRED"));
        break;
    case VornEmailTriage::unstar:
        removeLabel(labels, QStringLiteral("STARRED"));
        break;
    case VornEmailTriage::spam:
        removeLabel(labels, QStringLiteral("INBOX"));
        addLabel(labels, QStringLiteral("SPAM"));
        break;
    }
    return thread.with(unread, labels);
}

qsizetype MemoryMailbox::threadIndex(const QString &id) const
{
    const QList<VornEmailThread> &threads = turn.fields.seed.emailThreads;
    for (qsizetype i = 0; i < threads.size(); ++i)
        if (threads[i].id == id)
            return i;
    throw mailNotFound();
}

QList<VornEmailThread> MemoryMailbox::sortedThreads(VornEmailFolder folder, const std::optional<QString> &account,
                                                    const std::optional<QString> &query) const
{
    const QString needle = query ? query->trimmed().toLower() : QString();
    const auto matches = [&](const VornEmailThread &t) {
        return t.subject.toLower().contains(needle) || t.snippet.toLower().contains(needle)
            || t.fromName.toLower().contains(needle) || t.fromEmail.toLower().contains(needle);
    };
    QList<VornEmailThread> kept;
    for (const VornEmailThread &thread : turn.fields.seed.emailThreads) {
        if (!isIn(thread, folder))
            continue;
        if (account && !account->isEmpty() && thread.accountId != *account)
            continue;
        if (!needle.isEmpty() && !matches(thread))
            continue;
        kept.append(thread);
    }
    // Wire times of one form order as text; a thread without one goes last.
    std::stable_sort(kept.begin(), kept.end(), [](const VornEmailThread &a, const VornEmailThread &b) {
        return a.lastMessageAt.value_or(QString()) > b.lastMessageAt.value_or(QString());
    });
    return kept;
}

VornEmailThreadPage MemoryMailbox::page(VornEmailFolder folder, const std::optional<QString> &account,
                                        const std::optional<QString> &query, int limit, int offset) const
{
    const QList<VornEmailThread> all = sortedThreads(folder, account, query);
    const qsizetype skip = std::max(offset, 0);
    const qsizetype size = std::clamp(limit, 1, 50);
    VornEmailThreadPage page;
    if (skip < all.size())
        page.threads = all.mid(skip, size);
    page.hasMore = skip + page.threads.size() < all.size();
    page.folder = rawValue(folder);
    if (account && !account->isEmpty())
        page.account = *account;
    return page;
}

VornEmailThreadDetail MemoryMailbox::threadDetail(const QString &id) const
{
    const MemorySeed &seed = turn.fields.seed;
    VornEmailThreadDetail detail;
    detail.thread = seed.emailThreads[threadIndex(id)];
    if (const auto it = seed.emailMessages.find(id); it != seed.emailMessages.end())
        detail.messages = it->second;
    return detail;
}

VornEmailThread MemoryMailbox::triage(const QString &id, VornEmailTriage action)
{
    MemorySeed &seed = turn.fields.seed;
    const qsizetype index = threadIndex(id);
    const VornEmailThread changed = after(seed.emailThreads[index], action);
    seed.emailThreads[index] = changed;
    if (action == VornEmailTriage::read || action == VornEmailTriage::unread)
        if (const auto it = seed.emailMessages.find(id); it != seed.emailMessages.end())
            for (VornEmailMessage &message : it->second)
                message.isUnread = changed.isUnread;
    return changed;
}

QByteArray MemoryMailbox::attachment(const QString &message, const QString &id) const
{
    const auto &bytes = turn.fields.seed.emailAttachmentBytes;
    const auto it = bytes.find(attachmentKey(message, id));
    if (it == bytes.end())
        throw mailNotFound();
    return it->second;
}

VornEmailSavedFile MemoryMailbox::saveAttachment(const QString &thread, const QString &message, const QString &id,
                                                 const std::optional<QString> &folder)
{
    MemorySeed &seed = turn.fields.seed;
    threadIndex(thread);
    const auto mails = seed.emailMessages.find(thread);
    if (mails == seed.emailMessages.end())
        throw mailNotFound();
    const auto mail = std::find_if(mails->second.begin(), mails->second.end(),
                                   [&](const VornEmailMessage &m) { return m.id == message; });
    if (mail == mails->second.end())
        throw mailNotFound();
    const auto file = std::find_if(mail->attachments.begin(), mail->attachments.end(),
                                   [&](const VornEmailAttachment &a) { return a.id == id; });
    if (file == mail->attachments.end())
        throw mailNotFound();

    // The library has no folders to file into: a named one is answered with where the file went.
    const std::optional<QString> note =
        folder && !folder->trimmed().isEmpty() ? std::optional<QString>(savedNote) : std::nullopt;
    const QString key = attachmentKey(message, id);
    if (const auto saved = seed.emailSavedFiles.find(key); saved != seed.emailSavedFiles.end()) {
        VornEmailSavedFile again = saved->second;
        again.fromThread = thread;
        again.messageId = message;
        again.attachmentId = id;
        again.note = note;
        return again;
    }
    const QString kind = file->mimeType.startsWith(QLatin1String("image/")) ? QStringLiteral("images") : QStringLiteral("files");
    const QString savedId = QStringLiteral("mem-%1-%2").arg(kind).arg(seed.emailSavedFiles.size() + 1);
    const VornEmailSavedFile record =
        VornEmailSavedFile::make(savedId, file->filename, file->mimeType, file->size,
                                 QLatin1Char('/') + kind + QLatin1Char('/') + savedId + QStringLiteral("/file"), kind,
                                 thread, message, id, note);
    seed.emailSavedFiles.emplace(key, record);
    return record;
}

void MemoryMailbox::disconnect(const QString &account)
{
    MemorySeed &seed = turn.fields.seed;
    const auto it = std::find_if(seed.emailAccounts.begin(), seed.emailAccounts.end(),
                                 [&](const VornEmailAccount &a) { return a.id == account; });
    if (it == seed.emailAccounts.end())
        throw mailNotFound();
    seed.emailAccounts.erase(it);
    seed.emailThreads.removeIf([&](const VornEmailThread &t) { return t.accountId == account; });
}

} // namespace VornAPIKit
