/*
 * Runs a chat turn from the ask to the finished transcript. send adds the user row, begin starts a
 * task, and runTurn prepares the answer row and picks the platform loop or the device rounds. Both
 * read streams through readStream into a VornChatStreamState, run the tools that were asked for
 * and go on with the results until an answer needs none. finish then writes the answer, fault or
 * receipt, and endTurn clears the turn and sends a queued ask. The store may vanish during a wait,
 * so its coroutines check alive_ before touching it again.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/VornAnswerLimits.h"
#include "OxbaneStudio/Model/Zorlo/VornChatTranscript.h"
#include "OxbaneStudio/Model/Zorlo/VornDevicePrompt.h"
#include "OxbaneStudio/Model/Zorlo/ZorloPreamble.h"

#include <QPointer>

namespace OxbaneStudio {

using Kind = VornChatEntry::Kind;
using VornAPIKit::CancellationToken;

// What one turn carries from stream to stream.
struct VornChatStore::Turn {
    std::shared_ptr<VornChat> chat;
    // The same token is stored in the chat as turnTask, so cancelling there stops this turn as
    // well.
    CancellationToken cancel;
    // What the turn started from. It stays unchanged so that a retry can send it again.
    std::vector<VornAgentChatMessage> messages;
    QString name;
    VornModelChoice choice;
    std::optional<VornUIConfig> config;
    // The row that takes the text now. It moves to a new row whenever a step splits the answer.
    std::optional<QUuid> answerRow;
    // The fold of the current stream only. What must outlive a stream is kept in the fields below.
    VornChatStreamState state;
    // Steps shown as running that the platform carries out itself. The next call, text or ending
    // closes them, unless a progress line did so before.
    std::vector<QUuid> pendingSteps;
    // Step rows of the calls this side runs, by call ID. They are kept apart from pendingSteps
    // because their own result ends them.
    std::map<QString, QUuid> callSteps;
    // Where the answer row's text begins in the stream's text, kept in UTF-16 units: the text only
    // grows at its end, so the place found once stays right.
    qsizetype segmentStart = 0;
    // How many times tool results were posted in this turn, held against roundCap.
    int rounds = 0;
    int retriesLeft = 0;
    // The counts of streams that ended in a request for tool results; finish adds them to those of
    // the last stream.
    int64_t totalIn = 0;
    int64_t totalOut = 0;
    bool posted = false;
    // Kept here because each new stream starts with a fresh state, which knows no conversation.
    std::optional<QString> latestConversationID;
    VornAnswerBudget budget;

    // The parameter `name` is copied into the member first and moved into `state` after, which
    // holds because `name` is declared before `state`. This first state has no tool labels;
    // freshState builds one with them once `config` is set.
    Turn(std::shared_ptr<VornChat> chat, CancellationToken cancel, QString name, VornAnswerLimits limits)
        : chat(std::move(chat)), cancel(std::move(cancel)), name(name), state(std::move(name)), budget(limits)
    {
    }
    std::map<QString, QString> toolLabels() const { return config ? config->tools : std::map<QString, QString>{}; }
    void freshState() { state = VornChatStreamState(name, toolLabels()); }
    // After "Let me look." and a step, segmentStart is 12, so the row below the step shows only
    // what came after those 12 units.
    QString segment() const { return state.text.mid(segmentStart); }
};

namespace {

// An index holds only until rows are added or removed, which may happen during a wait. Callers
// therefore keep IDs and look the index up again.
std::optional<size_t> indexOf(const VornChat &chat, const std::optional<QUuid> &id)
{
    if (!id)
        return std::nullopt;
    const auto &rows = chat.transcript();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == *id)
            return i;
    }
    return std::nullopt;
}

VornChatEntry answerRow(const QString &name) { return {.kind = Kind::assistant, .text = QString(), .title = name}; }

VornChatEntry::Outcome outcomeOf(const VornDeviceToolResult &result)
{
    if (result.ok)
        return VornChatEntry::Done{};
    return VornChatEntry::Failed{result.firstLine()};
}

// A finished call on its step row: outcome, the brief in the title, the output in the call.
void settleStep(VornChat &chat, const QUuid &stepID, const VornDeviceToolResult &result)
{
    // The row may have gone while the tool ran; then there is nothing to settle.
    if (!indexOf(chat, stepID))
        return;
    chat.editTranscript([&](std::vector<VornChatEntry> &rows) {
        for (VornChatEntry &row : rows) {
            if (row.id != stepID)
                continue;
            row.outcome = outcomeOf(result);
            // The brief is added for a success only: "Read file" with the brief "12 lines" becomes
            // "Read file · 12 lines". A failure shows its first line in the outcome instead.
            if (result.ok && result.brief)
                row.title = row.title.value_or(row.call ? row.call->name : QString()) + QStringLiteral(" \u00B7 ") + *result.brief;
            if (row.call) {
                // The output is kept in the call because a later device turn sends it again as
                // that call's tool message.
                row.call->output = result.output;
                row.call->ok = result.ok;
            }
        }
    });
}

// Reads one answer's events into the fold until it ends, stops or the turn is stopped (which
// closes the stream, ending the wait for the next event); the chat shows the fold's status lines,
// the row `answer` follows the fold's text (`handle` may move it on) and `handle` takes each change.
// An answer that outgrows the turn's budget ends there, as a stream cut by an error frame does.
QCoro::Task<> readStream(VornAgentEvents stream, VornChatStreamState &fold, VornChat &chat, std::optional<QUuid> answer,
                         CancellationToken cancel, VornAnswerBudget &budget, std::function<void(const VornChatStreamChange &)> handle)
{
    // However the reading ends, the row catches up and lets go of the fold before the fold is
    // reset or handed on.
    struct Following {
        VornChat &chat;
        ~Following() { chat.stopFollowing(); }
    } following{chat};
    if (answer)
        chat.followStream(*answer, fold.text);
    budget.newStream();
    const int stopReading = cancel.onCancel([stream] { stream.close(); });
    auto apply = [&](const VornAgentStreamEvent &event) {
        const VornChatStreamChange change = fold.apply(event);
        chat.setLiveStatus(fold.statusLine);
        // An empty working line in the fold leaves the chat's line standing, so it does not
        // flicker between events; endTurn takes it away. The live status above is passed on even
        // when empty, which clears it.
        if (fold.workingLine)
            chat.setWorkingLine(fold.workingLine);
        handle(change);
    };
    for (;;) {
        std::optional<VornAgentStreamEvent> event;
        try {
            auto next = stream.next();
            event = co_await next;
        } catch (const std::exception &) {
            // A throwing stream ends the reading as an exhausted one does and leaves the fold as
            // it stands.
            break;
        }
        if (!event || cancel.isCancelled())
            break;
        // An event not taken at all is dropped, a partly taken one is still applied. In both cases
        // an error frame follows, so the fold closes with the budget's fault as its error and the
        // caller needs no case of its own.
        const VornAnswerBudget::Take take = budget.take(*event);
        if (take != VornAnswerBudget::Take::none)
            apply(*event);
        if (take != VornAnswerBudget::Take::whole) {
            apply(VornAgentStreamEvent::frame(VornAgentWireFrame::Error{budget.fault()}));
            break;
        }
        // Terminal also covers a request for tool results: this stream is done then, and the
        // answer continues in another one.
        if (fold.isTerminal)
            break;
    }
    // The token lives as long as the turn, which may read many streams. Without this, each stream
    // would leave its callback behind, to be called on a later stop.
    cancel.removeCallback(stopReading);
    stream.close();
}

} // namespace

// Returns the token of the started turn, or nothing when none started. A null `chat` means the
// current one. During a turn the draft is queued, and endTurn sends it.
std::optional<CancellationToken> VornChatStore::send(std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    if (chat->isTurning()) {
        queueDraft(chat);
        return std::nullopt;
    }
    // Checked before the composer is emptied, so the draft and its files are still there once
    // another model is picked.
    if (const auto reason = refusalReason()) {
        chat->setFault(VornChatFault{*reason, VornChatFault::PickAnotherModel{}});
        return std::nullopt;
    }
    if (!VornChatTranscript::hasAsk(*chat))
        return std::nullopt;
    // Text and files are copied out first, because the next lines clear the composer they come
    // from.
    const QString ask = chat->draft().trimmed();
    const std::vector<VornChatAttachment> staged = chat->attachments();
    chat->setDraft(QString());
    chat->setAttachments({});
    chat->setFault(std::nullopt);
    chat->setTailPin({true, 0});
    VornChatEntry user{.kind = Kind::user, .text = VornChatAttachment::content(ask, staged)};
    for (const auto &attachment : staged)
        user.attachmentNames.push_back(attachment.filename);
    // Read before the row is moved into the transcript.
    const QUuid anchor = user.id;
    chat->editTranscript([&](std::vector<VornChatEntry> &rows) { rows.push_back(std::move(user)); });
    chat->rowArrived();
    const bool keepsTools = choice_.as<VornModelChoice::Device>() != nullptr;
    // Built after the new row was added: the ask is then the newest user message, the one that
    // gets the images.
    auto messages = VornChatTranscript::wireMessages(chat->transcript(), VornChatAttachment::images(staged), keepsTools);
    return begin(chat, std::move(messages), std::nullopt, anchor);
}

// Turn state and turnTask are set before the task starts. The task runs at once and could reach
// endTurn before this call returns; setting them later would mark a finished turn as running.
CancellationToken VornChatStore::begin(std::shared_ptr<VornChat> chat, std::vector<VornAgentChatMessage> messages,
                                       std::optional<QUuid> answerRow, std::optional<QUuid> anchor)
{
    chat->setTurning(true);
    chat->setTurnStartedAt(QDateTime::currentDateTimeUtc());
    chat->setTurnAnchorID(anchor);
    CancellationToken cancel;
    chat->turnTask = cancel;
    // The task gets its values as parameters rather than captures: a coroutine's frame keeps its
    // parameters, while the lambda object and its captures are gone at the end of the statement.
    QPointer<VornChatStore> store(this);
    // The task outlives this call; it starts at once and runs on the main thread's loop.
    [](QPointer<VornChatStore> store, std::shared_ptr<VornChat> chat, std::vector<VornAgentChatMessage> messages,
       std::optional<QUuid> answerRow, CancellationToken cancel) -> QCoro::Task<> {
        if (!store)
            co_return;
        auto turn = store->runTurn(std::move(chat), std::move(messages), answerRow, std::move(cancel));
        co_await turn;
    }(store, chat, std::move(messages), answerRow, cancel);
    return cancel;
}

// Prepares the answer row and hands the turn to the device or platform path. endTurn runs after
// either, also when the device has no address, so the chat does not stay marked as turning.
QCoro::Task<> VornChatStore::runTurn(std::shared_ptr<VornChat> chat, std::vector<VornAgentChatMessage> messages,
                                     std::optional<QUuid> answerRowID, CancellationToken cancel)
{
    // Watches the store without keeping it alive. Once it has expired, code after a wait must
    // return without touching a member.
    const std::weak_ptr<const bool> alive = alive_;
    auto turn = std::make_shared<Turn>(chat, cancel, composerName(), VornAnswerLimits::read(*defaults_));
    turn->messages = std::move(messages);
    // Choice and config are copied here, so picking another model during the turn does not change
    // which path or labels it uses.
    turn->choice = choice_;
    turn->config = loadedConfig();
    // A known row is reused, which is how an existing answer is reworked; a missing or unknown ID
    // gets a new empty row at the end.
    if (indexOf(*chat, answerRowID)) {
        turn->answerRow = answerRowID;
    } else {
        VornChatEntry row = answerRow(turn->name);
        turn->answerRow = row.id;
        chat->editTranscript([&](std::vector<VornChatEntry> &rows) { rows.push_back(std::move(row)); });
    }
    chat->setStreamingEntryID(turn->answerRow);
    chat->rowArrived();
    // Needed now that `config` is loaded, since the state made by the constructor has no tool
    // labels.
    turn->freshState();

    if (const auto *device = turn->choice.as<VornModelChoice::Device>()) {
        const auto picked = pickedDevice();
        const auto model = pickedDeviceModel();
        const auto base = picked && model ? VornModelChoiceCopy::deviceBase(*picked, *model) : std::nullopt;
        if (!base) {
            const QUuid rowID = *turn->answerRow;
            // Only an empty row is removed. An earlier answer that was to be reworked still has
            // its text and stays.
            chat->editTranscript(
                [&](std::vector<VornChatEntry> &rows) { std::erase_if(rows, [&](const auto &r) { return r.id == rowID && r.text.isEmpty(); }); });
            chat->setFault(VornChatFault{refusalReason().value_or(QStringLiteral("That model has no server to run on.")),
                                         VornChatFault::PickAnotherModel{}});
        } else {
            auto rounds = runDeviceRounds(chat, *picked, *model, *base, turn->messages, *turn->answerRow, turn->name, cancel);
            DeviceRounds result = co_await rounds;
            if (alive.expired())
                co_return;
            Q_UNUSED(device);
            // The rounds kept their own fold and may have moved the answer to a new row, so finish
            // needs both from the result.
            turn->state = std::move(result.state);
            turn->answerRow = result.rowID;
            finish(*turn, true);
        }
    } else {
        auto loop = runPlatformLoop(turn);
        co_await loop;
        if (alive.expired())
            co_return;
    }
    endTurn(chat);
}

// Each pass reads one stream. A request for tool results leads to a resumed stream, a transport
// refusal may lead to a new run, and anything else leaves the loop for finish.
QCoro::Task<> VornChatStore::runPlatformLoop(std::shared_ptr<Turn> turn)
{
    const std::weak_ptr<const bool> alive = alive_;
    // The reference stays valid across waits because the coroutine's own `turn` holds the chat.
    VornChat &chat = *turn->chat;
    const auto wire = VornModelChoiceCopy::wire(turn->choice, turn->config);
    const auto tools = studioTools;
    const std::optional<std::vector<VornClientToolDef>> clientTools =
        tools ? std::optional<std::vector<VornClientToolDef>>(tools->clientToolDefs()) : std::nullopt;
    turn->retriesLeft = transportRetries_;
    std::optional<VornAgentEvents> pending;

    auto settle = [&](VornChatEntry::Outcome outcome) {
        if (turn->pendingSteps.empty())
            return;
        // The list is emptied as it is taken, so a step is settled once and a later call cannot
        // overwrite its outcome.
        const auto ids = std::exchange(turn->pendingSteps, {});
        chat.editTranscript([&](std::vector<VornChatEntry> &rows) {
            for (VornChatEntry &row : rows) {
                if (std::find(ids.begin(), ids.end(), row.id) != ids.end())
                    row.outcome = outcome;
            }
        });
    };
    // A step goes below the text streamed so far, which closes its row; a new row takes what follows.
    auto openStep = [&](VornChatEntry step) {
        const auto found = indexOf(chat, turn->answerRow);
        // If the answer row is gone, the step is added at the end and no new answer row is made.
        size_t index = found ? *found : chat.transcript().size();
        const QString segment = found ? turn->segment().trimmed() : QString();
        if (!segment.isEmpty()) {
            VornChatTranscript::close(qsizetype(index), segment, chat);
            ++index;
        }
        chat.editTranscript([&](std::vector<VornChatEntry> &rows) { rows.insert(rows.begin() + qsizetype(index), std::move(step)); });
        if (!segment.isEmpty()) {
            VornChatEntry next = answerRow(turn->name);
            turn->answerRow = next.id;
            chat.editTranscript([&](std::vector<VornChatEntry> &rows) { rows.insert(rows.begin() + qsizetype(index) + 1, std::move(next)); });
            chat.setStreamingEntryID(turn->answerRow);
            // Set before the chat follows the new row, which would otherwise show the text above
            // the step a second time.
            turn->segmentStart = turn->state.text.size();
            chat.followStream(*turn->answerRow, turn->state.text, turn->segmentStart);
        }
        chat.rowArrived();
    };
    auto handle = [&](const VornChatStreamChange &change) {
        using C = VornChatStreamChange;
        if (const auto *call = change.as<C::Call>()) {
            // The earlier steps are settled before the new one joins the list, or it would be
            // marked done as it starts.
            settle(VornChatEntry::Done{});
            VornChatEntry step{.kind = Kind::tool, .text = QString(), .title = call->title, .outcome = VornChatEntry::Running{}};
            step.toolName = call->tool;
            turn->pendingSteps.push_back(step.id);
            openStep(std::move(step));
        } else if (const auto *row = change.as<C::Row>()) {
            settle(VornChatEntry::Done{});
            VornChatEntry reference{.kind = Kind::tool, .text = row->detail, .title = row->title, .role = VornChatEntry::Role::reference};
            const auto at = indexOf(chat, turn->answerRow);
            chat.editTranscript([&](std::vector<VornChatEntry> &rows) {
                // The reference goes above the answer row, which therefore stays below what it
                // refers to.
                rows.insert(at ? rows.begin() + qsizetype(*at) : rows.end(), std::move(reference));
            });
            chat.rowArrived();
        } else if (const auto *app = change.as<C::AppReady>()) {
            settle(VornChatEntry::Done{});
            VornChatTranscript::land(app->app, chat);
        } else if (change.as<C::AppProposal>()) {
            settle(VornChatEntry::Done{});
        } else if (const auto *outcome = change.as<C::StepOutcome>()) {
            const auto &rows = chat.transcript();
            // The same tool may have been called several times, so the search runs from the end
            // and settles the newest running step of that name.
            for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
                if (it->kind == Kind::tool && it->role == VornChatEntry::Role::step && it->toolName == outcome->tool && it->outcome &&
                    std::holds_alternative<VornChatEntry::Running>(*it->outcome)) {
                    const QUuid id = it->id;
                    chat.editTranscript([&](std::vector<VornChatEntry> &all) {
                        for (auto &entry : all) {
                            if (entry.id == id)
                                entry.outcome = outcome->ok ? VornChatEntry::Outcome(VornChatEntry::Done{})
                                                            : VornChatEntry::Outcome(VornChatEntry::Failed{outcome->detail});
                        }
                    });
                    // Taken off the list so that the next settle does not turn a failure into
                    // done. The break is needed as well, because the rows were just edited under
                    // the iterator.
                    std::erase(turn->pendingSteps, id);
                    break;
                }
            }
        } else if (const auto *client = change.as<C::ClientCall>()) {
            settle(VornChatEntry::Done{});
            VornChatEntry step{.kind = Kind::tool,
                               .text = QString(),
                               .title = tools ? tools->stepTitle(client->call) : client->call.name,
                               .outcome = VornChatEntry::Running{},
                               .call = VornDeviceToolStep{client->call.id, client->call.name, client->call.arguments, QString(), false}};
            step.toolName = client->call.name;
            // Remembered by call ID instead of in pendingSteps: the step stays running until its
            // result is in.
            turn->callSteps[client->call.id] = step.id;
            openStep(std::move(step));
        } else if (change.as<C::Token>()) {
            // Text means the steps before it are over. After the first piece the list is empty,
            // and settle returns at once.
            settle(VornChatEntry::Done{});
            chat.noteStreamed();
        } else if (change.as<C::Terminal>()) {
            settle(turn->state.error ? VornChatEntry::Outcome(VornChatEntry::Failed{*turn->state.error}) : VornChatEntry::Done{});
        }
    };

    for (;;) {
        // Noted before `pending` is used up: only a stream opened by run may be retried, not one
        // that continues with tool results.
        const bool fromRun = !pending;
        VornAgentEvents stream;
        if (pending) {
            stream = std::move(*pending);
            // An optional that was moved from still holds a value, so without the reset the next
            // pass would take the used stream again.
            pending.reset();
        } else {
            VornAgentRequestBody body;
            // The preamble goes only with requests that offer client tools. It is put into a copy,
            // so a retry does not add it twice.
            body.messages = clientTools ? VornChatTranscript::withLine(turn->messages, ZorloPreamble::text()) : turn->messages;
            body.pageContext = VornAgentPageContext{QStringLiteral("/zorlo"), QStringLiteral("macos"), false};
            // An ID received during this turn comes before the one the chat had.
            body.conversationId = turn->latestConversationID ? turn->latestConversationID : chat.conversationID;
            body.strategy = wire.strategy;
            body.modelPin = wire.pin;
            body.clientTools = clientTools;
            stream = source->run(std::move(body));
        }
        // Steps, call IDs and the segment start all refer to the previous stream's state, so they
        // are reset together with it and before reading starts.
        turn->freshState();
        chat.setLiveStatus(turn->state.statusLine);
        turn->pendingSteps.clear();
        turn->callSteps.clear();
        turn->segmentStart = 0;

        auto reading = readStream(std::move(stream), turn->state, chat, turn->answerRow, turn->cancel, turn->budget, handle);
        co_await reading;
        if (alive.expired())
            co_return;

        const bool cancelled = turn->cancel.isCancelled();
        // Steps still open when reading ends are failed only by a real error; after the user's
        // stop they count as done.
        settle(!cancelled && turn->state.error ? VornChatEntry::Outcome(VornChatEntry::Failed{*turn->state.error}) : VornChatEntry::Done{});
        if (turn->state.conversationID && !turn->state.conversationID->isEmpty())
            turn->latestConversationID = turn->state.conversationID;

        if (!cancelled && turn->state.awaiting) {
            const VornAwaitedTools awaited = *turn->state.awaiting;
            // Checked before the tools run. With a cap of 2, two sets of results are posted and
            // the third request ends the turn with none of its calls carried out.
            if (turn->rounds == roundCap) {
                // Sets by hand what an error frame would leave behind, so finish reports the cap
                // like other errors.
                turn->state.wasCut = true;
                turn->state.error = QStringLiteral("Stopped after %1 tool rounds.").arg(roundCap);
                turn->state.statusLine.reset();
                turn->state.workingLine.reset();
                turn->state.isTerminal = true;
                chat.editTranscript([&](std::vector<VornChatEntry> &rows) {
                    for (auto &row : rows) {
                        // callSteps holds this stream's calls only, so running rows that belong to
                        // something else are left alone.
                        const bool isCallStep = std::any_of(turn->callSteps.begin(), turn->callSteps.end(),
                                                            [&](const auto &step) { return step.second == row.id; });
                        if (isCallStep && row.outcome && std::holds_alternative<VornChatEntry::Running>(*row.outcome))
                            row.outcome = VornChatEntry::Failed{QStringLiteral("not run: the turn hit its round cap")};
                    }
                });
                break;
            }
            std::vector<VornClientToolResult> results;
            const std::vector<VornDeviceToolCall> calls = turn->state.clientCalls;
            for (const VornDeviceToolCall &call : calls) {
                // Only calls the platform waits for are run, one after the other in the order they
                // arrived.
                if (!awaited.toolUseIDs.contains(call.id))
                    continue;
                const QString title = tools ? tools->stepTitle(call) : call.name;
                chat.setWorkingLine(title);
                chat.setLiveStatus(title);
                auto running = execute(call, turn->chat);
                const VornDeviceToolResult result = co_await running;
                if (alive.expired())
                    co_return;
                if (const auto step = turn->callSteps.find(call.id); step != turn->callSteps.end())
                    settleStep(chat, step->second, result);
                results.push_back({result.output, call.id, !result.ok});
            }
            // Each awaited ID gets an answer. If "a" and "b" are awaited and only "a" was
            // received, "b" is answered with an error result.
            for (const QString &id : awaited.toolUseIDs) {
                if (std::none_of(results.begin(), results.end(), [&](const auto &r) { return r.toolUseId == id; }))
                    results.push_back({QStringLiteral("No such tool call reached the Studio."), id, true});
            }
            chat.bumpScroll(true);
            // A stop during the tools ends the turn here: their results stay on the step rows but
            // are not posted.
            if (turn->cancel.isCancelled())
                break;
            // Added only when another stream follows. Streams of 100 in and then 150 in leave 100
            // here, and finish makes it 250.
            turn->totalIn += turn->state.inputTokens.value_or(0);
            turn->totalOut += turn->state.outputTokens.value_or(0);
            turn->posted = true;
            pending = source->resume(awaited.continuationID, std::move(results));
            ++turn->rounds;
            continue;
        }
        const bool transportFailure =
            turn->state.rejection && std::holds_alternative<VornAgentRejection::Transport>(turn->state.rejection->value);
        // A retry sends the same request again, so it is limited to a fresh run that failed in
        // transport before visible text came; otherwise the reader would see an answer start over.
        if (fromRun && !cancelled && transportFailure && !turn->state.hasVisibleText() && turn->retriesLeft > 0) {
            // The line is given the number of retries left after this one; the count itself goes
            // down only once the pause is over.
            const QString line = VornModelChoiceCopy::retrying(turn->retriesLeft - 1);
            chat.setWorkingLine(line);
            chat.setLiveStatus(line);
            try {
                auto pause = sleeper(0.4, turn->cancel);
                co_await pause;
            } catch (const std::exception &) {
                // An interrupted pause counts as over.
            }
            if (alive.expired())
                co_return;
            if (turn->cancel.isCancelled())
                break;
            --turn->retriesLeft;
            continue;
        }
        break;
    }
    finish(*turn, false);
}

// Writes the end of a turn into the transcript: first the answer row, then a fault or a receipt.
// Device and platform turns differ only in where the final text and the conversation ID come from.
void VornChatStore::finish(Turn &turn, bool deviceTurn)
{
    VornChat &chat = *turn.chat;
    VornChatStreamState &state = turn.state;
    if (turn.posted)
        state.addUsage(turn.totalIn, turn.totalOut);
    if (turn.latestConversationID && (!state.conversationID || state.conversationID->isEmpty()))
        state.conversationID = turn.latestConversationID;
    const auto at = indexOf(chat, turn.answerRow);
    // Without its row the turn has nowhere to write, so it leaves no fault and no receipt either.
    if (!at)
        return;
    QString final;
    if (deviceTurn) {
        // The fold was reset for each round, so this is the last round's text alone; earlier
        // rounds wrote theirs into rows of their own.
        final = state.text;
    } else {
        if (state.conversationID && !state.conversationID->isEmpty())
            chat.conversationID = state.conversationID;
        // Only the part below the last step, since what came before was closed into its own row.
        final = turn.segment();
    }
    chat.editTranscript([&](std::vector<VornChatEntry> &rows) {
        VornChatEntry &row = rows[*at];
        // With text, the row takes it, and a reworked answer gains it as its newest version.
        // Without text, a reworked answer shows the version it had, an answer that only thought
        // keeps its row, and otherwise the row is removed.
        if (!final.trimmed().isEmpty()) {
            row.text = final;
            if (!row.versions.isEmpty()) {
                row.versions.push_back(final);
                row.version = row.versions.size() - 1;
            }
        } else if (!row.versions.isEmpty()) {
            if (row.version >= 0 && row.version < row.versions.size())
                row.text = row.versions[row.version];
        } else if (state.hasThought()) {
            row.text = QString();
        } else {
            // Must stay the last use of `row`, as erasing invalidates it.
            rows.erase(rows.begin() + qsizetype(*at));
        }
    });
    if (state.error) {
        // A refusal brings its own fault. Another error offers to continue if some text is visible
        // and to try again if there is none.
        if (state.rejection)
            chat.setFault(vornChatFault(*state.rejection));
        else
            chat.setFault(VornChatFault{*state.error, state.hasVisibleText() ? VornChatFault::Action(VornChatFault::ContinueTurn{})
                                                                             : VornChatFault::Action(VornChatFault::TryAgain{})});
    } else if (const auto receipt = state.receiptLine()) {
        chat.editTranscript([&](std::vector<VornChatEntry> &rows) {
            rows.push_back({.kind = Kind::tool, .text = QString(), .title = *receipt, .role = VornChatEntry::Role::receipt});
        });
    }
    chat.bumpScroll(true);
}

// The turning mark must be cleared before the queued ask is sent, since send would otherwise only
// queue it again.
void VornChatStore::endTurn(const std::shared_ptr<VornChat> &chat)
{
    chat->setTurning(false);
    chat->setLiveStatus(std::nullopt);
    chat->setWorkingLine(std::nullopt);
    chat->setTurnStartedAt(std::nullopt);
    chat->setStreamingEntryID(std::nullopt);
    chat->setTurnAnchorID(std::nullopt);
    chat->turnTask.reset();
    chat->setUpdatedAt(QDateTime::currentDateTimeUtc());
    // Saved before a queued ask can start the next turn, so the finished one is stored first.
    persistChats();
    if (const auto queued = chat->queued()) {
        // The queued ask goes through the composer, because send reads draft and attachments from
        // there. Its place is cleared first, so the end of the next turn does not send it again.
        chat->setQueued(std::nullopt);
        chat->setDraft(queued->text);
        chat->setAttachments(queued->attachments);
        send(chat);
    }
}

// Settles running turns on the spot, without waiting for their streams: open steps fail, answers
// keep what has arrived, and the chats are saved.
void VornChatStore::keepTurnsAsTheyStand()
{
    const QString cut = VornChatStreamState::cutSentence(composerName());
    bool kept = false;
    for (const auto &chat : chats_) {
        if (!chat->isTurning())
            continue;
        const std::optional<QUuid> streaming = chat->streamingEntryID();
        chat->editTranscript([&](std::vector<VornChatEntry> &rows) {
            for (VornChatEntry &row : rows) {
                if (row.outcome && std::holds_alternative<VornChatEntry::Running>(*row.outcome))
                    row.outcome = VornChatEntry::Failed{cut};
            }
            // With no streaming ID the comparison matches no row, and only the steps are settled.
            const auto answer = std::find_if(rows.begin(), rows.end(), [&](const VornChatEntry &row) { return row.id == streaming; });
            if (answer == rows.end())
                return;
            // As `finish` leaves an answer: what streamed is its text (a new version of a reworked
            // one); nothing streamed shows the version it had, or no row at all.
            if (!answer->text.trimmed().isEmpty()) {
                // The text is added only if it differs from the newest version, so one already
                // recorded is not stored twice.
                if (!answer->versions.isEmpty() && answer->versions.back() != answer->text) {
                    answer->versions.push_back(answer->text);
                    answer->version = answer->versions.size() - 1;
                }
            } else if (!answer->versions.isEmpty()) {
                if (answer->version >= 0 && answer->version < answer->versions.size())
                    answer->text = answer->versions[answer->version];
            } else if (!answer->thought || answer->thought->trimmed().isEmpty()) {
                rows.erase(answer);
            }
        });
        chat->setUpdatedAt(QDateTime::currentDateTimeUtc());
        kept = true;
    }
    // Nothing of a turn touches the chats after this: what would resume finds the store gone, and
    // the streams close.
    alive_.reset();
    // Cancelling closes the streams and can wake their coroutines, so it comes after the reset
    // above; they then find the store expired and return.
    for (const auto &chat : chats_) {
        if (chat->turnTask)
            chat->turnTask->cancel();
    }
    if (kept)
        persistChats();
    // The archive is renamed into place before the process ends, without waiting for the disk's sync.
    archiveWrites_->finishWithin(archiveQuitLimit);
}

// Switches an answer to one of its stored versions. Refused during a turn, which may be writing to
// the rows; a version outside the list changes nothing in the row.
void VornChatStore::show(int64_t version, const QUuid &entryID, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    const auto at = indexOf(*chat, entryID);
    if (chat->isTurning() || !at)
        return;
    const VornChatEntry &row = chat->transcript()[*at];
    if (version >= 0 && version < row.versions.size()) {
        chat->editTranscript([&](std::vector<VornChatEntry> &rows) {
            rows[*at].version = version;
            rows[*at].text = rows[*at].versions[version];
        });
    }
    persistChats();
}

// Runs a device turn, whose history is kept on this side: each request carries the whole
// conversation, which grows by the calls and results of each round. The rounds end with an answer
// that calls no tool, an error, a stop or the cap.
QCoro::Task<VornChatStore::DeviceRounds> VornChatStore::runDeviceRounds(std::shared_ptr<VornChat> chat, VornInferenceDevice device,
                                                                        VornDeviceModel model, QUrl base,
                                                                        std::vector<VornAgentChatMessage> messages, QUuid rowID,
                                                                        QString name, CancellationToken cancel)
{
    const std::weak_ptr<const bool> alive = alive_;
    const auto tools = studioTools;
    const QStringList toolNames = tools ? tools->names() : QStringList();
    // The system prompt comes first and is written once, so its time and tool names stay the same
    // through all rounds.
    std::vector<VornAgentChatMessage> conversation{
        {.role = QStringLiteral("system"),
         .content = VornDevicePrompt::text(model.displayName(), device.name, QDateTime::currentDateTimeUtc(), toolNames)}};
    conversation.insert(conversation.end(), messages.begin(), messages.end());
    VornDeviceTurnOptions options{toolNames.isEmpty() || !tools ? std::vector<VornAPIKit::JSONValue>{} : tools->schemas(), chat->thinks()};
    const QString modelID = model.id;
    // The row that takes the current round's text. It changes when a round ends with text and tool
    // calls.
    std::optional<QUuid> current = rowID;
    VornChatStreamState fold(name);
    VornAnswerBudget budget(VornAnswerLimits::read(*defaults_));
    VornAnswerMirror thinking; // the row's thought follows the fold's as its text does
    int64_t totalIn = 0;
    int64_t totalOut = 0;
    bool usedTotals = false; // more than one round ran: the fold's counts become the turn's sums

    auto editRow = [&](const std::function<void(VornChatEntry &)> &edit) {
        // Looks the row up for each edit, since steps inserted above it shift its index; a row
        // that is gone is skipped.
        if (const auto at = indexOf(*chat, current))
            chat->editTranscript([&](std::vector<VornChatEntry> &rows) { edit(rows[*at]); });
    };

    for (int round = 0;; ++round) {
        // The same object is refilled rather than replaced by a new variable, and `thinking`
        // restarts with it because the new fold's thought begins empty.
        fold = VornChatStreamState(name);
        thinking.restart(0);
        bool secondsShown = false; // the thinking time is known once the first text comes
        chat->setLiveStatus(fold.statusLine);
        const auto follow = [&](const VornChatStreamChange &change) {
            if (change.as<VornChatStreamChange::Token>()) {
                // The fold fixes the seconds with the first text after a thought, so they are
                // ready when that Token arrives; the flag writes them once per round.
                if (fold.thoughtSeconds && !secondsShown) {
                    if (VornChatEntry *row = current ? chat->entry(*current) : nullptr)
                        row->thoughtSeconds = fold.thoughtSeconds;
                    secondsShown = true;
                }
                chat->noteStreamed();
            } else if (change.as<VornChatStreamChange::Thought>()) {
                if (VornChatEntry *row = current ? chat->entry(*current) : nullptr) {
                    thinking.follow(row->thought ? *row->thought : row->thought.emplace(), fold.thought);
                    chat->noteStreamed();
                }
            }
        };
        auto reading = readStream(source->runDevice(base, modelID, conversation, options), fold, *chat, current, cancel, budget, follow);
        co_await reading;
        if (alive.expired())
            co_return DeviceRounds{std::move(fold), current.value_or(rowID)};

        // Device calls come in pieces and are joined in the fold's own `fold`, not collected in
        // clientCalls as platform calls are.
        const std::vector<VornDeviceToolCall> calls = fold.fold.calls();
        const int64_t roundIn = fold.inputTokens.value_or(0);
        const int64_t roundOut = fold.outputTokens.value_or(0);
        // With no calls this is the final answer. Its text stays in the fold for finish to write.
        if (cancel.isCancelled() || fold.error || calls.empty())
            break;
        const QString text = fold.text.trimmed();
        auto at = indexOf(*chat, current);
        if (!at)
            break;
        size_t index = *at;
        // With text in the row at 4, two steps go to 5 and 6. Without text they go to 4 and 5, and
        // the empty row moves to 6 for the next round.
        if (!text.isEmpty()) {
            editRow([&](VornChatEntry &row) { row.text = text; });
            ++index;
        }
        std::vector<std::pair<VornDeviceToolCall, QUuid>> steps;
        for (const VornDeviceToolCall &call : calls) {
            VornChatEntry step{.kind = Kind::tool,
                               .text = QString(),
                               .title = tools ? tools->stepTitle(call) : call.name,
                               .outcome = VornChatEntry::Running{},
                               .call = VornDeviceToolStep{call.id, call.name, call.arguments, QString(), false}};
            step.toolName = call.name;
            // The ID is noted before the step is moved into the rows.
            steps.emplace_back(call, step.id);
            chat->editTranscript([&](std::vector<VornChatEntry> &rows) { rows.insert(rows.begin() + qsizetype(index), std::move(step)); });
            ++index;
        }
        chat->rowArrived();
        std::vector<VornAgentChatMessage> toolMessages;
        for (const auto &[call, stepID] : steps) {
            // Looked up again for each call, because rows may have changed while the previous tool
            // ran.
            const auto at = indexOf(*chat, stepID);
            chat->setWorkingLine(at ? chat->transcript()[*at].title : std::optional<QString>(call.name));
            auto running = execute(call, chat);
            const VornDeviceToolResult result = co_await running;
            if (alive.expired())
                co_return DeviceRounds{std::move(fold), current.value_or(rowID)};
            settleStep(*chat, stepID, result);
            toolMessages.push_back({.role = QStringLiteral("tool"), .content = result.output, .toolCallID = call.id});
        }
        // The message with the calls has to stand before their results, so the results were
        // collected apart and are added after it.
        conversation.push_back({.role = QStringLiteral("assistant"), .content = text, .toolCalls = calls});
        conversation.insert(conversation.end(), toolMessages.begin(), toolMessages.end());
        totalIn += roundIn;
        totalOut += roundOut;
        usedTotals = true;
        // The row above is now finished text, so the next round gets a fresh one below the last
        // step. Without text the empty row is simply used again.
        if (!text.isEmpty()) {
            VornChatEntry next = answerRow(name);
            current = next.id;
            const auto last = indexOf(*chat, steps.back().second);
            chat->editTranscript([&](std::vector<VornChatEntry> &rows) {
                rows.insert(last ? rows.begin() + qsizetype(*last) + 1 : rows.end(), std::move(next));
            });
            chat->setStreamingEntryID(current);
        }
        chat->bumpScroll(true);
        if (cancel.isCancelled())
            break;
        // Rounds count from 0, so a cap of 3 stops after round 2. Unlike on the platform path,
        // that round's tools have already run; their results are just not sent to the model.
        if (round == roundCap - 1) {
            fold.wasCut = true;
            fold.error = QStringLiteral("Stopped after %1 tool rounds.").arg(roundCap);
            fold.statusLine.reset();
            fold.workingLine.reset();
            fold.isTerminal = true;
            // This round's counts are already in the totals.
            fold.inputTokens = totalIn;
            fold.outputTokens = totalOut;
            usedTotals = false;
            break;
        }
    }
    if (usedTotals) {
        fold.inputTokens = totalIn + fold.inputTokens.value_or(0);
        fold.outputTokens = totalOut + fold.outputTokens.value_or(0);
    }
    // The streamed thought is replaced by its trimmed form. It must be on the row before finish
    // runs, which keeps a row without text if the fold has a thought.
    editRow([&](VornChatEntry &row) {
        if (!fold.thought.trimmed().isEmpty())
            row.thought = fold.thought.trimmed();
        row.thoughtSeconds = fold.thoughtSeconds;
    });
    co_return DeviceRounds{std::move(fold), current.value_or(rowID)};
}

} // namespace OxbaneStudio
