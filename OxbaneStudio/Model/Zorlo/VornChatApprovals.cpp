/*
 * Runs one tool call for a chat's turn, stopping for consent where the tools ask for it. In
 * execute each failed check comes back as a failure result, and askApproval is reached only after
 * name, arguments and refusal have passed. askApproval parks the coroutine on the chat's
 * pendingApproval and approvalContinuation; answerApproval clears both and resumes it, whether
 * called directly or by the callback of a cancelled turn.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "Platform/Process/HandedOver.h"

#include <QCoreApplication>
#include <QPointer>

#include <coroutine>

namespace OxbaneStudio {

namespace {

// Suspends a turn on the chat's approval card until answerApproval resumes it, exactly once.
struct ApprovalWait {
    VornChat &chat;
    VornDeviceApproval approval;
    std::optional<VornDeviceApprovalAnswer> answer;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> turn)
    {
        chat.setPendingApproval(approval);
        // This object lives in the suspended coroutine's frame, so the captured `this` holds until
        // the resume. The answer is stored first because await_resume reads it, and nothing may
        // touch `this` after turn.resume(), which can run the coroutine to its end and free the
        // frame.
        chat.approvalContinuation = [this, turn](VornDeviceApprovalAnswer given) {
            answer = given;
            turn.resume();
        };
        chat.setWorkingLine(QStringLiteral("Waiting for you"));
        chat.rowArrived();
    }
    VornDeviceApprovalAnswer await_resume() const { return answer.value_or(VornDeviceApprovalAnswer::deny); }
};

} // namespace

QCoro::Task<VornDeviceToolResult> VornChatStore::execute(VornDeviceToolCall call, std::shared_ptr<VornChat> chat)
{
    const auto tools = studioTools;
    if (!tools)
        co_return VornDeviceToolResult::failure(QStringLiteral("The Studio's tools are not wired in this build."));
    const QStringList names = tools->names();
    if (!names.contains(call.name))
        co_return VornDeviceToolResult::failure(QStringLiteral("Unknown tool `") + call.name + QStringLiteral("`. Only these exist: ") +
                                                names.join(QStringLiteral(", ")) + u'.');
    const auto arguments = call.parsedArguments();
    if (!arguments)
        co_return VornDeviceToolResult::failure(QStringLiteral("The arguments for `") + call.name +
                                                QStringLiteral("` were not a JSON object: ") + call.arguments);
    if (const auto refusal = tools->refusal(call.name, *arguments))
        co_return VornDeviceToolResult::failure(*refusal);
    if (const auto reason = tools->approval(call.name, *arguments)) {
        VornDeviceApproval approval{call, tools->stepTitle(call), *reason, tools->detail(call).value_or(QString())};
        auto asking = askApproval(std::move(approval), chat);
        const VornDeviceApprovalAnswer answer = co_await asking;
        if (answer == VornDeviceApprovalAnswer::deny)
            co_return VornDeviceToolResult::failure(QStringLiteral("User declined to run the `") + call.name + QStringLiteral("` tool."));
        // Remembered by tool name alone: later calls of that tool in this chat pass askApproval
        // without a card, whatever their arguments, though refusal is still asked first.
        if (answer == VornDeviceApprovalAnswer::allowForChat) {
            auto approved = chat->approvedTools();
            approved.insert(call.name);
            chat->setApprovedTools(std::move(approved));
        }
    }
    auto running = tools->execute(call.name, *arguments);
    co_return co_await running;
}

QCoro::Task<VornDeviceApprovalAnswer> VornChatStore::askApproval(VornDeviceApproval approval, std::shared_ptr<VornChat> chat)
{
    if (chat->approvedTools().contains(approval.call.name))
        co_return VornDeviceApprovalAnswer::allow;
    const std::optional<VornAPIKit::CancellationToken> turn = chat->turnTask;
    // A turn that is already cancelled is denied before any card appears.
    if (turn && turn->isCancelled())
        co_return VornDeviceApprovalAnswer::deny;
    // Stopping the turn answers the card with deny, on the main thread, if the store still exists.
    int handler = -1;
    if (turn) {
        QPointer<VornChatStore> store(this);
        std::weak_ptr<VornChat> waiting = chat;
        handler = turn->onCancel([store, waiting] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                Platform::Process::handedOver([store, waiting] {
                    if (auto chat = waiting.lock(); store && chat)
                        store->answerApproval(VornDeviceApprovalAnswer::deny, chat);
                }),
                Qt::QueuedConnection);
        });
    }
    ApprovalWait wait{*chat, std::move(approval), std::nullopt};
    const VornDeviceApprovalAnswer answer = co_await wait;
    // The wait is over, so a later cancellation of this turn must not send a deny through this
    // callback.
    if (turn)
        turn->removeCallback(handler);
    co_return answer;
}

void VornChatStore::answerApproval(VornDeviceApprovalAnswer answer, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    // A second answer to the same card finds both cleared and is dropped, so the coroutine is not
    // resumed twice.
    if (!chat->pendingApproval() || !chat->approvalContinuation)
        return;
    // Taken out and cleared before the call, because the resumed turn runs inside it and may ask
    // for its next approval. Clearing afterwards would wipe that new card and its continuation.
    auto resume = std::move(chat->approvalContinuation);
    chat->approvalContinuation = nullptr;
    chat->setPendingApproval(std::nullopt);
    resume(answer);
}

} // namespace OxbaneStudio
