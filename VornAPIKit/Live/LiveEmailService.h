#pragma once

#include "VornAPIKit/Services/EmailService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// Connected mailboxes and outgoing mail over HTTP: one request per operation, the answer decoded
// as the platform sends it. Outgoing mail carries the version the caller last received; whether
// it is current is the platform's decision.
class LiveEmailService final : public EmailService {
public:
    explicit LiveEmailService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    // "/api/email/threads/" or "/api/email/outbound/", the encoded id, then the suffix as it stands.
    static QString threadPath(const QString &id, const QString &suffix);
    static QString outboundPath(const QString &id, const QString &suffix);

    using EmailService::saveToWorkspace;
    QCoro::Task<VornEmailAccounts> accounts() override;
    QCoro::Task<> disconnect(QString account) override;
    // The limit held to 1...50, a negative offset sent as 0, a blank query or account left out.
    QCoro::Task<VornEmailThreadPage> threads(VornEmailFolder folder, std::optional<QString> account, std::optional<QString> query, int limit, int offset) override;
    QCoro::Task<VornEmailThreadDetail> thread(QString id) override;
    QCoro::Task<VornEmailThread> triage(QString id, VornEmailTriage action) override;
    QCoro::Task<QByteArray> attachment(QString message, QString id) override;
    QCoro::Task<VornEmailSummaryPrefs> summaryPrefs() override;
    QCoro::Task<VornEmailSummaryPrefs> setSummary(bool enabled) override;
    QCoro::Task<VornEmailSavedFile> saveToWorkspace(QString thread, QString message, QString id, std::optional<QString> folder) override;
    QCoro::Task<QList<VornEmailOutbound>> outboundList() override;
    QCoro::Task<VornEmailOutbound> outbound(QString id) override;
    QCoro::Task<VornEmailOutbound> createOutbound(std::optional<QString> account, QString to, QString cc, QString subject, QString body) override;
    QCoro::Task<VornEmailOutbound> updateOutbound(QString id, int version, VornEmailOutboundFields fields) override;
    QCoro::Task<VornEmailOutbound> saveOutboundDraft(QString id, int version) override;
    QCoro::Task<VornEmailOutbound> releaseOutbound(QString id, int version) override;
    QCoro::Task<VornEmailOutbound> discardOutbound(QString id, int version) override;
    QCoro::Task<VornEmailOutbound> attachOutbound(QString id, int version, QString fileId) override;
    QCoro::Task<VornEmailOutbound> detachOutbound(QString id, QString attachment) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
