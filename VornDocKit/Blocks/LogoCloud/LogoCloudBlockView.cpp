/*
 * Converts a logo cloud record into strip props, one item per entry and in the same order, and
 * registers the view for that record type.
 */
#include "VornDocKit/Blocks/LogoCloud/LogoCloudBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

LogoCloudBlockView::LogoCloudBlockView(const block::LogoCloud& cloud, QWidget* parent) : VornLogoCloud(propsOf(cloud), parent) {}

QList<VornLogoItem> LogoCloudBlockView::items(const std::vector<VorndocRender::NativeLogoItem>& items)
{
    QList<VornLogoItem> mapped;
    // QList counts in signed qsizetype, hence the cast from the vector's unsigned size.
    mapped.reserve(static_cast<qsizetype>(items.size()));
    for (const VorndocRender::NativeLogoItem& entry : items) mapped << item(entry);
    return mapped;
}

void LogoCloudBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::LogoCloud, LogoCloudBlockView>(registry, [](const block::LogoCloud& cloud) { return cloud; });
}

} // namespace VornDocKit
