#include "VornDocKit/Blocks/KitBlockViews.h"

#include "VornDocKit/Blocks/Badge/BadgeBlockView.h"
#include "VornDocKit/Blocks/DropdownSelect/DropdownSelectBlockView.h"
#include "VornDocKit/Blocks/Form/FormBlockView.h"
#include "VornDocKit/Blocks/Gate/GateBlockView.h"
#include "VornDocKit/Blocks/Nav/NavBlockView.h"
#include "VornDocKit/Blocks/Notes/NotesBlockView.h"
#include "VornDocKit/Blocks/Row/RowBlockView.h"
#include "VornDocKit/Blocks/SegmentedControl/SegmentedControlBlockView.h"
#include "VornDocKit/Blocks/Toolbar/ToolbarBlockView.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <mutex>

namespace VornDocKit {

void registerKitBlockViews(BlockRegistry& registry)
{
    FormBlockView::registerIn(registry);
    GateBlockView::registerIn(registry);
    RowBlockView::registerIn(registry);
    NavBlockView::registerIn(registry);
    BadgeBlockView::registerIn(registry);
    DropdownSelectBlockView::registerIn(registry);
    SegmentedControlBlockView::registerIn(registry);
    ToolbarBlockView::registerIn(registry);
    NotesBlockView::registerIn(registry);
}

void registerKitBlockViews()
{
    static std::once_flag once;
    std::call_once(once, [] { registerKitBlockViews(BlockRegistry::shared()); });
}

} // namespace VornDocKit
