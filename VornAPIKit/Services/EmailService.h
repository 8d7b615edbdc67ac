/*
 * Declares the email interface and a class that refuses all of it. Calls return tasks, with a
 * typed result where there is something to report; an outgoing message is created first and then
 * changed, drafted, released or discarded by its id. Apart from the destructor, the virtual
 * functions are pure, so a new one has to be written in each concrete service,
 * UnavailableEmailService included, before that class can be instantiated.
 */
#pragma once

#include "VornAPIKit/Models/ServiceEnums.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Incomplete types suffice to declare these functions; callers and implementers need the
// definitions, since the values are passed and returned whole. The enums VornEmailFolder and
// VornEmailTriage come in through ServiceEnums.h instead.
struct VornEmailAccounts;
struct VornEmailOutbound;
struct VornEmailOutboundFields;
struct VornEmailSavedFile;
struct VornEmailSummaryPrefs;
struct VornEmailThread;
struct VornEmailThreadDetail;
struct VornEmailThreadPage;

// Connected mailboxes and outgoing mail that waits for approval.
class EmailService {
public:
    virtual ~EmailService() = default;

    virtual QCoro::Task<VornEmailAccounts> accounts() = 0;
    virtual QCoro::Task<> disconnect(QString account) = 0;
    // account and query are both optional strings, and limit comes before offset; swapped
    // neighbours compile without an error.
    virtual QCoro::Task<VornEmailThreadPage> threads(VornEmailFolder folder, std::optional<QString> account, std::optional<QString> query, int limit, int offset) = 0;
    virtual QCoro::Task<VornEmailThreadDetail> thread(QString id) = 0;
    virtual QCoro::Task<VornEmailThread> triage(QString id, VornEmailTriage action) = 0;
    // The message comes first and the attachment's id second; saveToWorkspace below puts the
    // thread ahead of both.
    virtual QCoro::Task<QByteArray> attachment(QString message, QString id) = 0;
    virtual QCoro::Task<VornEmailSummaryPrefs> summaryPrefs() = 0;
    virtual QCoro::Task<VornEmailSummaryPrefs> setSummary(bool enabled) = 0;
    virtual QCoro::Task<VornEmailSavedFile> saveToWorkspace(QString thread, QString message, QString id, std::optional<QString> folder) = 0;
    virtual QCoro::Task<QList<VornEmailOutbound>> outboundList() = 0;
    virtual QCoro::Task<VornEmailOutbound> outbound(QString id) = 0;
    virtual QCoro::Task<VornEmailOutbound> createOutbound(std::optional<QString> account, QString to, QString cc, QString subject, QString body) = 0;
    // From here on, changing, drafting, releasing, discarding and attaching take a version next to
    // the id, while detachOutbound takes none. A caller has to keep both values at hand for all of
    // these steps but the last.
    virtual QCoro::Task<VornEmailOutbound> updateOutbound(QString id, int version, VornEmailOutboundFields fields) = 0;
    virtual QCoro::Task<VornEmailOutbound> saveOutboundDraft(QString id, int version) = 0;
    virtual QCoro::Task<VornEmailOutbound> releaseOutbound(QString id, int version) = 0;
    virtual QCoro::Task<VornEmailOutbound> discardOutbound(QString id, int version) = 0;
    virtual QCoro::Task<VornEmailOutbound> attachOutbound(QString id, int version, QString fileId) = 0;
    virtual QCoro::Task<VornEmailOutbound> detachOutbound(QString id, QString attachment) = 0;

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<VornEmailSavedFile> saveToWorkspace(QString thread, QString message, QString id);
};

// Refuses every operation with status 404.
class UnavailableEmailService final : public EmailService {
public:
    using EmailService::saveToWorkspace;
    // The saveToWorkspace override below hides the base's three-argument form. The using line
    // above brings it back, so saveToWorkspace(thread, message, id) also compiles on this type and
    // not just through EmailService.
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
};

} // namespace VornAPIKit
