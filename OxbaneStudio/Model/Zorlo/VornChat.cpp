/*
 * Applies changes to one chat and keeps its transcript level with a streamed answer at little cost
 * per token. noteStreamed only marks the followed row as lagging and queues one notice. The copy
 * is made when catchUp meets that mark, on a read or edit of the transcript or when the notice
 * runs. Only the address of the streamed string is kept, so stopFollowing must run before that
 * string goes away.
 */
#include "OxbaneStudio/Model/Zorlo/VornChat.h"

#include <atomic>

namespace OxbaneStudio {

VornMonotonicClock vornSteadyClock()
{
    return [] { return std::chrono::steady_clock::now(); };
}

VornChat::VornChat(QString id, QDateTime createdAt, VornMonotonicClock clock)
    : id(std::move(id)), createdAt(createdAt), clock_(std::move(clock)), updatedAt_(createdAt)
{
    revise();
}

void VornChat::revise()
{
    // Counted across every chat, so that a chat made anew under an old id never meets the number
    // of what was made of its predecessor.
    static std::atomic<uint64_t> revisions{0};
    revision_ = ++revisions;
}

void VornChat::editTranscript(const std::function<void(std::vector<VornChatEntry> &)> &edit)
{
    catchUp();
    edit(transcript_);
    revise();
    emit changed(Field::transcript);
}

// The pointer leads into the transcript vector, so it is good only until rows are added, removed
// or replaced. Nothing is emitted here: the caller reports its edit, for instance with
// noteStreamed.
VornChatEntry *VornChat::entry(const QUuid &entryID)
{
    catchUp();
    // The row is handed out for an edit in place.
    revise();
    for (VornChatEntry &row : transcript_) {
        if (row.id == entryID)
            return &row;
    }
    return nullptr;
}

void VornChat::requestComposerFocus(bool userTyped)
{
    // Set before the counter's signal, so whoever hears of the request already reads the flag that
    // belongs to it.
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
    // With unforced calls at 0, 60 and 100 ms, the one at 60 is dropped for good and the one at
    // 100 passes. A forced bump restarts the interval too.
    if (!force && lastScrollBump_ && now - *lastScrollBump_ < 100ms)
        return;
    lastScrollBump_ = now;
    ++scrollTick_;
    emit changed(Field::scrollTick);
}

void VornChat::followStream(const QUuid &entryID, const QString &streamed, qsizetype start)
{
    catchUp();
    following_ = Following{entryID, &streamed, {}};
    following_->mirror.restart(start);
}

void VornChat::stopFollowing()
{
    catchUp();
    following_.reset();
}

void VornChat::writeStreamed()
{
    streamedAhead_ = false;
    if (!following_)
        return;
    revise();
    for (VornChatEntry &row : transcript_) {
        if (row.id == following_->entryID) {
            following_->mirror.follow(row.text, *following_->streamed);
            return;
        }
    }
}

void VornChat::noteStreamed()
{
    streamedAhead_ = following_.has_value();
    if (streamNoticePosted_)
        return;
    streamNoticePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so tokens noted by an observer during it get a notice of
            // their own.
            streamNoticePosted_ = false;
            catchUp();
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

void VornAnswerMirror::follow(QString &shown, const QString &streamed)
{
    // With start 5, written 10 and 18 units streamed, 3 are fresh and are copied from unit 15.
    if (shown.size() == written && start + written <= streamed.size()) {
        const qsizetype fresh = streamed.size() - start - written;
        // Grow by half again when full, so the appends stay amortised constant.
        if (shown.capacity() < shown.size() + fresh)
            shown.reserve((shown.size() + fresh) * 3 / 2 + 16);
        shown.append(streamed.constData() + start + written, fresh);
    } else
        shown = streamed.mid(start); // changed under the stream: write it whole
    written = shown.size();
}

bool VornChat::isBlank() const
{
    return transcript_.empty() && !isTurning_ && draft_.isEmpty() && attachments_.empty();
}

} // namespace OxbaneStudio
