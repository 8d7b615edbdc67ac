/*
 * Reworks a chat from a point in its transcript: answers an ask again, continues a halted turn,
 * takes an ask back into the composer, or copies the chat up to a row into a new one. Each method
 * falls back to the current chat when given none, and all but branching do nothing while a turn
 * runs. New turns start through begin or send, after the old fault is cleared.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/VornChatTranscript.h"

namespace OxbaneStudio {

using Kind = VornChatEntry::Kind;
using VornAPIKit::CancellationToken;

namespace {

std::optional<size_t> indexOfEntry(const VornChat &chat, const QUuid &id)
{
    const auto &rows = chat.transcript();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id)
            return i;
    }
    return std::nullopt;
}

} // namespace

// Keeps the answer's row and refills it. With rows ask 0, step 1, answer 2, ask 3, answer 4,
// retrying answer 2 removes rows 3 and 4, empties row 2 and builds the messages from row 0 alone.
std::optional<CancellationToken> VornChatStore::retry(const QUuid &entryID, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    if (chat->isTurning())
        return std::nullopt;
    const auto at = indexOfEntry(*chat, entryID);
    if (!at || chat->transcript()[*at].kind != Kind::assistant)
        return std::nullopt;
    std::optional<size_t> ask;
    // The decrement in the condition starts the search one row above the answer and ends it at row
    // 0 without the unsigned index wrapping.
    for (size_t i = *at; i-- > 0;) {
        if (chat->transcript()[i].kind == Kind::user) {
            ask = i;
            break;
        }
    }
    if (!ask)
        return std::nullopt;
    // Asked before the transcript is touched, so a refused retry leaves the old answer and the
    // rows after it in place.
    if (const auto reason = refusalReason()) {
        chat->setFault(VornChatFault{*reason, VornChatFault::PickAnotherModel{}});
        return std::nullopt;
    }
    chat->setFault(std::nullopt);
    const QString name = composerName();
    chat->editTranscript([&](std::vector<VornChatEntry> &rows) {
        rows.erase(rows.begin() + qsizetype(*at) + 1, rows.end());
        VornChatEntry &answer = rows[*at];
        // The first retry saves the old text as the oldest version before it is cleared. An answer
        // that already has versions keeps that list as it is.
        if (answer.versions.isEmpty() && !answer.text.isEmpty())
            answer.versions = {answer.text};
        answer.text.clear();
        answer.title = name;
    });
    // The ask lies above the answer, so its index still holds after the erase.
    const std::vector<VornChatEntry> upToAsk(chat->transcript().begin(), chat->transcript().begin() + qsizetype(*ask) + 1);
    const bool keepsTools = choice_.as<VornModelChoice::Device>() != nullptr;
    return begin(chat, VornChatTranscript::wireMessages(upToAsk, std::nullopt, keepsTools), entryID, upToAsk.back().id);
}

std::optional<CancellationToken> VornChatStore::retryLastTurn(std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    if (chat->isTurning())
        return std::nullopt;
    const auto &rows = chat->transcript();
    // The search stops at the newest ask, so an answer to an earlier ask is not retried by
    // mistake.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->kind == Kind::user)
            break;
        if (it->kind == Kind::assistant)
            return retry(it->id, chat);
    }
    // Reached when the newest ask has no answer row, or when there is no ask at all. There is no
    // row to refill, so begin gets no entry id, and the messages are built from the whole
    // transcript, including tool rows after the ask.
    const auto ask = std::find_if(rows.rbegin(), rows.rend(), [](const auto &row) { return row.kind == Kind::user; });
    if (ask == rows.rend())
        return std::nullopt;
    if (const auto reason = refusalReason()) {
        chat->setFault(VornChatFault{*reason, VornChatFault::PickAnotherModel{}});
        return std::nullopt;
    }
    const QUuid anchor = ask->id;
    chat->setFault(std::nullopt);
    const bool keepsTools = choice_.as<VornModelChoice::Device>() != nullptr;
    return begin(chat, VornChatTranscript::wireMessages(rows, std::nullopt, keepsTools), std::nullopt, anchor);
}

std::optional<CancellationToken> VornChatStore::continueTurn(std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    const auto &fault = chat->fault();
    // Only a fault offering ContinueTurn lets this proceed. It has to be checked before the fault
    // is cleared below.
    if (chat->isTurning() || !fault || !fault->action || !std::holds_alternative<VornChatFault::ContinueTurn>(*fault->action))
        return std::nullopt;
    chat->setFault(std::nullopt);
    // send is given only the chat, so the words travel as its draft and replace what the draft
    // held.
    chat->setDraft(QStringLiteral("Continue."));
    return send(chat);
}

void VornChatStore::edit(const QUuid &entryID, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    const auto at = indexOfEntry(*chat, entryID);
    if (chat->isTurning() || !at || chat->transcript()[*at].kind != Kind::user)
        return;
    // Copied out first, because the erase removes this row along with all that follow: editing row
    // 3 of 5 leaves rows 0 to 2.
    const QString text = chat->transcript()[*at].text;
    chat->editTranscript([&](std::vector<VornChatEntry> &rows) { rows.erase(rows.begin() + qsizetype(*at), rows.end()); });
    chat->setDraft(text);
    chat->setFault(std::nullopt);
    chat->requestComposerFocus(true);
    persistChats();
}

// Works during a turn too, since it only reads the original's rows. The copy includes the chosen
// row, and the rows keep their ids. An id not in the chat gives a null pointer and creates no
// chat.
std::shared_ptr<VornChat> VornChatStore::branch(const QUuid &entryID, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    const auto at = indexOfEntry(*chat, entryID);
    if (!at)
        return nullptr;
    std::vector<VornChatEntry> copy(chat->transcript().begin(), chat->transcript().begin() + qsizetype(*at) + 1);
    for (VornChatEntry &row : copy) {
        // A step still running in the original cannot finish in the copy; one that failed stays failed.
        const bool running = row.outcome && std::holds_alternative<VornChatEntry::Running>(*row.outcome);
        if (row.kind == Kind::tool && row.role == VornChatEntry::Role::step && running)
            row.outcome = VornChatEntry::Done{};
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto branched = newChat(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), now);
    branched->setTranscript(std::move(copy));
    branched->setUpdatedAt(now);
    auto chats = chats_;
    // The branch goes to the front of the list and becomes current before the chats are persisted.
    chats.insert(chats.begin(), branched);
    setChats(std::move(chats));
    setCurrent(branched);
    persistChats();
    return branched;
}

} // namespace OxbaneStudio
