/*
 * Adapts parsed filter-bar blocks to VornFilterBar. The registry's first function builds a view
 * from a block and its second updates one through setInputs; both paths turn the parsed fields
 * into the bar's own type with fields() and leave the callback empty.
 */
#include "VornDocKit/Blocks/FilterBar/FilterBarBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

FilterBarBlockView::FilterBarBlockView(const QString& targetSelector, const std::vector<VorndocRender::NativeFilterField>& fields,
                                       QWidget* parent)
    : VornFilterBar({FilterBarBlockView::fields(fields), targetSelector, {}}, parent)
{
}

void FilterBarBlockView::setInputs(const QString& targetSelector, const std::vector<VorndocRender::NativeFilterField>& fields)
{
    // The class name is needed because the parameter, also called fields, hides the method.
    std::vector<VornFilterField> mapped = FilterBarBlockView::fields(fields);
    // Drawing the same block again stops here, so the pills and an open menu are not torn down. A
    // new target with equal fields goes on to setProps, which rebuilds but keeps the choices.
    if (mapped == props().fields && props().targetSelector == targetSelector) return;
    setProps({std::move(mapped), targetSelector, {}});
}

std::vector<VornFilterField> FilterBarBlockView::fields(const std::vector<VorndocRender::NativeFilterField>& fields)
{
    std::vector<VornFilterField> mapped;
    mapped.reserve(fields.size());
    // Order matters: the bar identifies a field, and the choice made for it, by its position in
    // this list.
    for (const auto& field : fields) mapped.push_back({field.label, field.name, field.options});
    return mapped;
}

void FilterBarBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::filterBar,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* bar = parsed.get_if<block::FilterBar>();
                      return new FilterBarBlockView(bar->targetSelector, bar->fields, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* bar = parsed.get_if<block::FilterBar>();
                      static_cast<FilterBarBlockView*>(view)->setInputs(bar->targetSelector, bar->fields);
                  }});
}

} // namespace VornDocKit
