/*
 * Converts folder answers between JSON and records, and answers questions about a flat folder list
 * by following parent ids. `FolderTree::folder` is the lookup under the upward walks: `crumbs`
 * collects ancestors with it, `rootName` reads the top of that trail, and `wouldCycle` climbs from
 * the intended parent. The lookups keep no index and scan the list each time. The system flag and
 * the folder type fill in for each other in different directions: `Folder::make` derives the type
 * from the flag, `Folder::decode` the flag from the type.
 */
#include "VornAPIKit/Models/FolderRecords.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>

namespace VornAPIKit {

const QStringList &Folder::vornyChildren()
{
    static const QStringList names{QStringLiteral("Sessions"), QStringLiteral("Plans"), QStringLiteral("Working")};
    return names;
}

const QStringList &Folder::hiddenRootNames()
{
    static const QStringList names{vornyName, QStringLiteral("strategy-repo")};
    return names;
}

// Built from `hiddenRootNames`, so a name added there is hidden for documents too.
const QStringList &Folder::hiddenDocRootNames()
{
    static const QStringList names = hiddenRootNames() + QStringList{appsName};
    return names;
}

Folder Folder::make(QString id, QString name, std::optional<QString> parentId, int64_t depth, int64_t docCount,
                    std::optional<QString> icon, bool isSystem, int64_t deckCount, std::optional<QString> folderType,
                    std::optional<QString> path, std::optional<double> score, int64_t fileCount)
{
    Folder f;
    f.id = std::move(id);
    f.name = std::move(name);
    f.parentId = std::move(parentId);
    f.depth = depth;
    f.docCount = docCount;
    f.icon = std::move(icon);
    f.isSystem = isSystem;
    f.deckCount = deckCount;
    f.fileCount = fileCount;
    // The condition is evaluated before the chosen branch moves `folderType` away, so testing and
    // moving it in one expression is fine. A type that was given is kept even for a system folder.
    f.folderType = folderType || !isSystem ? std::move(folderType) : std::optional<QString>(systemType);
    f.path = std::move(path);
    f.score = score;
    return f;
}

// An argument left empty keeps the current value. The copy goes through `make`, so a system folder
// that was decoded without a type comes out with type "system" and no longer equals the original
// in that field.
Folder Folder::with(std::optional<QString> name, std::optional<std::optional<QString>> parentId,
                    std::optional<int64_t> depth, std::optional<int64_t> docCount,
                    std::optional<int64_t> deckCount) const
{
    return make(id, name.value_or(this->name), parentId ? *parentId : this->parentId, depth.value_or(this->depth),
                docCount.value_or(this->docCount), icon, isSystem, deckCount.value_or(this->deckCount), folderType,
                path, score, fileCount);
}

Folder Folder::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    Folder f;
    f.id = r.text("id");
    f.name = r.text("name", QString());
    f.parentId = r.optionalText("parent_id");
    f.depth = r.integer("depth", 0);
    f.docCount = r.integer("doc_count", 0);
    f.icon = r.optionalText("icon");
    f.folderType = r.optionalText("folder_type");
    // Must come after `folderType` is read, since the fallback compares with it. A missing type
    // equals no text, so the flag then falls back to false.
    f.isSystem = r.flag("is_system", f.folderType == systemType);
    f.deckCount = r.integer("deck_count", 0);
    f.fileCount = r.integer("file_count", 0);
    f.path = r.optionalText("path");
    f.score = r.optionalNumber("score");
    return f;
}

nlohmann::ordered_json Folder::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .text("parent_id", parentId)
        .integer("depth", depth)
        .integer("doc_count", docCount)
        .text("icon", icon)
        .flag("is_system", isSystem)
        .integer("deck_count", deckCount)
        .integer("file_count", fileCount)
        .text("folder_type", folderType)
        .text("path", path)
        .number("score", score)
        .done();
}

FolderCrumb FolderCrumb::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"), r.text("name")};
}

nlohmann::ordered_json FolderCrumb::toWire() const
{
    return WireWriter().text("id", id).text("name", name).done();
}

// Without a folder the trail is just the ancestors.
QList<FolderCrumb> FolderCrumbs::trail() const
{
    QList<FolderCrumb> steps = crumbs;
    if (folder)
        steps.append({folder->id, folder->name});
    return steps;
}

