/*
 * Turns calls on a workspace's apps into requests under /api/apps and decodes the answers into
 * records. Paths come from path, optional fields from putGivenText or trimmedName, and the request
 * itself goes through the one shared client. Methods that hand back the whole answer mostly return
 * the client's task directly, while those that unwrap an envelope, check input first or send
 * several requests are coroutines. Such coroutines copy the client pointer into their frame before
 * the first wait, so the request does not depend on the service staying alive. Input refused
 * locally raises VornError::rejected with a status and a code, before the request it guards is
 * sent.
 */
#include "VornAPIKit/Live/LiveAppsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/AppBackendRecords.h"
#include "VornAPIKit/Models/AppBackendRules.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

namespace {

// Makes a missing, empty or blank name one case, nullopt, so callers need a single test: "  Shop "
// gives "Shop" and "   " gives nullopt.
std::optional<QString> trimmedName(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    QString trimmed = name->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Optional texts travel as the caller gave them, untrimmed, and only when not empty.
void putGivenText(JSONValue::Object &body, const QString &key, const std::optional<QString> &value)
{
    // Only null and empty are dropped; a text of spaces is still sent, unlike one passed through
    // trimmedName.
    if (value && !value->isEmpty())
        body.insert_or_assign(key, *value);
}

// Brace lists of literals stay out of coroutine bodies, where this compiler mishandles them.
JSONValue::Object oneField(const QString &key, JSONValue value)
{
    JSONValue::Object body;
    body.emplace(key, std::move(value));
    return body;
}

// A path segment made of caller text: an offer id, a share id, a model name.
QString appSegment(const QString &text) { return resourcePath({}, text, {}); }

} // namespace

// transferPreview uses this query and transfer uses transferBody. Both must keep the same keys and
// the same trimming, or the preview would describe another move than the one carried out.
QueryPairs LiveAppsService::transferQuery(const QString &target, const std::optional<QString> &newName)
{
    QueryPairs pairs{{QStringLiteral("to"), target}};
    if (auto name = trimmedName(newName))
        pairs.emplace_back(QStringLiteral("new_name"), *name);
    return pairs;
}

JSONValue::Object LiveAppsService::transferBody(const QString &target, const std::optional<QString> &newName)
{
    JSONValue::Object body{{QStringLiteral("to"), target}};
    if (auto name = trimmedName(newName))
        body.emplace(QStringLiteral("new_name"), *name);
    return body;
}

QueryPairs LiveAppsService::refPath(const std::optional<QString> &ref, const QString &path)
{
    QueryPairs pairs;
    if (ref && !ref->isEmpty())
        pairs.emplace_back(QStringLiteral("ref"), *ref);
    // The path is sent even when empty, while an empty reference is left out altogether.
    pairs.emplace_back(QStringLiteral("path"), path);
    return pairs;
}

// Only the id is encoded. Caller text inside the suffix must go through appSegment first,
// otherwise a slash in it would start a new segment.
QString LiveAppsService::path(const QString &id, const QString &suffix)
{
    return resourcePath(QStringLiteral("/api/apps/"), id, suffix);
}

QCoro::Task<QList<VornApp>> LiveAppsService::list(AppListOrder order)
{
    auto client = this->client;
    QueryPairs query;
    query.emplace_back(QStringLiteral("order"), rawValue(order));
    const AppsEnvelope envelope = co_await client->get<AppsEnvelope>(QStringLiteral("/api/apps"), std::move(query));
    co_return envelope.apps;
}

QCoro::Task<VornApp> LiveAppsService::get(QString id) { return client->get<VornApp>(path(id)); }

QCoro::Task<CodeTree> LiveAppsService::codeTree(QString id, std::optional<QString> ref, QString path)
{
    // The parameter path hides the static method of that name, hence this->path.
    return client->get<CodeTree>(this->path(id, QStringLiteral("/code/tree")), refPath(ref, path));
}

QCoro::Task<CodeBlob> LiveAppsService::codeBlob(QString id, std::optional<QString> ref, QString path)
{
    return client->get<CodeBlob>(this->path(id, QStringLiteral("/code/blob")), refPath(ref, path));
}

QCoro::Task<CodeSummary> LiveAppsService::codeSummary(QString id)
{
    return client->get<CodeSummary>(path(id, QStringLiteral("/code/summary")));
}

QCoro::Task<QList<AppPR>> LiveAppsService::prs(QString id, std::optional<AppPRState> state)
{
    auto client = this->client;
    QueryPairs query;
    // Without a state the key is left out, so the request carries no filter of its own.
    if (state)
        query.emplace_back(QStringLiteral("state"), rawValue(*state));
    const AppPRsEnvelope envelope = co_await client->get<AppPRsEnvelope>(path(id, QStringLiteral("/prs")), std::move(query));
    co_return envelope.prs;
}

// With no starting reference, or an empty one, "from" is absent and the choice of a base is left
// to the server.
QCoro::Task<CodeBranch> LiveAppsService::createBranch(QString id, QString name, std::optional<QString> from)
{
    JSONValue::Object body{{QStringLiteral("name"), name}};
    putGivenText(body, QStringLiteral("from"), from);
    return client->send<CodeBranch>(QStringLiteral("POST"), path(id, QStringLiteral("/code/branch")), {}, JSONValue(body));
}

// Sends the files in one request, in list order, each as its path and full content. An empty list
// still sends "files" as an empty array.
QCoro::Task<CodeCommit> LiveAppsService::commit(QString id, QString branch, QString message, QList<CodeCommitFile> files)
{
    JSONValue::Array list;
    for (const CodeCommitFile &file : files)
        list.push_back(JSONValue::object({{QStringLiteral("path"), file.path}, {QStringLiteral("content"), file.content}}));
    JSONValue::Object body{{QStringLiteral("branch"), branch},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("files"), JSONValue(std::move(list))}};
    return client->send<CodeCommit>(QStringLiteral("POST"), path(id, QStringLiteral("/code/commit")), {}, JSONValue(body));
}

