#pragma once
// The `::timeline` block as a document draws it: the title and each parsed entry copied unchanged.
#include "VornDocKit/Blocks/Timeline/VornTimeline.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class TimelineBlockView : public VornTimeline {
    Q_OBJECT
public:
    explicit TimelineBlockView(Props props, QWidget* parent = nullptr) : VornTimeline(std::move(props), parent) {}

    static VornTimelineEntry entry(const VorndocRender::NativeTimelineEntry& native);
    static QList<VornTimelineEntry> entries(const std::vector<VorndocRender::NativeTimelineEntry>& native);
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
