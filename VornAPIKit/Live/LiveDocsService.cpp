#include "VornAPIKit/Live/LiveDocsService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

const QString docsRoot = QStringLiteral("/api/docs");

using Body = std::optional<nlohmann::ordered_json>;

bool presentText(const std::optional<QString> &text) { return text && !text->isEmpty(); }

QString pageSize(int limit) { return QString::number(std::clamp(limit, 1, 50)); }

template<typename T>
QCoro::Task<T> docRequest(std::shared_ptr<VornHTTPClient> client, QString method, QString path, Body body = {},
                          QueryPairs query = {})
{
    T answer = co_await client->sendWire<T>(std::move(method), std::move(path), std::move(query), std::move(body), true);
    co_return answer;
}

QCoro::Task<> emptyAnswer(std::shared_ptr<VornHTTPClient> client, QString method, QString path, Body body = {})
{
    auto request = docRequest<EmptyResponse>(std::move(client), std::move(method), std::move(path), std::move(body));
    co_await request;
}

} // namespace

QString LiveDocsService::path(const QString &id, const QString &suffix) { return resourcePath(prefix, id, suffix); }

QCoro::Task<DocPage> LiveDocsService::list(std::optional<QString> cursor, std::optional<QString> docType, int limit)
{
    QueryPairs query{{QStringLiteral("limit"), pageSize(limit)}};
    if (presentText(cursor))
        query.emplace_back(QStringLiteral("cursor"), *cursor);
    if (presentText(docType))
        query.emplace_back(QStringLiteral("doc_type"), *docType);
    return client->get<DocPage>(docsRoot, std::move(query));
}

QCoro::Task<DocDetail> LiveDocsService::get(QString id) { return client->get<DocDetail>(path(id, {})); }

QCoro::Task<DocDetail> LiveDocsService::create(QString title, QString content)
{
    return docRequest<DocDetail>(client, QStringLiteral("POST"), docsRoot,
                                 WireWriter().text("title", title).text("content", content).done());
}

QCoro::Task<DocDetail> LiveDocsService::save(QString id, std::optional<QString> title, std::optional<QString> content)
{
    // A given title or content goes even when empty: an empty text is a change.
    return docRequest<DocDetail>(client, QStringLiteral("PUT"), path(id, {}),
                                 WireWriter().text("title", title).text("content", content).done());
}

QCoro::Task<> LiveDocsService::archive(QString id) { return emptyAnswer(client, QStringLiteral("POST"), path(id, QStringLiteral("/archive"))); }

QCoro::Task<> LiveDocsService::trash(QString id) { return emptyAnswer(client, QStringLiteral("POST"), path(id, QStringLiteral("/trash"))); }

QCoro::Task<> LiveDocsService::untrash(QString id) { return emptyAnswer(client, QStringLiteral("POST"), path(id, QStringLiteral("/untrash"))); }

QCoro::Task<RawDownload> LiveDocsService::download(QString id) { return client->download(path(id, QStringLiteral("/download"))); }

QCoro::Task<QList<WorkspaceDocs>> LiveDocsService::listAllWorkspaces(int limit)
{
    auto client = this->client;
    auto request = client->get<AllWorkspacesDocsEnvelope>(
        docsRoot, {{QStringLiteral("scope"), QStringLiteral("all")}, {QStringLiteral("limit"), pageSize(limit)}});
    AllWorkspacesDocsEnvelope envelope = co_await request;
    co_return envelope.workspaces;
}

QCoro::Task<QList<DocHistoryEntry>> LiveDocsService::history(QString id)
{
    auto client = this->client;
    auto request = client->get<DocHistoryEnvelope>(path(id, QStringLiteral("/history")));
    DocHistoryEnvelope envelope = co_await request;
    co_return envelope.versions;
}

QCoro::Task<DocDiff> LiveDocsService::diff(QString id, int from, int to)
{
    return client->get<DocDiff>(path(id, QStringLiteral("/diff")),
                                {{QStringLiteral("from"), QString::number(from)}, {QStringLiteral("to"), QString::number(to)}});
}

QCoro::Task<DocShare> LiveDocsService::share(QString id, QString scope)
{
    auto client = this->client;
    if (!DocShare::isValidScope(scope))
        throw VornError::rejected(400, QStringLiteral("invalid_scope"));
    auto request = docRequest<DocShare>(client, QStringLiteral("POST"), path(id, QStringLiteral("/share")),
                                        WireWriter().text("scope", scope).done());
    DocShare shared = co_await request;
    co_return shared;
}

QCoro::Task<DocShareTargets> LiveDocsService::shareTargets(QString id)
{
    return client->get<DocShareTargets>(path(id, QStringLiteral("/share-targets")));
}

QCoro::Task<RawDownload> LiveDocsService::exportPDF(QString id) { return client->download(path(id, QStringLiteral("/export"))); }

QCoro::Task<> LiveDocsService::move(QString id, QString teamId)
{
    return emptyAnswer(client, QStringLiteral("POST"), path(id, QStringLiteral("/move")),
                       WireWriter().text("team_id", teamId).done());
}

