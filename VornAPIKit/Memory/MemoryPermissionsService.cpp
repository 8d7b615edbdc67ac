/*
 * Changes who may see or edit a thing and records requests for access, each as one transact step
 * on the in-memory state. The two service methods pass the credentials gate first, then hand over
 * to MemoryState, which picks the storage by kind. Domains, presentations, apps and docs carry
 * their permissions on their own row, while files and images keep theirs in a map keyed by kind
 * and id. A failed lookup ends in a 404 rejection.
 */
#include "VornAPIKit/Memory/MemoryPermissionsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

VornError thingNotFound() { return VornError::rejected(404, QStringLiteral("not_found")); }

template<typename Row>
Row *rowWithId(QList<Row> &rows, const QString &id)
{
    // The non-const begin() detaches a shared QList, so the pointer returned reaches this list's
    // own row. It holds only until the list is next changed.
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row &row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

template<typename Row>
Row &existingRow(QList<Row> &rows, const QString &id)
{
    Row *row = rowWithId(rows, id);
    if (!row)
        throw thingNotFound();
    return *row;
}

// With the kind in the key, a file and an image that share an id keep separate entries.
QString thingKey(PermissionsKind kind, const QString &id) { return rawValue(kind) + u':' + id; }

void dropEmptyFolderName(std::optional<QString> &name)
{
    // A name that is set but empty becomes nullopt, leaving one form for "no folder".
    if (name && name->isEmpty())
        name.reset();
}

} // namespace

Permissions MemoryState::setPermissions(PermissionsKind kind, const QString &id, PermissionsVisibility visibility,
                                        std::optional<PermissionsAccess> access)
{
    // Checked before the turn opens, so a refused combination of kind, visibility and access
    // changes nothing.
    if (const auto refused = Permissions::refusal(kind, visibility, access))
        throw *refused;
    return transact([&](Turn &turn) {
        MemorySeed &seed = turn.fields.seed;
        // The visibility is replaced outright, but an omitted access keeps the workspaceAccess
        // already stored.
        const auto stored = [&](const Permissions &now) { return Permissions{visibility, access.value_or(now.workspaceAccess)}; };
        switch (kind) {
        case PermissionsKind::files:
        case PermissionsKind::images: {
            const QString key = thingKey(kind, id);
            const auto found = seed.thingPermissions.find(key);
            // No row is looked up for these two kinds: the first change to an id starts from
            // default Permissions and creates its entry.
            const Permissions next = stored(found != seed.thingPermissions.end() ? found->second : Permissions{});
            seed.thingPermissions[key] = next;
            return next;
        }
        case PermissionsKind::domains: {
            VornDomain &domain = existingRow(seed.domains, id);
            domain.permissions = stored(domain.permissions);
            return domain.permissions;
        }
        case PermissionsKind::presentations: {
            PresentationDetail &deck = existingRow(seed.presentations, id);
            deck.permissions = stored(deck.permissions);
            dropEmptyFolderName(deck.folderName);
            return deck.permissions;
        }
        case PermissionsKind::apps: {
            VornApp &app = existingRow(seed.apps, id);
            app.permissions = stored(app.permissions);
            // The app's own visibility word must move with its permissions; restricted is spelled
            // "private" here and "personal" in a doc's scope.
            app.visibility = visibility == PermissionsVisibility::restricted ? QStringLiteral("private") : rawValue(visibility);
            return app.permissions;
        }
        case PermissionsKind::docs: {
            DocDetail &doc = existingRow(seed.docs, id);
            doc.permissions = stored(doc.permissions);
            doc.scope = visibility == PermissionsVisibility::restricted ? QStringLiteral("personal") : rawValue(visibility);
            dropEmptyFolderName(doc.folderName);
            return doc.permissions;
        }
        }
        // Reached only by a kind that matches none of the cases above.
        throw thingNotFound();
    });
}

AccessAsk MemoryState::askForAccess(PermissionsKind kind, const QString &id)
{
    return transact([&](Turn &turn) {
        MemorySeed &seed = turn.fields.seed;
        // Stays true for images, which therefore pass the check below with any id.
        bool exists = true;
        switch (kind) {
        case PermissionsKind::docs:
            exists = rowWithId(seed.docs, id);
            break;
        case PermissionsKind::presentations:
            exists = rowWithId(seed.presentations, id);
            break;
        case PermissionsKind::apps:
            exists = rowWithId(seed.apps, id);
            break;
        case PermissionsKind::files:
            // Files are searched in the turn's own list, unlike the other kinds, which live in the
            // seed.
            exists = rowWithId(turn.fields.files, id);
            break;
        case PermissionsKind::domains:
            exists = rowWithId(seed.domains, id);
            break;
        case PermissionsKind::images:
            break; // images are not looked up
        }
        if (!exists)
            throw thingNotFound();
        const QString key = thingKey(kind, id);
        // A repeated ask returns the task recorded the first time and adds nothing; the second
        // value tells it from a new ask.
        if (const auto found = seed.accessAsks.find(key); found != seed.accessAsks.end())
            return AccessAsk{true, true, found->second, false};
        // The number is the count of recorded asks plus one: with two on record, the next task is
        // "task-ask-3".
        const QString task = QStringLiteral("task-ask-") + QString::number(seed.accessAsks.size() + 1);
        seed.accessAsks.emplace(key, task);
        return AccessAsk{true, false, task, false};
    });
}

QCoro::Task<Permissions> MemoryPermissionsService::set(PermissionsKind kind, QString id, PermissionsVisibility visibility,
                                                       std::optional<PermissionsAccess> access)
{
    MemoryGate{credentials}.require();
    co_return state->setPermissions(kind, id, visibility, access);
}

QCoro::Task<AccessAsk> MemoryAccessService::ask(PermissionsKind kind, QString id)
{
    MemoryGate{credentials}.require();
    co_return state->askForAccess(kind, id);
}

} // namespace VornAPIKit
