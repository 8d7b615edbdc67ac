#include "VornAPIKit/Memory/MemoryAgentService.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/TaskRecords.h"

namespace VornAPIKit {

namespace {

// What the state answers a turn with: a refusal, or the new conversation's id (when the turn
// started one) and the seeded script (when there is one).
struct AgentAnswer {
    std::optional<AgentRejection> rejection;
    std::optional<QString> conversationId;
    std::optional<QList<AgentWireFrame>> script;
};

} // namespace

MemoryAgentService::MemoryAgentService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
    : state_(std::move(state)), credentials_(std::move(credentials))
{
}

QList<AgentWireFrame> MemoryAgentService::echo(const AgentRequestBody &body)
{
    QString content;
    for (auto message = body.messages.crbegin(); message != body.messages.crend(); ++message) {
        if (message->role == u"user") {
            content = message->content;
            break;
        }
    }
    // Only U+0020 separates; tabs and line breaks stay inside their words.
    const QStringList words = (QStringLiteral("Vorny: ") + content).split(u' ', Qt::SkipEmptyParts);
    QList<AgentWireFrame> frames;
    for (qsizetype i = 0; i < words.size(); ++i)
        frames.append(AgentWireFrame::Delta{i == 0 ? words[i] : u' ' + words[i]});
    frames.append(AgentWireFrame::Done{graphemeCount(content) / 4, int64_t(words.size()), body.strategy.value_or(QStringLiteral("standard"))});
    return frames;
}

AsyncStream<AgentStreamEvent> MemoryAgentService::run(AgentRequestBody body)
{
    auto [stream, feed] = AsyncStream<AgentStreamEvent>::make();
    if (!credentials_ || !credentials_->load()) {
        feed.yield(AgentStreamEvent::rejected(AgentRejection::AuthExpired{}));
        feed.finish();
        return stream;
    }
    const AgentAnswer answer = state_->transact([&](MemoryState::Turn &turn) {
        AgentAnswer answer;
        if (turn.fields.seed.agentRejection) {
            answer.rejection = turn.fields.seed.agentRejection;
            return answer;
        }
        turn.fields.agentRuns.append(body);
        if (!body.conversationId)
            answer.conversationId = turn.nextId(QStringLiteral("conv"));
        answer.script = turn.fields.seed.agentScript;
        return answer;
    });
    if (answer.rejection) {
        feed.yield(AgentStreamEvent::rejected(*answer.rejection));
        feed.finish();
        return stream;
    }
    if (answer.conversationId)
        feed.yield(AgentStreamEvent::frame(AgentWireFrame::ConversationId{*answer.conversationId}));
    // The whole answer is at hand, so it is handed over at once, without a pause between frames.
    for (const AgentWireFrame &frame : answer.script ? *answer.script : echo(body)) {
        feed.yield(AgentStreamEvent::frame(frame));
        // A script may carry frames past its end; they are never sent.
        if (frame.isTerminal())
            break;
    }
    feed.finish();
    return stream;
}

} // namespace VornAPIKit
