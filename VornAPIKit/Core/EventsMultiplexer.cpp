/*
 * A coroutine reads the upstream and hands each item to the multiplexer, which advances the cursor
 * and then passes the item to the subscribers whose filter admits it. The coroutine holds only a
 * weak reference, so waiting for events does not keep the multiplexer alive. The subscriber map
 * and the cursor have no lock and rely on being used from one thread; the mutex guards only the
 * upstream handle. The end of the upstream and a call to stop both finish the subscribers'
 * streams.
 */
#include "VornAPIKit/Core/EventsMultiplexer.h"

#include <QPointer>

namespace VornAPIKit {

namespace {

bool accepts(const std::optional<QSet<QString>> &entities, const EventsFrame &frame)
{
    if (!entities)
        return true;
    if (const EventsChange *change = frame.change())
        return entities->contains(change->entity);
    if (frame.notification())
        return entities->contains(EventsEntity::notification);
    return true;
}

} // namespace

std::shared_ptr<EventsMultiplexer> EventsMultiplexer::create(EventsItems source, OnCursor onCursor)
{
    auto box = std::make_shared<UpstreamBox>();
    // The box keeps one handle for stop() to close while the pump reads through the other.
    box->source = source;
    std::shared_ptr<EventsMultiplexer> multiplexer(new EventsMultiplexer(box, std::move(onCursor)));
    pump(multiplexer, std::move(source));
    return multiplexer;
}

EventsMultiplexer::EventsMultiplexer(std::shared_ptr<UpstreamBox> upstream, OnCursor onCursor)
    : upstream_(std::move(upstream)), onCursor_(std::move(onCursor))
{
}

// An owner that lets go without stopping must not leave the upstream connection open and read
// for ever: letting go stops.
EventsMultiplexer::~EventsMultiplexer() { stop(); }

QCoro::Task<> EventsMultiplexer::pump(std::weak_ptr<EventsMultiplexer> weak, EventsItems source)
{
    while (true) {
        std::optional<EventsItem> item = co_await source.next();
        if (!item)
            break;
        // Locked only after the wait and only for one item, so a suspended pump never prolongs the
        // multiplexer's life.
        if (auto multiplexer = weak.lock())
            multiplexer->route(*item);
    }
    if (auto multiplexer = weak.lock())
        multiplexer->finishAll();
}

EventsItems EventsMultiplexer::subscribe(std::optional<QSet<QString>> entities)
{
    auto [stream, continuation] = EventsItems::make();
    const QUuid id = QUuid::createUuid();
    subscribers_.emplace(id, Subscriber{std::move(entities), continuation});
    // The entry goes once its reader has gone (or it was finished); the removal runs later on this
    // thread, never inside routing.
    QPointer<QObject> context = detail::resumeContext();
    // A strong pointer here would let a subscriber's stream keep its multiplexer alive.
    std::weak_ptr<EventsMultiplexer> weak = weak_from_this();
    continuation.onTermination([context, weak, id] {
        QMetaObject::invokeMethod(
            context.data(),
            [weak, id] {
                if (auto multiplexer = weak.lock())
                    multiplexer->remove(id);
            },
            Qt::QueuedConnection);
    });
    return stream;
}

void EventsMultiplexer::remove(const QUuid &id) { subscribers_.erase(id); }

void EventsMultiplexer::route(const EventsItem &item)
{
    if (item.isResumed()) {
        for (const auto &[id, subscriber] : subscribers_)
            subscriber.continuation.yield(item);
        return;
    }
    const EventsFrame &frame = *item.value();
    // With the cursor at 7, a frame numbered 9 moves it to 9 and reports it; one numbered 5 leaves
    // it alone but is still delivered below.
    if (auto seq = frame.seq(); seq && *seq > cursor_) {
        cursor_ = *seq;
        if (onCursor_)
            onCursor_(cursor_);
    }
    for (const auto &[id, subscriber] : subscribers_) {
        if (accepts(subscriber.entities, frame))
            subscriber.continuation.yield(item);
    }
}

void EventsMultiplexer::finishAll()
{
    // The map is emptied before the loop, so a change to subscribers_ cannot disturb the
    // iteration, and a second call finds nothing to finish.
    const auto finishing = std::exchange(subscribers_, {});
    for (const auto &[id, subscriber] : finishing)
        subscriber.continuation.finish();
}

void EventsMultiplexer::stop()
{
    std::optional<EventsItems> source;
    {
        std::lock_guard guard(upstream_->lock);
        // Taking the handle out under the lock makes a repeated stop skip the close, which itself
        // runs after the lock is released.
        source = std::exchange(upstream_->source, std::nullopt);
    }
    if (source)
        source->close();
    finishAll();
}

} // namespace VornAPIKit
