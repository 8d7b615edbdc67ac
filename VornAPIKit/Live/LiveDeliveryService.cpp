/*
 * Turns each delivery call into one request under the app's route. Reads go through the client's
 * get, with optional values added to the query only when given. Commit, opening and merge build a
 * JSON body and share postFlagged, which looks at a 409 answer's flags before the client's general
 * status check. Reviews and branch rules arrive in envelopes, so those methods await the answer
 * and unwrap it, while the others pass a task straight back.
 */
#include "VornAPIKit/Live/LiveDeliveryService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/CodeRecords.h"

namespace VornAPIKit {

namespace {

// Skips an absent or empty value, so the query never carries a key with nothing after it. The text
// is tested and sent untrimmed, unlike in putTrimmed.
void addGiven(QueryPairs &query, const QString &key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        query.push_back({key, *value});
}

// Without a sha the query stays empty and the request names no commit; with "ab12" it carries
// head_sha=ab12.
QueryPairs headShaQuery(const std::optional<QString> &headSha)
{
    QueryPairs query;
    addGiven(query, QStringLiteral("head_sha"), headSha);
    return query;
}

// A text trimmed of white space and line breaks, under `key` only when something is left.
void putTrimmed(JSONValue::Object &body, const QString &key, const std::optional<QString> &text)
{
    if (!text)
        return;
    // "  Fix login " is stored as "Fix login", while "   " adds no key at all.
    if (const QString trimmed = text->trimmed(); !trimmed.isEmpty())
        body[key] = trimmed;
}

// The rest must bring its own leading slash: 12 and "/reviews" give "prs/12/reviews", which
// route() then puts behind the app id.
QString prSuffix(int pr, const char *rest) { return QStringLiteral("prs/") + QString::number(pr) + QLatin1String(rest); }

// The refusal a 409 answer's flags name, stale before conflict; none for anything else.
std::optional<VornError> flaggedRefusal(const HTTPResponse &response)
{
    if (response.status != 409)
        return std::nullopt;
    JSONValue flags;
    try {
        flags = JSONValue::parse(response.body);
    } catch (const DecodingError &) {
        // An unreadable 409 body is no error at this point; returning nothing leaves the answer to
        // the status check in postFlagged.
        return std::nullopt;
    }
    // A missing flag, or one that boolValue cannot read, counts as false.
    const auto flag = [&](const char *key) {
        const std::optional<JSONValue> value = flags[QString::fromLatin1(key)];
        return value && value->boolValue().value_or(false);
    };
    // A body with both flags true is therefore refused as stale.
    if (flag("stale"))
        return VornError::rejected(409, rawValue(DeliveryRefusal::stale));
    if (flag("conflict"))
        return VornError::rejected(409, rawValue(DeliveryRefusal::mergeConflict));
    return std::nullopt;
}

// The parameters are taken by value so that they live in the coroutine's frame: callers return
// this task at once, and their own locals are gone while the request is still running.
template<typename T>
QCoro::Task<T> postFlagged(std::shared_ptr<VornHTTPClient> client, QString path, JSONValue::Object body)
{
    HTTPHeaders headers;
    headers[QStringLiteral("Accept")] = QStringLiteral("application/json");
    headers[QStringLiteral("Content-Type")] = QStringLiteral("application/json");
    auto exchange = client->exchangeAnyStatus(QStringLiteral("POST"), std::move(path), std::move(headers), JSONValue(body).data(), true, true);
    const HTTPResponse response = co_await exchange;
    // Has to come before check, which would otherwise treat a flagged 409 like any other failed
    // status.
    if (std::optional<VornError> refusal = flaggedRefusal(response))
        throw *refusal;
    VornHTTPClient::check(response);
    try {
        co_return JSONDecoder::decode<T>(response.body);
    } catch (const DecodingError &error) {
        // Rethrown as a VornError so that callers meet one error type for refusals and unreadable
        // answers alike.
        throw VornError::decoding(QString::fromUtf8(error.what()));
    }
}

} // namespace

QString LiveDeliveryService::route(const QString &app, const QString &suffix)
{
    return resourcePath(QStringLiteral("/api/apps/"), app, u'/' + suffix);
}

QCoro::Task<CodeCommitPage> LiveDeliveryService::commits(QString app, std::optional<QString> ref, int page)
{
    QueryPairs query;
    addGiven(query, QStringLiteral("ref"), ref);
    // Page 1 is left implicit, and so are zero and negative numbers; page 3 sends page=3.
    if (page > 1)
        query.push_back({QStringLiteral("page"), QString::number(page)});
    return client->get<CodeCommitPage>(route(app, QStringLiteral("code/commits")), std::move(query));
}

QCoro::Task<CodeDiff> LiveDeliveryService::diff(QString app, std::optional<QString> base, QString head)
{
    QueryPairs query;
    addGiven(query, QStringLiteral("base"), base);
    // The head is sent even when empty; only the base is optional.
    query.push_back({QStringLiteral("head"), head});
    return client->get<CodeDiff>(route(app, QStringLiteral("code/diff")), std::move(query));
}

QCoro::Task<CodeCommit> LiveDeliveryService::commit(QString app, QString branch, QString message, QList<CodeCommitFile> files,
                                                    QList<QString> deletes, std::optional<QString> expectedBaseSha)
{
    JSONValue::Array written;
    for (const CodeCommitFile &file : files)
        written.push_back(JSONValue::object({{QStringLiteral("path"), file.path}, {QStringLiteral("content"), file.content}}));
    // The files array is present even when empty, whereas deletes and expected_base_sha appear
    // only when they hold something.
    JSONValue::Object body{{QStringLiteral("branch"), branch}, {QStringLiteral("message"), message},
                           {QStringLiteral("files"), JSONValue(std::move(written))}};
    if (!deletes.isEmpty())
        body[QStringLiteral("deletes")] = JSONValue(QStringList(deletes));
    if (expectedBaseSha && !expectedBaseSha->isEmpty())
        body[QStringLiteral("expected_base_sha")] = *expectedBaseSha;
    return postFlagged<CodeCommit>(client, route(app, QStringLiteral("code/commit")), std::move(body));
}

QCoro::Task<OpenedPR> LiveDeliveryService::openPR(QString app, QString base, QString head, std::optional<QString> title)
{
    JSONValue::Object body{{QStringLiteral("base"), base}, {QStringLiteral("head"), head}};
    putTrimmed(body, QStringLiteral("title"), title);
    return postFlagged<OpenedPR>(client, route(app, QStringLiteral("code/pr")), std::move(body));
}

QCoro::Task<MergeOutcome> LiveDeliveryService::merge(QString app, QString base, QString head, std::optional<int> prNumber)
{
    JSONValue::Object body{{QStringLiteral("base"), base}, {QStringLiteral("head"), head}};
    // Only absence drops the number; a given 0 is sent.
    if (prNumber)
        body[QStringLiteral("pr_number")] = *prNumber;
    return postFlagged<MergeOutcome>(client, route(app, QStringLiteral("code/merge")), std::move(body));
}

QCoro::Task<QList<PRReview>> LiveDeliveryService::reviews(QString app, int pr, std::optional<QString> headSha)
{
    const QString path = route(app, prSuffix(pr, "/reviews"));
    const PRReviewsEnvelope envelope = co_await client->get<PRReviewsEnvelope>(path, headShaQuery(headSha));
    co_return envelope.reviews;
}

QCoro::Task<PRReview> LiveDeliveryService::review(QString app, int pr, PRReviewVerdict verdict, QString headSha,
                                                  std::optional<QString> body)
{
    JSONValue::Object sent{{QStringLiteral("state"), rawValue(verdict)}, {QStringLiteral("head_sha"), headSha}};
    putTrimmed(sent, QStringLiteral("body"), body);
    const QString method = QStringLiteral("POST");
    const QString path = route(app, prSuffix(pr, "/reviews"));
    // Goes through the client's send rather than postFlagged, so a 409 here is not translated into
    // a stale or merge_conflict refusal.
    const PRReviewEnvelope envelope = co_await client->send<PRReviewEnvelope>(method, path, {}, JSONValue(std::move(sent)));
    co_return envelope.review;
}

QCoro::Task<PRChecks> LiveDeliveryService::checks(QString app, int pr, std::optional<QString> headSha)
{
    return client->get<PRChecks>(route(app, prSuffix(pr, "/checks")), headShaQuery(headSha));
}

QCoro::Task<BranchRule> LiveDeliveryService::branchRule(QString app, QString branch)
{
    QueryPairs query{{QStringLiteral("branch"), branch}};
    const QString path = route(app, QStringLiteral("branch-rules"));
    const BranchRulesEnvelope envelope = co_await client->get<BranchRulesEnvelope>(path, std::move(query));
    // The default rule is built on each call, even when the answer has an effective one, because
    // value_or evaluates its argument first.
    co_return envelope.effective.value_or(defaultBranchRule(branch));
}

} // namespace VornAPIKit
