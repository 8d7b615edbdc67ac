/*
 * Maps a logo record to the base widget's props on construction and registers this view for that
 * record type.
 */
#include "VornDocKit/Blocks/Logo/LogoBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

LogoBlockView::LogoBlockView(const block::Logo& logo, QWidget* parent) : VornLogo(propsOf(logo), parent) {}

void LogoBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Logo, LogoBlockView>(registry, [](const block::Logo& logo) { return logo; });
}

} // namespace VornDocKit
