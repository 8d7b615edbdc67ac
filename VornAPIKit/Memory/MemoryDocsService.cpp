/*
 * Serves doc requests against the in-memory state: it passes the credentials gate, checks the
 * input, runs the work in a turn of the doc store and turns failures into VornError refusals.
 * Reads by key go through get, which also records the open, so a download or a block read counts
 * as one. Steps that must agree with each other share one turn; between two turns the doc can
 * change or vanish, so the later one looks it up again by id. Docs are copied out of a turn, never
 * referenced after it.
 */
#include "VornAPIKit/Memory/MemoryDocsService.h"

#include "VornAPIKit/Core/Multipart.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryBlockEdits.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryOutline.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

VornError docMissing() { return VornError::rejected(404, QStringLiteral("not_found")); }

// One page of a filtered list: from the cursor's offset, at most `limit` (1...50) entries.
template<typename T, typename Make>
auto pageOf(const QList<T> &items, const std::optional<QString> &cursor, int limit, Make make)
{
    const int64_t offset = MemoryDocStore::cursorOffset(cursor);
    const int64_t total = items.size();
    DocPage page;
    // The limit is clamped, so 0 gives one entry and 200 gives fifty. The test against total comes
    // first, so a huge offset never reaches the addition that could overflow.
    for (int64_t i = offset; i < total && i < offset + std::clamp(limit, 1, 50); ++i)
        page.docs.append(make(items[qsizetype(i)]));
    // With 45 items, cursor "20" and limit 20, the page holds items 20 to 39 and the next cursor
    // is "40". An offset past the end gives an empty page with no cursor.
    const int64_t next = offset + page.docs.size();
    page.total = total;
    page.hasMore = next < total;
    if (next < total)
        page.nextCursor = QString::number(next);
    return page;
}

QString downloadName(const DocDetail &doc) { return doc.slug.value_or(doc.id); }

} // namespace

QCoro::Task<DocPage> MemoryDocsService::list(std::optional<QString> cursor, std::optional<QString> docType, int limit)
{
    DocListQuery query;
    query.cursor = std::move(cursor);
    query.docType = std::move(docType);
    query.limit = limit;
    co_return co_await list(std::move(query));
}

QCoro::Task<DocPage> MemoryDocsService::list(DocListQuery query)
{
    MemoryGate{credentials}.require();
    // Filtering happens in listDocs and paging afterwards, so the page's total counts the docs
    // that match the query, not those stored.
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        return pageOf(store.listDocs(query), query.cursor, query.limit,
                      [&](const DocDetail &doc) { return store.docSummary(doc); });
    });
}

QCoro::Task<QList<WorkspaceDocs>> MemoryDocsService::listAllWorkspaces(int limit)
{
    MemoryGate{credentials}.require();
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        QList<WorkspaceDocs> out;
        const MemorySeed &seed = store.turn.fields.seed;
        for (const Workspace &workspace : seed.workspaces) {
            WorkspaceDocs entry;
            entry.teamId = workspace.id;
            entry.workspaceName = workspace.name;
            entry.total = 0;
            // The state holds docs for the active workspace alone. Other workspaces are still
            // listed, with no docs and a total of 0.
            if (workspace.id == store.turn.fields.activeWorkspaceId) {
                for (const DocDetail &doc : seed.docs.mid(0, std::clamp(limit, 1, 50)))
                    entry.docs.append(store.docSummary(doc));
                // The total ignores the limit while count is what was returned: 70 docs with limit
                // 50 give total 70 and count 50.
                entry.total = seed.docs.size();
            }
            entry.count = entry.docs.size();
            out.append(std::move(entry));
        }
        return out;
    });
}

QCoro::Task<DocDetail> MemoryDocsService::get(QString id)
{
    MemoryGate{credentials}.require();
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const qsizetype index = store.indexByKey(id);
        if (index < 0)
            throw docMissing();
        // Copied before recordOpen runs, so the answer shows the doc as it was before this open
        // was recorded.
        const DocDetail doc = store.turn.fields.seed.docs[index];
        store.recordOpen(doc.id);
        return doc;
    });
}

QCoro::Task<DocDetail> MemoryDocsService::create(QString title, QString content)
{
    co_return co_await create(std::move(title), std::move(content), std::nullopt, std::nullopt);
}

