/*
 * Connects the parsed log-stream record to the card: registerIn hands the registry this view type
 * and props, which copies source and tail across.
 */
#include "VornDocKit/Blocks/LogStream/LogStreamBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

LogStreamBlockView::LogStreamBlockView(VornLogStream::Props props, QWidget* parent)
    : VornLogStream(std::move(props), parent)
{
}

void LogStreamBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::LogStream, LogStreamBlockView>(registry, &LogStreamBlockView::props);
}

} // namespace VornDocKit
