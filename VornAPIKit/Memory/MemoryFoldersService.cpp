/*
 * Answers folder and slide deck requests from the shared in-memory state. Each operation first
 * passes the sign-in gate, then checks and trims its text input, and then hands a lambda to
 * withDocStore, which supplies the document store to work on. Results leave the lambda as values
 * rather than as pointers into the store. Failures are thrown as VornError inside the coroutine,
 * so a caller meets them when it awaits the task.
 */
#include "VornAPIKit/Memory/MemoryFoldersService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"

namespace VornAPIKit {


QCoro::Task<QList<Folder>> MemoryFoldersService::list()
{
    MemoryGate{credentials}.require();
    co_return withDocStore(*state, [](MemoryDocStore &store) { return store.folderTree(); });
}

// The name is checked before the parent, so a request with both wrong reports the name. An unknown
// parent is a 400 about the input, not a 404, since the parent is not the thing asked for.
QCoro::Task<Folder> MemoryFoldersService::create(QString name, std::optional<QString> parentID)
{
    MemoryGate{credentials}.require();
    const QString trimmed = checkedName(name);
    const std::optional<QString> parent = MemoryDocStore::nonEmpty(parentID);
    const Folder made = withDocStore(*state, [&](MemoryDocStore &store) {
        // Checked in the same store call as the insert, so a folder is not added under a parent
        // that was never found.
        if (parent && !store.folder(*parent))
            throw VornError::rejected(400, QStringLiteral("unknown_folder"));
        return store.insertFolder(trimmed, parent, false);
    });
    // The insert's own row is not returned directly: the folder is looked up again by id in the
    // tree, to give the caller the same form that list() gives. If the tree has no such id, the
    // inserted row is the answer.
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        for (const Folder &f : store.folderTree())
            if (f.id == made.id)
                return f;
        return made;
    });
}

QCoro::Task<> MemoryFoldersService::rename(QString id, QString name)
{
    MemoryGate{credentials}.require();
    const QString trimmed = checkedName(name);
    // The store reports an unknown id as false; it is turned into a 404 outside the lambda.
    const bool renamed = withDocStore(*state, [&](MemoryDocStore &store) { return store.renameFolder(id, trimmed); });
    if (!renamed)
        throw VornError::rejected(404, QStringLiteral("not_found"));
    co_return;
}

QCoro::Task<> MemoryFoldersService::move(QString id, std::optional<QString> parentID)
{
    MemoryGate{credentials}.require();
    // An empty parent id is turned into no parent, as in create(), so both spellings mean the top
    // level.
    withDocStore(*state, [&](MemoryDocStore &store) { store.moveFolder(id, MemoryDocStore::nonEmpty(parentID)); });
    co_return;
}

// The trailing underscore is there because delete is a C++ keyword.
QCoro::Task<> MemoryFoldersService::delete_(QString id)
{
    MemoryGate{credentials}.require();
    withDocStore(*state, [&](MemoryDocStore &store) { store.deleteFolder(id); });
    co_return;
}

QCoro::Task<QList<FolderCrumb>> MemoryFoldersService::crumbs(QString id)
{
    MemoryGate{credentials}.require();
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        // The existence check and the path use this one copy of the tree, so they cannot disagree.
        const QList<Folder> tree = store.folderTree();
        if (!FolderTree::folder(tree, id))
            throw VornError::rejected(404, QStringLiteral("not_found"));
        return FolderTree::crumbs(tree, id);
    });
}

QCoro::Task<QList<Folder>> MemoryFoldersService::suggested(bool includeAgent)
{
    MemoryGate{credentials}.require();
    co_return withDocStore(*state, [&](MemoryDocStore &store) { return store.suggestedFolders(includeAgent); });
}

// The filters run first and the page is cut from the result, so the total counts matching decks,
// not the page. The cursor is a plain offset into that filtered list and makes sense only with the
// same folder and query as before.
QCoro::Task<PresentationPage> MemoryPresentationsService::list(std::optional<QString> cursor,
                                                               std::optional<QString> folderID,
                                                               std::optional<QString> q, int limit)
{
    MemoryGate{credentials}.require();
    const QList<PresentationDetail> decks =
        withDocStore(*state, [&](MemoryDocStore &store) { return store.listPresentations(folderID, q); });
    const int64_t offset = MemoryDocStore::cursorOffset(cursor);
    const int64_t total = decks.size();
    PresentationPage page;
    // The page size is held to 1 to 50, so a limit of 0 still gives one deck. With 120 decks,
    // offset 50 and limit 80, rows 50 to 99 are taken and the next cursor is "100". An offset at
    // or past the end gives an empty page.
    for (int64_t i = offset; i < total && i < offset + std::clamp(limit, 1, 50); ++i)
        page.presentations.append(decks[qsizetype(i)].summary());
    // Counted from the rows really added, so a short last page ends the paging: from offset 100 of
    // 120 it becomes 120, and no cursor is set.
    const int64_t next = offset + page.presentations.size();
    page.total = total;
    page.hasMore = next < total;
    if (next < total)
        page.nextCursor = QString::number(next);
    co_return page;
}

QCoro::Task<PresentationDetail> MemoryPresentationsService::get(QString id)
{
    MemoryGate{credentials}.require();
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const PresentationDetail *deck = store.presentation(id);
        if (!deck)
            throw VornError::rejected(404, QStringLiteral("not_found"));
        // Copies the deck while still inside the store call; the pointer itself must not leave it.
        return *deck;
    });
}

QCoro::Task<PresentationDetail> MemoryPresentationsService::create(QString title, std::optional<QString> content,
                                                                   std::optional<QString> folderID)
{
    MemoryGate{credentials}.require();
    // Title and content are checked before the store is touched, so a refused deck leaves nothing
    // behind.
    const QString trimmed = PresentationDetail::checkedTitle(title);
    if (content)
        PresentationDetail::checkContent(*content);
    const QString folder = withDocStore(*state, [&](MemoryDocStore &store) { return store.resolveNewLocation(folderID); });
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        return store.insertPresentation(trimmed, content, folder, DocCreatedBy::user);
    });
}

// The doubled optional keeps two cases apart: no folder change was asked for, or a change was
// asked for and its value is no folder. Flattening it would lose that difference.
QCoro::Task<PresentationDetail> MemoryPresentationsService::save(QString id, std::optional<QString> title,
                                                                 std::optional<std::optional<QString>> folderID,
                                                                 std::optional<QString> content)
{
    MemoryGate{credentials}.require();
    if (title)
        title = PresentationDetail::checkedTitle(*title);
    if (content)
        PresentationDetail::checkContent(*content);
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        return store.updatePresentation(id, title, folderID, content, std::nullopt, std::nullopt, std::nullopt);
    });
}

QCoro::Task<PresentationImportant> MemoryPresentationsService::setImportant(QString id, bool important)
{
    MemoryGate{credentials}.require();
    const PresentationDetail deck = withDocStore(*state, [&](MemoryDocStore &store) {
        return store.updatePresentation(id, std::nullopt, std::nullopt, std::nullopt, important, std::nullopt,
                                        std::nullopt);
    });
    // Id and flag are taken from the row the store returned, so the answer shows what is stored
    // rather than echoing the request.
    co_return PresentationImportant{true, deck.id, deck.isImportant};
}

} // namespace VornAPIKit
