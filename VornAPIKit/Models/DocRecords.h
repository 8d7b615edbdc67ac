#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/StoredFile.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QString>
#include <QStringList>
#include <QList>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of documents, folders and presentations.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

// The five kinds of document, in the order pickers list them.
inline constexpr std::array<DocKind, 5> allDocKinds{DocKind::doc, DocKind::sheet, DocKind::deck, DocKind::site,
                                                   DocKind::note};
// The wire word ("doc", "sheet", "deck", "site", "note").
QString rawValue(DocKind kind);
// What people read: "Doc", "Sheet", "Deck", "App", "Note".
QString label(DocKind kind);
// Only the five wire words, exactly.
std::optional<DocKind> docKind(const QString &raw);
// A kind read straight from JSON: anything but a wire word fails.
DocKind decodeDocKind(const JSONDecoder &decoder);
// The kind a free doc-type word stands for. Lower-cased but not trimmed, so " sheet" is a doc;
// never fails.
DocKind docKindForDocType(const std::optional<QString> &docType);

// The fixed words of notes.
namespace NoteDoc {
inline const QString docType = QStringLiteral("note");
inline const QString newTitle = QStringLiteral("New note");
inline constexpr int titleMax = 120;
// A note is named after its first line of text, past any front matter and heading marks; never empty.
QString title(const QString &content);
} // namespace NoteDoc

// Who made a doc ("created_by_kind").
namespace DocCreatedBy {
inline const QString user = QStringLiteral("user");
inline const QString agent = QStringLiteral("agent");
} // namespace DocCreatedBy

// One doc in a list.
struct DocSummary {
    QString id;
    QString title;
    std::optional<QString> folderId;
    std::optional<QString> folderName; // an empty name stays empty here
    std::optional<QString> updatedAt;
    std::optional<QString> status;
    std::optional<QString> docType;
    std::optional<QString> slug;
    bool isImportant = false;
    std::optional<QString> createdByKind;
    std::optional<QString> wireKind; // "kind" exactly as sent
    std::optional<QString> openedAt;
    bool hidden = false;
    std::optional<QString> appId;
    int64_t priority = 0;
    Permissions permissions;

    // The record as callers build it: a kind, stored as its wire word.
    static DocSummary make(QString id, QString title, std::optional<QString> folderId,
                           std::optional<QString> folderName, std::optional<QString> updatedAt,
                           std::optional<QString> status, std::optional<QString> docType, std::optional<QString> slug,
                           bool isImportant, std::optional<QString> createdByKind, std::optional<DocKind> kind,
                           std::optional<QString> openedAt, bool hidden, std::optional<QString> appId,
                           int64_t priority, Permissions permissions);

    // The sent kind word when it is one of the five, else the doc type's kind.
    DocKind kind() const;
    bool isArchived() const { return status == QStringLiteral("archived"); }
    bool isAgentMade() const { return createdByKind == DocCreatedBy::agent; }
    bool isFiled() const { return folderId.has_value(); }

    // "id" and "title" are required; "permissions" never fails the summary.
    static DocSummary decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocSummary &) const = default;
};

// A field of a changed copy that may be left alone, cleared or set.
template<typename T>
using DocChange = std::optional<std::optional<T>>;

// One doc with its content.
struct DocDetail {
    QString id;
    QString title;
    QString content;
    std::optional<QString> updatedAt;
    std::optional<QString> slug;
    std::optional<QString> scope;
    std::optional<QString> authorName;
    std::optional<QString> folderId;
    std::optional<QString> folderName; // never empty: an empty name is no name
    std::optional<QStringList> tags;
    std::optional<QString> docType;
    bool isImportant = false;
    std::optional<QString> createdByKind;
    int64_t priority = 0;
    Permissions permissions;

    // Arguments as the platform's callers give them (the folder name after the author kind); an
    // empty folder name is stored as none.
    static DocDetail make(QString id, QString title, QString content, std::optional<QString> updatedAt,
                          std::optional<QString> slug, std::optional<QString> scope, std::optional<QString> authorName,
                          std::optional<QString> folderId, std::optional<QStringList> tags,
                          std::optional<QString> docType, bool isImportant, std::optional<QString> createdByKind,
                          std::optional<QString> folderName, int64_t priority, Permissions permissions);

    DocKind kind() const { return docKindForDocType(docType); }

