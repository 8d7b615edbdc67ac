#pragma once

#include "VornAPIKit/Services/DocsService.h"

#include <QString>

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// Workspace documents over HTTP: each operation one request through the client. A share scope,
// a search text, a block edit and appended content are checked before anything is sent.
class LiveDocsService final : public DocsService {
public:
    static inline const QString prefix = QStringLiteral("/api/docs/");

    explicit LiveDocsService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    using DocsService::create;
    using DocsService::editBlock;
    using DocsService::home;
    using DocsService::importHTML;
    using DocsService::importPDF;
    using DocsService::list;
    using DocsService::listAllWorkspaces;
    using DocsService::search;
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
    QCoro::Task<DocDetail> create(QString title, QString content, std::optional<QString> folderID,
                                  std::optional<QString> docType) override;
    QCoro::Task<DocDetail> moveToFolder(QString id, std::optional<QString> folderID) override;
    QCoro::Task<DocImportant> setImportant(QString id, bool important) override;
    QCoro::Task<DocHome> home(bool showHidden, std::optional<DocKind> kind) override;
    QCoro::Task<DocSearchPage> search(DocSearchQuery query) override;
    QCoro::Task<DocBlocks> readBlocks(QString docID) override;
    QCoro::Task<DocBlockEdited> editBlock(QString docID, QString id, DocBlockEdit edit) override;
    QCoro::Task<DocDetail> append(QString id, QString content) override;
    QCoro::Task<DocImportResult> importHTML(QString html, std::optional<QString> title,
                                            std::optional<QString> folderID) override;
    QCoro::Task<DocImportResult> importPDF(QByteArray data, QString filename, std::optional<QString> title,
                                           std::optional<QString> folderID) override;

    // The path of one document's resource: the prefix, the encoded identifier, then the suffix.
    static QString path(const QString &id, const QString &suffix);

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
