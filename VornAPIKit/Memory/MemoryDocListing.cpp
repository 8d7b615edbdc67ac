/*
 * Builds the document views of the home page, the filtered list and the search from the seeded
 * documents, and keeps the records they depend on. Most views share one path: filter the
 * documents, sort them by a time text, then turn the survivors into summaries that add folder, app
 * and hidden state. recordOpen, storeDoc and stampHomeVisit write the state, and their effects
 * show up in later views: opening a document, for instance, takes it out of newForYou.
 * suggestedDocs combines the other views and leaves the order to rankSuggested.
 */
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace VornAPIKit {

namespace {

QString docTypeOrDoc(const DocDetail &doc) { return doc.docType.value_or(QStringLiteral("doc")); }

// Latest first by a time text; a missing time is the empty text and sorts last.
template<typename T, typename Key>
void latestFirst(QList<T> &items, Key key)
{
    // Times are compared as text, which matches time order only while they share one format and
    // zone. The sort is stable, so documents with equal times keep their stored order.
    std::stable_sort(items.begin(), items.end(), [&](const T &a, const T &b) { return key(a) > key(b); });
}

QString updatedText(const DocDetail &doc) { return doc.updatedAt.value_or(QString()); }

// A missing text and one that is not a valid ISO time both give no value, so a bad time is scored
// like an absent one.
std::optional<QDateTime> readTime(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(*text, Qt::ISODate);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

std::optional<QString> MemoryDocStore::rootName(const std::optional<QString> &folderId) const
{
    if (!folderId)
        return std::nullopt;
    return FolderTree::rootName(seed().folders, *folderId);
}

std::optional<QString> MemoryDocStore::ownerAppId(const DocDetail &doc) const
{
    // The first app that names the document as its spec or web document owns it. This scans the
    // apps for each document asked about, and docSummary asks twice, once through isHiddenDoc.
    for (const VornApp &app : seed().apps)
        if (app.specDocId == doc.id || app.webDocId == doc.id)
            return app.id;
    return std::nullopt;
}

bool MemoryDocStore::isHiddenDoc(const DocDetail &doc) const
{
    // Ownership is tested first, so an app's own document is hidden wherever it is filed, even
    // outside any folder.
    if (ownerAppId(doc))
        return true;
    const std::optional<QString> root = rootName(doc.folderId);
    // A document with no folder, or whose folder leads to no root, is visible.
    if (!root)
        return false;
    if (Folder::hiddenRootNames().contains(*root))
        return true;
    if (*root != Folder::appsName)
        return false;
    // Sharing the apps name does not hide a root's documents by itself: there must also be a
    // system folder of that name at the top level. Without one, a user's own folder of that name
    // stays visible.
    return std::any_of(seed().folders.begin(), seed().folders.end(), [](const Folder &f) {
        return !f.parentId && f.name == Folder::appsName && f.isSystem;
    });
}

DocSummary MemoryDocStore::docSummary(const DocDetail &doc) const
{
    DocSummary s;
    s.id = doc.id;
    s.title = doc.title;
    s.folderId = doc.folderId;
    // The current folder's name wins, so a rename shows at once; the name stored in the document
    // is the fallback when the folder cannot be found.
    const Folder *filedIn = doc.folderId ? folder(*doc.folderId) : nullptr;
    s.folderName = filedIn ? std::optional(filedIn->name) : doc.folderName;
    s.updatedAt = doc.updatedAt;
    s.status = QString();
    s.docType = doc.docType.value_or(QString());
    s.slug = doc.slug;
    s.isImportant = doc.isImportant;
    s.createdByKind = doc.createdByKind;
    // The opened time stays unset for a document that was never opened, and suggestionScore reads
    // that absence.
    const auto opened = turn.fields.docOpened.find(doc.id);
    if (opened != turn.fields.docOpened.end())
        s.openedAt = opened->second;
    s.hidden = isHiddenDoc(doc);
    s.appId = ownerAppId(doc);
    s.priority = doc.priority;
    s.permissions = doc.permissions;
    return s;
}

JSONValue MemoryDocStore::docHint(const DocDetail &doc, const JSONValue::Object &extra) const
{
    JSONValue::Object hint{
        {QStringLiteral("title"), doc.title},
        {QStringLiteral("slug"), doc.slug ? JSONValue(*doc.slug) : JSONValue(nullptr)},
        {QStringLiteral("folder_id"), doc.folderId ? JSONValue(*doc.folderId) : JSONValue(nullptr)},
        {QStringLiteral("workspace"), turn.fields.activeWorkspaceId},
    };
    // The extras are written last, so one that shares a name with a standard member replaces it.
    for (const auto &[key, value] : extra)
        hint[key] = value;
    return JSONValue(std::move(hint));
}

void MemoryDocStore::recordOpen(const QString &docId)
{
    // The open is stamped before the document is looked up, so an id with no document still gets
    // an entry. The folder is touched just for a filed document, and those touches feed the order
    // of suggestedFolders.
    turn.fields.docOpened[docId] = now();
    const qsizetype index = indexById(docId);
    if (index >= 0 && seed().docs[index].folderId)
        touchFolder(seed().docs[index].folderId);
}

void MemoryDocStore::touchDoc(const QString &docId)
{
    const qsizetype index = indexById(docId);
    // The stored document is passed by value, so storeDoc edits a copy and not the element it is
    // about to overwrite.
    if (index >= 0)
        storeDoc(index, seed().docs[index], true);
}

DocDetail MemoryDocStore::storeDoc(qsizetype index, DocDetail doc, bool touched)
{
    // A touched store makes the document the user's. One made by an agent thereby leaves newForYou
    // and loses the agent bonus in suggestionScore. An empty folder name is turned into a missing
    // one.
    if (touched) {
        doc.createdByKind = DocCreatedBy::user;
        if (doc.folderName && doc.folderName->isEmpty())
            doc.folderName.reset();
    }
    // The index must come from a successful lookup, since it is not checked here. The whole record
    // is replaced, so callers have to start from a full copy of the stored one.
    seed().docs[index] = doc;
    return doc;
}

QList<DocDetail> MemoryDocStore::listDocs(const DocListQuery &query) const
{
    QList<DocDetail> docs;
    for (const DocDetail &doc : seed().docs) {
        // In this and the other text filters below, an empty value means no filter, the same as a
        // missing one.
        if (query.folderID && !query.folderID->isEmpty()) {
            // The special unfiled value keeps documents without a folder; any other value must
            // equal the folder id, which a document without a folder never does.
            if (*query.folderID == DocListQuery::unfiled ? doc.folderId.has_value() : doc.folderId != *query.folderID)
                continue;
        }
        if (query.docType && !query.docType->isEmpty()) {
            if (docTypeOrDoc(doc) != *query.docType)
                continue;
        } else if (query.kind != DocKind::site && docTypeOrDoc(doc) == u"website") {
            continue;
        }
        if (query.kind && doc.kind() != *query.kind)
            continue;
        if (query.important && doc.isImportant != *query.important)
            continue;
        // A document that does not say who created it counts as the user's.
        if (query.createdBy && !query.createdBy->isEmpty()
            && doc.createdByKind.value_or(DocCreatedBy::user) != *query.createdBy)
            continue;
        if (query.filed && doc.folderId.has_value() != *query.filed)
            continue;
        docs.append(doc);
    }
    switch (query.sort.value_or(DocListSort::updated)) {
    case DocListSort::opened: {
        const auto &opened = turn.fields.docOpened;
        // Documents that were never opened yield the empty text and so come after those that were.
        latestFirst(docs, [&](const DocDetail &doc) {
            const auto found = opened.find(doc.id);
            return found == opened.end() ? QString() : found->second;
        });
        break;
    }
    case DocListSort::agentReads:
        break;
    case DocListSort::updated:
        latestFirst(docs, updatedText);
        break;
    }
    // The finished order is turned around as a whole, so documents without a time, last until now,
    // come first.
    if (query.order == DocListOrder::oldest)
        std::reverse(docs.begin(), docs.end());
    return docs;
}

DocDetail MemoryDocStore::setImportant(const QString &key, bool important)
{
    const qsizetype index = indexByKey(key);
    if (index < 0)
        throw VornError::rejected(404, QStringLiteral("not_found"));
    DocDetail doc = seed().docs[index];
    doc.isImportant = important;
    const DocDetail stored = storeDoc(index, std::move(doc), true);
    // The event is sent after the store and carries the stored copy, with the changed flag as an
    // extra member of the hint.
    emitDoc(QStringLiteral("doc.updated"), stored, actor(), {{QStringLiteral("is_important"), important}});
    return stored;
}

QList<DocSummary> MemoryDocStore::newForYou(bool showHidden, std::optional<DocKind> kind) const
{
    QList<DocDetail> docs;
    for (const DocDetail &doc : seed().docs) {
        // Any recorded open removes a document from this view for good, since the test is for an
        // entry and not for how old it is.
        if (doc.createdByKind != DocCreatedBy::agent || turn.fields.docOpened.contains(doc.id))
            continue;
        if ((!showHidden && isHiddenDoc(doc)) || (kind && doc.kind() != *kind))
            continue;
        docs.append(doc);
    }
    latestFirst(docs, updatedText);
    QList<DocSummary> out;
    for (const DocDetail &doc : docs)
        out.append(docSummary(doc));
    return out;
}

QList<DocSummary> MemoryDocStore::starredDocs(bool showHidden) const
{
    QList<DocDetail> docs;
    for (const DocDetail &doc : seed().docs)
        if (doc.isImportant && (showHidden || !isHiddenDoc(doc)))
            docs.append(doc);
    latestFirst(docs, updatedText);
    QList<DocSummary> out;
    for (const DocDetail &doc : docs)
        out.append(docSummary(doc));
    return out;
}

QList<DocSummary> MemoryDocStore::recentDocs(int64_t limit, bool showHidden, std::optional<DocKind> kind) const
{
    QList<DocDetail> docs;
    for (const DocDetail &doc : seed().docs)
        if ((showHidden || !isHiddenDoc(doc)) && (!kind || doc.kind() == *kind))
            docs.append(doc);
    latestFirst(docs, updatedText);
    QList<DocSummary> out;
    for (const DocDetail &doc : docs) {
        // A negative limit counts as zero and gives an empty list. Stopping before the summary is
        // built avoids the folder and app lookups for documents that would be cut.
        if (out.size() >= std::max<int64_t>(limit, 0))
            break;
        out.append(docSummary(doc));
    }
    return out;
}

std::optional<QString> MemoryDocStore::stampHomeVisit()
{
    // The earlier visit must be copied before it is overwritten, as the caller gets that one back.
    // The first visit gives no value.
    std::optional<QString> previous = turn.fields.lastHomeVisit;
    turn.fields.lastHomeVisit = now();
    return previous;
}

QList<DocSummary> MemoryDocStore::suggestedDocs(bool showHidden, std::optional<DocKind> kind) const
{
    // Documents already in newForYou are collected first and kept out of the pool, so the two
    // lists never show the same one.
    std::set<QString> newIds;
    for (const DocSummary &entry : newForYou(showHidden, kind))
        newIds.insert(entry.id);
    QList<DocSummary> pool;
    const auto add = [&](const QList<DocSummary> &entries) {
        for (const DocSummary &entry : entries)
            if (!newIds.contains(entry.id))
                pool.append(entry);
    };
    add(starredDocs(showHidden));
    add(recentDocs(DocHome::recentCap, showHidden, kind));
    // Documents with a priority are added on their own because recentDocs is capped: an old one
    // would not reach the pool otherwise. One that arrives by several ways is reduced to a single
    // entry in rankSuggested.
    QList<DocSummary> prioritized;
    for (const DocDetail &doc : seed().docs)
        if (doc.priority > 0 && (showHidden || !isHiddenDoc(doc)) && (!kind || doc.kind() == *kind))
            prioritized.append(docSummary(doc));
    add(prioritized);
    return rankSuggested(pool, nowTime(), DocHome::suggestedDocsCap);
}

double MemoryDocStore::suggestionScore(const DocSummary &entry, const QDateTime &now)
{
    const double p = double(std::clamp<int64_t>(entry.priority, 0, 3));
    const std::optional<QDateTime> opened = readTime(entry.openedAt);
    const std::optional<QDateTime> updated = readTime(entry.updatedAt);
    std::optional<QDateTime> last = opened;
    // The later of the opened and updated times counts as the last activity, so either one makes a
    // document recent.
    if (updated && (!last || *updated > *last))
        last = updated;
    // A time in the future counts as zero days old. With no time at all the age is 3650 days,
    // which brings the recency part to practically nothing.
    const double days = last ? std::max<double>(0, double(last->secsTo(now))) / 86400.0 : 3650.0;
    // Recency starts at 2 and halves each day, and each priority step adds 2. An important
    // document opened one day ago with priority 1 scores 2 * 0.5 + 2 * 1 + 1.5 = 4.5.
    double score = 2 * std::pow(2.0, -days) + 2 * p;
    if (entry.isImportant)
        score += 1.5;
    if (entry.createdByKind == DocCreatedBy::agent && !opened)
        score += 0.5;
    // Rounding to two decimals lets near scores tie, so that the update time decides in
    // rankSuggested. After nine days recency is 2 / 512, about 0.004, and rounds away.
    return std::round(score * 100) / 100;
}

QList<DocSummary> MemoryDocStore::rankSuggested(const QList<DocSummary> &pool, const QDateTime &now, int cap)
{
    struct Scored {
        DocSummary entry;
        double score;
    };
    std::vector<Scored> scored;
    std::set<QString> seen;
    // insert() reports whether the id was new, so a repeated document is scored once and keeps its
    // first place among full ties.
    for (const DocSummary &entry : pool)
        if (seen.insert(entry.id).second)
            scored.push_back({entry, suggestionScore(entry, now)});
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.entry.updatedAt.value_or(QString()) > b.entry.updatedAt.value_or(QString());
    });
    QList<DocSummary> out;
    for (const Scored &s : scored) {
        if (out.size() >= cap)
            break;
        out.append(s.entry);
    }
    return out;
}

QList<Folder> MemoryDocStore::suggestedFolders(bool includeAgent) const
{
    const QList<Folder> tree = folderTree();
    QList<Folder> kept;
    for (const Folder &f : tree) {
        const std::optional<QString> root = FolderTree::rootName(tree, f.id);
        // The test is on the root's name, so everything below a hidden root goes with it. A folder
        // whose root cannot be found is kept.
        if (!includeAgent && root && Folder::hiddenRootNames().contains(*root))
            continue;
        kept.append(f);
    }
    const auto touches = [&](const Folder &f) {
        const auto found = turn.fields.folderTouches.find(f.id);
        return found == turn.fields.folderTouches.end() ? 0 : found->second;
    };
    // Most touched comes first, then most documents, then the name. A folder never touched counts
    // as zero, so before any use the document count decides.
    std::stable_sort(kept.begin(), kept.end(), [&](const Folder &a, const Folder &b) {
        if (touches(a) != touches(b))
            return touches(a) > touches(b);
        if (a.docCount != b.docCount)
            return a.docCount > b.docCount;
        return nameBefore(a.name, b.name);
    });
    return kept.mid(0, DocHome::suggestedCap);
}

QList<DocSearchHit> MemoryDocStore::searchDocs(const DocSearchQuery &query) const
{
    // Both sides are lowered for a match that ignores case. A blank query becomes an empty needle,
    // which every title contains, so it returns whatever the other filters let through.
    const QString needle = query.q.trimmed().toLower();
    std::optional<QString> cutoff;
    // The window is 604800 seconds, or 7 days, for a week and 2592000 seconds, or 30 days,
    // otherwise. The cutoff is made a text because the update times are compared as texts.
    if (query.modified)
        cutoff = MemoryState::isoSeconds(nowTime().addSecs(*query.modified == DocModifiedWindow::week ? -604800 : -2592000));
    struct Found {
        // This points into the stored list instead of copying whole documents, which holds as long
        // as the list is not changed before the hits are built.
        const DocDetail *doc;
        bool inTitle;
    };
    QList<Found> found;
    for (const DocDetail &doc : seed().docs) {
        const bool inTitle = doc.title.toLower().contains(needle);
        if (!inTitle && !doc.content.toLower().contains(needle))
            continue;
        if (query.kind && doc.kind() != *query.kind)
            continue;
        if (query.folderID && !query.folderID->isEmpty() && doc.folderId != *query.folderID)
            continue;
        // A document without an update time has the empty text, which sorts before any cutoff, so
        // a time window leaves it out.
        if (cutoff && updatedText(doc) < *cutoff)
            continue;
        if (query.starred && !doc.isImportant)
            continue;
        found.append({&doc, inTitle});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        // A title match goes ahead of any match in the content, however recent; within each group
        // the newest comes first.
        if (a.inTitle != b.inTitle)
            return a.inTitle;
        return updatedText(*a.doc) > updatedText(*b.doc);
    });
    QList<DocSearchHit> hits;
    // The limit is forced into 1 to 50, so 0 still gives one hit and 500 gives at most fifty.
    const qsizetype limit = std::clamp(query.limit, 1, 50);
    for (const Found &f : found) {
        if (hits.size() >= limit)
            break;
        const DocDetail &doc = *f.doc;
        const Folder *filedIn = doc.folderId ? folder(*doc.folderId) : nullptr;
        // The hit carries the start of the content and not the part that matched. Its score
        // repeats the grouping above: 1.0 for a title match, 0.5 for content. Unlike docSummary,
        // it has no fallback to the folder name stored in the document.
        hits.append(DocSearchHit::make(doc.id, doc.title, doc.slug, graphemePrefix(doc.content, 400), f.inTitle ? 1.0 : 0.5,
                                       doc.kind(), doc.folderId,
                                       filedIn ? std::optional(filedIn->name) : std::nullopt, doc.updatedAt,
                                       doc.isImportant, std::nullopt, false, Permissions::defaultValue()));
    }
    return hits;
}

} // namespace VornAPIKit
