/*
 * Changes an app's site source, either one block at a time through editBlock or as a whole through
 * saveSite. Both do their work inside withDocStore: fetch the document, compare versions, store
 * the new source, read the new version and emit "doc.updated". That order matters, since a version
 * compared outside the step could be outdated by the time of the write. Replies are filled in
 * partly inside the step and completed with the outline afterwards.
 */
#include "VornAPIKit/Memory/MemoryAppsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Memory/MemoryBlockEdits.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/DocRecords.h"

// The write side of an app's site document in the in-memory platform: block edits and whole-site
// saves, each checked against the version its writer last saw and stored in the same step.

namespace VornAPIKit {

namespace {

// Without an expected version there is no check and the write goes ahead. With one, expecting 3
// when the store is at 4 is refused as "version_moved". Call it before storeSite, in the same
// store step.
void requireSiteVersion(const MemoryDocStore &store, const QString &docId, std::optional<int64_t> expected)
{
    if (expected && *expected != store.currentVersion(docId))
        throw VornError::rejected(409, QStringLiteral("version_moved"));
}

DocDetail storeSite(MemoryDocStore &store, const QString &docId, const QString &content)
{
    const std::optional<DocDetail> updated = store.updateDoc(docId, std::nullopt, content);
    if (!updated)
        throw VornError::rejected(404, QStringLiteral("not_found"));
    return *updated;
}

// A source the site reader can start from: some line begins "::site" and it is not blank.
bool isSiteSource(const QString &source)
{
    if (source.trimmed().isEmpty())
        return false;
    const QStringList lines = source.split(u'\n');
    return std::any_of(lines.begin(), lines.end(), [](const QString &line) { return line.startsWith(u"::site"); });
}

} // namespace

QCoro::Task<AppSiteBlockEdited> MemoryAppsService::editBlock(QString id, std::optional<QString> blockID, DocBlockEdit edit)
{
    MemoryGate{credentials}.require();
    if (edit.missingField())
        throw VornError::rejected(400, QStringLiteral("invalid_block_edit"));
    // An id of nothing but blanks is treated as not given.
    std::optional<QString> block = blockID ? std::optional<QString>(trimmedHorizontal(*blockID)) : std::nullopt;
    if (block && block->isEmpty())
        block.reset();
    // Only replaceText can do without a block id, since it has the text to find; other operations
    // need to be told their block.
    if (!block && edit.op != DocBlockOp::replaceText)
        throw VornError::rejected(400, QStringLiteral("id_required"));
    const VornApp app = row(id);
    const QString op = rawValue(edit.op);

    AppSiteBlockEdited edited;
    edited.appId = app.id;
    edited.op = op;
    edited.route = edit.route;
    // `edited` is captured by reference and filled in here, so the block, slot and version
    // reported belong to the very write that was stored.
    const DocDetail changed = withDocStore(*state, [&](MemoryDocStore &store) {
        const DocDetail doc = siteDoc(store.turn, app);
        requireSiteVersion(store, doc.id, edit.expectedVersion);
        QString source;
        if (edit.op == DocBlockOp::replaceText) {
            // The block and slot come from the replacement itself, because the caller may have
            // named neither.
            const MemoryBlockEdits::Replacement replaced = MemoryBlockEdits::applyReplaceText(
                doc.content, block, edit.route, edit.find.value_or(QString()), edit.replace.value_or(QString()));
            source = replaced.source;
            edited.block = replaced.block;
            edited.slot = replaced.slot;
            edited.before = replaced.before;
            edited.after = replaced.after;
        } else {
            // `block` is set on this path: operations other than replaceText were refused above
            // without it.
            source = MemoryBlockEdits::applyBlockEdit(doc.content, *block, edit);
            edited.block = *block;
        }
        const DocDetail updated = storeSite(store, doc.id, source);
        // Read after storing, so the event and the reply carry the version that this edit
        // produced.
        edited.version = store.currentVersion(doc.id);
        // The event names "vorny" here, while saveSite passes the user's id. A missing slot is
        // sent as null, so the key is present for each operation.
        store.emitDoc(QStringLiteral("doc.updated"), updated, QStringLiteral("vorny"),
                      {{QStringLiteral("block_id"), edited.block},
                       {QStringLiteral("op"), op},
                       {QStringLiteral("version"), edited.version},
                       {QStringLiteral("slot"), edited.slot ? JSONValue(*edited.slot) : JSONValue(nullptr)}});
        return updated;
    });
    edited.webDocId = changed.id;
    edited.blockId = edited.block;
    // Joins the block and the slot's wording with a "›"; edits that report no slot leave the label
    // unset.
    if (edited.slot)
        edited.label = edited.block + QStringLiteral(" \u203A ") + AppTextHit::slotWords(*edited.slot);
    edited.blocks = outline(changed.content).blocks;
    co_return edited;
}

QCoro::Task<AppSiteSaved> MemoryAppsService::saveSite(QString id, QString content, std::optional<int> expectedVersion)
{
    const VornApp app = row(id);
    // Line endings are unified before anything is compared, so a text that differs from the stored
    // one only in "\r\n" counts as unchanged.
    const QString source = QString(content).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    AppSiteSaved saved;
    saved.appId = app.id;
    saved.siteId = QStringLiteral("site-row-") + app.id;
    saved.webDocId = withDocStore(*state, [&](MemoryDocStore &store) {
        const DocDetail doc = siteDoc(store.turn, app);
        // Comes before the source check, so a writer with an old version gets the 409 even when
        // the text is invalid too.
        requireSiteVersion(store, doc.id, expectedVersion ? std::optional<int64_t>(*expectedVersion) : std::nullopt);
        if (!isSiteSource(source))
            throw VornError::rejected(400, QStringLiteral("invalid_site_source"));
        // Saving the same text again stores nothing and emits no event, and the version stays as
        // it was.
        if (source == doc.content) {
            saved.status = QStringLiteral("unchanged");
            saved.version = store.currentVersion(doc.id);
            return doc.id;
        }
        const DocDetail updated = storeSite(store, doc.id, source);
        saved.version = store.currentVersion(doc.id);
        store.emitDoc(QStringLiteral("doc.updated"), updated, store.turn.fields.seed.profile.userId,
                      {{QStringLiteral("version"), saved.version}});
        return doc.id;
    });
    // Outlined from the submitted text, which on the unchanged path equals the stored one, so both
    // outcomes return routes and blocks.
    const MemoryOutline shape = outline(source);
    saved.routes = shape.routes;
    saved.blocks = shape.blocks;
    co_return saved;
}

} // namespace VornAPIKit
