/*
 * Provides the short save form for email services and a service that refuses every operation with
 * not-found. The short form adds an empty folder and calls the four-argument overload, which is
 * virtual, so the concrete service does the saving. In the refusing service the parameters stay
 * unnamed because nothing reads them.
 */
#include "VornAPIKit/Services/EmailService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/MessageRecords.h"

namespace VornAPIKit {

// Only the argument count separates the two overloads; without the added std::nullopt this would
// call itself.
QCoro::Task<VornEmailSavedFile> EmailService::saveToWorkspace(QString thread, QString message, QString id)
{
    return saveToWorkspace(std::move(thread), std::move(message), std::move(id), std::nullopt);
}

QCoro::Task<VornEmailAccounts> UnavailableEmailService::accounts()
{
    return refuse<VornEmailAccounts>(notFound());
}

QCoro::Task<> UnavailableEmailService::disconnect(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<VornEmailThreadPage> UnavailableEmailService::threads(VornEmailFolder, std::optional<QString>, std::optional<QString>, int, int)
{
    return refuse<VornEmailThreadPage>(notFound());
}

QCoro::Task<VornEmailThreadDetail> UnavailableEmailService::thread(QString)
{
    return refuse<VornEmailThreadDetail>(notFound());
}

QCoro::Task<VornEmailThread> UnavailableEmailService::triage(QString, VornEmailTriage)
{
    return refuse<VornEmailThread>(notFound());
}

// Refusing instead of returning an empty QByteArray lets callers tell this case from an attachment
// of zero bytes.
QCoro::Task<QByteArray> UnavailableEmailService::attachment(QString, QString)
{
    return refuse<QByteArray>(notFound());
}

QCoro::Task<VornEmailSummaryPrefs> UnavailableEmailService::summaryPrefs()
{
    return refuse<VornEmailSummaryPrefs>(notFound());
}

QCoro::Task<VornEmailSummaryPrefs> UnavailableEmailService::setSummary(bool)
{
    return refuse<VornEmailSummaryPrefs>(notFound());
}

// Both save forms end here: saveToWorkspace(thread, message, id) gains std::nullopt as its folder
// and is then refused by this override.
QCoro::Task<VornEmailSavedFile> UnavailableEmailService::saveToWorkspace(QString, QString, QString, std::optional<QString>)
{
    return refuse<VornEmailSavedFile>(notFound());
}

// An empty list would read as "no outgoing mail"; the refusal tells callers that there was no
// answer at all.
QCoro::Task<QList<VornEmailOutbound>> UnavailableEmailService::outboundList()
{
    return refuse<QList<VornEmailOutbound>>(notFound());
}

QCoro::Task<VornEmailOutbound> UnavailableEmailService::outbound(QString)
{
    return refuse<VornEmailOutbound>(notFound());
}

QCoro::Task<VornEmailOutbound> UnavailableEmailService::createOutbound(std::optional<QString>, QString, QString, QString, QString)
{
    return refuse<VornEmailOutbound>(notFound());
}

QCoro::Task<VornEmailOutbound> UnavailableEmailService::updateOutbound(QString, int, VornEmailOutboundFields)
{
    return refuse<VornEmailOutbound>(notFound());
}

QCoro::Task<VornEmailOutbound> UnavailableEmailService::saveOutboundDraft(QString, int)
{
    return refuse<VornEmailOutbound>(notFound());
}

QCoro::Task<VornEmailOutbound> UnavailableEmailService::releaseOutbound(QString, int)
{
    return refuse<VornEmailOutbound>(notFound());
}

QCoro::Task<VornEmailOutbound> UnavailableEmailService::discardOutbound(QString, int)
{
    return refuse<VornEmailOutbound>(notFound());
}

QCoro::Task<VornEmailOutbound> UnavailableEmailService::attachOutbound(QString, int, QString)
{
    return refuse<VornEmailOutbound>(notFound());
}

QCoro::Task<VornEmailOutbound> UnavailableEmailService::detachOutbound(QString, QString)
{
    return refuse<VornEmailOutbound>(notFound());
}

} // namespace VornAPIKit
