#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/FolderRecords.h"
#include "VornAPIKit/Models/PresentationRecords.h"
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

// Records of documents as the platform sends and takes them. Reading is tolerant in one way: a
// missing key and a null are alike, a value of another JSON type fails the record, unknown keys are
// ignored and access settings never fail; writing leaves out optional fields without a value and
// puts the keys in the platform's order.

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

// The docs home of the signed-in user.
struct DocHome {
    QList<DocSummary> starred;
    QList<Folder> suggestedFolders;
    QList<DocSummary> recent;
    QList<DocSummary> newForYou;
    QList<DocSummary> suggested;
    int64_t newCount = 0; // may exceed the entries shown
    std::optional<QString> since; // the previous visit; none on a first one
    bool hiddenShown = false;

    // The most entries the in-memory home shows of each list; reading never trims to them.
    static constexpr int recentCap = 30;
    static constexpr int newForYouCap = 5;
    static constexpr int suggestedCap = 12;
    static constexpr int suggestedDocsCap = 12;

    // `suggested` comes last; no count is the number of new entries.
    static DocHome make(QList<DocSummary> starred, QList<Folder> suggestedFolders, QList<DocSummary> recent,
                        QList<DocSummary> newForYou, std::optional<int64_t> newCount, std::optional<QString> since,
                        bool hiddenShown, QList<DocSummary> suggested);

    static DocHome decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocHome &) const = default;
};

// --- History, diffs and versions ---

// One saved state in a doc's history; lists of them are keyed by version number.
struct DocHistoryEntry {
    int64_t versionNo = 0;
    std::optional<QString> title;
    std::optional<QString> createdAt;

    int64_t id() const { return versionNo; }
    static DocHistoryEntry decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocHistoryEntry &) const = default;
};

// The answer of a history request; its users take the list out.
struct DocHistoryEnvelope {
    QList<DocHistoryEntry> versions;
    static DocHistoryEnvelope decode(const JSONDecoder &decoder);
};

// One line of a diff: "add" is only in the newer version, "del" only in the older, "eq" in both;
// any other word is carried as it came and is neither.
struct DocDiffLine {
    QString op;
    QString text;

    bool isAdded() const { return op == u"add"; }
    bool isDeleted() const { return op == u"del"; }
    static DocDiffLine decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocDiffLine &) const = default;
};

// A line diff between two versions of one doc.
struct DocDiff {
    QList<DocDiffLine> lines;

    static DocDiff decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocDiff &) const = default;
};

struct DocVersionEntry {
    int64_t versionNo = 0;
    std::optional<QString> title;
    std::optional<QString> createdAt;
    std::optional<int64_t> chars; // the version's length in characters
    bool isCurrent = false;

    int64_t id() const { return versionNo; }
    static DocVersionEntry decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocVersionEntry &) const = default;
};

// The version list of one doc.
struct DocVersions {
    QString docId;
    int64_t current = 0;
    QList<DocVersionEntry> versions;

    static DocVersions decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocVersions &) const = default;
};

// The full text of one stored version.
struct DocVersionSnapshot {
    QString docId;
    int64_t versionNo = 0;
    std::optional<QString> title;
    QString content;

    static DocVersionSnapshot decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocVersionSnapshot &) const = default;
};

// The outcome of bringing a stored version back.
struct DocRestore {
    QString docId;
    std::optional<QString> slug;
    std::optional<QString> title;
    int64_t restoredVersion = 0;
    int64_t version = 0; // the doc's version after the restore

    static DocRestore decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocRestore &) const = default;
};

// --- Block edits ---

// The seven kinds of block edit; the wire words are "set_text", "set_attr", "replace",
// "insert_after", "remove", "move", "replace_text".
enum class DocBlockOp { setText, setAttr, replace, insertAfter, remove, move, replaceText };
inline constexpr std::array<DocBlockOp, 7> allDocBlockOps{DocBlockOp::setText,     DocBlockOp::setAttr,
                                                          DocBlockOp::replace,     DocBlockOp::insertAfter,
                                                          DocBlockOp::remove,      DocBlockOp::move,
                                                          DocBlockOp::replaceText};
QString rawValue(DocBlockOp op);
// Only the seven words, exactly.
std::optional<DocBlockOp> docBlockOp(const QString &raw);
DocBlockOp decodeDocBlockOp(const JSONDecoder &decoder);

// One edit of one block of a doc or an app site; the kind decides which fields count.
struct DocBlockEdit {
    DocBlockOp op = DocBlockOp::setText;
    std::optional<QString> route; // only a block under the page of this route
    std::optional<QString> text;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<QString> source;
    std::optional<QString> before;
    std::optional<QString> find;
    std::optional<QString> replace;
    std::optional<int64_t> expectedVersion; // travels in the body; nobody here compares it

