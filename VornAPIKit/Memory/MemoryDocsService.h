#pragma once

#include "VornAPIKit/Services/DocsService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;
struct DocDiffLine;

// The workspace documents of the in-memory platform: one doc list for every workspace, versions
// recorded at each change of content, block edits on the markup's lines, and imports that read an
// HTML page's text or only name a PDF file. Every operation first asks for a signed-in user.
class MemoryDocsService final : public DocsService {
public:
    MemoryDocsService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    using DocsService::create;
    using DocsService::editBlock;
    using DocsService::home;
    using DocsService::importHTML;
    using DocsService::importPDF;
    using DocsService::list;
    using DocsService::listAllWorkspaces;
    using DocsService::search;
    QCoro::Task<DocPage> list(std::optional<QString> cursor, std::optional<QString> docType, int limit) override;
    // Reading a doc records that it was opened.
    QCoro::Task<DocDetail> get(QString id) override;
    QCoro::Task<DocDetail> create(QString title, QString content) override;
    // A note takes its title from the content it is saved with.
    QCoro::Task<DocDetail> save(QString id, std::optional<QString> title, std::optional<QString> content) override;
    QCoro::Task<> archive(QString id) override;
    QCoro::Task<> trash(QString id) override;
    QCoro::Task<> untrash(QString id) override;
    QCoro::Task<RawDownload> download(QString id) override;
    QCoro::Task<QList<WorkspaceDocs>> listAllWorkspaces(int limit) override;
    QCoro::Task<QList<DocHistoryEntry>> history(QString id) override;
    // Lines compared by membership, not aligned: every deleted line first, then the new text's
    // lines marked kept or added.
    QCoro::Task<DocDiff> diff(QString id, int from, int to) override;
    QCoro::Task<DocShare> share(QString id, QString scope) override;
    QCoro::Task<DocShareTargets> shareTargets(QString id) override;
    // The markup itself under a ".pdf" name: nothing is rendered in memory.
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
    // An edit made against a version other than the current one is refused ("version_conflict").
    QCoro::Task<DocBlockEdited> editBlock(QString docID, QString id, DocBlockEdit edit) override;
    QCoro::Task<DocDetail> append(QString id, QString content) override;
    QCoro::Task<DocImportResult> importHTML(QString html, std::optional<QString> title,
                                            std::optional<QString> folderID) override;
    QCoro::Task<DocImportResult> importPDF(QByteArray data, QString filename, std::optional<QString> title,
                                           std::optional<QString> folderID) override;

    // The page's words, head left out and tags made spaces, joined by single spaces; character
    // references stay as written.
    static QString plainText(const QString &html);
    // The plain text of the first element of that tag name; none when missing or empty.
    static std::optional<QString> firstElement(const QString &tag, const QString &html);
    // The caller's title, else the page's, cut to 200 characters; "Untitled" when neither has text.
    static QString importTitle(const std::optional<QString> &override, const std::optional<QString> &detected);
    // The membership difference of two texts' lines.
    static QList<DocDiffLine> lineDiff(const QString &from, const QString &to);

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;

private:
    std::optional<QString> importFolder(const std::optional<QString> &folderID) const;
    DocImportResult storeImport(const QString &title, const QString &content, const std::optional<QString> &folder);
};

} // namespace VornAPIKit
