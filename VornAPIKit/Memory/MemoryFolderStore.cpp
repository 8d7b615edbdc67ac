/*
 * Keeps the folder tree of the document store and files documents in it. Folders are a flat list
 * in which each names its parent, and no parent means the top level; order, depth and document
 * counts are worked out when the tree is read. Operations that can refuse do so before their first
 * write, then change the list and emit one change for the folder or document concerned. They all
 * work on the turn the store was given, so lookups see earlier writes of that turn.
 */
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/VornError.h"

#include <QCollator>

#include <algorithm>

namespace VornAPIKit {

namespace {

// 404 is for the thing being acted on, including the document in `fileDoc`; the 400 below is for a
// folder named only as a destination.
VornError folderMissing() { return VornError::rejected(404, QStringLiteral("not_found")); }
VornError unknownFolder() { return VornError::rejected(400, QStringLiteral("unknown_folder")); }

// The top level is sent as an explicit null, so the key is present in the hint either way.
JSONValue idOrNull(const std::optional<QString> &id) { return id ? JSONValue(*id) : JSONValue(nullptr); }

// A system folder that lost its type in a rewrite reads as "system" again.
void keepSystemType(Folder &folder)
{
    if (!folder.folderType && folder.isSystem)
        folder.folderType = Folder::systemType;
}

} // namespace

QDateTime MemoryDocStore::nowTime() const
{
    // A clock set in the state replaces the system's. It may answer in another time zone, hence
    // the conversion on the way out.
    const QDateTime now = turn.fields.docsClock ? turn.fields.docsClock() : QDateTime::currentDateTimeUtc();
    return now.toUTC();
}

QString MemoryDocStore::now() const { return MemoryState::isoSeconds(nowTime()); }

QString MemoryDocStore::actor() const { return turn.fields.seed.profile.userId; }

// Follows the default locale and ignores case. "Inbox" and "inbox" are equal, so neither comes
// before the other and the stable sort in `folderTree` keeps their stored order.
bool MemoryDocStore::nameBefore(const QString &a, const QString &b)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(a, b) < 0;
}

