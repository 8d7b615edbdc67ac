/*
 * Registers the adapter that turns a parsed hero-image record into the banner's props, copying the
 * source and alt text without resolving or checking either.
 */
#include "VornDocKit/Blocks/HeroImage/HeroImageBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

void HeroImageBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::HeroImage, HeroImageBlockView>(
        registry, [](const VorndocRender::block::HeroImage& image) { return Props{image.src, image.alt}; });
}

} // namespace VornDocKit