QCoro::Task<DocDetail> MemoryDocsService::create(QString title, QString content, std::optional<QString> folderID,
                                                 std::optional<QString> docType)
{
    MemoryGate{credentials}.require();
    // An empty folder id means none was named, so the choices below need to test only for
    // presence.
    folderID = MemoryDocStore::nonEmpty(folderID);
    // Notes branch off before the title check because their title is derived from the content; the
    // title passed in is ignored.
    if (docType == NoteDoc::docType) {
        const QString noteTitle = NoteDoc::title(content);
        co_return withDocStore(*state, [&](MemoryDocStore &store) {
            QString folder;
            if (folderID) {
                folder = store.resolveNewLocation(folderID);
            } else {
                const auto &folders = store.turn.fields.seed.folders;
                // A note without a named folder goes to the top-level notes folder, created as a
                // system folder if absent. Lookup and creation share one turn, so two notes made
                // at once cannot each create one. A folder of the same name deeper in the tree
                // does not count.
                const auto notes = std::find_if(folders.begin(), folders.end(), [](const Folder &f) {
                    return f.name == Folder::notesName && !f.parentId;
                });
                folder = notes != folders.end() ? notes->id
                                                : store.insertFolder(Folder::notesName, std::nullopt, true).id;
            }
            return store.createDoc(noteTitle, content, folder, NoteDoc::docType);
        });
    }
    // Trimming serves the test alone; the title is stored with its surrounding blanks.
    if (trimmedHorizontal(title).isEmpty())
        throw VornError::rejected(400, QStringLiteral("title_required"));
    QString type = docType.value_or(QString());
    // Without a type the content decides: a text that opens with "---" and has "type: spreadsheet"
    // anywhere in it becomes a spreadsheet, and anything else a plain doc. A type the caller names
    // is stored as given.
    if (type.isEmpty())
        type = content.startsWith(u"---") && content.contains(u"type: spreadsheet") ? QStringLiteral("spreadsheet")
                                                                                     : QStringLiteral("doc");
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const QString folder = store.resolveNewLocation(folderID);
        return store.createDoc(title, content, folder, type);
    });
}

// Takes the doc's id, not its slug, and works in two turns: the first stores the change, the
// second reads the doc back, records the open and emits the frame.
QCoro::Task<DocDetail> MemoryDocsService::save(QString id, std::optional<QString> title, std::optional<QString> content)
{
    MemoryGate{credentials}.require();
    const DocDetail changed = withDocStore(*state, [&](MemoryDocStore &store) {
        const qsizetype index = store.indexById(id);
        std::optional<QString> newTitle = title;
        // A note's title follows its content, so new content overrides the title passed in. A save
        // without content keeps the caller's title, for notes too.
        if (index >= 0 && content && store.turn.fields.seed.docs[index].docType == NoteDoc::docType)
            newTitle = NoteDoc::title(*content);
        const std::optional<DocDetail> updated = store.updateDoc(id, newTitle, content);
        if (!updated)
            throw docMissing();
        store.touchDoc(updated->id);
        return *updated;
    });
    // Read back by id: by id or slug, a doc whose slug is this id would answer in the saved doc's place.
    MemoryGate{credentials}.require();
    // The doc may have changed or gone since the first turn, so the frame and the answer carry
    // what is stored now.
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const qsizetype index = store.indexById(changed.id);
        if (index < 0)
            throw docMissing();
        const DocDetail result = store.turn.fields.seed.docs[index];
        store.recordOpen(result.id);
        store.emitDoc(QStringLiteral("doc.updated"), result, store.turn.fields.seed.profile.userId);
        return result;
    });
}

QCoro::Task<> MemoryDocsService::archive(QString)
{
    MemoryGate{credentials}.require();
    co_return;
}

QCoro::Task<> MemoryDocsService::untrash(QString)
{
    MemoryGate{credentials}.require();
    co_return;
}

// Matches by id alone. An unknown id, or a slug, removes nothing and is not reported as an error.
QCoro::Task<> MemoryDocsService::trash(QString id)
{
    MemoryGate{credentials}.require();
    withDocStore(*state, [&](MemoryDocStore &store) { store.removeDoc(id); });
    co_return;
}

QCoro::Task<RawDownload> MemoryDocsService::download(QString id)
{
    const DocDetail doc = co_await get(id);
    co_return RawDownload{doc.content.toUtf8(), downloadName(doc) + QStringLiteral(".vorn"), std::nullopt};
}

