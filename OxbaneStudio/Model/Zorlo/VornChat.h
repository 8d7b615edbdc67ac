#pragma once

#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"

#include "VornAPIKit/Core/CancellationToken.h"

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace OxbaneStudio {

// The clock that throttles scrolling and times retries; tests hand in their own.
using VornMonotonicClock = std::function<std::chrono::steady_clock::time_point()>;
VornMonotonicClock vornSteadyClock();

// Stores `value` and says whether it differed: observed fields notify only then.
template<typename T>
bool storeChanged(T &slot, T value)
{
    if (slot == value)
        return false;
    slot = std::move(value);
    return true;
}

// Keeps a text equal to a streamed text from `start` on. Each call appends only what is new, so the
// two never share one growing buffer and a long answer costs its length once, not once per token.
struct VornAnswerMirror {
    qsizetype start = 0; // UTF-16 units into the streamed text
    qsizetype written = 0;

    void restart(qsizetype at)
    {
        start = at;
        written = 0;
    }
    // `shown` is rewritten whole when it changed since the last call.
    void follow(QString &shown, const QString &streamed);
};

// One conversation: its transcript, the composer's draft and staged files, and the live state of
// the turn that may be running in it. Main thread only. Observers hear `changed(field)` once per
// write that changes an observed field; writing an equal value is silent, so the store may assign
// status lines and flags on every streamed frame without redraws.
class VornChat : public QObject {
    Q_OBJECT
public:
    enum class Field {
        updatedAt,
        transcript,
        draft,
        attachments,
        isTurning,
        liveStatus,
        workingLine,
        turnStartedAt,
        fault,
        streamingEntryID,
        turnAnchorID,
        tailPin,
        scrollTick,
        queued,
        showsDetail,
        thinks,
        pendingApproval,
        approvedTools,
        composerFocusRequests,
        composerFocusUserTyped,
        findRequests,
        scrollRequest,
        storedTitle,
    };
    Q_ENUM(Field)

    VornChat(QString id, QDateTime createdAt, VornMonotonicClock clock = vornSteadyClock());

    const QString id;
    const QDateTime createdAt;

    // Not observed: the platform conversation this chat continues, the running turn's token, the
    // one-shot resumption of an approval wait.
    std::optional<QString> conversationID;
    std::optional<VornAPIKit::CancellationToken> turnTask;
    std::function<void(VornDeviceApprovalAnswer)> approvalContinuation;

    const QDateTime &updatedAt() const { return updatedAt_; }
    void setUpdatedAt(QDateTime value) { assign(Field::updatedAt, updatedAt_, std::move(value)); }
    const std::vector<VornChatEntry> &transcript() const
    {
        catchUp();
        return transcript_;
    }
    void setTranscript(std::vector<VornChatEntry> value)
    {
        catchUp();
        assign(Field::transcript, transcript_, std::move(value));
    }
    // An in-place edit of the transcript; always notifies.
    void editTranscript(const std::function<void(std::vector<VornChatEntry> &)> &edit);
    // The row with that id, for in-place edits; nothing when there is none.
    VornChatEntry *entry(const QUuid &entryID);
    const QString &draft() const { return draft_; }
    void setDraft(QString value) { assign(Field::draft, draft_, std::move(value)); }
    const std::vector<VornChatAttachment> &attachments() const { return attachments_; }
    void setAttachments(std::vector<VornChatAttachment> value) { assign(Field::attachments, attachments_, std::move(value)); }
    bool isTurning() const { return isTurning_; }
    void setTurning(bool value) { assign(Field::isTurning, isTurning_, value); }
    const std::optional<QString> &liveStatus() const { return liveStatus_; }
    void setLiveStatus(std::optional<QString> value) { assign(Field::liveStatus, liveStatus_, std::move(value)); }
    const std::optional<QString> &workingLine() const { return workingLine_; }
    void setWorkingLine(std::optional<QString> value) { assign(Field::workingLine, workingLine_, std::move(value)); }
    const std::optional<QDateTime> &turnStartedAt() const { return turnStartedAt_; }
    void setTurnStartedAt(std::optional<QDateTime> value) { assign(Field::turnStartedAt, turnStartedAt_, std::move(value)); }
    const std::optional<VornChatFault> &fault() const { return fault_; }
    void setFault(std::optional<VornChatFault> value) { assign(Field::fault, fault_, std::move(value)); }
    const std::optional<QUuid> &streamingEntryID() const { return streamingEntryID_; }
    void setStreamingEntryID(std::optional<QUuid> value) { assign(Field::streamingEntryID, streamingEntryID_, value); }
    const std::optional<QUuid> &turnAnchorID() const { return turnAnchorID_; }
    void setTurnAnchorID(std::optional<QUuid> value) { assign(Field::turnAnchorID, turnAnchorID_, value); }
    const VornChatTailPin &tailPin() const { return tailPin_; }
    void setTailPin(VornChatTailPin value) { assign(Field::tailPin, tailPin_, value); }
    // Writes the pin and tells observers even when it is unchanged.
    void editTailPin(VornChatTailPin value)
    {
        tailPin_ = value;
        emit changed(Field::tailPin);
    }
    int64_t scrollTick() const { return scrollTick_; }
    const std::optional<VornChatQueuedAsk> &queued() const { return queued_; }
    void setQueued(std::optional<VornChatQueuedAsk> value) { assign(Field::queued, queued_, std::move(value)); }
    bool showsDetail() const { return showsDetail_; }
    void setShowsDetail(bool value) { assign(Field::showsDetail, showsDetail_, value); }
    bool thinks() const { return thinks_; }
    void setThinks(bool value) { assign(Field::thinks, thinks_, value); }
    const std::optional<VornDeviceApproval> &pendingApproval() const { return pendingApproval_; }
    void setPendingApproval(std::optional<VornDeviceApproval> value) { assign(Field::pendingApproval, pendingApproval_, std::move(value)); }
    const std::set<QString> &approvedTools() const { return approvedTools_; }
    void setApprovedTools(std::set<QString> value) { assign(Field::approvedTools, approvedTools_, std::move(value)); }
    int64_t composerFocusRequests() const { return composerFocusRequests_; }
    bool composerFocusUserTyped() const { return composerFocusUserTyped_; }
    // Asks the composer to take the keyboard focus.
    void requestComposerFocus(bool userTyped);
    int64_t findRequests() const { return findRequests_; }
    void requestFind();
    const std::optional<VornChatScrollRequest> &scrollRequest() const { return scrollRequest_; }
    void setScrollRequest(std::optional<VornChatScrollRequest> value) { assign(Field::scrollRequest, scrollRequest_, std::move(value)); }
    const std::optional<QString> &storedTitle() const { return storedTitle_; }
    void setStoredTitle(std::optional<QString> value) { assign(Field::storedTitle, storedTitle_, std::move(value)); }

    // The list's and the header's name: the stored title, else the first line of the first ask.
    QString title() const { return vornChatTitle(storedTitle_, firstAsk()); }
    std::optional<QString> firstAsk() const;
    // Advances `scrollTick`; unforced bumps come at most ten times a second.
    void bumpScroll(bool force);
    // While a stream is read, the row `entryID` shows `streamed` from `start` (UTF-16 units) on. The
    // row is not written per token: it catches up when the transcript is next read or edited and at
    // the loop turn's notice, so a token costs one append (the stream's own), not two. `streamed`
    // must stay alive and only grow until `stopFollowing`, which catches up first.
    void followStream(const QUuid &entryID, const QString &streamed, qsizetype start = 0);
    void stopFollowing();
    // The stream grew, or a row was edited in place (through `entry`): observers hear of the
    // transcript, and the view follows it with an unforced scroll bump, once per turn of the event
    // loop however many tokens came in during it; a token costs no notification, no clock read and
    // no copy of its own.
    void noteStreamed();
    // After a row was appended or inserted: counts it unseen when unpinned, then scrolls.
    void rowArrived();
    // Nothing typed, staged, sent or running: a chat `startChat` may hand out again.
    bool isBlank() const;
    // A number that changes with every write of the chat (its rows edited in place and the stream
    // followed among them) and that no other chat of the process ever had: what was made of the
    // chat at one revision holds while it stands. `conversationID` is not counted.
    uint64_t revision() const
    {
        catchUp();
        return revision_;
    }

signals:
    void changed(OxbaneStudio::VornChat::Field field);

private:
    template<typename T>
    void assign(Field field, T &slot, T value)
    {
        if (storeChanged(slot, std::move(value))) {
            revise();
            emit changed(field);
        }
    }
    void revise();

    struct Following {
        QUuid entryID;
        const QString *streamed = nullptr;
        VornAnswerMirror mirror;
    };

    void catchUp() const
    {
        if (streamedAhead_)
            const_cast<VornChat *>(this)->writeStreamed(); // chats are never made const
    }
    void writeStreamed();

    VornMonotonicClock clock_;
    std::optional<std::chrono::steady_clock::time_point> lastScrollBump_;
    bool streamNoticePosted_ = false;
    std::optional<Following> following_;
    bool streamedAhead_ = false; // the followed row lags its stream
    QDateTime updatedAt_;
    std::vector<VornChatEntry> transcript_;
    QString draft_;
    std::vector<VornChatAttachment> attachments_;
    bool isTurning_ = false;
    std::optional<QString> liveStatus_;
    std::optional<QString> workingLine_;
    std::optional<QDateTime> turnStartedAt_;
    std::optional<VornChatFault> fault_;
    std::optional<QUuid> streamingEntryID_;
    std::optional<QUuid> turnAnchorID_;
    VornChatTailPin tailPin_;
    int64_t scrollTick_ = 0;
    std::optional<VornChatQueuedAsk> queued_;
    bool showsDetail_ = false;
    bool thinks_ = false;
    std::optional<VornDeviceApproval> pendingApproval_;
    std::set<QString> approvedTools_;
    int64_t composerFocusRequests_ = 0;
    bool composerFocusUserTyped_ = false;
    int64_t findRequests_ = 0;
    std::optional<VornChatScrollRequest> scrollRequest_;
    std::optional<QString> storedTitle_;
    uint64_t revision_ = 0;
};

} // namespace OxbaneStudio
