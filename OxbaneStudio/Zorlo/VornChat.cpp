#include "OxbaneStudio/Zorlo/VornChat.h"

namespace OxbaneStudio {

VornMonotonicClock vornSteadyClock()
{
    return [] { return std::chrono::steady_clock::now(); };
}

VornChat::VornChat(QString id, QDateTime createdAt, VornMonotonicClock clock)
    : id(std::move(id)), createdAt(createdAt), clock_(std::move(clock)), updatedAt_(createdAt)
{
}

void VornChat::editTranscript(const std::function<void(std::vector<VornChatEntry> &)> &edit)
{
    edit(transcript_);
    emit changed(Field::transcript);
}

VornChatEntry *VornChat::entry(const QUuid &entryID)
{
    for (VornChatEntry &row : transcript_) {
        if (row.id == entryID)
            return &row;
    }
    return nullptr;
}

void VornChat::requestComposerFocus(bool userTyped)
{
    assign(Field::composerFocusUserTyped, composerFocusUserTyped_, userTyped);
    ++composerFocusRequests_;
    emit changed(Field::composerFocusRequests);
}

void VornChat::requestFind()
{
    ++findRequests_;
    emit changed(Field::findRequests);
}

std::optional<QString> VornChat::firstAsk() const
{
    for (const VornChatEntry &row : transcript_) {
        if (row.kind == VornChatEntry::Kind::user)
            return row.text;
    }
    return std::nullopt;
}

void VornChat::bumpScroll(bool force)
{
    using namespace std::chrono_literals;
    const auto now = clock_();
    if (!force && lastScrollBump_ && now - *lastScrollBump_ < 100ms)
        return;
    lastScrollBump_ = now;
    ++scrollTick_;
    emit changed(Field::scrollTick);
}

void VornChat::noteStreamed()
{
    if (streamNoticePosted_)
        return;
    streamNoticePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            streamNoticePosted_ = false;
            emit changed(Field::transcript);
            bumpScroll(false);
        },
        Qt::QueuedConnection);
}

void VornChat::rowArrived()
{
    if (!tailPin_.isPinned)
        ++tailPin_.unseen;
    emit changed(Field::tailPin);
    bumpScroll(true);
}

bool VornChat::isBlank() const
{
    return transcript_.empty() && !isTurning_ && draft_.isEmpty() && attachments_.empty();
}

} // namespace OxbaneStudio
