/*
 * Turns folder and slide deck operations into HTTP requests and the answers into records. Reads go
 * through the client's get, writes through folderRequest, which both services share, and an id
 * enters a URL's path only through the two path methods. Most coroutine methods here first copy
 * the client into a local, because a suspended coroutine keeps its own locals and parameters but
 * only a bare pointer to the service. Names, titles and contents are checked before the request is
 * built, so a refused value causes no traffic.
 */
#include "VornAPIKit/Live/LiveFoldersService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

using Body = std::optional<nlohmann::ordered_json>;

// An absent text and an empty one count alike, so callers leave the key out in both cases instead
// of sending an empty string.
bool givenText(const std::optional<QString> &text) { return text && !text->isEmpty(); }

// Parameters are taken by value because the coroutine frame then owns them while the request is in
// flight; references to a caller's temporaries would dangle after the first suspension.
template<typename T>
QCoro::Task<T> folderRequest(std::shared_ptr<VornHTTPClient> client, QString method, QString path, Body body = {},
                             QueryPairs query = {})
{
    T answer = co_await client->sendWire<T>(std::move(method), std::move(path), std::move(query), std::move(body), true);
    co_return answer;
}

// Works in two requests: the POST yields an id, then a read of the whole list looks for the record
// with that id. A failed POST reaches the caller, since it is awaited outside the try; by the time
// the list is read the folder already exists, so a VornError there must not look like a failed
// creation.
QCoro::Task<Folder> createFolder(std::shared_ptr<VornHTTPClient> client, QString name, std::optional<QString> parentID,
                                 std::optional<QString> icon)
{
    WireWriter body;
    body.text("name", name);
    if (givenText(parentID))
        body.text("parent_id", *parentID);
    if (givenText(icon))
        body.text("icon", *icon);
    auto creating = folderRequest<FolderCreated>(client, QStringLiteral("POST"), LiveFoldersService::prefix, body.done());
    const FolderCreated created = co_await creating;
    // The list read only completes the record: when it fails, the folder as we asked for it stands.
    std::optional<Folder> listed;
    // Only VornError is swallowed; another kind of exception still leaves the coroutine.
    try {
        auto listing = client->get<FoldersEnvelope>(LiveFoldersService::prefix);
        const FoldersEnvelope envelope = co_await listing;
        // The record is copied out while envelope, which the search ran over, is still in scope.
        // An id missing from the list leaves listed empty and leads to the same fallback as a
        // failed read.
        if (const Folder *found = FolderTree::folder(envelope.folders, created.id))
            listed = *found;
    } catch (const VornError &) {
    }
    if (listed)
        co_return *listed;
    co_return Folder::make(created.id, name, parentID, parentID ? 1 : 0, 0, QStringLiteral("folder"), false, 0,
                           std::nullopt, std::nullopt, std::nullopt, 0);
}

} // namespace

QString LiveFoldersService::path(const QString &id, const QString &suffix)
{
    return resourcePath(prefix + u'/', id, suffix);
}

QCoro::Task<QList<Folder>> LiveFoldersService::list()
{
    auto client = this->client;
    auto request = client->get<FoldersEnvelope>(prefix);
    FoldersEnvelope envelope = co_await request;
    co_return envelope.folders;
}

QCoro::Task<Folder> LiveFoldersService::create(QString name, std::optional<QString> parentID)
{
    // With nullopt as the icon, the body carries no icon key.
    return create(std::move(name), std::move(parentID), std::nullopt);
}

QCoro::Task<Folder> LiveFoldersService::create(QString name, std::optional<QString> parentID, std::optional<QString> icon)
{
    auto client = this->client;
    auto creating = createFolder(client, checkedName(name), std::move(parentID), std::move(icon));
    Folder folder = co_await creating;
    co_return folder;
}

QCoro::Task<> LiveFoldersService::rename(QString id, QString name)
{
    auto client = this->client;
    const QString checked = checkedName(name);
    auto request = folderRequest<EmptyResponse>(client, QStringLiteral("PATCH"), path(id),
                                                WireWriter().text("name", checked).done());
    co_await request;
}

QCoro::Task<> LiveFoldersService::move(QString id, std::optional<QString> parentID)
{
    auto client = this->client;
    // An absent parentID never equals id, so a move to no parent passes. With id "f1" and parentID
    // "f1" the call fails here with 409 and sends nothing; only this direct case is tested, not a
    // move under a descendant.
    if (parentID == id)
        throw VornError::rejected(409, QStringLiteral("folder_cycle"));
    // The key is written either way: a parent "f2" goes as that string, and no parent goes as JSON
    // null, which is not the same as leaving the key out.
    const nlohmann::ordered_json parent = parentID ? nlohmann::ordered_json(parentID->toStdString()) : nullptr;
    auto request = folderRequest<EmptyResponse>(client, QStringLiteral("PATCH"), path(id),
                                                WireWriter().value("parent_id", parent).done());
    co_await request;
}

