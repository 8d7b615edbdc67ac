/*
 * Folds the events of one streamed answer into a plain state and reports, for each event, the
 * change the caller has to show. A stream event is sorted first: a wire frame goes on to the frame
 * overload, a refusal or a bare end closes the state with an error. Done frames, error frames,
 * refusals and bare ends all leave through close(), while a request for tool results marks the
 * state terminal by itself. Callers must stop feeding events once isTerminal is set, because apply
 * does not check it. The token counts and the receipt are read after the stream has ended.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStreamState.h"

#include <cmath>

namespace OxbaneStudio {

namespace {

const QString working = QStringLiteral("Zorlo is working\u2026");

// Joins several lambdas into one object whose call operators overload each other, so std::visit
// picks the lambda by the type of the alternative. An alternative that no lambda accepts fails to
// compile, so a new frame or refusal kind must get its case here.
template<class... Ts>
struct Overloaded : Ts... { using Ts::operator()...; };
template<class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

// Members are initialised in the order the header declares them: statusLine reads the parameter
// `name` before the member `name` moves from it. Declaring `name` ahead of statusLine would build
// the line from a moved-from string.
VornChatStreamState::VornChatStreamState(QString name, std::map<QString, QString> toolLabels)
    : statusLine(QStringLiteral("Asking ") + name + QStringLiteral("\u2026")), toolLabels(std::move(toolLabels)), name(std::move(name))
{
}

QString VornChatStreamState::label(const QString &tool) const
{
    // A tool without a label shows under its raw name, so the result is empty only if the label or
    // the name is.
    const auto it = toolLabels.find(tool);
    return it != toolLabels.end() ? it->second : tool;
}

QString VornChatStreamState::refusalSentence(const VornAgentRejection &rejection)
{
    using R = VornAgentRejection;
    return std::visit(Overloaded{
                          [](const R::OutOfCredits &) { return QStringLiteral("Out of Zorlo credits \u2014 top up to keep going."); },
                          [](const R::StandardTierLocked &locked) {
                              // The text sent with the refusal wins; the fixed sentence fills in
                              // only when there is none.
                              return locked.message.value_or(
                                  QStringLiteral("This workspace has no Standard lane yet \u2014 subscribe or top up."));
                          },
                          [](const R::Http &http) {
                              return QStringLiteral("Zorlo could not take that turn (HTTP %1).").arg(http.status);
                          },
                          [](const R::Transport &transport) { return transport.text; },
                          [](const R::AuthExpired &) {
                              return QStringLiteral("Signed out \u2014 paste a fresh token under Settings \u203A Zorlo.");
                          },
                      },
                      rejection.value);
}

QString VornChatStreamState::cutSentence(const QString &name)
{
    return QStringLiteral("The connection closed before ") + name + QStringLiteral(" finished.");
}

// The shared ending: both lines go, so no "working" text outlives the answer, while text, error,
// counts and thought stay for the caller to read.
VornChatStreamChange VornChatStreamState::close()
{
    statusLine.reset();
    workingLine.reset();
    isTerminal = true;
    return VornChatStreamChange::Terminal{};
}

VornChatStreamChange VornChatStreamState::apply(const VornAgentStreamEvent &event)
{
    if (const auto *frame = event.asFrame())
        return apply(*frame);
    if (const auto *refusal = std::get_if<VornAgentRejection>(&event.value)) {
        // The refusal is kept beside its sentence because later steps depend on its kind: a
        // transport refusal can be retried, and each refusal gets its own fault.
        rejection = *refusal;
        error = refusalSentence(*refusal);
        return close();
    }
    // What remains is a stream that ended without a done frame. It counts as cut unless a refusal
    // explains it, and an error already stored is kept rather than replaced by the general
    // sentence.
    if (!rejection)
        wasCut = true;
    if (!error)
        error = cutSentence(name);
    return close();
}

VornChatStreamChange VornChatStreamState::appendText(const QString &piece)
{
    text += piece;
    statusLine.reset();
    // The first text after a thought fixes the thinking time; later pieces find thoughtSeconds set
    // and leave it alone. Rounding is to the nearest second: 1400 ms gives 1, 2600 ms gives 3.
    if (thoughtStartedAt && !thoughtSeconds) {
        const qint64 ms = thoughtStartedAt->msecsTo(QDateTime::currentDateTimeUtc());
        thoughtSeconds = std::llround(double(ms) / 1000.0);
    }
    return VornChatStreamChange::Token{};
}

VornChatStreamChange VornChatStreamState::apply(const VornAgentWireFrame &frame)
{
    using F = VornAgentWireFrame;
    using C = VornChatStreamChange;
    // Nearly every event of an answer is text: it goes straight to the text, not through the visit.
    if (const auto *delta = std::get_if<F::Delta>(&frame.value))
        return appendText(delta->text);
    // Delta has a case here too although it was handled above, since the visit must cover each
    // alternative to compile.
    return std::visit(
        Overloaded{
            [&](const F::Delta &delta) -> C { return appendText(delta.text); },
            [&](const F::ToolCall &call) -> C {
                // The status line stands in for an answer that has no text yet, so it is set only
                // while `text` is empty. The working line is set either way.
                statusLine = text.isEmpty() ? std::optional(working) : std::nullopt;
                workingLine = label(call.name);
                return C::Call{*workingLine, call.name};
            },
            [&](const F::ToolCallChunk &chunk) -> C {
                // The arguments of a call arrive in pieces, which `fold` joins by index. Only the
                // joined calls can be run; the lines below just announce them.
                fold.consume(chunk.index, chunk.id, chunk.name, chunk.arguments);
                QString tool;
                // A later piece may come without the name, so the last call in the fold lends its
                // own. A name of "set_level" reads "Calling set_level…"; with no name known yet
                // the line is "Calling a tool…".
                if (chunk.name)
                    tool = *chunk.name;
                else if (!fold.byIndex.empty())
                    tool = fold.byIndex.rbegin()->second.name;
                const QString line = tool.isEmpty() ? QStringLiteral("Calling a tool\u2026")
                                                    : QStringLiteral("Calling ") + tool + QStringLiteral("\u2026");
                if (text.isEmpty())
                    statusLine = line;
                workingLine = line;
                return C::Status{};
            },
            [&](const F::ClientExec &exec) -> C {
                VornDeviceToolCall call{exec.id, exec.name, exec.input};
                // The state keeps a copy before the original moves into the returned change. The
                // copy is what gets run once the platform asks for results.
                clientCalls.push_back(call);
                statusLine = text.isEmpty() ? std::optional(working) : std::nullopt;
                workingLine = label(exec.name);
                return C::ClientCall{std::move(call)};
            },
            [&](const F::AwaitToolResults &await) -> C {
                // Does not go through close(): the change is AwaitTools rather than Terminal, and
                // the working line stays up while the tools run.
                awaiting = VornAwaitedTools{await.continuationID, await.toolUseIDs};
                statusLine.reset();
                isTerminal = true;
                return C::AwaitTools{};
            },
            [&](const F::Finish &finish) -> C {
                // Only noted. The stream goes on, and the done frame with the counts is what ends
                // it.
                finishReason = finish.reason;
                return C::None{};
            },
            [&](const F::Thought &piece) -> C {
                if (!thoughtStartedAt)
                    thoughtStartedAt = QDateTime::currentDateTimeUtc();
                thought += piece.text;
                statusLine.reset();
                return C::Thought{};
            },
            [&](const F::ClientApply &apply) -> C {
                // The step goes by a fixed tool name and falls back to "Update doc" instead of the
                // raw name. With the title "Notes" and no label, the line reads "Update doc ·
                // Notes".
                const QString tool = QStringLiteral("update_doc");
                const auto it = toolLabels.find(tool);
                QString line = it != toolLabels.end() ? it->second : QStringLiteral("Update doc");
                if (apply.title)
                    line += QStringLiteral(" \u00B7 ") + *apply.title;
                workingLine = line;
                return C::Call{line, tool};
            },
            [&](const F::Progress &progress) -> C {
                // A line that reports the end of a tool call updates that step and leaves both
                // lines as they were; other progress text is shown as it is.
                if (const auto outcome = toolOutcome(progress.message))
                    return C::StepOutcome{outcome->tool, outcome->ok, outcome->detail};
                if (text.isEmpty())
                    statusLine = progress.message;
                workingLine = progress.message;
                return C::Status{};
            },
            [&](const F::DocRef &doc) -> C { return C::Row{doc.title.value_or(doc.slug), doc.url}; },
            [&](const F::AppRef &app) -> C {
                return C::AppReady{VornChatAppRef{app.appId, app.name, app.slug, app.publicUrl, app.webDocId}};
            },
            [&](const F::AppProposal &proposal) -> C {
                return C::AppProposal{VornChatAppProposal{proposal.name, proposal.slug, proposal.prompt}};
            },
            [&](const F::ConversationId &conversation) -> C {
                conversationID = conversation.id;
                return C::None{};
            },
            [&](const F::Done &done) -> C {
                // Counts are assigned, not added: they cover this stream alone. Sums over several
                // streams are made by the caller, through addUsage or its own totals.
                inputTokens = done.inputTokens;
                outputTokens = done.outputTokens;
                strategy = done.strategy;
                return close();
            },
            [&](const F::Error &failure) -> C {
                wasCut = true;
                error = failure.message;
                return close();
            },
        },
        frame.value);
}

void VornChatStreamState::addUsage(std::optional<int64_t> input, std::optional<int64_t> output)
{
    if (input)
        inputTokens = inputTokens.value_or(0) + *input;
    if (output)
        outputTokens = outputTokens.value_or(0) + *output;
}

std::optional<QString> VornChatStreamState::receiptLine() const
{
    // An unfinished or failed answer gets no receipt.
    if (!isTerminal || error)
        return std::nullopt;
    QStringList parts;
    if (strategy && !strategy->isEmpty())
        parts << QStringLiteral("Zorlo \u00B7 ") + *strategy;
    // The counts appear only as a pair. With strategy "fast", 1200 and 80 the line is "Zorlo ·
    // fast · 1200 in · 80 out"; with one count absent it is "Zorlo · fast".
    if (inputTokens && outputTokens)
        parts << QStringLiteral("%1 in \u00B7 %2 out").arg(*inputTokens).arg(*outputTokens);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00B7 "));
}

// Trace for "set_level → ok: done": the separator is found at 9, the tool is "set_level", the word
// starts at 12 and stops at the colon, giving "ok". The whole trimmed line becomes the detail.
std::optional<VornChatStreamState::ToolOutcome> VornChatStreamState::toolOutcome(const QString &line)
{
    const QString trimmed = line.trimmed();
    const QString separator = QStringLiteral(" \u2192 ");
    const qsizetype at = trimmed.indexOf(separator);
    if (at <= 0)
        return std::nullopt;
    const QString tool = trimmed.left(at);
    // A tool name has no spaces, so a plain sentence such as "Reading file → ok" is turned down
    // here and stays a progress line.
    for (const QChar c : tool) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.')
            return std::nullopt;
    }
    qsizetype end = at + separator.size();
    // The whole run of letters is compared, so "okay" does not pass for "ok"; case is ignored.
    while (end < trimmed.size() && trimmed.at(end).isLetter())
        ++end;
    const QString word = trimmed.mid(at + separator.size(), end - at - separator.size()).toLower();
    if (word == u"ok")
        return ToolOutcome{tool, true, trimmed};
    if (word == u"error")
        return ToolOutcome{tool, false, trimmed};
    return std::nullopt;
}

} // namespace OxbaneStudio
