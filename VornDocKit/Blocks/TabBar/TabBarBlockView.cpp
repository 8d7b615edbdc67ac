/*
 * Feeds a parsed tab-bar block into the tab strip widget: the registry's create callback builds
 * the view, its update callback hands later parses to setInputs, and both paths convert the
 * records through items().
 */
#include "VornDocKit/Blocks/TabBar/TabBarBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

// The base is built before active_ and items_, so it copies and maps the arguments before they are
// moved from.
TabBarBlockView::TabBarBlockView(std::optional<QString> active, std::vector<VorndocRender::NativeTabBarItem> items, QWidget* parent)
    : VornTabBar({TabBarBlockView::items(items), active, {}}, parent), active_(std::move(active)), items_(std::move(items))
{
}

void TabBarBlockView::setInputs(std::optional<QString> active, std::vector<VorndocRender::NativeTabBarItem> items)
{
    // Equal inputs stop here, because setProps rebuilds the whole strip.
    if (active == active_ && items == items_) return;
    active_ = std::move(active);
    items_ = std::move(items);
    setProps({TabBarBlockView::items(items_), active_, {}});
}

std::vector<VornTabBarItem> TabBarBlockView::items(const std::vector<VorndocRender::NativeTabBarItem>& items)
{
    std::vector<VornTabBarItem> mapped;
    mapped.reserve(items.size());
    for (const auto& item : items) mapped.push_back({item.id, item.label, item.icon, item.role, item.unread});
    return mapped;
}

void TabBarBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::tabBar,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* bar = parsed.get_if<block::TabBar>();
                      return new TabBarBlockView(bar->active, bar->items, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* bar = parsed.get_if<block::TabBar>();
                      // The cast relies on the view having come from the create callback above.
                      static_cast<TabBarBlockView*>(view)->setInputs(bar->active, bar->items);
                  }});
}

} // namespace VornDocKit
