/*
 * Answers the email calls by forwarding each one to a short-lived mailbox or outbox object that
 * works on the shared state. All of them go through one helper, which checks the credentials,
 * opens a turn on the state, builds the object and returns what the work returns. None of the
 * methods awaits anything, so the state work is done in one go, and a refusal thrown on the way
 * reaches the caller through the task.
 */
#include "VornAPIKit/Memory/MemoryEmailService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryMailbox.h"
#include "VornAPIKit/Memory/MemoryOutbox.h"
#include "VornAPIKit/Memory/MemoryState.h"

namespace VornAPIKit {

// Callers name the store type and the callable is deduced. The plain auto return type means a
// result is handed back as a value even if the work yields a reference, and it also requires this
// definition to stand above its first use.
template<typename Store, typename F>
auto MemoryEmailService::on(F &&work)
{
    // Stands before the transaction, so a refused caller never opens a turn.
    MemoryGate{credentials}.require();
    return state->transact([&](MemoryState::Turn &turn) {
        // The store lives only for this turn. Work must return values and not keep references or
        // pointers to it.
        Store store(turn);
        return work(store);
    });
}

QCoro::Task<VornEmailAccounts> MemoryEmailService::accounts()
{
    co_return on<MemoryMailbox>([](MemoryMailbox &box) {
        return VornEmailAccounts{box.turn.fields.seed.emailAccounts, VornEmailAccounts::defaultConnectPath, false};
    });
}

QCoro::Task<> MemoryEmailService::disconnect(QString account)
{
    on<MemoryMailbox>([&](MemoryMailbox &box) { box.disconnect(account); });
    // Makes the function a coroutine; the lambda above has finished by then, and anything it threw
    // is already held by the task.
    co_return;
}

QCoro::Task<VornEmailThreadPage> MemoryEmailService::threads(VornEmailFolder folder, std::optional<QString> account,
                                                             std::optional<QString> query, int limit, int offset)
{
    // Capturing by reference is sound here because the arguments are held by value in the
    // coroutine and the work ends before this statement does.
    co_return on<MemoryMailbox>([&](MemoryMailbox &box) { return box.page(folder, account, query, limit, offset); });
}

QCoro::Task<VornEmailThreadDetail> MemoryEmailService::thread(QString id)
{
    co_return on<MemoryMailbox>([&](MemoryMailbox &box) { return box.threadDetail(id); });
}

QCoro::Task<VornEmailThread> MemoryEmailService::triage(QString id, VornEmailTriage action)
{
    co_return on<MemoryMailbox>([&](MemoryMailbox &box) { return box.triage(id, action); });
}

QCoro::Task<QByteArray> MemoryEmailService::attachment(QString message, QString id)
{
    co_return on<MemoryMailbox>([&](MemoryMailbox &box) { return box.attachment(message, id); });
}

QCoro::Task<VornEmailSummaryPrefs> MemoryEmailService::summaryPrefs()
{
    co_return on<MemoryMailbox>([](MemoryMailbox &box) { return box.turn.fields.seed.emailSummary; });
}

QCoro::Task<VornEmailSummaryPrefs> MemoryEmailService::setSummary(bool enabled)
{
    co_return on<MemoryMailbox>([&](MemoryMailbox &box) {
        // Has to be a reference: the assignment below must reach the stored preferences, not a
        // copy. The value returned is a copy taken after the change.
        VornEmailSummaryPrefs &prefs = box.turn.fields.seed.emailSummary;
        prefs = prefs.with(enabled);
        return prefs;
    });
}

QCoro::Task<VornEmailSavedFile> MemoryEmailService::saveToWorkspace(QString thread, QString message, QString id,
                                                                    std::optional<QString> folder)
{
    co_return on<MemoryMailbox>([&](MemoryMailbox &box) { return box.saveAttachment(thread, message, id, folder); });
}

QCoro::Task<QList<VornEmailOutbound>> MemoryEmailService::outboundList()
{
    co_return on<MemoryOutbox>([](MemoryOutbox &out) { return out.list(); });
}

QCoro::Task<VornEmailOutbound> MemoryEmailService::outbound(QString id)
{
    co_return on<MemoryOutbox>([&](MemoryOutbox &out) { return out.row(id); });
}

QCoro::Task<VornEmailOutbound> MemoryEmailService::createOutbound(std::optional<QString> account, QString to, QString cc,
                                                                  QString subject, QString body)
{
    co_return on<MemoryOutbox>([&](MemoryOutbox &out) { return out.create(account, to, cc, subject, body); });
}

// The version goes to the outbox unchanged, as in the other calls that take one; no comparison is
// made at this level.
QCoro::Task<VornEmailOutbound> MemoryEmailService::updateOutbound(QString id, int version, VornEmailOutboundFields fields)
{
    co_return on<MemoryOutbox>([&](MemoryOutbox &out) { return out.update(id, version, fields); });
}

QCoro::Task<VornEmailOutbound> MemoryEmailService::saveOutboundDraft(QString id, int version)
{
    co_return on<MemoryOutbox>([&](MemoryOutbox &out) { return out.saveDraft(id, version); });
}

QCoro::Task<VornEmailOutbound> MemoryEmailService::releaseOutbound(QString id, int version)
{
    co_return on<MemoryOutbox>([&](MemoryOutbox &out) { return out.release(id, version); });
}

QCoro::Task<VornEmailOutbound> MemoryEmailService::discardOutbound(QString id, int version)
{
    co_return on<MemoryOutbox>([&](MemoryOutbox &out) { return out.discard(id, version); });
}

QCoro::Task<VornEmailOutbound> MemoryEmailService::attachOutbound(QString id, int version, QString fileId)
{
    co_return on<MemoryOutbox>([&](MemoryOutbox &out) { return out.attach(id, version, fileId); });
}

// Carries no version, unlike attaching, so the caller has none to supply.
QCoro::Task<VornEmailOutbound> MemoryEmailService::detachOutbound(QString id, QString attachment)
{
    co_return on<MemoryOutbox>([&](MemoryOutbox &out) { return out.detach(id, attachment); });
}

} // namespace VornAPIKit