QCoro::Task<RawDownload> MemoryDocsService::exportPDF(QString id)
{
    const DocDetail doc = co_await get(id);
    co_return RawDownload{doc.content.toUtf8(), downloadName(doc) + QStringLiteral(".pdf"),
                          QStringLiteral("application/pdf")};
}

QCoro::Task<DocShare> MemoryDocsService::share(QString id, QString scope)
{
    MemoryGate{credentials}.require();
    // Checked here because setDocScope stores whatever scope it is handed.
    if (!DocShare::isValidScope(scope))
        throw VornError::rejected(400, QStringLiteral("invalid_scope"));
    const std::optional<DocDetail> doc =
        withDocStore(*state, [&](MemoryDocStore &store) { return store.setDocScope(id, scope); });
    if (!doc)
        throw docMissing();
    co_return DocShare{doc->slug, doc->title, doc->scope};
}

QCoro::Task<DocShareTargets> MemoryDocsService::shareTargets(QString id)
{
    MemoryGate{credentials}.require();
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const qsizetype index = store.indexByKey(id);
        if (index < 0)
            throw docMissing();
        // This reference points into the docs list and is valid only inside the turn; the targets
        // built from it are copies.
        const DocDetail &doc = store.turn.fields.seed.docs[index];
        DocShareTargets targets;
        targets.doc = {doc.slug.value_or(doc.id), doc.title};
        for (const Conversation &conversation : store.turn.fields.seed.conversations)
            targets.targets.append({conversation.id, conversation.displayName, conversation.kind});
        return targets;
    });
}

QCoro::Task<> MemoryDocsService::move(QString id, QString teamId)
{
    MemoryGate{credentials}.require();
    if (teamId.isEmpty())
        throw VornError::rejected(400, QStringLiteral("team_id_required"));
    withDocStore(*state, [&](MemoryDocStore &store) {
        const auto &workspaces = store.turn.fields.seed.workspaces;
        // An unknown workspace gets the same 404 as an unknown doc. It is checked first, so a
        // refusal leaves the doc's folder untouched.
        if (std::none_of(workspaces.begin(), workspaces.end(), [&](const Workspace &w) { return w.id == teamId; }))
            throw docMissing();
        if (!store.moveDoc(id, teamId))
            throw docMissing();
    });
    co_return;
}

QCoro::Task<DocCopy> MemoryDocsService::copy(QString id, QString teamId)
{
    MemoryGate{credentials}.require();
    if (teamId.isEmpty())
        throw VornError::rejected(400, QStringLiteral("team_id_required"));
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const qsizetype index = store.indexById(id);
        if (index < 0)
            throw docMissing();
        // Copied out of the list, because insertDoc prepends to that same list and can move its
        // elements.
        const DocDetail source = store.turn.fields.seed.docs[index];
        // Only title and content carry over. The copy gets a new id, sits in no folder, has
        // workspace scope and starts without history; its slug comes from the same title, so
        // source and copy can share one.
        const DocDetail copy = store.insertDoc(source.title, source.content);
        return DocCopy{copy.id, copy.slug};
    });
}

QCoro::Task<DocDetail> MemoryDocsService::moveToFolder(QString id, std::optional<QString> folderID)
{
    MemoryGate{credentials}.require();
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        // An empty folder id is turned into none, which files the doc at the top level.
        return store.fileDoc(id, MemoryDocStore::nonEmpty(folderID));
    });
}

QCoro::Task<DocImportant> MemoryDocsService::setImportant(QString id, bool important)
{
    MemoryGate{credentials}.require();
    const DocDetail doc = withDocStore(*state, [&](MemoryDocStore &store) { return store.setImportant(id, important); });
    co_return DocImportant{true, doc.id, doc.isImportant};
}

QCoro::Task<DocHome> MemoryDocsService::home(bool showHidden, std::optional<DocKind> kind)
{
    MemoryGate{credentials}.require();
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        // Gathered before stampHomeVisit below, so the stamp of this visit cannot affect what
        // counts as new. Keep that order.
        const QList<DocSummary> fresh = store.newForYou(showHidden, kind);
        DocHome home;
        home.starred = store.starredDocs(showHidden);
        home.suggestedFolders = store.suggestedFolders(showHidden);
        home.recent = store.recentDocs(DocHome::recentCap, showHidden, kind);
        home.since = store.stampHomeVisit();
        home.suggested = store.suggestedDocs(showHidden, kind);
        // The list is cut to its cap while newCount keeps the full number, so the count can exceed
        // the entries shown.
        home.newForYou = fresh.mid(0, DocHome::newForYouCap);
        home.newCount = fresh.size();
        home.hiddenShown = showHidden;
        return home;
    });
}