QCoro::Task<AppSiteDoc> LiveAppsService::site(QString id) { return client->get<AppSiteDoc>(path(id, QStringLiteral("/site"))); }

// Absent and empty values are both left out, so an empty string cannot be used here to clear a
// field. With three such values the body is an empty object.
QCoro::Task<AppIdentityResult> LiveAppsService::setIdentity(QString id, std::optional<QString> icon,
                                                            std::optional<QString> color, std::optional<QString> title)
{
    JSONValue::Object body;
    putGivenText(body, QStringLiteral("icon"), icon);
    putGivenText(body, QStringLiteral("color"), color);
    putGivenText(body, QStringLiteral("title"), title);
    return client->send<AppIdentityResult>(QStringLiteral("PUT"), path(id, QStringLiteral("/identity")), {}, JSONValue(body));
}

// The bytes travel as one multipart part named "file", with the caller's file name and content
// type unchanged.
QCoro::Task<AppIconResult> LiveAppsService::uploadIcon(QString id, QString filename, QString contentType, QByteArray data)
{
    return client->upload<AppIconResult>(path(id, QStringLiteral("/icon")), {}, {},
                                         MultipartFile{QStringLiteral("file"), filename, contentType, data});
}

QCoro::Task<AppIconResult> LiveAppsService::removeIcon(QString id)
{
    return client->send<AppIconResult>(QStringLiteral("DELETE"), path(id, QStringLiteral("/icon")), {}, std::nullopt);
}

QCoro::Task<AppRepoCreated> LiveAppsService::createRepo(QString id)
{
    // The body is an empty JSON object, not a missing body as in removeIcon.
    return client->send<AppRepoCreated>(QStringLiteral("POST"), path(id, QStringLiteral("/repo")), {},
                                        JSONValue(JSONValue::Object{}));
}

// The path holds no app id, as the text is read before there is an app; the result can be passed
// on to createSite.
QCoro::Task<AppIntake> LiveAppsService::intake(QString text)
{
    return client->send<AppIntake>(QStringLiteral("POST"), QStringLiteral("/api/apps/intake"), {},
                                   JSONValue::object({{QStringLiteral("text"), text}}));
}

