#pragma once

#include "VornAPIKit/Core/VornTokens.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Services/EventsService.h"

#include <QUuid>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace VornAPIKit {

// The one mutable state of the in-memory platform. Every operation takes the one lock, runs whole
// and never waits on anything else while holding it; streams are fed through their unbounded
// queues, so a frame is handed on without blocking. Hold it in a shared_ptr (streams refer back
// to it weakly to leave the registry).
class MemoryState : public std::enable_shared_from_this<MemoryState> {
public:
    static constexpr size_t ringCapacity = 500;

    struct UnreadTotals {
        int64_t total = 0;
        UnreadCounts byWorkspace;
    };

    // The fields, reached only inside a turn.
    struct Fields {
        int64_t introsMinted = 0;
        MemorySeed seed;
        QString activeWorkspaceId;
        QString homeWorkspaceId;
        QString lastPostStamp;
        std::optional<int64_t> lastEventsSince;
        std::optional<QString> lastEventsDevice;
        std::optional<QString> lastEventsPlatform;
    };

    // One run of work under the lock: the shared operations the domains build on.
    class Turn {
    public:
        Fields &fields;

        QString nextId(const QString &prefix);
        UserProfile profile() const;
        VornTokens mintTokens();
        void insertNotification(VornNotification notification);
        UnreadTotals unreadCounts() const;
        EventsHello helloFrame(const QString &workspace) const;
        EventsFrame emitChange(QString kind, QString entity, QString id, std::optional<QString> actor, JSONValue hint);
        EventsFrame emitNotification(QString kind, QString id, std::optional<VornNotification> row);
        void emitResync(const QString &reason);
        Message receiveMessage(const QString &conversationId, const QString &from, const QString &text);
        ImageUpload storeImage(const QString &filename, const QString &contentType, const QByteArray &data);

    private:
        friend class MemoryState;
        Turn(MemoryState &state, Fields &fields) : fields(fields), state_(state) {}
        EventsFrame emitFrame(EventsFrame frame);
        MemoryState &state_;
    };

    static std::shared_ptr<MemoryState> create(MemorySeed seed);

    // Runs `work` alone on the state and answers what it answers.
    template<typename F>
    auto transact(F &&work)
    {
        std::lock_guard guard(lock_);
        Turn turn(*this, fields_);
        return work(turn);
    }

    QString nextId(const QString &prefix);
    // The display time of now: "MMM d, yyyy HH:mm" in the C locale and the local time zone.
    static QString stamp();
    UserProfile profile();
    VornTokens mintTokens();
    void insertNotification(VornNotification notification);
    UnreadTotals unreadCounts();
    EventsFrame emitChange(QString kind, QString entity, QString id, std::optional<QString> actor, JSONValue hint);
    EventsFrame emitNotification(QString kind, QString id, std::optional<VornNotification> row);
    void emitResync(const QString &reason);
    Message receiveMessage(const QString &conversationId, const QString &from, const QString &text);
    ImageUpload storeImage(const QString &filename, const QString &contentType, const QByteArray &data);

    // Opens one subscriber's stream: hello first, then the missed frames or one resync
    // "retention" when the ring no longer reaches back to `since`, then every new frame.
    EventsItems subscribeEvents(const QString &workspace, std::optional<int64_t> since, std::optional<QString> device,
                                std::optional<QString> platform);
    // Ends and forgets one subscription; an unknown id changes nothing.
    void unsubscribeEvents(const QUuid &id);

    size_t openStreamCount();
    int64_t eventSeq();
    std::vector<EventsFrame> ring();
    // The resume point, device and platform the latest subscriber gave.
    std::optional<int64_t> lastEventsSince();
    std::optional<QString> lastEventsDevice();
    std::optional<QString> lastEventsPlatform();

private:
    explicit MemoryState(MemorySeed seed);

    std::mutex lock_;
    Fields fields_;
    int64_t counter_ = 100;
    int64_t eventSeq_ = 0;
    std::deque<EventsFrame> ring_;
    std::map<QUuid, EventsItems::Continuation> eventStreams_;
};

} // namespace VornAPIKit
