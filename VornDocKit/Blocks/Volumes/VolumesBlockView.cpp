/*
 * Copies parsed entries one for one and in order into card props, and registers the block through
 * the shared props adapter, which is given propsFrom for the conversion.
 */
#include "VornDocKit/Blocks/Volumes/VolumesBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

QList<VornVolumeEntry> VolumesBlockView::entries(const std::vector<VorndocRender::NativeVolumeEntry>& entries)
{
    QList<VornVolumeEntry> mapped;
    mapped.reserve(qsizetype(entries.size()));
    for (const auto& e : entries) mapped << entry(e);
    return mapped;
}

void VolumesBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Volumes, VolumesBlockView>(registry, &VolumesBlockView::propsFrom);
}

} // namespace VornDocKit
