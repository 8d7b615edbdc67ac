#include "VornDocKit/Blocks/Timeline/TimelineBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

VornTimelineEntry TimelineBlockView::entry(const VorndocRender::NativeTimelineEntry& native)
{
    return {native.when, native.label, native.group};
}

QList<VornTimelineEntry> TimelineBlockView::entries(const std::vector<VorndocRender::NativeTimelineEntry>& native)
{
    QList<VornTimelineEntry> entries;
    entries.reserve(static_cast<qsizetype>(native.size()));
    for (const auto& item : native) entries << entry(item);
    return entries;
}

void TimelineBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Timeline, TimelineBlockView>(
        registry, [](const VorndocRender::block::Timeline& parsed) { return Props{parsed.title, entries(parsed.entries)}; });
}

} // namespace VornDocKit
