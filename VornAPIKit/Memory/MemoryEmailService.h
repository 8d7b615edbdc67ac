#pragma once

#include "VornAPIKit/Services/EmailService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// Connected mailboxes and approval-gated outgoing mail, simulated on the in-memory state from
// the demo mailbox. Every operation asks for a signed-in user first, then makes one state call;
// no mail arrives or leaves, and nothing is announced on the event stream.
class MemoryEmailService final : public EmailService {
public:
    MemoryEmailService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    using EmailService::saveToWorkspace;
    QCoro::Task<VornEmailAccounts> accounts() override;
    QCoro::Task<> disconnect(QString account) override;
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

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;

private:
    // Passes the gate, then runs `work` on a mailbox or outbox over one turn.
    template<typename Store, typename F>
    auto on(F &&work);
};

} // namespace VornAPIKit
