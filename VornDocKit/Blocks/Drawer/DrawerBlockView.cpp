/*
 * Adapts a parsed drawer block to the VornDrawer widget. The registry's create and update
 * callbacks both end in setInputs, which settles the gate decision, draws the children with it and
 * then hands over the props for the size class.
 */
#include "VornDocKit/Blocks/Drawer/DrawerBlockView.h"

#include "VornDocKit/Blocks/Modal/ModalBlockView.h"
#include "VornDocKit/Renderer/SizeClass.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

VornDrawer::Props drawerProps(const block::Drawer& drawer, VornDocSizeClass sizeClass)
{
    // The authored width holds a value per size class; a class without one yields no width, and
    // the style falls back to its default.
    const std::optional<std::uint32_t> slot = SizeClass::value(drawer.width, sizeClass);
    return {drawer.name, drawer.position, slot ? std::optional<double>(double(*slot)) : std::nullopt, drawer.trigger};
}

} // namespace

DrawerBlockView::DrawerBlockView(const block::Drawer& drawer, const VornDocEnvironment& environment,
                                 const BlockRegistry& registry, QWidget* parent)
    : VornDrawer(drawerProps(drawer, environment.sizeClass), {}, parent), registry_(registry)
{
    // The base starts with no children because drawing them needs registry_, which is set only
    // after the base is built.
    setInputs(drawer, environment);
}

void DrawerBlockView::setInputs(const block::Drawer& drawer, const VornDocEnvironment& environment)
{
    // Decided before the children are drawn, since they receive it through the copied environment;
    // the caller's environment is left unchanged.
    decision_ = decide(drawer.gate, environment.sizeClass);
    VornDocEnvironment inside = environment;
    inside.classGate = decision_;
    setChildren(ModalBlockView::drawn(drawer.children, inside, registry_));
    setProps(drawerProps(drawer, environment.sizeClass));
}

void DrawerBlockView::registerIn(BlockRegistry& registry)
{
    // The callback keeps a reference, so the registry must outlive it and the views it creates.
    registry.add(NativeBlock::Case::drawer,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new DrawerBlockView(*parsed.get_if<block::Drawer>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      // The cast relies on the view having been created by the callback above for
                      // this same case.
                      static_cast<DrawerBlockView*>(view)->setInputs(*parsed.get_if<block::Drawer>(), environment);
                  }});
}

} // namespace VornDocKit