    // A changed copy. Giving a folder in any form (even the same one, even none) drops the folder
    // name, which belonged to the old folder.
    DocDetail with(std::optional<QString> title, std::optional<QString> content, DocChange<QString> updatedAt,
                   DocChange<QString> scope, DocChange<QString> folderId, std::optional<bool> isImportant,
                   DocChange<QString> createdByKind, std::optional<int64_t> priority,
                   std::optional<Permissions> permissions) const;
    // The list entry of this doc, as the in-memory service lists it.
    DocSummary summary(std::optional<QString> folderName, std::optional<QString> openedAt, bool hidden,
                       std::optional<QString> appId) const;

    // Only "id" is required.
    static DocDetail decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocDetail &) const = default;
};

// One page of a doc list.
struct DocPage {
    QList<DocSummary> docs;
    std::optional<int64_t> total;
    std::optional<bool> hasMore;
    std::optional<QString> nextCursor;

    static DocPage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocPage &) const = default;
};

// The docs of one workspace in a listing across all of them.
struct WorkspaceDocs {
    QString teamId;
    QString workspaceName;
    QList<DocSummary> docs;
    std::optional<int64_t> total;
    std::optional<int64_t> count;

    static WorkspaceDocs decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceDocs &) const = default;
};

// The answer of the listing across workspaces; read only, its users take the list out.
struct AllWorkspacesDocsEnvelope {
    QList<WorkspaceDocs> workspaces;

    static AllWorkspacesDocsEnvelope decode(const JSONDecoder &decoder);
};

// The answer to starring a doc or not.
struct DocImportant {
    bool ok = true; // a missing "ok" is an accepted change
    QString docId;
    bool isImportant = false;

    static DocImportant decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocImportant &) const = default;
};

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

struct DocImportResult {
    QString docId;
    QString slug;
    QString title;
    int imagesStored = 0;
    int imagesFailed = 0;
    bool operator==(const DocImportResult &) const = default;
};

struct DocRestore {
    QString docId;
    QString slug;
    QString title;
    int restoredVersion = 0;
    int version = 0;
    bool operator==(const DocRestore &) const = default;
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

enum class DocBlockOp { setText, setAttr, replace, insertAfter, remove, move, replaceText };
enum class DocListSort { updated, opened, agentReads };
enum class DocListOrder { newest, oldest };
enum class DocModifiedWindow { week, month };

// The wire words ("updated", "opened", "agent_reads"; "newest", "oldest"; "7d", "30d"), and the
// strict readings that take only those words.
QString rawValue(DocListSort sort);
QString rawValue(DocListOrder order);
QString rawValue(DocModifiedWindow window);
std::optional<DocListSort> docListSort(const QString &raw);
std::optional<DocListOrder> docListOrder(const QString &raw);
std::optional<DocModifiedWindow> docModifiedWindow(const QString &raw);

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

    // The folder filter that asks for the docs in no folder.
    static inline const QString unfiled = QStringLiteral("unfiled");

    // "limit" first and always, clamped to 1...50; empty texts and the server's defaults are not sent.
    QueryPairs queryItems() const;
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

    // The text trimmed of white space and line breaks first, "limit" last; a text with nothing
    // left is refused ("q_required") before anything is sent.
    QueryPairs queryItems() const;
    bool operator==(const DocSearchQuery &) const = default;
};

// One search result.
struct DocSearchHit {
    QString id;
    QString title;
    std::optional<QString> slug;
    std::optional<QString> snippet;
    std::optional<double> score;
    std::optional<QString> wireKind; // "kind", else "type", as sent
    std::optional<QString> folderId;
    std::optional<QString> folderName;
    std::optional<QString> updatedAt;
    bool isImportant = false;
    std::optional<QString> createdByKind;
    bool hidden = false;
    Permissions permissions;

    static DocSearchHit make(QString id, QString title, std::optional<QString> slug, std::optional<QString> snippet,
                             std::optional<double> score, DocKind kind, std::optional<QString> folderId,
                             std::optional<QString> folderName, std::optional<QString> updatedAt, bool isImportant,
                             std::optional<QString> createdByKind, bool hidden, Permissions permissions);

    // A hit carries no doc type: a kind word that is none of the five is read as a doc type.
    DocKind kind() const;
    bool isAgentMade() const { return createdByKind == DocCreatedBy::agent; }

    static DocSearchHit decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocSearchHit &) const = default;
};

// The answer of a search.
struct DocSearchPage {
    QString query;
    QList<DocSearchHit> results;

    static DocSearchPage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocSearchPage &) const = default;
};

} // namespace VornAPIKit

template<>
struct std::hash<VornAPIKit::DocSummary> {
    size_t operator()(const VornAPIKit::DocSummary &value) const;
};
