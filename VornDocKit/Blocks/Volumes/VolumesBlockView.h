#pragma once
// The `::volumes` block as a document draws it: the parsed entries handed to the card as they came,
// nothing trimmed or dropped here; it wires no action and mounts nothing.
#include "VornDocKit/Blocks/Volumes/VornVolumes.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class VolumesBlockView : public VornVolumes {
    Q_OBJECT
public:
    explicit VolumesBlockView(Props props, QWidget* parent = nullptr) : VornVolumes(std::move(props), parent) {}

    static VornVolumeEntry entry(const VorndocRender::NativeVolumeEntry& entry) { return {entry.name, entry.mount}; }
    static QList<VornVolumeEntry> entries(const std::vector<VorndocRender::NativeVolumeEntry>& entries);
    static Props propsFrom(const VorndocRender::block::Volumes& payload) { return {entries(payload.entries)}; }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
