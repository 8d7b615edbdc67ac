/*
 * Declares the document interface that callers use and a class that refuses all of it. The
 * interface has three layers: pure operations that a concrete service has to write, virtual
 * operations with a refusing default, and plain overloads that fill in arguments and call a
 * virtual one. Overloads share names across the layers, so a subclass has to bring back the ones
 * its own declarations hide. A new optional operation needs a default in the base and, to keep the
 * uniform 404, an override in UnavailableDocsService.
 */
#pragma once

#include "VornAPIKit/Models/ServiceEnums.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Forward declarations are enough for these signatures, although they pass and return the structs
// by value; code that calls or defines an operation needs the full types from the model headers.
struct DocBlockEdit;
struct DocBlockEdited;
struct DocBlocks;
struct DocCopy;
struct DocDetail;
struct DocDiff;
struct DocHistoryEntry;
struct DocHome;
struct DocImportResult;
struct DocImportant;
struct DocListQuery;
struct DocPage;
struct DocRestore;
struct DocSearchPage;
struct DocSearchQuery;
struct DocShare;
struct DocShareTargets;
struct DocVersionSnapshot;
struct DocVersions;
struct RawDownload;
struct WorkspaceDocs;

// An enum class declared without a type has int beneath it, so the definitions of these two must
// not name another underlying type, or the declarations clash.
enum class DocBlockOp;
enum class DocModifiedWindow;

// Workspace documents.
class DocsService {
public:
    // Virtual so that deleting a service through a DocsService pointer runs the concrete class's
    // destructor.
    virtual ~DocsService() = default;

    // cursor and docType have the same type, so swapped arguments compile; the cursor goes first.
    virtual QCoro::Task<DocPage> list(std::optional<QString> cursor, std::optional<QString> docType, int limit) = 0;
    virtual QCoro::Task<DocDetail> get(QString id) = 0;
    virtual QCoro::Task<DocDetail> create(QString title, QString content) = 0;
    virtual QCoro::Task<DocDetail> save(QString id, std::optional<QString> title, std::optional<QString> content) = 0;
    virtual QCoro::Task<> archive(QString id) = 0;
    virtual QCoro::Task<> trash(QString id) = 0;
    virtual QCoro::Task<> untrash(QString id) = 0;
    virtual QCoro::Task<RawDownload> download(QString id) = 0;
    virtual QCoro::Task<QList<WorkspaceDocs>> listAllWorkspaces(int limit) = 0;
    virtual QCoro::Task<QList<DocHistoryEntry>> history(QString id) = 0;
    virtual QCoro::Task<DocDiff> diff(QString id, int from, int to) = 0;
    virtual QCoro::Task<DocShare> share(QString id, QString scope) = 0;
    virtual QCoro::Task<DocShareTargets> shareTargets(QString id) = 0;
    virtual QCoro::Task<RawDownload> exportPDF(QString id) = 0;
    virtual QCoro::Task<> move(QString id, QString teamId) = 0;
    virtual QCoro::Task<DocCopy> copy(QString id, QString teamId) = 0;
    // From here on the virtual operations have bodies, so a concrete service compiles without
    // them. The gap shows only at run time, when a caller gets a refusal with a code such as
    // versions_unavailable.
    virtual QCoro::Task<DocVersions> versions(QString id);
    virtual QCoro::Task<DocVersionSnapshot> version(QString id, int n);
    virtual QCoro::Task<DocRestore> restoreVersion(QString id, int n);
    virtual QCoro::Task<DocPage> list(DocListQuery query);
    // The folder comes before the type here, while the import operations below take the title and
    // then the folder. All of these are optional strings, so a mix-up compiles silently.
    virtual QCoro::Task<DocDetail> create(QString title, QString content, std::optional<QString> folderID, std::optional<QString> docType);
    virtual QCoro::Task<DocDetail> moveToFolder(QString id, std::optional<QString> folderID);
    virtual QCoro::Task<DocImportant> setImportant(QString id, bool important);
    virtual QCoro::Task<DocHome> home(bool showHidden, std::optional<DocKind> kind);
    virtual QCoro::Task<DocSearchPage> search(DocSearchQuery query);
    virtual QCoro::Task<DocBlocks> readBlocks(QString docID);
    virtual QCoro::Task<DocBlockEdited> editBlock(QString docID, QString id, DocBlockEdit edit);
    virtual QCoro::Task<DocDetail> append(QString id, QString content);
    virtual QCoro::Task<DocImportResult> importHTML(QString html, std::optional<QString> title, std::optional<QString> folderID);
    virtual QCoro::Task<DocImportResult> importPDF(QByteArray data, QString filename, std::optional<QString> title, std::optional<QString> folderID);

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<DocPage> list();
    // Not virtual: a change of behaviour belongs in the overload with the limit, since a function
    // of this form in a subclass would be skipped in calls through DocsService.
    QCoro::Task<QList<WorkspaceDocs>> listAllWorkspaces();
    QCoro::Task<DocDetail> create(QString title, QString content, std::optional<QString> folderID);
    QCoro::Task<DocHome> home();
    // The assistant's documents are the hidden ones of the home page.
    QCoro::Task<DocHome> home(bool includeAgent);
    QCoro::Task<DocImportResult> importHTML(QString html);
    QCoro::Task<DocImportResult> importPDF(QByteArray data, QString filename);
    // The documents the assistant made, filed or not.
    QCoro::Task<DocPage> madeByVorny(std::optional<bool> filed, std::optional<QString> cursor, int limit);
    QCoro::Task<DocSearchPage> search(QString q, std::optional<DocKind> kind, std::optional<QString> folderID,
                                      std::optional<DocModifiedWindow> modified, bool starred, int limit);
    // The strings after op may be std::nullopt, but there are no default arguments, so a caller
    // spells out all nine values or fills a DocBlockEdit and uses the virtual overload.
    QCoro::Task<DocBlockEdited> editBlock(QString docID, QString id, DocBlockOp op, std::optional<QString> route,
                                          std::optional<QString> text, std::optional<QString> key,
                                          std::optional<QString> value, std::optional<QString> source,
                                          std::optional<QString> before);
};

