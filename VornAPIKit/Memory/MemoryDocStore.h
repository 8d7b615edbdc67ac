#pragma once

#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace VornAPIKit {

// The documents, folders and decks of the in-memory platform, as operations on one turn of the
// state: every method runs inside the caller's lock and checks everything before its first write,
// so a refusal leaves the state as it was. Each stored change emits its one change frame, with the
// signed-in user as actor unless the method says otherwise.
class MemoryDocStore {
public:
    explicit MemoryDocStore(MemoryState::Turn &turn) : turn(turn) {}

    // Now as the docs read it: whole seconds in UTC with "Z". Tests step the clock by hand.
    QDateTime nowTime() const;
    QString now() const;

    // --- Folders ---
    const Folder *folder(const QString &id) const;
    // Every reachable folder, depth first with siblings by name, each with its tree depth and the
    // number of docs and decks filed directly in it. A folder whose parent is gone is left out.
    QList<Folder> folderTree() const;
    Folder insertFolder(const QString &name, const std::optional<QString> &parentId, bool system);
    bool renameFolder(const QString &id, const QString &name);
    void moveFolder(const QString &id, const std::optional<QString> &parentId);
    void touchFolder(const std::optional<QString> &id);
    void deleteFolder(const QString &id);
    // The folder a new doc or deck lands in: the one named, else the setting's, else the top-level
    // "Inbox" (made on first use).
    QString resolveNewLocation(const std::optional<QString> &folderId);
    DocDetail fileDoc(const QString &key, const std::optional<QString> &folderId);

    // --- Listing, home and search ---
    DocSummary docSummary(const DocDetail &doc) const;
    JSONValue docHint(const DocDetail &doc, const JSONValue::Object &extra = {}) const;
    void recordOpen(const QString &docId);
    void touchDoc(const QString &docId);
    bool isHiddenDoc(const DocDetail &doc) const;
    std::optional<QString> ownerAppId(const DocDetail &doc) const;
    QList<DocDetail> listDocs(const DocListQuery &query) const;
    DocDetail setImportant(const QString &key, bool important);
    QList<DocSummary> newForYou(bool showHidden, std::optional<DocKind> kind) const;
    QList<DocSummary> starredDocs(bool showHidden) const;
    QList<DocSummary> recentDocs(int64_t limit, bool showHidden, std::optional<DocKind> kind) const;
    std::optional<QString> stampHomeVisit();
    QList<DocSummary> suggestedDocs(bool showHidden, std::optional<DocKind> kind) const;
    // Scores each entry once (the first occurrence wins) from its priority, how lately it was
    // touched and two bonuses, highest first; the first `cap`.
    static QList<DocSummary> rankSuggested(const QList<DocSummary> &pool, const QDateTime &now, int cap);
    static double suggestionScore(const DocSummary &entry, const QDateTime &now);
    QList<Folder> suggestedFolders(bool includeAgent) const;
    QList<DocSearchHit> searchDocs(const DocSearchQuery &query) const;

    // --- Docs and their versions ---
    qsizetype indexById(const QString &id) const;
    qsizetype indexByKey(const QString &key) const; // id or slug, the earlier doc winning
    // The doc with title and content changed; a change of content records the next version.
    std::optional<DocDetail> updateDoc(const QString &id, const std::optional<QString> &title,
                                       const std::optional<QString> &content);
    int64_t currentVersion(const QString &docId) const;
    // The highest version of the doc's history; 1 without one, whether or not the doc exists.
    int64_t latestVersion(const QString &docId) const;
    std::optional<QString> storedVersionText(const QString &docId, int64_t n) const;
    std::optional<QString> versionContent(const QString &docId, int64_t n) const;
    std::optional<DocDetail> setDocScope(const QString &id, const QString &scope);
    DocDetail insertDoc(const QString &title, const QString &content);
    // A new user doc at the head of the list, announced as "doc.created".
    DocDetail createDoc(const QString &title, const QString &content, const std::optional<QString> &folderId,
                        const QString &docType);
    bool moveDoc(const QString &id, const QString &teamId);
    void removeDoc(const QString &id);
    DocDetail storeDoc(qsizetype index, DocDetail doc, bool touched);
    void emitDoc(const QString &kind, const DocDetail &doc, const QString &actor, const JSONValue::Object &extra = {});

    // --- Decks ---
    const PresentationDetail *presentation(const QString &key) const;
    PresentationDetail insertPresentation(const QString &title, const std::optional<QString> &content,
                                          const std::optional<QString> &folderId, const QString &createdByKind);
    PresentationDetail updatePresentation(const QString &key, const std::optional<QString> &title,
                                          const std::optional<std::optional<QString>> &folderId,
                                          const std::optional<QString> &content, std::optional<bool> important,
                                          const std::optional<QString> &blockId, const std::optional<QString> &op);
    QList<PresentationDetail> listPresentations(const std::optional<QString> &folderId,
                                                const std::optional<QString> &q) const;
    // Lines starting "::slide" once spaces and tabs are trimmed; never fewer than one.
    static int64_t slideCount(const QString &content);

    // A list cursor as an offset: a decimal number, else 0; a negative one reads as 0 too.
    static int64_t cursorOffset(const std::optional<QString> &cursor);
    // Title lower-cased with spaces made hyphens; nothing else changes, and it need not be unique.
    static QString slugOf(const QString &title);
    // An empty folder id names no folder: the top level, or no folder at all.
    static std::optional<QString> nonEmpty(std::optional<QString> id);
    // Orders folder names the way people read them: by the default locale, letter case aside.
    static bool nameBefore(const QString &a, const QString &b);

    MemoryState::Turn &turn;

private:
    MemorySeed &seed() const { return turn.fields.seed; }
    QString actor() const;
    void emitFolder(const QString &kind, const QString &id, JSONValue::Object hint);
    std::optional<QString> rootName(const std::optional<QString> &folderId) const;
};

// Runs `work` on the doc store of one turn of the state, alone, and answers what it answers.
template<typename F>
auto withDocStore(MemoryState &state, F &&work)
{
    return state.transact([&](MemoryState::Turn &turn) {
        MemoryDocStore store(turn);
        return work(store);
    });
}

} // namespace VornAPIKit