QCoro::Task<AppSiteCreated> LiveAppsService::createSite(AppIntake intake, std::optional<QString> template_)
{
    // These four keys are sent even when their texts are empty; "name" and "template" below appear
    // only when they hold something.
    JSONValue::Object body{{QStringLiteral("title"), intake.title},
                           {QStringLiteral("description"), intake.description},
                           {QStringLiteral("color"), intake.color},
                           {QStringLiteral("icon"), intake.icon}};
    putGivenText(body, QStringLiteral("name"), intake.name);
    putGivenText(body, QStringLiteral("template"), template_);
    return client->send<AppSiteCreated>(QStringLiteral("POST"), QStringLiteral("/api/apps/create-site"), {}, JSONValue(body));
}

QCoro::Task<AppFindText> LiveAppsService::findText(QString id, QString text, std::optional<QString> route)
{
    JSONValue::Object body{{QStringLiteral("text"), text}};
    putGivenText(body, QStringLiteral("route"), route);
    return client->send<AppFindText>(QStringLiteral("POST"), path(id, QStringLiteral("/site/find-text")), {}, JSONValue(body));
}

// Edits one block, or sends the edit without an id when blockID is null or empty.
QCoro::Task<AppSiteBlockEdited> LiveAppsService::editBlock(QString id, std::optional<QString> blockID, DocBlockEdit edit)
{
    auto client = this->client;
    // An incomplete edit is refused here, before its body is built; the error reaches the caller
    // when the task is awaited.
    if (edit.missingField())
        throw VornError::rejected(400, QStringLiteral("invalid_block_edit"));
    const QString block = blockID.value_or(QString());
    nlohmann::ordered_json body = edit.body(block);
    // edit.body was given an empty id in this case. Erasing the key makes the request say "no
    // block" instead of naming a block with an empty id.
    if (block.isEmpty())
        body.erase("id");
    co_return co_await client->sendWire<AppSiteBlockEdited>(QStringLiteral("POST"), path(id, QStringLiteral("/site/blocks/edit")),
                                                            {}, std::move(body), true);
}

// An empty content is sent as it is, not dropped like the optional texts.
QCoro::Task<AppSiteSaved> LiveAppsService::saveSite(QString id, QString content, std::optional<int> expectedVersion)
{
    JSONValue::Object body{{QStringLiteral("content"), content}};
    // The test is for presence and not for value, so version 0 is sent as 0 and only nullopt
    // leaves the key out.
    if (expectedVersion)
        body.emplace(QStringLiteral("expected_version"), *expectedVersion);
    return client->send<AppSiteSaved>(QStringLiteral("PUT"), path(id, QStringLiteral("/site")), {}, JSONValue(body));
}

QCoro::Task<AppStyle> LiveAppsService::style(QString id) { return client->get<AppStyle>(path(id, QStringLiteral("/style"))); }

// As in setIdentity, an empty style or palette is left out and so cannot reset the one in use.
QCoro::Task<AppStyleResult> LiveAppsService::setStyle(QString id, std::optional<QString> style, std::optional<QString> palette)
{
    JSONValue::Object body;
    putGivenText(body, QStringLiteral("style"), style);
    putGivenText(body, QStringLiteral("palette"), palette);
    return client->send<AppStyleResult>(QStringLiteral("PUT"), path(id, QStringLiteral("/style")), {}, JSONValue(body));
}

// A GET that carries the target in the query; transfer sends the same pairs as a POST body and
// gets the same kind of report.
QCoro::Task<TransferReport> LiveAppsService::transferPreview(QString id, QString to, std::optional<QString> newName)
{
    return client->get<TransferReport>(path(id, QStringLiteral("/transfer/preview")), transferQuery(to, newName));
}

QCoro::Task<TransferReport> LiveAppsService::transfer(QString id, QString to, std::optional<QString> newName)
{
    return client->send<TransferReport>(QStringLiteral("POST"), path(id, QStringLiteral("/transfer")), {},
                                        JSONValue(transferBody(to, newName)));
}

