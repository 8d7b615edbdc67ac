/*
 * Edits what a chat is about to send: its draft, its staged attachments and its single queued ask,
 * and also tracks whether the view stays at the tail. A null chat argument stands for current_.
 * Attachment lists are copied from the chat, changed, and handed back through its setter. A long
 * insertion goes from draftChanged through stagePaste to stage, and putBack reverses that;
 * queueDraft and takeBackQueued move the draft and attachments into the queue and out again.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/VornChatTranscript.h"

#include <QTextBoundaryFinder>

namespace OxbaneStudio {

namespace {

qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

void VornChatStore::requestComposerFocus(std::shared_ptr<VornChat> chat, bool userTyped)
{
    (chat ? chat : current_)->requestComposerFocus(userTyped);
}

void VornChatStore::stage(VornChatAttachment attachment, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    auto attachments = chat->attachments();
    attachments.push_back(std::move(attachment));
    chat->setAttachments(std::move(attachments));
}

void VornChatStore::removeAttachment(const QUuid &id, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    auto attachments = chat->attachments();
    std::erase_if(attachments, [&](const auto &a) { return a.id == id; });
    chat->setAttachments(std::move(attachments));
}

void VornChatStore::stagePaste(const QString &text, std::shared_ptr<VornChat> chat)
{
    stage({.filename = VornChatPaste::chipName(text),
           .payload = VornChatAttachment::Text{VornChatAttachment::leadingCharacters(text, VornChatAttachment::textLimit)}},
          std::move(chat));
}

void VornChatStore::draftChanged(const QString &before, const QString &after, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    // Only growth can be a paste worth staging; deletions and replacements of equal length end
    // here.
    if (characterCount(after) <= characterCount(before))
        return;
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before.at(prefix) == after.at(prefix))
        ++prefix;
    // Never split a surrogate pair between the common part and the insertion.
    if (prefix > 0 && prefix < after.size() && after.at(prefix).isLowSurrogate())
        --prefix;
    const QString oldTail = before.mid(prefix);
    const QString newTail = after.mid(prefix);
    // What follows the common prefix must be the insertion plus the untouched old tail. From "ab
    // cd" to "ab XYcd" the tails are "cd" and "XYcd", so "XY" was inserted. A replaced selection
    // usually fails this test and stays in the draft.
    if (!newTail.endsWith(oldTail))
        return;
    const QString inserted = newTail.left(newTail.size() - oldTail.size());
    if (characterCount(inserted) <= pasteAttachmentAfter)
        return;
    // The new text is exactly the old one plus the insertion, so restoring the old draft takes out
    // the paste and nothing else.
    chat->setDraft(before);
    stagePaste(inserted, chat);
}

void VornChatStore::putBack(const QUuid &attachmentID, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    auto attachments = chat->attachments();
    const auto found = std::find_if(attachments.begin(), attachments.end(), [&](const auto &a) { return a.id == attachmentID; });
    if (found == attachments.end())
        return;
    const auto *text = std::get_if<VornChatAttachment::Text>(&found->payload);
    if (!text)
        return;
    // Built before the erase, which destroys the element that text points into.
    const QString draft = chat->draft().isEmpty() ? text->text : chat->draft() + u'\n' + text->text;
    attachments.erase(found);
    chat->setAttachments(std::move(attachments));
    chat->setDraft(draft);
}

void VornChatStore::queueDraft(std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    if (!chat->isTurning() || !VornChatTranscript::hasAsk(*chat) || chat->queued())
        return;
    chat->setQueued(VornChatQueuedAsk{chat->draft().trimmed(), chat->attachments()});
    chat->setDraft(QString());
    chat->setAttachments({});
}

void VornChatStore::takeBackQueued(std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    if (!chat->queued())
        return;
    // Copied out before the slot is cleared. The queued part is the older one, so it goes first in
    // both text and attachments: queued "a" and draft "b" give "a", a line break, then "b".
    VornChatQueuedAsk queued = *chat->queued();
    chat->setQueued(std::nullopt);
    chat->setDraft(chat->draft().isEmpty() ? queued.text : queued.text + u'\n' + chat->draft());
    auto attachments = std::move(queued.attachments);
    for (const auto &staged : chat->attachments())
        attachments.push_back(staged);
    chat->setAttachments(std::move(attachments));
}

void VornChatStore::tailDistanceChanged(double distance, bool userDriven, std::shared_ptr<VornChat> chat)
{
    if (!chat)
        chat = current_;
    VornChatTailPin pin = chat->tailPin();
    // Coming near the tail pins again whoever moved the view. Farther away only the user's own
    // scrolling unpins; a distance that grew for another reason leaves the pin as it was.
    if (distance <= tailPinDistance)
        pin = {true, 0};
    else if (userDriven)
        pin.isPinned = false;
    chat->editTailPin(pin);
}

} // namespace OxbaneStudio
