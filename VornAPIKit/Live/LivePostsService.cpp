/*
 * Lists, edits and moves posts through their states over HTTP, and manages the connected accounts.
 * Writes that return a post go through postRequest, and those on an existing post carry the
 * version the caller passes. The public methods are not coroutines: they build path and body
 * during the call and return a task that owns its arguments.
 */
#include "VornAPIKit/Live/LivePostsService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/PostRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

// Arguments are held by value in the coroutine frame, which lets callers return this task at once
// while their own locals go away.
QCoro::Task<VornPostDetail> postRequest(std::shared_ptr<VornHTTPClient> client, QString method, QString path,
                                        nlohmann::ordered_json body)
{
    VornPostDetail detail = co_await client->sendWire<VornPostDetail>(std::move(method), std::move(path), {},
                                                                      std::move(body), true);
    co_return detail;
}

// The members of a draft's or patch's own object; anything but an object gives none.
nlohmann::ordered_json postMembers(const nlohmann::ordered_json &record)
{
    // Callers add a key to the result, and indexing a JSON array or string by key would throw, so
    // those are replaced by an empty object.
    return record.is_object() ? record : nlohmann::ordered_json::object();
}

} // namespace

QString LivePostsService::path(const QString &id, const QString &suffix)
{
    return resourcePath(prefix + u'/', id, suffix);
}

QCoro::Task<PostPage> LivePostsService::list(std::optional<VornPostStatus> status, int limit, int offset)
{
    QueryPairs pairs;
    // The filter is left out both when no status is given and when wireWord has no word for it;
    // either way the listing is unfiltered.
    if (const std::optional<QString> word = status ? wireWord(*status) : std::nullopt)
        pairs.emplace_back(QStringLiteral("status"), *word);
    // A limit of 80 goes out as 50, and 0 as 1.
    pairs.emplace_back(QStringLiteral("limit"), QString::number(std::clamp(limit, 1, 50)));
    // A negative offset becomes 0, and 0 is sent rather than left out.
    pairs.emplace_back(QStringLiteral("offset"), QString::number(std::max(offset, 0)));
    return client->get<PostPage>(prefix, std::move(pairs));
}

QCoro::Task<VornPostDetail> LivePostsService::get(QString id) { return client->get<VornPostDetail>(path(id)); }

QCoro::Task<VornPostDetail> LivePostsService::create(VornPostDraft draft, VornPostAction action)
{
    nlohmann::ordered_json body = postMembers(draft.toWire());
    // Set after the draft's members, so the action argument replaces any action the draft wrote.
    body["action"] = rawValue(action).toStdString();
    return postRequest(client, QStringLiteral("POST"), prefix, std::move(body));
}

QCoro::Task<VornPostDetail> LivePostsService::update(QString id, int version, VornPostPatch patch)
{
    nlohmann::ordered_json body = postMembers(patch.toWire());
    // Written last for the same reason as the action in create: the argument wins over a version
    // in the patch.
    body["version"] = version;
    return postRequest(client, QStringLiteral("PUT"), path(id), std::move(body));
}

// Shared by the steps whose body is only a version. For verb "submit", id "p1" and version 3 it
// posts version 3 to the post's path followed by "/submit". The references are read before it
// returns, so callers may pass temporaries.
QCoro::Task<VornPostDetail> LivePostsService::transition(const QString &verb, const QString &id, int version)
{
    return postRequest(client, QStringLiteral("POST"), path(id, u'/' + verb), WireWriter().integer("version", version).done());
}

QCoro::Task<VornPostDetail> LivePostsService::submit(QString id, int version)
{
    return transition(QStringLiteral("submit"), id, version);
}

QCoro::Task<VornPostDetail> LivePostsService::approve(QString id, int version)
{
    return transition(QStringLiteral("approve"), id, version);
}

QCoro::Task<VornPostDetail> LivePostsService::reject(QString id, int version, std::optional<QString> reason)
{
    // Builds its own body instead of using transition, because a reason may go along with the
    // version.
    WireWriter body;
    body.integer("version", version);
    // An absent reason and a blank one both send no reason key; " off topic " is sent as "off
    // topic".
    if (const QString trimmed = reason.value_or(QString()).trimmed(); !trimmed.isEmpty())
        body.text("reason", trimmed);
    return postRequest(client, QStringLiteral("POST"), path(id, QStringLiteral("/reject")), body.done());
}

QCoro::Task<VornPostDetail> LivePostsService::cancel(QString id, int version)
{
    return transition(QStringLiteral("cancel"), id, version);
}

QCoro::Task<VornPostDetail> LivePostsService::retry(QString id, int version)
{
    return transition(QStringLiteral("retry"), id, version);
}

QCoro::Task<VornPostsAccounts> LivePostsService::accounts()
{
    return client->get<VornPostsAccounts>(prefix + QStringLiteral("/accounts"));
}

QCoro::Task<> LivePostsService::disconnect(QString account)
{
    // The account goes between two fixed parts as the id of the resource; no body is sent and the
    // caller gets no record back.
    return client->sendEmpty(QStringLiteral("POST"),
                             resourcePath(prefix + QStringLiteral("/accounts/"), account, QStringLiteral("/disconnect")), {},
                             std::nullopt);
}

} // namespace VornAPIKit