// Having no offer is a normal answer here: the envelope's offer is then nullopt and no error is
// raised.
QCoro::Task<std::optional<HandoffOffer>> LiveAppsService::handoff(QString id)
{
    auto client = this->client;
    const OptionalHandoffOfferEnvelope envelope =
        co_await client->get<OptionalHandoffOfferEnvelope>(path(id, QStringLiteral("/handoff")));
    co_return envelope.offer;
}

QCoro::Task<HandoffOffer> LiveAppsService::createHandoff(QString id, QString email, std::optional<QString> message)
{
    auto client = this->client;
    // The trimmed address is both the one checked and the one sent, so spaces around a pasted
    // address do not matter.
    const QString address = email.trimmed();
    if (!WorkspaceEdit::isEmail(address))
        throw VornError::rejected(400, QStringLiteral("bad_request"));
    JSONValue::Object body = oneField(QStringLiteral("email"), address);
    // The message goes through trimmedName, so a blank note is left out and outer spaces are lost.
    if (auto note = trimmedName(message))
        body.emplace(QStringLiteral("message"), *note);
    const HandoffOfferEnvelope envelope =
        co_await client->send<HandoffOfferEnvelope>(QStringLiteral("POST"), path(id, QStringLiteral("/handoff")), {}, JSONValue(body));
    co_return envelope.offer;
}

// The offer id is caller text inside a suffix, so it is encoded by itself: app "a1" with offer
// "x/y" gives /api/apps/a1/handoff/x%2Fy.
QCoro::Task<HandoffOffer> LiveAppsService::cancelHandoff(QString id, QString offerId)
{
    auto client = this->client;
    const HandoffOfferEnvelope envelope = co_await client->send<HandoffOfferEnvelope>(
        QStringLiteral("DELETE"), path(id, QStringLiteral("/handoff/") + appSegment(offerId)), {}, std::nullopt);
    co_return envelope.offer;
}

// "/resend" is added after the encoded id; encoding the two together would turn its slash into
// part of the id.
QCoro::Task<HandoffOffer> LiveAppsService::resendHandoff(QString id, QString offerId)
{
    auto client = this->client;
    const HandoffOfferEnvelope envelope = co_await client->send<HandoffOfferEnvelope>(
        QStringLiteral("POST"), path(id, QStringLiteral("/handoff/") + appSegment(offerId) + QStringLiteral("/resend")), {}, std::nullopt);
    co_return envelope.offer;
}

QCoro::Task<QList<AppShare>> LiveAppsService::shares(QString id)
{
    auto client = this->client;
    const AppSharesEnvelope envelope = co_await client->get<AppSharesEnvelope>(path(id, QStringLiteral("/shares")));
    co_return envelope.shares;
}

// A missing lifetime stays nullopt through the widening to 64 bits, so the rules can tell it from
// a lifetime of 0.
QCoro::Task<AppShare> LiveAppsService::createShare(QString id, AppShareRole role, std::optional<int> expiresInDays)
{
    auto client = this->client;
    // The body first: a lifetime out of range is refused before the request exists.
    JSONValue::Object body = AppShareRules::body(role, expiresInDays ? std::optional<int64_t>(*expiresInDays) : std::nullopt);
    co_return co_await client->send<AppShare>(QStringLiteral("POST"), path(id, QStringLiteral("/shares")), {}, JSONValue(body));
}

// The answer wraps the share that was revoked, and that record is returned, not the remaining
// list.
QCoro::Task<AppShare> LiveAppsService::revokeShare(QString id, QString shareId)
{
    auto client = this->client;
    const AppShareRevokedEnvelope envelope = co_await client->send<AppShareRevokedEnvelope>(
        QStringLiteral("DELETE"), path(id, QStringLiteral("/shares/") + appSegment(shareId)), {}, std::nullopt);
    co_return envelope.share;
}

// The value is checked against the model's own rule first, so an unknown visibility costs no
// request.
QCoro::Task<VornApp> LiveAppsService::setVisibility(QString id, QString visibility)
{
    auto client = this->client;
    if (!VornApp::isValidVisibility(visibility))
        throw VornError::rejected(400, QStringLiteral("invalid_visibility"));
    co_return co_await client->send<VornApp>(QStringLiteral("POST"), path(id, QStringLiteral("/visibility")), {},
                                             JSONValue(oneField(QStringLiteral("visibility"), visibility)));
}