// Refuses every operation with status 404.
class UnavailableDocsService final : public DocsService {
public:
    using DocsService::create;
    using DocsService::editBlock;
    using DocsService::home;
    using DocsService::importHTML;
    using DocsService::importPDF;
    using DocsService::list;
    using DocsService::listAllWorkspaces;
    using DocsService::search;
    // A name declared in a subclass hides every base overload of that name, so without the using
    // lines above a call such as list() or home() would not compile on an UnavailableDocsService.
    // The overrides below take the place of the base versions with the same parameters, so the two
    // sets do not clash.
    QCoro::Task<DocPage> list(std::optional<QString> cursor, std::optional<QString> docType, int limit) override;
    QCoro::Task<DocDetail> get(QString id) override;
    QCoro::Task<DocDetail> create(QString title, QString content) override;
    QCoro::Task<DocDetail> save(QString id, std::optional<QString> title, std::optional<QString> content) override;
    QCoro::Task<> archive(QString id) override;
    QCoro::Task<> trash(QString id) override;
    QCoro::Task<> untrash(QString id) override;
    QCoro::Task<RawDownload> download(QString id) override;
    QCoro::Task<QList<WorkspaceDocs>> listAllWorkspaces(int limit) override;
    QCoro::Task<QList<DocHistoryEntry>> history(QString id) override;
    QCoro::Task<DocDiff> diff(QString id, int from, int to) override;
    QCoro::Task<DocShare> share(QString id, QString scope) override;
    QCoro::Task<DocShareTargets> shareTargets(QString id) override;
    QCoro::Task<RawDownload> exportPDF(QString id) override;
    QCoro::Task<> move(QString id, QString teamId) override;
    QCoro::Task<DocCopy> copy(QString id, QString teamId) override;
    QCoro::Task<DocVersions> versions(QString id) override;
    QCoro::Task<DocVersionSnapshot> version(QString id, int n) override;
    QCoro::Task<DocRestore> restoreVersion(QString id, int n) override;
    QCoro::Task<DocPage> list(DocListQuery query) override;
    QCoro::Task<DocDetail> create(QString title, QString content, std::optional<QString> folderID, std::optional<QString> docType) override;
    QCoro::Task<DocDetail> moveToFolder(QString id, std::optional<QString> folderID) override;
    QCoro::Task<DocImportant> setImportant(QString id, bool important) override;
    QCoro::Task<DocHome> home(bool showHidden, std::optional<DocKind> kind) override;
    QCoro::Task<DocSearchPage> search(DocSearchQuery query) override;
    QCoro::Task<DocBlocks> readBlocks(QString docID) override;
    QCoro::Task<DocBlockEdited> editBlock(QString docID, QString id, DocBlockEdit edit) override;
    QCoro::Task<DocDetail> append(QString id, QString content) override;
    QCoro::Task<DocImportResult> importHTML(QString html, std::optional<QString> title, std::optional<QString> folderID) override;
    QCoro::Task<DocImportResult> importPDF(QByteArray data, QString filename, std::optional<QString> title, std::optional<QString> folderID) override;
};

} // namespace VornAPIKit
