#include "VornAPIKit/Live/LiveEmailService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/EmailRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

const QString accountsPath = QStringLiteral("/api/email/accounts");
const QString threadsPath = QStringLiteral("/api/email/threads");
const QString outboundListPath = QStringLiteral("/api/email/outbound");
const QString summaryPath = QStringLiteral("/api/email/summary");

// One id as one path segment.
QString segment(const QString &id) { return resourcePath({}, id, {}); }

template<typename T>
QCoro::Task<T> mailRequest(std::shared_ptr<VornHTTPClient> client, QString method, QString path,
                           std::optional<nlohmann::ordered_json> body = std::nullopt)
{
    T answer = co_await client->sendWire<T>(std::move(method), std::move(path), {}, std::move(body), true);
    co_return answer;
}

nlohmann::ordered_json versionBody(int version) { return WireWriter().integer("version", version).done(); }

} // namespace

QString LiveEmailService::threadPath(const QString &id, const QString &suffix)
{
    return resourcePath(threadsPath + u'/', id, suffix);
}

QString LiveEmailService::outboundPath(const QString &id, const QString &suffix)
{
    return resourcePath(outboundListPath + u'/', id, suffix);
}

QCoro::Task<VornEmailAccounts> LiveEmailService::accounts() { return client->get<VornEmailAccounts>(accountsPath); }

QCoro::Task<> LiveEmailService::disconnect(QString account)
{
    return client->sendEmpty(QStringLiteral("POST"), resourcePath(accountsPath + u'/', account, QStringLiteral("/disconnect")),
                             {}, std::nullopt);
}

QCoro::Task<VornEmailThreadPage> LiveEmailService::threads(VornEmailFolder folder, std::optional<QString> account,
                                                           std::optional<QString> query, int limit, int offset)
{
    QueryPairs pairs{{QStringLiteral("folder"), rawValue(folder)}};
    if (account && !account->isEmpty())
        pairs.emplace_back(QStringLiteral("account"), *account);
    if (const QString q = query.value_or(QString()).trimmed(); !q.isEmpty())
        pairs.emplace_back(QStringLiteral("q"), q);
    pairs.emplace_back(QStringLiteral("limit"), QString::number(std::clamp(limit, 1, 50)));
    pairs.emplace_back(QStringLiteral("offset"), QString::number(std::max(offset, 0)));
    return client->get<VornEmailThreadPage>(threadsPath, std::move(pairs));
}

QCoro::Task<VornEmailThreadDetail> LiveEmailService::thread(QString id)
{
    return client->get<VornEmailThreadDetail>(threadPath(id, {}));
}

QCoro::Task<VornEmailThread> LiveEmailService::triage(QString id, VornEmailTriage action)
{
    auto client = this->client;
    auto request = mailRequest<VornEmailTriageOutcome>(client, QStringLiteral("POST"), threadPath(id, u'/' + rawValue(action)));
    VornEmailTriageOutcome outcome = co_await request;
    co_return outcome.thread;
}

QCoro::Task<QByteArray> LiveEmailService::attachment(QString message, QString id)
{
    auto client = this->client;
    auto request = client->download(QStringLiteral("/api/email/attachments/") + segment(message) + u'/' + segment(id));
    RawDownload download = co_await request;
    co_return download.data;
}

QCoro::Task<VornEmailSummaryPrefs> LiveEmailService::summaryPrefs() { return client->get<VornEmailSummaryPrefs>(summaryPath); }

QCoro::Task<VornEmailSummaryPrefs> LiveEmailService::setSummary(bool enabled)
{
    return mailRequest<VornEmailSummaryPrefs>(client, QStringLiteral("PUT"), summaryPath,
                                              WireWriter().flag("enabled", enabled).done());
}

QCoro::Task<VornEmailSavedFile> LiveEmailService::saveToWorkspace(QString thread, QString message, QString id,
                                                                  std::optional<QString> folder)
{
    WireWriter body;
    if (const QString name = folder.value_or(QString()).trimmed(); !name.isEmpty())
        body.text("folder", name);
    return mailRequest<VornEmailSavedFile>(
        client, QStringLiteral("POST"),
        threadPath(thread, QStringLiteral("/attachments/") + segment(message) + u'/' + segment(id) + QStringLiteral("/save")),
        body.done());
}

QCoro::Task<QList<VornEmailOutbound>> LiveEmailService::outboundList()
{
    auto client = this->client;
    auto request = client->get<VornEmailOutboundList>(outboundListPath);
    VornEmailOutboundList list = co_await request;
    co_return list.outbound;
}

QCoro::Task<VornEmailOutbound> LiveEmailService::outbound(QString id)
{
    return client->get<VornEmailOutbound>(outboundPath(id, {}));
}

QCoro::Task<VornEmailOutbound> LiveEmailService::createOutbound(std::optional<QString> account, QString to, QString cc,
                                                                QString subject, QString body)
{
    // The fields go as written; only the account is tidied, and a blank one lets the platform choose.
    WireWriter wire;
    wire.text("to", to).text("cc", cc).text("subject", subject).text("body", body);
    if (const QString named = account.value_or(QString()).trimmed(); !named.isEmpty())
        wire.text("account_id", named);
    return mailRequest<VornEmailOutbound>(client, QStringLiteral("POST"), outboundListPath, wire.done());
}

QCoro::Task<VornEmailOutbound> LiveEmailService::updateOutbound(QString id, int version, VornEmailOutboundFields fields)
{
    return mailRequest<VornEmailOutbound>(client, QStringLiteral("PATCH"), outboundPath(id, {}), fields.wireBody(version));
}

QCoro::Task<VornEmailOutbound> LiveEmailService::saveOutboundDraft(QString id, int version)
{
    return mailRequest<VornEmailOutbound>(client, QStringLiteral("POST"), outboundPath(id, QStringLiteral("/draft")),
                                          versionBody(version));
}

QCoro::Task<VornEmailOutbound> LiveEmailService::releaseOutbound(QString id, int version)
{
    return mailRequest<VornEmailOutbound>(client, QStringLiteral("POST"), outboundPath(id, QStringLiteral("/release")),
                                          versionBody(version));
}

QCoro::Task<VornEmailOutbound> LiveEmailService::discardOutbound(QString id, int version)
{
    return mailRequest<VornEmailOutbound>(client, QStringLiteral("POST"), outboundPath(id, QStringLiteral("/discard")),
                                          versionBody(version));
}

QCoro::Task<VornEmailOutbound> LiveEmailService::attachOutbound(QString id, int version, QString fileId)
{
    return mailRequest<VornEmailOutbound>(client, QStringLiteral("POST"), outboundPath(id, QStringLiteral("/attachments")),
                                          WireWriter().integer("version", version).text("file_id", fileId).done());
}

QCoro::Task<VornEmailOutbound> LiveEmailService::detachOutbound(QString id, QString attachment)
{
    return mailRequest<VornEmailOutbound>(client, QStringLiteral("DELETE"),
                                          outboundPath(id, QStringLiteral("/attachments/") + segment(attachment)));
}

} // namespace VornAPIKit