QCoro::Task<AppBackend> LiveAppsService::backend(QString id)
{
    return client->get<AppBackend>(path(id, QStringLiteral("/backend")));
}

// confirm is sent in both cases, so false reaches the server as an explicit false and not as a
// missing key.
QCoro::Task<AppBackendApply> LiveAppsService::applyBackend(QString id, bool confirm)
{
    return client->send<AppBackendApply>(QStringLiteral("POST"), path(id, QStringLiteral("/backend/apply")), {},
                                         JSONValue::object({{QStringLiteral("confirm"), confirm}}));
}

QCoro::Task<AppModelPage> LiveAppsService::queryModel(QString id, QString model, std::optional<QString> filter,
                                                      std::optional<QString> sort, std::optional<int> limit,
                                                      std::optional<QString> cursor)
{
    auto client = this->client;
    // The query is built before the request, with the limit widened to the 64-bit type the rules
    // take and nullopt kept as nullopt.
    QueryPairs query = AppBackendRules::query(filter, sort, limit ? std::optional<int64_t>(*limit) : std::nullopt, cursor);
    co_return co_await client->get<AppModelPage>(path(id, QStringLiteral("/data/") + appSegment(model)), std::move(query));
}

// Works in two modes over the same check. Without confirm it returns the preview and writes
// nothing; with confirm it writes the rows only if the preview has no objection. Both modes need
// the backend read, since the rows are checked against the model found there.
QCoro::Task<AppSeedReport> LiveAppsService::seedModel(QString id, QString model, QList<JSONValue::Object> rows, bool confirm)
{
    auto client = this->client;
    const AppBackend backend = co_await client->get<AppBackend>(path(id, QStringLiteral("/backend")));
    const std::optional<AppBackendModel> found = backend.model(model);
    // A model the backend does not list ends the call with a 404 made here, before any write.
    if (!found)
        throw VornError::rejected(404, QStringLiteral("not_found"));
    AppSeedReport report = AppBackendRules::seedPreview(rows, found, std::nullopt);
    // This return comes before the ok test on purpose of order: a preview of bad rows hands back
    // the report with its findings, while a confirmed call with the same rows throws.
    if (!confirm)
        co_return report;
    if (!report.ok())
        throw VornError::rejected(400, QStringLiteral("invalid_rows"));
    // The path uses the name from the backend's record and not the caller's spelling.
    const QString rowsPath = path(id, QStringLiteral("/data/") + appSegment(found->name));
    // rows is a by-value parameter kept in the coroutine frame, so row stays valid across each
    // wait. With five rows and a failure at the third, two are written and the last two are never
    // sent; calling again posts the list from its first row.
    for (const JSONValue::Object &row : rows)
        co_await client->send<JSONValue>(QStringLiteral("POST"), rowsPath, {}, JSONValue(row));
    // Reached only after the last row was accepted, so a report with confirmed set counts the full
    // list. A failed write ends in an exception and no report.
    report.inserted = rows.size();
    report.confirmed = true;
    co_return report;
}

// The row type picks how the shared list envelope is decoded; backendUsers and backendSchedules
// differ from this only in that type and the path.
QCoro::Task<QList<AppBackendLogRow>> LiveAppsService::backendLog(QString id)
{
    auto client = this->client;
    const auto envelope =
        co_await client->get<AppBackendListEnvelope<AppBackendLogRow>>(path(id, QStringLiteral("/backend/log")));
    co_return envelope.rows;
}

QCoro::Task<QList<AppUserRow>> LiveAppsService::backendUsers(QString id)
{
    auto client = this->client;
    const auto envelope = co_await client->get<AppBackendListEnvelope<AppUserRow>>(path(id, QStringLiteral("/backend/users")));
    co_return envelope.rows;
}

QCoro::Task<QList<AppScheduleRow>> LiveAppsService::backendSchedules(QString id)
{
    auto client = this->client;
    const auto envelope =
        co_await client->get<AppBackendListEnvelope<AppScheduleRow>>(path(id, QStringLiteral("/backend/schedules")));
    co_return envelope.rows;
}

} // namespace VornAPIKit
