/*
 * Supplies the behaviour that document services share, and a service that refuses everything. Base
 * versions of optional operations refuse with a code for the feature, so a concrete service can
 * leave them out. The shorter forms only fill in values and call a fuller virtual overload, so the
 * call lands in the concrete service's override or, for an optional operation without one, in the
 * refusing base version. UnavailableDocsService overrides the pure and the optional operations
 * alike with a not-found refusal.
 */
#include "VornAPIKit/Services/DocsService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Core/Multipart.h"
#include "VornAPIKit/Models/DocRecords.h"

namespace VornAPIKit {

// Listing versions, reading one and restoring one refuse with the same code, so the code tells
// callers which feature is lacking but not which of the three calls failed.
QCoro::Task<DocVersions> DocsService::versions(QString)
{
    return refuse<DocVersions>(unavailable(QStringLiteral("versions_unavailable")));
}

QCoro::Task<DocVersionSnapshot> DocsService::version(QString, int)
{
    return refuse<DocVersionSnapshot>(unavailable(QStringLiteral("versions_unavailable")));
}

QCoro::Task<DocRestore> DocsService::restoreVersion(QString, int)
{
    return refuse<DocRestore>(unavailable(QStringLiteral("versions_unavailable")));
}

// Independent of the list overload with cursor and type, which is pure: a service may list
// documents there and still refuse here, and madeByVorny then fails too because it goes through
// this one.
QCoro::Task<DocPage> DocsService::list(DocListQuery)
{
    return refuse<DocPage>(unavailable(QStringLiteral("list_query_unavailable")));
}

// Uses the folder code although it also takes a document type, so a call that sets only the type
// and no folder is refused with folders_unavailable as well.
QCoro::Task<DocDetail> DocsService::create(QString, QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<DocDetail>(unavailable(QStringLiteral("folders_unavailable")));
}

QCoro::Task<DocDetail> DocsService::moveToFolder(QString, std::optional<QString>)
{
    return refuse<DocDetail>(unavailable(QStringLiteral("folders_unavailable")));
}

QCoro::Task<DocImportant> DocsService::setImportant(QString, bool)
{
    return refuse<DocImportant>(unavailable(QStringLiteral("important_unavailable")));
}

QCoro::Task<DocHome> DocsService::home(bool, std::optional<DocKind>)
{
    return refuse<DocHome>(unavailable(QStringLiteral("home_unavailable")));
}

QCoro::Task<DocSearchPage> DocsService::search(DocSearchQuery)
{
    return refuse<DocSearchPage>(unavailable(QStringLiteral("search_unavailable")));
}

QCoro::Task<DocBlocks> DocsService::readBlocks(QString)
{
    return refuse<DocBlocks>(unavailable(QStringLiteral("blocks_unavailable")));
}

QCoro::Task<DocBlockEdited> DocsService::editBlock(QString, QString, DocBlockEdit)
{
    return refuse<DocBlockEdited>(unavailable(QStringLiteral("blocks_unavailable")));
}

QCoro::Task<DocDetail> DocsService::append(QString, QString)
{
    return refuse<DocDetail>(unavailable(QStringLiteral("append_unavailable")));
}

QCoro::Task<DocImportResult> DocsService::importHTML(QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<DocImportResult>(unavailable(QStringLiteral("import_unavailable")));
}

QCoro::Task<DocImportResult> DocsService::importPDF(QByteArray, QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<DocImportResult>(unavailable(QStringLiteral("import_unavailable")));
}


// Three arguments select the pure cursor overload, so list() reaches the service's own code even
// where the query version still refuses.
QCoro::Task<DocPage> DocsService::list() { return list(std::nullopt, std::nullopt, 50); }

QCoro::Task<QList<WorkspaceDocs>> DocsService::listAllWorkspaces() { return listAllWorkspaces(50); }

// Takes the four-argument overload even when folderID is empty; there is no fallback to the
// two-argument create. In a service that keeps the default, create(title, content, std::nullopt)
// is therefore refused with folders_unavailable, while create(title, content) reaches the
// service's own version.
QCoro::Task<DocDetail> DocsService::create(QString title, QString content, std::optional<QString> folderID)
{
    return create(std::move(title), std::move(content), std::move(folderID), std::nullopt);
}

QCoro::Task<DocHome> DocsService::home() { return home(false, std::nullopt); }

// includeAgent goes out as showHidden, the first argument of the full overload, so home(false) and
// home() make the same call.
QCoro::Task<DocHome> DocsService::home(bool includeAgent) { return home(includeAgent, std::nullopt); }

QCoro::Task<DocImportResult> DocsService::importHTML(QString html)
{
    return importHTML(std::move(html), std::nullopt, std::nullopt);
}

QCoro::Task<DocImportResult> DocsService::importPDF(QByteArray data, QString filename)
{
    return importPDF(std::move(data), std::move(filename), std::nullopt, std::nullopt);
}

// Asks the query overload for documents whose creator is "agent". filed passes through as given,
// so true, false and no value stay three different requests, and query fields not set here keep
// their defaults.
QCoro::Task<DocPage> DocsService::madeByVorny(std::optional<bool> filed, std::optional<QString> cursor, int limit)
{
    DocListQuery query;
    query.cursor = std::move(cursor);
    query.limit = limit;
    query.createdBy = QStringLiteral("agent");
    query.filed = filed;
    return list(std::move(query));
}

QCoro::Task<DocSearchPage> DocsService::search(QString q, std::optional<DocKind> kind, std::optional<QString> folderID,
                                               std::optional<DocModifiedWindow> modified, bool starred, int limit)
{
    // Braces fill the query by position, so this order must follow the order in which
    // DocSearchQuery takes its values; a reordering of that struct has to be matched here.
    return search(DocSearchQuery{std::move(q), kind, std::move(folderID), modified, starred, limit});
}

QCoro::Task<DocBlockEdited> DocsService::editBlock(QString docID, QString id, DocBlockOp op, std::optional<QString> route,
                                                   std::optional<QString> text, std::optional<QString> key,
                                                   std::optional<QString> value, std::optional<QString> source,
                                                   std::optional<QString> before)
{
    // Setting fields by name keeps this independent of the struct's field order. Callers have no
    // such help: the six optional strings from route to before share one type, so two swapped
    // arguments still compile.
    DocBlockEdit edit;
    edit.op = op;
    edit.route = std::move(route);
    edit.text = std::move(text);
    edit.key = std::move(key);
    edit.value = std::move(value);
    edit.source = std::move(source);
    edit.before = std::move(before);
    return editBlock(std::move(docID), std::move(id), std::move(edit));
}

QCoro::Task<DocPage> UnavailableDocsService::list(std::optional<QString>, std::optional<QString>, int)
{
    return refuse<DocPage>(notFound());
}

QCoro::Task<DocDetail> UnavailableDocsService::get(QString)
{
    return refuse<DocDetail>(notFound());
}

QCoro::Task<DocDetail> UnavailableDocsService::create(QString, QString)
{
    return refuse<DocDetail>(notFound());
}

QCoro::Task<DocDetail> UnavailableDocsService::save(QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<DocDetail>(notFound());
}

QCoro::Task<> UnavailableDocsService::archive(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableDocsService::trash(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableDocsService::untrash(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<RawDownload> UnavailableDocsService::download(QString)
{
    return refuse<RawDownload>(notFound());
}

// A refusal rather than an empty list keeps "no service" apart from "no documents". The short
// listAllWorkspaces() ends here as well, with a limit of 50.
QCoro::Task<QList<WorkspaceDocs>> UnavailableDocsService::listAllWorkspaces(int)
{
    return refuse<QList<WorkspaceDocs>>(notFound());
}

QCoro::Task<QList<DocHistoryEntry>> UnavailableDocsService::history(QString)
{
    return refuse<QList<DocHistoryEntry>>(notFound());
}

QCoro::Task<DocDiff> UnavailableDocsService::diff(QString, int, int)
{
    return refuse<DocDiff>(notFound());
}

QCoro::Task<DocShare> UnavailableDocsService::share(QString, QString)
{
    return refuse<DocShare>(notFound());
}

QCoro::Task<DocShareTargets> UnavailableDocsService::shareTargets(QString)
{
    return refuse<DocShareTargets>(notFound());
}

QCoro::Task<RawDownload> UnavailableDocsService::exportPDF(QString)
{
    return refuse<RawDownload>(notFound());
}

QCoro::Task<> UnavailableDocsService::move(QString, QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<DocCopy> UnavailableDocsService::copy(QString, QString)
{
    return refuse<DocCopy>(notFound());
}

// From here on the overrides replace base versions that already refuse. They are still needed:
// without this one, versions would fail with versions_unavailable instead of the not-found error
// that the rest of this class gives.
QCoro::Task<DocVersions> UnavailableDocsService::versions(QString)
{
    return refuse<DocVersions>(notFound());
}

QCoro::Task<DocVersionSnapshot> UnavailableDocsService::version(QString, int)
{
    return refuse<DocVersionSnapshot>(notFound());
}

QCoro::Task<DocRestore> UnavailableDocsService::restoreVersion(QString, int)
{
    return refuse<DocRestore>(notFound());
}

QCoro::Task<DocPage> UnavailableDocsService::list(DocListQuery)
{
    return refuse<DocPage>(notFound());
}

QCoro::Task<DocDetail> UnavailableDocsService::create(QString, QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<DocDetail>(notFound());
}

QCoro::Task<DocDetail> UnavailableDocsService::moveToFolder(QString, std::optional<QString>)
{
    return refuse<DocDetail>(notFound());
}

QCoro::Task<DocImportant> UnavailableDocsService::setImportant(QString, bool)
{
    return refuse<DocImportant>(notFound());
}

QCoro::Task<DocHome> UnavailableDocsService::home(bool, std::optional<DocKind>)
{
    return refuse<DocHome>(notFound());
}

QCoro::Task<DocSearchPage> UnavailableDocsService::search(DocSearchQuery)
{
    return refuse<DocSearchPage>(notFound());
}

QCoro::Task<DocBlocks> UnavailableDocsService::readBlocks(QString)
{
    return refuse<DocBlocks>(notFound());
}

QCoro::Task<DocBlockEdited> UnavailableDocsService::editBlock(QString, QString, DocBlockEdit)
{
    return refuse<DocBlockEdited>(notFound());
}

QCoro::Task<DocDetail> UnavailableDocsService::append(QString, QString)
{
    return refuse<DocDetail>(notFound());
}

QCoro::Task<DocImportResult> UnavailableDocsService::importHTML(QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<DocImportResult>(notFound());
}

QCoro::Task<DocImportResult> UnavailableDocsService::importPDF(QByteArray, QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<DocImportResult>(notFound());
}

} // namespace VornAPIKit