    static DocBlockEdit make(DocBlockOp op, std::optional<QString> route, std::optional<QString> text,
                             std::optional<QString> key, std::optional<QString> value, std::optional<QString> source,
                             std::optional<QString> before, std::optional<QString> find,
                             std::optional<QString> replace, std::optional<int64_t> expectedVersion);
    static DocBlockEdit setText(QString text, std::optional<QString> route);
    static DocBlockEdit setAttr(QString key, QString value, std::optional<QString> route);
    static DocBlockEdit replaceWith(QString source, std::optional<QString> route);
    static DocBlockEdit insertAfter(QString source, std::optional<QString> route);
    static DocBlockEdit remove(std::optional<QString> route);
    static DocBlockEdit moveBefore(QString before, std::optional<QString> route);
    static DocBlockEdit replaceText(QString find, QString replace, std::optional<QString> route);

    DocBlockEdit expecting(int64_t version) const;
    // The wire name of the first argument the kind lacks; none when the edit is complete. Blank
    // (only white space and line breaks) counts as missing where the kind needs a word.
    std::optional<QString> missingField() const;
    // The request body for the block: "id", "op" and every field present, empty texts included.
    nlohmann::ordered_json body(const QString &blockID) const;

    // The record's own form, keys named like the fields.
    static DocBlockEdit decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocBlockEdit &) const = default;
};

// The blocks of one doc, as read. An outline that cannot be read is an empty one.
struct DocBlocks {
    QString docId;
    int64_t version = 0;
    QStringList routes;
    QList<AppSiteBlock> blocks;

    static DocBlocks make(QString docId, int64_t version, QStringList routes, QList<AppSiteBlock> blocks);
    static DocBlocks decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocBlocks &) const = default;
};

// The answer to a block edit; `op` is the word as sent, any word.
struct DocBlockEdited {
    QString docId;
    QString blockId;
    QString op;
    int64_t version = 0;
    std::optional<QString> title;
    QList<AppSiteBlock> blocks;
    // Where and how a text replacement changed the block.
    std::optional<QString> slot;
    std::optional<QString> label;
    std::optional<QString> before;
    std::optional<QString> after;

    static DocBlockEdited make(QString docId, QString blockId, QString op, int64_t version,
                               std::optional<QString> title, QList<AppSiteBlock> blocks, std::optional<QString> slot,
                               std::optional<QString> label, std::optional<QString> before,
                               std::optional<QString> after);
    static DocBlockEdited decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocBlockEdited &) const = default;
};

// How big a doc may grow by an append or an import, and how appended text joins it.
namespace DocWriteLimits {
// Counted in Unicode scalar values; exactly this many is allowed.
inline constexpr int64_t contentMaxChars = 150000;
// The content without its trailing line feeds, a blank line, then the addition as it is.
QString appendJoin(const QString &content, const QString &addition);
// Unicode scalar values: a character outside the Basic Multilingual Plane counts once.
int64_t scalarCount(const QString &text);
} // namespace DocWriteLimits

// --- Sharing, copies and imports ---

struct DocShare {
    std::optional<QString> slug;
    std::optional<QString> title;
    std::optional<QString> scope;

    // "personal", "workspace", "public", in this order.
    static const QStringList &scopes();
    // Exactly one of the scope words: no trimming, no case folding.
    static bool isValidScope(const QString &scope);

    static DocShare decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocShare &) const = default;
};

// A doc and the conversations it can be sent to.
struct DocShareTargets {
    struct Doc {
        QString slug;
        QString title;
        static Doc decode(const JSONDecoder &decoder);
        nlohmann::ordered_json toWire() const;
        bool operator==(const Doc &) const = default;
    };
    struct Target {
        QString id;
        QString name;
        QString kind; // "dm", "group", ...
        static Target decode(const JSONDecoder &decoder);
        nlohmann::ordered_json toWire() const;
        bool operator==(const Target &) const = default;
    };

    Doc doc;
    QList<Target> targets;

    // The message that shares the doc: its title, a line feed, then its link.
    QString messageBody() const;

    static DocShareTargets decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocShareTargets &) const = default;
};

// The doc made by copying a doc into a workspace.
struct DocCopy {
    std::optional<QString> id;
    std::optional<QString> slug;

    static DocCopy decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocCopy &) const = default;
};

// The doc made by importing an HTML page or a PDF file.
struct DocImportResult {
    QString docId;
    std::optional<QString> slug;
    QString title;
    std::optional<int64_t> imagesStored;
    std::optional<int64_t> imagesFailed;

    static DocImportResult decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocImportResult &) const = default;
};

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
