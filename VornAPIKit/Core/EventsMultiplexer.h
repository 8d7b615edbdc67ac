#pragma once

#include "VornAPIKit/Services/EventsService.h"

#include <QSet>
#include <QUuid>
#include <QCoroTask>

#include <map>
#include <memory>
#include <mutex>

namespace VornAPIKit {

// Fans one stream of events out to any number of subscribers, each with an optional filter of
// entity words, and keeps the highest sequence number routed so far (the cursor), reporting every
// advance so that a later connection can resume after it. The upstream is read from creation on,
// whether anybody has subscribed or not; a subscriber sees only what is routed after it
// subscribed, and every subscriber's buffer is unbounded, so a slow reader never holds up the
// upstream or the others. Releasing the multiplexer stops it, as `stop` does.
//
// Used on the thread that made it; `onCursor` runs there, inside routing, and must return quickly.
class EventsMultiplexer : public std::enable_shared_from_this<EventsMultiplexer> {
public:
    using OnCursor = std::function<void(int64_t)>;

    static std::shared_ptr<EventsMultiplexer> create(EventsItems source, OnCursor onCursor);
    ~EventsMultiplexer();

    // No filter: every frame. A filter: `change` frames of those entities and `notification`
    // frames when it holds "notification"; `hello`, `resync`, `unavailable` and `resumed` always.
    EventsItems subscribe(std::optional<QSet<QString>> entities = std::nullopt);
    int64_t currentCursor() const { return cursor_; }
    // Ends the upstream (and with it the connection) and finishes every subscriber's stream.
    void stop();

private:
    struct Subscriber {
        std::optional<QSet<QString>> entities;
        EventsItems::Continuation continuation;
    };
    // The upstream's handle, taken once by whoever stops first.
    struct UpstreamBox {
        std::mutex lock;
        std::optional<EventsItems> source;
    };

    EventsMultiplexer(std::shared_ptr<UpstreamBox> upstream, OnCursor onCursor);
    static QCoro::Task<> pump(std::weak_ptr<EventsMultiplexer> weak, EventsItems source);
    void route(const EventsItem &item);
    void finishAll();
    void remove(const QUuid &id);

    std::map<QUuid, Subscriber> subscribers_;
    int64_t cursor_ = 0;
    std::shared_ptr<UpstreamBox> upstream_;
    OnCursor onCursor_;
};

} // namespace VornAPIKit