QCoro::Task<DocCopy> LiveDocsService::copy(QString id, QString teamId)
{
    return docRequest<DocCopy>(client, QStringLiteral("POST"), path(id, QStringLiteral("/copy")),
                               WireWriter().text("team_id", teamId).done());
}

QCoro::Task<DocVersions> LiveDocsService::versions(QString id) { return client->get<DocVersions>(path(id, QStringLiteral("/versions"))); }

QCoro::Task<DocVersionSnapshot> LiveDocsService::version(QString id, int n)
{
    return client->get<DocVersionSnapshot>(path(id, QStringLiteral("/versions/") + QString::number(n)));
}

QCoro::Task<DocRestore> LiveDocsService::restoreVersion(QString id, int n)
{
    return docRequest<DocRestore>(client, QStringLiteral("POST"),
                                  path(id, QStringLiteral("/versions/") + QString::number(n) + QStringLiteral("/restore")),
                                  nlohmann::ordered_json::object());
}

QCoro::Task<DocPage> LiveDocsService::list(DocListQuery query) { return client->get<DocPage>(docsRoot, query.queryItems()); }

QCoro::Task<DocDetail> LiveDocsService::create(QString title, QString content, std::optional<QString> folderID,
                                               std::optional<QString> docType)
{
    WireWriter body;
    body.text("title", title).text("content", content);
    if (presentText(folderID))
        body.text("folder_id", *folderID);
    if (presentText(docType))
        body.text("doc_type", *docType);
    return docRequest<DocDetail>(client, QStringLiteral("POST"), docsRoot, body.done());
}

QCoro::Task<DocDetail> LiveDocsService::moveToFolder(QString id, std::optional<QString> folderID)
{
    const nlohmann::ordered_json folder = folderID ? nlohmann::ordered_json(folderID->toStdString()) : nullptr;
    return docRequest<DocDetail>(client, QStringLiteral("PUT"), path(id, {}), WireWriter().value("folder_id", folder).done());
}

QCoro::Task<DocImportant> LiveDocsService::setImportant(QString id, bool important)
{
    return docRequest<DocImportant>(client, QStringLiteral("POST"), path(id, QStringLiteral("/important")),
                                    WireWriter().flag("important", important).done());
}

QCoro::Task<DocHome> LiveDocsService::home(bool showHidden, std::optional<DocKind> kind)
{
    QueryPairs query;
    if (showHidden)
        query.emplace_back(QStringLiteral("include_hidden"), QStringLiteral("true"));
    if (kind)
        query.emplace_back(QStringLiteral("kind"), rawValue(*kind));
    return client->get<DocHome>(prefix + QStringLiteral("home"), std::move(query));
}

QCoro::Task<DocSearchPage> LiveDocsService::search(DocSearchQuery query)
{
    auto client = this->client;
    QueryPairs items = query.queryItems(); // refuses a blank text before anything is sent
    auto request = client->get<DocSearchPage>(docsRoot, std::move(items));
    DocSearchPage page = co_await request;
    co_return page;
}

QCoro::Task<DocBlocks> LiveDocsService::readBlocks(QString docID) { return client->get<DocBlocks>(path(docID, QStringLiteral("/blocks"))); }

QCoro::Task<DocBlockEdited> LiveDocsService::editBlock(QString docID, QString id, DocBlockEdit edit)
{
    auto client = this->client;
    if (edit.missingField())
        throw VornError::rejected(400, QStringLiteral("invalid_block_edit"));
    auto request = docRequest<DocBlockEdited>(client, QStringLiteral("POST"), path(docID, QStringLiteral("/blocks/edit")),
                                              edit.body(id));
    DocBlockEdited edited = co_await request;
    co_return edited;
}

QCoro::Task<DocDetail> LiveDocsService::append(QString id, QString content)
{
    auto client = this->client;
    if (content.isEmpty())
        throw VornError::rejected(400, QStringLiteral("content_required"));
    auto request = docRequest<DocDetail>(client, QStringLiteral("POST"), path(id, QStringLiteral("/append")),
                                         WireWriter().text("content", content).done());
    DocDetail detail = co_await request;
    co_return detail;
}

QCoro::Task<DocImportResult> LiveDocsService::importHTML(QString html, std::optional<QString> title,
                                                         std::optional<QString> folderID)
{
    WireWriter body;
    body.text("html", html);
    if (presentText(title))
        body.text("title", *title);
    if (presentText(folderID))
        body.text("folder_id", *folderID);
    return docRequest<DocImportResult>(client, QStringLiteral("POST"), prefix + QStringLiteral("import/html"), body.done());
}

QCoro::Task<DocImportResult> LiveDocsService::importPDF(QByteArray data, QString filename, std::optional<QString> title,
                                                        std::optional<QString> folderID)
{
    QueryPairs fields;
    if (presentText(title))
        fields.emplace_back(QStringLiteral("title"), *title);
    if (presentText(folderID))
        fields.emplace_back(QStringLiteral("folder_id"), *folderID);
    return client->upload<DocImportResult>(prefix + QStringLiteral("import/pdf"), {}, std::move(fields),
                                           MultipartFile{QStringLiteral("file"), std::move(filename),
                                                         QStringLiteral("application/pdf"), std::move(data)});
}

} // namespace VornAPIKit
