#pragma once

#include "VornAPIKit/Core/JSONDecoder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace VornAPIKit {

// One folder of a workspace's doc tree; the tree travels as a flat list, each folder naming its parent.
struct Folder {
    QString id;
    QString name;
    std::optional<QString> parentId; // none: a top-level folder
    int64_t depth = 0;
    int64_t docCount = 0;
    std::optional<QString> icon;
    bool isSystem = false;
    int64_t deckCount = 0;
    int64_t fileCount = 0;
    std::optional<QString> folderType; // "system" is the only word the records read
    std::optional<QString> path;
    std::optional<double> score;

    static inline const QString inboxName = QStringLiteral("Inbox");
    static inline const QString appsName = QStringLiteral("Apps");
    static inline const QString notesName = QStringLiteral("Notes");
    static inline const QString vornyName = QStringLiteral("Vorny");
    static inline const QString systemType = QStringLiteral("system");
    // The assistant folder's standard subfolders, in the order it makes them.
    static const QStringList &vornyChildren();
    // Top-level folders whose contents count as hidden ("Vorny", "strategy-repo"), and the wider
    // set documents use ("Apps" too).
    static const QStringList &hiddenRootNames();
    static const QStringList &hiddenDocRootNames();

    // As callers build one (the file count last); a system folder without a type is of type "system".
    static Folder make(QString id, QString name, std::optional<QString> parentId, int64_t depth, int64_t docCount,
                       std::optional<QString> icon, bool isSystem, int64_t deckCount,
                       std::optional<QString> folderType, std::optional<QString> path, std::optional<double> score,
                       int64_t fileCount);

    // A changed copy; `parentId` given without a value makes a top-level folder.
    Folder with(std::optional<QString> name, std::optional<std::optional<QString>> parentId,
                std::optional<int64_t> depth, std::optional<int64_t> docCount, std::optional<int64_t> deckCount) const;

    int64_t itemCount() const { return docCount + deckCount + fileCount; }

    // Only "id" is required; a missing "is_system" follows "folder_type", never the other way round.
    static Folder decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const Folder &) const = default;
};

// One step of a folder's trail.
struct FolderCrumb {
    QString id;
    QString name;

    static FolderCrumb decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const FolderCrumb &) const = default;
};

// The answer of a crumbs request: the folder and its ancestors, top-level first.
struct FolderCrumbs {
    std::optional<Folder> folder;
    QList<FolderCrumb> crumbs;

    QString folderId() const { return folder ? folder->id : QString(); }
    // The ancestors and then the folder itself.
    QList<FolderCrumb> trail() const;

    // An answer naming only "folder_id" stands for a folder of that id with the folder icon.
    static FolderCrumbs decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const FolderCrumbs &) const = default;
};

// Answers of the folder requests; read only.
struct FoldersEnvelope {
    QList<Folder> folders;
    static FoldersEnvelope decode(const JSONDecoder &decoder);
};

struct FolderCreated {
    QString id;
    static FolderCreated decode(const JSONDecoder &decoder);
};

struct FolderDeleted {
    std::optional<bool> deleted;
    static FolderDeleted decode(const JSONDecoder &decoder);
};

// Lookups over a folder list, in its own order. Every walk up the tree is bounded by the list's
// size, so a list whose parents form a loop still ends.
namespace FolderTree {
const Folder *folder(const QList<Folder> &folders, const QString &id);
QList<Folder> children(const QList<Folder> &folders, const std::optional<QString> &parentId);
QList<FolderCrumb> crumbs(const QList<Folder> &folders, const QString &id);
std::optional<QString> rootName(const QList<Folder> &folders, const QString &id);
// True when moving folder `moving` under `under` (none: the top level) would make it its own ancestor.
bool wouldCycle(const QList<Folder> &folders, const QString &moving, const std::optional<QString> &under);
} // namespace FolderTree

} // namespace VornAPIKit

template<>
struct std::hash<VornAPIKit::Folder> {
    size_t operator()(const VornAPIKit::Folder &value) const;
};
template<>
struct std::hash<VornAPIKit::FolderCrumb> {
    size_t operator()(const VornAPIKit::FolderCrumb &value) const;
};
