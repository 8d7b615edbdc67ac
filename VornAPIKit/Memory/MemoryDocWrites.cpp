/*
 * Adds, changes and removes docs in the state and keeps their version records beside them.
 * updateDoc is where new versions come into being; the version getters read what it wrote, with
 * the live doc standing for the latest version. New docs go to the front of the list, which
 * createDoc relies on. An unknown id is answered with a value rather than an exception, and the
 * caller decides whether to refuse.
 */
#include "VornAPIKit/Memory/MemoryDocStore.h"

#include <algorithm>
#include <climits>

namespace VornAPIKit {

namespace {

// A history is kept oldest first, each new version one past the last: its last entry is the
// highest, found without walking a history that grows with every save.
int64_t highestVersion(const QList<DocHistoryEntry> &history) { return history.isEmpty() ? 1 : history.last().versionNo; }

} // namespace

qsizetype MemoryDocStore::indexById(const QString &id) const
{
    const auto &docs = seed().docs;
    for (qsizetype i = 0; i < docs.size(); ++i)
        if (docs[i].id == id)
            return i;
    return -1;
}

qsizetype MemoryDocStore::indexByKey(const QString &key) const
{
    const auto &docs = seed().docs;
    // A slug match on an earlier doc beats an id match on a later one, so code that already holds
    // a resolved id goes through indexById.
    for (qsizetype i = 0; i < docs.size(); ++i)
        if (docs[i].id == key || docs[i].slug == key)
            return i;
    return -1;
}

QString MemoryDocStore::slugOf(const QString &title) { return title.toLower().replace(u' ', u'-'); }

int64_t MemoryDocStore::cursorOffset(const std::optional<QString> &cursor)
{
    if (!cursor)
        return 0;
    bool ok = false;
    // "20" gives 20, while "abc" or a number too large for 64 bits fails the conversion and reads
    // as the start of the list.
    const qlonglong value = cursor->toLongLong(&ok, 10);
    // toLongLong also takes surrounding blanks; the platform's cursor is the bare number.
    if (!ok || cursor->trimmed() != *cursor || value < 0)
        return 0;
    return value;
}

void MemoryDocStore::emitDoc(const QString &kind, const DocDetail &doc, const QString &actor,
                             const JSONValue::Object &extra)
{
    turn.emitChange(kind, QStringLiteral("doc"), doc.id, actor, docHint(doc, extra));
}

std::optional<DocDetail> MemoryDocStore::updateDoc(const QString &id, const std::optional<QString> &title,
                                                   const std::optional<QString> &content)
{
    const qsizetype index = indexById(id);
    if (index < 0)
        return std::nullopt;
    DocDetail &doc = seed().docs[index];
    // A full copy, because doc refers into the list and is overwritten next; the old title, time
    // and text are still needed for the history.
    const DocDetail old = doc;
    if (title)
        doc.title = *title;
    if (content)
        doc.content = *content;
    // Stamped whenever the doc is found, even if nothing in it changes; a new version needs a
    // different content.
    doc.updatedAt = now();
    if (content && *content != old.content) {
        // Grown where it lies: a copy of the history per save made each save cost its length.
        QList<DocHistoryEntry> &history =
            seed().docHistory.try_emplace(id, QList<DocHistoryEntry>{{1, old.title, old.updatedAt}}).first->second;
        // On the first change the history was just started with version 1, so f is 1: the old text
        // is stored as 1, the new one as 2, and entry 2 is appended. The next change finds f at 2
        // and adds 3.
        const int64_t f = highestVersion(history);
        auto &texts = seed().docVersions[id];
        texts[int(f)] = old.content;
        texts[int(f + 1)] = doc.content;
        history.append({f + 1, doc.title, doc.updatedAt});
    }
    return doc;
}

int64_t MemoryDocStore::currentVersion(const QString &docId) const
{
    const auto stored = seed().docHistory.find(docId);
    if (stored != seed().docHistory.end() && !stored->second.isEmpty())
        return highestVersion(stored->second);
    // Unlike latestVersion, this tells an unknown doc (0) from one that has no history yet (1).
    return indexById(docId) >= 0 ? 1 : 0;
}

int64_t MemoryDocStore::latestVersion(const QString &docId) const
{
    const auto stored = seed().docHistory.find(docId);
    return stored == seed().docHistory.end() ? 1 : highestVersion(stored->second);
}

std::optional<QString> MemoryDocStore::storedVersionText(const QString &docId, int64_t n) const
{
    const auto texts = seed().docVersions.find(docId);
    // The range is checked before the cast to int; otherwise 4294967297 could wrap round to 1 and
    // answer with the wrong version.
    if (texts == seed().docVersions.end() || n < INT_MIN || n > INT_MAX)
        return std::nullopt;
    const auto text = texts->second.find(int(n));
    return text == texts->second.end() ? std::nullopt : std::optional(text->second);
}

std::optional<QString> MemoryDocStore::versionContent(const QString &docId, int64_t n) const
{
    // The latest version is the live doc, so it needs no stored text, and it is absent once the
    // doc is gone.
    if (n == latestVersion(docId)) {
        const qsizetype index = indexById(docId);
        return index < 0 ? std::nullopt : std::optional(seed().docs[index].content);
    }
    return storedVersionText(docId, n);
}

std::optional<DocDetail> MemoryDocStore::setDocScope(const QString &id, const QString &scope)
{
    const qsizetype index = indexById(id);
    if (index < 0)
        return std::nullopt;
    seed().docs[index].scope = scope;
    return seed().docs[index];
}

// Stores a bare doc in no folder and emits nothing; createDoc adds the filing and the frame.
DocDetail MemoryDocStore::insertDoc(const QString &title, const QString &content)
{
    DocDetail doc;
    doc.id = turn.nextId(QStringLiteral("doc"));
    doc.title = title;
    doc.content = content;
    doc.updatedAt = now();
    doc.slug = slugOf(title);
    doc.scope = QStringLiteral("workspace");
    seed().docs.prepend(doc);
    return doc;
}

DocDetail MemoryDocStore::createDoc(const QString &title, const QString &content,
                                    const std::optional<QString> &folderId, const QString &docType)
{
    DocDetail doc = insertDoc(title, content);
    doc.folderId = folderId;
    doc.docType = docType;
    doc.createdByKind = DocCreatedBy::user;
    // insertDoc stored its own copy, so the fields set since must be written back. The doc is
    // first because insertDoc prepends; nothing may be inserted in between.
    seed().docs.first() = doc;
    touchFolder(folderId);
    emitDoc(QStringLiteral("doc.created"), doc, actor(), {{QStringLiteral("actor_kind"), DocCreatedBy::user}});
    return doc;
}

bool MemoryDocStore::moveDoc(const QString &id, const QString &)
{
    const qsizetype index = indexById(id);
    if (index < 0)
        return false;
    seed().docs[index].folderId.reset();
    seed().docs[index].folderName.reset();
    return true;
}

void MemoryDocStore::removeDoc(const QString &id)
{
    seed().docs.removeIf([&](const DocDetail &doc) { return doc.id == id; });
}

} // namespace VornAPIKit