FolderCrumbs FolderCrumbs::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    FolderCrumbs answer;
    if (r.has("folder"))
        answer.folder = r.record<Folder>("folder");
    else if (const std::optional<QString> id = r.optionalText("folder_id"))
        answer.folder = Folder::make(*id, QString(), std::nullopt, 0, 0, QStringLiteral("folder"), false, 0,
                                     std::nullopt, std::nullopt, std::nullopt, 0);
    answer.crumbs = r.listOr<FolderCrumb>("crumbs");
    return answer;
}

nlohmann::ordered_json FolderCrumbs::toWire() const
{
    return WireWriter().record("folder", folder).records("crumbs", crumbs).done();
}

FoldersEnvelope FoldersEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<Folder>("folders")};
}

FolderCreated FolderCreated::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).text("id")};
}

FolderDeleted FolderDeleted::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).optionalFlag("deleted")};
}

// --- Tree lookups ---

const Folder *FolderTree::folder(const QList<Folder> &folders, const QString &id)
{
    // The result points into the caller's list and is valid only while that list lives unchanged.
    // With duplicate ids the first one wins.
    const auto it = std::find_if(folders.begin(), folders.end(), [&](const Folder &f) { return f.id == id; });
    return it == folders.end() ? nullptr : &*it;
}

// No parent id matches the top-level folders, as two empty optionals compare equal. A folder whose
// parent is not in the list is not counted as top-level here.
QList<Folder> FolderTree::children(const QList<Folder> &folders, const std::optional<QString> &parentId)
{
    QList<Folder> found;
    for (const Folder &f : folders)
        if (f.parentId == parentId)
            found.append(f);
    return found;
}

// Walks upwards and then reverses: for A > B > C, the walk from C finds B, A and returns A, B. The
// folder itself is not included, so a top-level folder and an unknown id both give an empty list.
QList<FolderCrumb> FolderTree::crumbs(const QList<Folder> &folders, const QString &id)
{
    const Folder *start = folder(folders, id);
    if (!start)
        return {};
    QList<FolderCrumb> found;
    std::optional<QString> current = start->parentId;
    // The size check ends a loop of parents: if A and B name each other, the walk stops after two
    // steps.
    while (current && found.size() < folders.size()) {
        const Folder *parent = folder(folders, *current);
        // A parent missing from the list cuts the trail short, which then starts at the highest
        // ancestor that was found.
        if (!parent)
            break;
        found.append({parent->id, parent->name});
        current = parent->parentId;
    }
    std::reverse(found.begin(), found.end());
    return found;
}

std::optional<QString> FolderTree::rootName(const QList<Folder> &folders, const QString &id)
{
    const QList<FolderCrumb> trail = crumbs(folders, id);
    if (!trail.isEmpty())
        return trail.first().name;
    // An empty trail may mean a folder with no known ancestor, which is its own root, or an
    // unknown id, which has none; this second lookup tells them apart.
    if (const Folder *f = folder(folders, id))
        return f->name;
    return std::nullopt;
}

// Climbs from the new parent and looks for the moved folder. In A > B > C, moving A under C visits
// C, B, A and is a cycle; moving C under A visits only A and is not. Moving a folder under itself
// is caught at the first comparison.
bool FolderTree::wouldCycle(const QList<Folder> &folders, const QString &moving, const std::optional<QString> &under)
{
    std::optional<QString> current = under;
    // One comparison more than there are folders, because the last parent id in a chain may name a
    // folder the list lacks.
    for (qsizetype compared = 0; compared <= folders.size(); ++compared) {
        if (!current)
            return false;
        if (*current == moving)
            return true;
        const Folder *f = folder(folders, *current);
        current = f ? f->parentId : std::nullopt;
    }
    // A chain longer than the list: the stored parents already loop.
    return false;
}

} // namespace VornAPIKit

// Equal folders must hash alike, so only fields that the defaulted `==` compares may be used here.
size_t std::hash<VornAPIKit::Folder>::operator()(const VornAPIKit::Folder &f) const
{
    return VornAPIKit::fieldsHash(f.id, f.name, f.parentId, f.depth, f.docCount, f.icon, f.isSystem, f.deckCount,
                                  f.fileCount, f.folderType, f.path, f.score);
}

size_t std::hash<VornAPIKit::FolderCrumb>::operator()(const VornAPIKit::FolderCrumb &c) const
{
    return VornAPIKit::fieldsHash(c.id, c.name);
}
