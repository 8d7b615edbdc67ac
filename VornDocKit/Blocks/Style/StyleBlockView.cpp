/*
 * Adapts the parsed style block to the card: propsFrom is registered for the block's payload type
 * and uses mapped to carry over each key and value in order, repeats included.
 */
#include "VornDocKit/Blocks/Style/StyleBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

QList<VornStyleProperty> StyleBlockView::mapped(const std::vector<VorndocRender::NativeStyleProperty>& properties)
{
    QList<VornStyleProperty> list;
    list.reserve(qsizetype(properties.size()));
    for (const auto& property : properties) list.append({property.key, property.value});
    return list;
}

void StyleBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Style, StyleBlockView>(registry, &StyleBlockView::propsFrom);
}

} // namespace VornDocKit
