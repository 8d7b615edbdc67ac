/*
 * Adapts a parsed nav block to the VornNav widget. The registry callbacks unpack the block,
 * navLinks turns its items into links with a hint and an optional action, and VornNav draws them.
 * The authored inputs are kept so that a later update can be compared with them.
 */
#include "VornDocKit/Blocks/Nav/NavBlockView.h"

#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

NavBlockView::NavBlockView(std::optional<QString> logo, std::vector<VorndocRender::NativeNavItem> items, QWidget* parent)
    : QWidget(parent), logo_(std::move(logo)), items_(std::move(items))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Built from the members, because the constructor parameters have already been moved from.
    nav_ = new VornNav({logo_, navLinks(items_)}, this);
    layout->addWidget(nav_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void NavBlockView::setInputs(std::optional<QString> logo, std::vector<VorndocRender::NativeNavItem> items)
{
    // VornNav::setProps rebuilds every pill without comparing, so this check is what keeps the
    // hover and the pan position when a document update leaves the block unchanged.
    if (logo == logo_ && items == items_) return;
    logo_ = std::move(logo);
    items_ = std::move(items);
    nav_->setProps({logo_, navLinks(items_)});
}

std::vector<VornNavLink> NavBlockView::navLinks(const std::vector<VorndocRender::NativeNavItem>& items)
{
    std::vector<VornNavLink> links;
    links.reserve(items.size());
    for (const auto& item : items) {
        // The action starts empty, and VornNav takes an empty action to mean that the pill is no
        // button.
        VornNavLink link{item.label, item.icon, VornDocHrefActivation::hint(item.href), {}};
        // The rule runs again at tap time on the href as authored.
        if (VornDocHrefActivation::verb(item.href).isLink())
            link.action = [href = item.href] { VornDocHrefActivation::activate(href); };
        links.push_back(std::move(link));
    }
    return links;
}

void NavBlockView::registerIn(BlockRegistry& registry)
{
    // Both callbacks read the payload directly and so rely on the nav case they are registered
    // under; the update also relies on the view being one the first callback made.
    registry.add(NativeBlock::Case::nav,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* nav = parsed.get_if<block::Nav>();
                      return new NavBlockView(nav->logo, nav->items, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* nav = parsed.get_if<block::Nav>();
                      static_cast<NavBlockView*>(view)->setInputs(nav->logo, nav->items);
                  }});
}

} // namespace VornDocKit
