#pragma once

#include "TestSupport.h"

#include "VornAPIKit/Services/EventsService.h"

#include <vector>

namespace VornAPIKit::Test {

// The next `count` items of an event stream, fewer when it ends first.
inline QCoro::Task<std::vector<EventsItem>> takeItems(EventsItems stream, int count)
{
    std::vector<EventsItem> items;
    while (int(items.size()) < count) {
        auto next = stream.next();
        auto item = co_await next;
        if (!item)
            break;
        items.push_back(*item);
    }
    co_return items;
}

// The frames of the next `count` items, run to completion here.
inline std::vector<EventsFrame> firstFrames(const EventsItems &stream, int count)
{
    std::vector<EventsFrame> frames;
    for (const EventsItem &item : run(takeItems(stream, count)))
        frames.push_back(*item.value());
    return frames;
}

} // namespace VornAPIKit::Test