QCoro::Task<> LiveFoldersService::delete_(QString id)
{
    auto client = this->client;
    // The decoded answer is dropped, but the task must still be awaited, because that is where a
    // failure is thrown.
    auto request = folderRequest<FolderDeleted>(client, QStringLiteral("DELETE"), path(id));
    co_await request;
}

QCoro::Task<QList<FolderCrumb>> LiveFoldersService::crumbs(QString id)
{
    auto client = this->client;
    auto request = client->get<FolderCrumbs>(path(id, QStringLiteral("/crumbs")));
    FolderCrumbs answer = co_await request;
    co_return answer.crumbs;
}

QCoro::Task<QList<Folder>> LiveFoldersService::suggested(bool includeAgent)
{
    auto client = this->client;
    QueryPairs query;
    // False sends no include_agent at all, rather than the word false.
    if (includeAgent)
        query.emplace_back(QStringLiteral("include_agent"), QStringLiteral("true"));
    auto request = client->get<FoldersEnvelope>(prefix + QStringLiteral("/suggested"), std::move(query));
    FoldersEnvelope envelope = co_await request;
    co_return envelope.folders;
}

// --- Presentations ---

QString LivePresentationsService::path(const QString &id, const QString &suffix)
{
    // An id "d1" with the suffix "/important" gives "/api/presentations/d1/important".
    return resourcePath(prefix + u'/', id, suffix);
}

QCoro::Task<PresentationPage> LivePresentationsService::list(std::optional<QString> cursor,
                                                             std::optional<QString> folderID, std::optional<QString> q,
                                                             int limit)
{
    QueryPairs query;
    // A limit of 0 goes out as 1, and 200 goes out as 50.
    query.emplace_back(QStringLiteral("limit"), QString::number(std::clamp(limit, 1, 50)));
    if (givenText(cursor))
        query.emplace_back(QStringLiteral("cursor"), *cursor);
    if (givenText(folderID))
        query.emplace_back(QStringLiteral("folder_id"), *folderID);
    // Trimming comes before the test, so " plan " is sent as "plan" and blanks alone add no q.
    if (const QString text = q.value_or(QString()).trimmed(); !text.isEmpty())
        query.emplace_back(QStringLiteral("q"), text);
    return client->get<PresentationPage>(prefix, std::move(query));
}

QCoro::Task<PresentationDetail> LivePresentationsService::get(QString id)
{
    return client->get<PresentationDetail>(path(id));
}

QCoro::Task<PresentationDetail> LivePresentationsService::create(QString title, std::optional<QString> content,
                                                                 std::optional<QString> folderID)
{
    auto client = this->client;
    WireWriter body;
    body.text("title", PresentationDetail::checkedTitle(title));
    // Tests presence, not emptiness: an empty content is still checked and written, unlike an
    // empty folderID below.
    if (content) {
        PresentationDetail::checkContent(*content);
        body.text("content", *content);
    }
    if (givenText(folderID))
        body.text("folder_id", *folderID);
    auto request = folderRequest<PresentationDetail>(client, QStringLiteral("POST"), prefix, body.done());
    PresentationDetail deck = co_await request;
    co_return deck;
}

// Arguments that are absent stay out of the PUT body. folderID has three states: an empty outer
// optional leaves the key out, an outer value holding nothing sends null, and an inner "f1" sends
// that id.
QCoro::Task<PresentationDetail> LivePresentationsService::save(QString id, std::optional<QString> title,
                                                               std::optional<std::optional<QString>> folderID,
                                                               std::optional<QString> content)
{
    auto client = this->client;
    WireWriter body;
    if (title)
        body.text("title", PresentationDetail::checkedTitle(*title));
    if (content) {
        PresentationDetail::checkContent(*content);
        body.text("content", *content);
    }
    if (folderID)
        body.value("folder_id", *folderID ? nlohmann::ordered_json((*folderID)->toStdString()) : nullptr);
    auto request = folderRequest<PresentationDetail>(client, QStringLiteral("PUT"), path(id), body.done());
    PresentationDetail deck = co_await request;
    co_return deck;
}

QCoro::Task<PresentationImportant> LivePresentationsService::setImportant(QString id, bool important)
{
    // Not a coroutine: folderRequest takes its own copy of the member pointer, so the returned
    // task does not need this service afterwards.
    return folderRequest<PresentationImportant>(client, QStringLiteral("POST"), path(id, QStringLiteral("/important")),
                                                WireWriter().flag("important", important).done());
}

} // namespace VornAPIKit