// Turns an empty id into none, so that later code has one form of "no folder" to test.
std::optional<QString> MemoryDocStore::nonEmpty(std::optional<QString> id)
{
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

const Folder *MemoryDocStore::folder(const QString &id) const { return FolderTree::folder(seed().folders, id); }

QList<Folder> MemoryDocStore::folderTree() const
{
    // Counts cover what is filed directly in a folder, not below it: two documents and a deck in a
    // folder give 3, whatever its subfolders hold.
    std::map<QString, int64_t> counts;
    for (const DocDetail &doc : seed().docs)
        if (doc.folderId)
            ++counts[*doc.folderId];
    for (const PresentationDetail &deck : seed().presentations)
        if (deck.folderId)
            ++counts[*deck.folderId];

    const QList<Folder> &stored = seed().folders;
    QList<Folder> tree;
    // Each folder has one parent, so the walk from the top meets each at most once; folders whose
    // parents form a loop are never reached.
    std::function<void(const std::optional<QString> &, int64_t)> walk = [&](const std::optional<QString> &parent,
                                                                           int64_t depth) {
        QList<Folder> children = FolderTree::children(stored, parent);
        std::stable_sort(children.begin(), children.end(),
                         [](const Folder &a, const Folder &b) { return nameBefore(a.name, b.name); });
        for (Folder child : children) {
            // Depth and count are set on a copy and leave the stored folder alone. Depth comes
            // from the walk, so the tree is right after a move that changed only a parent id.
            child.depth = depth;
            const auto counted = counts.find(child.id);
            child.docCount = counted == counts.end() ? 0 : counted->second;
            keepSystemType(child);
            // The id is copied before `child` is moved from. Appending before walking puts a
            // folder ahead of its descendants: A holding B, then C, reads A (0), B (1), C (0).
            const QString id = child.id;
            tree.append(std::move(child));
            walk(id, depth + 1);
        }
    };
    walk(std::nullopt, 0);
    return tree;
}

void MemoryDocStore::emitFolder(const QString &kind, const QString &id, JSONValue::Object hint)
{
    turn.emitChange(kind, QStringLiteral("folder"), id, actor(), JSONValue(std::move(hint)));
}

// Stores the parent id as given, without checking that it exists, so a caller must have settled
// that.
Folder MemoryDocStore::insertFolder(const QString &name, const std::optional<QString> &parentId, bool system)
{
    Folder made;
    made.id = turn.nextId(QStringLiteral("f"));
    made.name = name;
    made.parentId = parentId;
    // The parent's depth is read before the append below, which may move the list's elements and
    // leave this pointer dangling.
    const Folder *parent = parentId ? folder(*parentId) : nullptr;
    made.depth = parent ? parent->depth + 1 : 0;
    made.icon = QStringLiteral("folder");
    made.isSystem = system;
    if (system)
        made.folderType = Folder::systemType;
    seed().folders.append(made);
    emitFolder(QStringLiteral("folder.created"), made.id,
               {{QStringLiteral("name"), name}, {QStringLiteral("parent_id"), idOrNull(parentId)}});
    return made;
}

// An unknown id answers false and emits nothing, where moving and deleting throw.
bool MemoryDocStore::renameFolder(const QString &id, const QString &name)
{
    for (Folder &stored : seed().folders) {
        if (stored.id != id)
            continue;
        stored.name = name;
        keepSystemType(stored);
        emitFolder(QStringLiteral("folder.updated"), id, {{QStringLiteral("name"), name}});
        return true;
    }
    return false;
}

void MemoryDocStore::moveFolder(const QString &id, const std::optional<QString> &parentId)
{
    auto &folders = seed().folders;
    const auto found = std::find_if(folders.begin(), folders.end(), [&](const Folder &f) { return f.id == id; });
    if (found == folders.end())
        throw folderMissing();
    if (parentId && !folder(*parentId))
        throw unknownFolder();
    // With B inside A, moving A under B would cut both off from the top level and the tree walk
    // would no longer reach them. This has to be tested while the old parent is still in place.
    if (FolderTree::wouldCycle(folders, id, parentId))
        throw VornError::rejected(409, QStringLiteral("folder_cycle"));
    found->parentId = parentId;
    keepSystemType(*found);
    // Only the receiving folder is touched; a move to the top level touches none.
    touchFolder(parentId);
    emitFolder(QStringLiteral("folder.updated"), id, {{QStringLiteral("parent_id"), idOrNull(parentId)}});
}

void MemoryDocStore::touchFolder(const std::optional<QString> &id)
{
    if (id)
        ++turn.fields.folderTouches[*id];
}

void MemoryDocStore::deleteFolder(const QString &id)
{
    auto &folders = seed().folders;
    const auto found = std::find_if(folders.begin(), folders.end(), [&](const Folder &f) { return f.id == id; });
    if (found == folders.end())
        throw folderMissing();
    // An absent folder id never equals `id`, so items at the top level do not match.
    const auto filedHere = [&](const std::optional<QString> &folderId) { return folderId == id; };
    const bool hasContent =
        std::any_of(seed().docs.begin(), seed().docs.end(), [&](const DocDetail &d) { return filedHere(d.folderId); })
        || std::any_of(seed().presentations.begin(), seed().presentations.end(),
                       [&](const PresentationDetail &p) { return filedHere(p.folderId); })
        || std::any_of(folders.begin(), folders.end(), [&](const Folder &f) { return filedHere(f.parentId); });
    // Only system folders must be empty to go. Any other folder's contents move up to its parent.
    if (found->isSystem && hasContent)
        throw VornError::rejected(409, QStringLiteral("folder_not_empty"));

    // Copied first, because erasing makes `found` invalid. Deleting f2 inside f1 hands its
    // contents to f1; deleting a top-level folder leaves them at the top.
    const std::optional<QString> parent = found->parentId;
    folders.erase(found);
    for (Folder &child : folders) {
        if (!filedHere(child.parentId))
            continue;
        child.parentId = parent;
        keepSystemType(child);
    }
    for (DocDetail &doc : seed().docs) {
        if (!filedHere(doc.folderId))
            continue;
        doc.folderId = parent;
        // The kept name belonged to the deleted folder.
        doc.folderName.reset();
    }
    for (PresentationDetail &deck : seed().presentations) {
        if (!filedHere(deck.folderId))
            continue;
        deck.folderId = parent;
        deck.folderName.reset();
    }
    // The moved documents, decks and subfolders get no change of their own; the parent id in this
    // hint tells where they went.
    emitFolder(QStringLiteral("folder.deleted"), id, {{QStringLiteral("parent_id"), idOrNull(parent)}});
}

// Tries the given folder, the configured one, then the inbox. Only an unknown given folder is
// refused; a configured id that is no longer in the tree falls through to the inbox. The last step
// may add a folder, so this is not a pure lookup.
QString MemoryDocStore::resolveNewLocation(const std::optional<QString> &folderId)
{
    if (folderId && !folderId->isEmpty()) {
        if (!folder(*folderId))
            throw unknownFolder();
        return *folderId;
    }
    const QString &setting = seed().docsNewLocation;
    // These two settings are words, not ids, and are kept out of the lookup.
    if (setting != u"current" && setting != u"inbox" && folder(setting))
        return setting;
    // The name must match exactly and at the top level; a folder of that name deeper down does not
    // count.
    for (const Folder &f : seed().folders)
        if (f.name == Folder::inboxName && !f.parentId)
            return f.id;
    return insertFolder(Folder::inboxName, std::nullopt, true).id;
}

DocDetail MemoryDocStore::fileDoc(const QString &key, const std::optional<QString> &folderId)
{
    const qsizetype index = indexByKey(key);
    if (index < 0)
        throw folderMissing();
    if (folderId && !folder(*folderId))
        throw unknownFolder();
    DocDetail doc = seed().docs[index];
    doc.folderId = folderId;
    doc.folderName.reset();
    doc.updatedAt = now();
    // `doc` is moved from here, so the change and the answer use what the store returned.
    const DocDetail stored = storeDoc(index, std::move(doc), true);
    touchFolder(folderId);
    emitDoc(QStringLiteral("doc.updated"), stored, actor());
    return stored;
}

} // namespace VornAPIKit
