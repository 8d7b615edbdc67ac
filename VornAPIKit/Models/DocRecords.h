#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/StoredFile.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QString>
#include <QStringList>
#include <QList>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of documents, folders and presentations.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct DocBlockEdited {
    QString docId;
    QString blockId;
    QString op;
    int version = 0;
    QString title;
    JSONValue blocks;
    QString slot;
    QString label;
    bool operator==(const DocBlockEdited &) const = default;
};

struct DocBlocks {
    QString docId;
    int version = 0;
    JSONValue routes;
    JSONValue blocks;
    bool operator==(const DocBlocks &) const = default;
};

struct DocCopy {
    QString id;
    QString slug;
    bool operator==(const DocCopy &) const = default;
};

struct DocDetail {
    QString id;
    QString title;
    QString content;
    QString updatedAt;
    QString slug;
    QString scope;
    std::optional<QString> authorName;
    std::optional<QString> folderId;
    std::optional<QString> folderName;
    std::optional<QStringList> tags;
    QString docType;
    bool isImportant = false;
    QString createdByKind;
    int priority = 0;
    Permissions permissions;
    bool operator==(const DocDetail &) const = default;
};

struct DocDiff {
    JSONValue lines;
    bool operator==(const DocDiff &) const = default;
};

struct DocHistoryEntry {
    int versionNo = 0;
    QString title;
    QString createdAt;
    bool operator==(const DocHistoryEntry &) const = default;
};

struct DocHome {
    JSONValue starred;
    JSONValue suggestedFolders;
    JSONValue recent;
    JSONValue newForYou;
    JSONValue suggested;
    int newCount = 0;
    QString since;
    bool hiddenShown = false;
    bool operator==(const DocHome &) const = default;
};

struct DocImportant {
    bool ok = false;
    QString docId;
    bool isImportant = false;
    bool operator==(const DocImportant &) const = default;
};

struct DocImportResult {
    QString docId;
    QString slug;
    QString title;
    int imagesStored = 0;
    int imagesFailed = 0;
    bool operator==(const DocImportResult &) const = default;
};

struct DocPage {
    JSONValue docs;
    int total = 0;
    bool hasMore = false;
    QString nextCursor;
    bool operator==(const DocPage &) const = default;
};

struct DocRestore {
    QString docId;
    QString slug;
    QString title;
    int restoredVersion = 0;
    int version = 0;
    bool operator==(const DocRestore &) const = default;
};

struct DocSearchPage {
    QString query;
    JSONValue results;
    bool operator==(const DocSearchPage &) const = default;
};

struct DocShare {
    QString slug;
    QString title;
    QString scope;
    bool operator==(const DocShare &) const = default;
};

struct DocShareTargets {
    JSONValue doc;
    JSONValue targets;
    bool operator==(const DocShareTargets &) const = default;
};

struct DocVersions {
    QString docId;
    int current = 0;
    JSONValue versions;
    bool operator==(const DocVersions &) const = default;
};

struct DocVersionSnapshot {
    QString docId;
    int versionNo = 0;
    QString title;
    QString content;
    bool operator==(const DocVersionSnapshot &) const = default;
};

struct FilesListing {
    QList<StoredFile> files;
    JSONValue folders;
    bool operator==(const FilesListing &) const = default;
};

struct Folder {
    QString id;
    QString name;
    std::optional<QString> parentId;
    int depth = 0;
    int docCount = 0;
    std::optional<QString> icon;
    bool isSystem = false;
    int deckCount = 0;
    int fileCount = 0;
    std::optional<QString> folderType; // "system" for the folders the platform keeps
    bool operator==(const Folder &) const = default;
};

struct FolderCrumb {
    QString id;
    QString name;
    bool operator==(const FolderCrumb &) const = default;
};

struct PresentationDetail {
    QString id;
    QString slug;
    QString title;
    QString content;
    QString theme;
    QString aspect;
    QString status;
    int slideCount = 0;
    QString updatedAt;
    QString createdAt;
    QString url;
    QString presentUrl;
    std::optional<QString> folderId;
    std::optional<QString> folderName;
    bool isImportant = false;
    QString createdByKind;
    Permissions permissions;
    bool operator==(const PresentationDetail &) const = default;
};

struct PresentationImportant {
    bool ok = false;
    QString presentationId;
    bool isImportant = false;
    bool operator==(const PresentationImportant &) const = default;
};

struct PresentationPage {
    JSONValue presentations;
    int total = 0;
    bool hasMore = false;
    QString nextCursor;
    bool operator==(const PresentationPage &) const = default;
};

struct WorkspaceDocs {
    QString teamId;
    QString workspaceName;
    JSONValue docs;
    int total = 0;
    int count = 0;
    bool operator==(const WorkspaceDocs &) const = default;
};

enum class DocBlockOp { setText, setAttr, replace, insertAfter, remove, move, replaceText };
enum class DocListSort { updated, opened, agentReads };
enum class DocListOrder { newest, oldest };
enum class DocModifiedWindow { week, month };

// One edit of one block of a document or an app site.
struct DocBlockEdit {
    DocBlockOp op = DocBlockOp::setText;
    std::optional<QString> route, text, key, value, source, before, find, replace;
    std::optional<int> expectedVersion;
    bool operator==(const DocBlockEdit &) const = default;
};

// A query of the document list; every filter is optional.
struct DocListQuery {
    std::optional<QString> cursor, docType, folderID;
    int limit = 50;
    std::optional<DocListSort> sort;
    std::optional<DocListOrder> order;
    std::optional<bool> important;
    std::optional<QString> createdBy;
    std::optional<bool> filed;
    std::optional<DocKind> kind;
    std::optional<bool> archived;
    bool operator==(const DocListQuery &) const = default;
};

// A search of the workspace's documents.
struct DocSearchQuery {
    QString q;
    std::optional<DocKind> kind;
    std::optional<QString> folderID;
    std::optional<DocModifiedWindow> modified;
    bool starred = false;
    int limit = 20;
    bool operator==(const DocSearchQuery &) const = default;
};

} // namespace VornAPIKit
