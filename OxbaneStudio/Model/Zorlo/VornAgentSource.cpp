/*
 * Holds the defaults shared by agent sources and the lab that answers without a server. A lab turn
 * takes the last user question, sets it into a fixed paragraph and hands the words to the `speak`
 * coroutine, which fills the stream the caller gets back. Platform and device turns share that
 * path and differ in the label, the conversation id and the strategy they pass. Catalogue and
 * history reads come from the object's own public fields, so whoever sets up the lab decides what
 * they return.
 */
#include "OxbaneStudio/Model/Zorlo/VornAgentSource.h"
#include "OxbaneStudio/Model/Zorlo/ZorloPreamble.h"

#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/Sleeper.h"
#include "VornAPIKit/Core/VornError.h"

using namespace VornAPIKit;

namespace OxbaneStudio {

namespace {

using Frame = VornAgentWireFrame;

// The adjacent pieces join into one JSON text, so the commas at the seams matter: a broken seam
// would fail to parse and leave `seed()` with an empty configuration.
const char *const seedText = R"({"default_tier":"standard","plan":"free",)"
                             R"("tools":{"create_doc":"Creating doc","update_doc":"Updating doc","search_workspace":"Searching workspace"},)"
                             R"("models":[{"id":"auto","family":"zorlo","family_label":"Zorlo","label":"Zorlo · Cloud","lane":null,)"
                             R"("provider":null,"model":null,"unlocked":true,"min_plan":"free","credits":2,"default":true}]})";

// Takes its arguments by value, because it outlives the call that started it and references could
// dangle after the first pause. A QCoro task starts at once, so without a cadence the whole answer
// is fed before `scripted` returns.
QCoro::Task<> speak(QStringList words, std::optional<QString> conversationID, QString strategy, double cadence,
                    VornAgentEvents::Continuation feed, CancellationToken cancel)
{
    if (conversationID)
        feed.yield(VornAgentStreamEvent::frame(Frame::ConversationId{*conversationID}));
    for (qsizetype i = 0; i < words.size(); ++i) {
        // A cancelled turn ends without a `Done` frame.
        if (cancel.isCancelled()) {
            feed.finish();
            co_return;
        }
        if (cadence > 0) {
            try {
                // The stream's end ends the pause too: a pause left waiting would hold this
                // coroutine, its stream and its timer past the turn, for good once the event loop
                // that would end it is gone.
                auto pause = sleepFor(cadence, cancel);
                co_await pause;
            } catch (...) {
                // An interrupted pause lets the word out; the check before the next word stops the stream.
            }
        }
        // The space travels with the following word: "a b c" goes out as "a", " b", " c", and
        // joining the deltas restores the text.
        feed.yield(VornAgentStreamEvent::frame(Frame::Delta{i == 0 ? words[i] : u' ' + words[i]}));
    }
    // Asked again because the last pause may have been interrupted after the loop's final check.
    if (!cancel.isCancelled())
        feed.yield(VornAgentStreamEvent::frame(Frame::Done{12, int64_t(words.size()), strategy}));
    feed.finish();
}

} // namespace

VornAgentEvents VornAgentSource::resume(QString, std::vector<VornClientToolResult>) const { return cannotResume(); }

VornAgentEvents VornAgentSource::cannotResume()
{
    // The rejection comes first, so the reason is already known when `interrupted` arrives.
    return ending({VornAgentStreamEvent::rejected(
                       VornAgentRejection::Transport{QStringLiteral("This source cannot resume a turn after a tool ran here.")}),
                   VornAgentStreamEvent::interrupted()});
}

VornAgentEvents VornAgentSource::ending(std::vector<VornAgentStreamEvent> events)
{
    // Everything is yielded before the caller holds the stream, so this relies on the stream
    // keeping events until they are read.
    auto [stream, feed] = VornAgentEvents::make();
    for (VornAgentStreamEvent &event : events)
        feed.yield(std::move(event));
    feed.finish();
    return stream;
}

VornUIConfig MemoryVornAgentSource::seed()
{
    // Runs as the initializer of `config`, so an exception let through here would make
    // constructing the lab fail.
    try {
        return JSONDecoder::decode<VornUIConfig>(QByteArray(seedText));
    } catch (const std::exception &) {
        return VornUIConfig{};
    }
}

QString MemoryVornAgentSource::reply(const QString &question, const QString &label)
{
    // Joined with `+` rather than placeholders, so a `%1` in the question comes out as typed.
    return QStringLiteral("This is the Oxbane lab, so **") + label + QStringLiteral("** has no server behind it here. ") +
           QStringLiteral("You asked: \"") + question +
           QString::fromUtf8("\". Paste a token under Settings \u203a Zorlo, or name a model server there, ") +
           QStringLiteral("and this same tab streams a real turn.");
}

QString MemoryVornAgentSource::question(const std::vector<VornAgentChatMessage> &messages)
{
    // Searched from the end, so tool results or assistant text after the last question do not hide
    // it.
    for (auto message = messages.rbegin(); message != messages.rend(); ++message)
        if (message->role == u"user")
            return ZorloPreamble::stripped(message->content);
    return QString();
}

QCoro::Task<VornUIConfig> MemoryVornAgentSource::uiConfig(VornAPIKit::CancellationToken) const { co_return config; }

VornAgentEvents MemoryVornAgentSource::run(VornAgentRequestBody body) const
{
    // Stays the label when there is no pin, no model list or no matching row. With the built-in
    // catalogue, the pin "auto" gives "Zorlo · Cloud".
    QString label = QStringLiteral("Zorlo");
    if (body.modelPin && config.models)
        for (const VornModelRow &row : *config.models)
            if (row.id == *body.modelPin) {
                label = row.label;
                break;
            }
    // A turn without a conversation id gets the same fixed one each time.
    return scripted(reply(question(body.messages), label), body.conversationId.value_or(QStringLiteral("lab-conversation")),
                    body.strategy.value_or(config.defaultTier));
}

QCoro::Task<std::vector<VornDeviceModel>> MemoryVornAgentSource::deviceCatalog(QString deviceID, VornAPIKit::CancellationToken) const
{
    // An unknown device is an error, while a known device with no models returns an empty list.
    const auto found = deviceModels.find(deviceID);
    if (found == deviceModels.end())
        throw VornError::fabric(QStringLiteral("the device answered nothing"));
    co_return found->second;
}

VornAgentEvents MemoryVornAgentSource::runDevice(QUrl, QString model, std::vector<VornAgentChatMessage> messages,
                                                 VornDeviceTurnOptions) const
{
    // Without a conversation id, `speak` sends no `ConversationId` frame and starts with the first
    // word.
    return scripted(reply(question(messages), model), std::nullopt, QString());
}

QCoro::Task<std::vector<VornRemoteConversation>> MemoryVornAgentSource::conversations(VornAPIKit::CancellationToken) const { co_return history; }

QCoro::Task<std::vector<VornRemoteMessage>> MemoryVornAgentSource::conversationMessages(QString id) const
{
    // Looks only at `historyMessages`: a conversation listed in `history` without an entry here
    // throws too.
    const auto found = historyMessages.find(id);
    if (found == historyMessages.end())
        throw VornError::fabric(QStringLiteral("no such conversation"));
    co_return found->second;
}

QCoro::Task<> MemoryVornAgentSource::deleteConversation(QString) const { co_return; }

VornAgentEvents MemoryVornAgentSource::scripted(const QString &text, std::optional<QString> conversationID, QString strategy) const
{
    auto [stream, feed] = VornAgentEvents::make();
    CancellationToken cancel;
    // Set before `speak` starts, since that call already runs up to its first pause. The handler
    // and the coroutine hold copies of one token, so ending the stream stops the words.
    feed.onTermination([cancel] { cancel.cancel(); });
    // The task is not kept; the coroutine runs on by itself. It gets `cadence` as a copy and never
    // touches this object, so the lab may be gone before the answer ends.
    speak(text.split(u' ', Qt::SkipEmptyParts), std::move(conversationID), std::move(strategy), cadence, feed, cancel);
    return stream;
}

} // namespace OxbaneStudio