QCoro::Task<DocSearchPage> MemoryDocsService::search(DocSearchQuery query)
{
    MemoryGate{credentials}.require();
    // The trimmed text is used for the blank check and echoed in the answer; the store receives
    // the query as it came.
    const QString trimmed = query.q.trimmed();
    if (trimmed.isEmpty())
        throw VornError::rejected(400, QStringLiteral("q_required"));
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        return DocSearchPage{trimmed, store.searchDocs(query)};
    });
}

QCoro::Task<DocBlocks> MemoryDocsService::readBlocks(QString docID)
{
    const DocDetail doc = co_await get(docID);
    const MemoryOutline outline = MemoryOutline::of(doc.content);
    // Asked for with the resolved doc id, since docID may be a slug. editBlock compares an
    // expectedVersion with this same number.
    const int64_t version = withDocStore(*state, [&](MemoryDocStore &store) { return store.currentVersion(doc.id); });
    co_return DocBlocks::make(doc.id, version, outline.routes, outline.blocks);
}

QCoro::Task<DocBlockEdited> MemoryDocsService::editBlock(QString docID, QString id, DocBlockEdit edit)
{
    MemoryGate{credentials}.require();
    if (edit.missingField())
        throw VornError::rejected(400, QStringLiteral("invalid_block_edit"));
    // Resolves a slug to the doc's id and records the open. The text read here is not edited; the
    // turn below takes the live one.
    const DocDetail read = co_await get(docID);
    const QString op = rawValue(edit.op);
    // The version check, the edit and the store are one step, so an edit never lands on a text
    // other than the one it was checked against.
    const auto [changed, version] = withDocStore(*state, [&](MemoryDocStore &store) {
        const qsizetype index = store.indexById(read.id);
        if (index < 0)
            throw docMissing();
        // Without an expected version the edit applies to whatever is stored. With one, an edit
        // based on version 3 is refused once the doc is at 4.
        if (edit.expectedVersion && *edit.expectedVersion != store.currentVersion(read.id))
            throw VornError::rejected(409, QStringLiteral("version_conflict"));
        const QString content =
            MemoryBlockEdits::applyBlockEdit(store.turn.fields.seed.docs[index].content, id, edit);
        // The result can be dereferenced because the doc was found by the same id earlier in this
        // turn. An edit that leaves the text unchanged adds no version, so the number below may
        // equal the one before.
        const DocDetail updated = *store.updateDoc(read.id, std::nullopt, content);
        const int64_t current = store.currentVersion(updated.id);
        // The actor is fixed here instead of being the signed-in user, and the hint names the
        // block, the operation and the resulting version.
        store.emitDoc(QStringLiteral("doc.updated"), updated, QStringLiteral("vorny"),
                      {{QStringLiteral("block_id"), id}, {QStringLiteral("op"), op}, {QStringLiteral("version"), current}});
        return std::pair(updated, current);
    });
    // The outline is built after the turn from the returned copy, so parsing does not hold the
    // state's lock.
    co_return DocBlockEdited::make(changed.id, id, op, version, changed.title, MemoryOutline::of(changed.content).blocks,
                                   std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

QCoro::Task<DocDetail> MemoryDocsService::append(QString id, QString content)
{
    MemoryGate{credentials}.require();
    if (content.isEmpty())
        throw VornError::rejected(400, QStringLiteral("content_required"));
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const qsizetype index = store.indexByKey(id);
        if (index < 0)
            throw docMissing();
        const DocDetail &doc = store.turn.fields.seed.docs[index];
        const QString joined = DocWriteLimits::appendJoin(doc.content, content);
        // The limit applies to the joined text, so a short addition to a nearly full doc can be
        // refused. The check precedes updateDoc, leaving the doc as it was.
        if (DocWriteLimits::scalarCount(joined) > DocWriteLimits::contentMaxChars)
            throw VornError::rejected(400, QStringLiteral("content_too_long"));
        // Found by id or slug above but updated by its id, so the lookup inside updateDoc cannot
        // land on another doc's slug.
        const DocDetail updated = *store.updateDoc(doc.id, std::nullopt, joined);
        store.emitDoc(QStringLiteral("doc.updated"), updated, store.turn.fields.seed.profile.userId);
        return updated;
    });
}

} // namespace VornAPIKit
