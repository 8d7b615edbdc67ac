/*
 * Maps a parsed model record onto the card's own field type and registers that mapping for the
 * block, so the card itself needs no parser types.
 */
#include "VornDocKit/Blocks/Model/ModelBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

ModelBlockView::ModelBlockView(VornModel::Props props, QWidget* parent)
    : VornModel(std::move(props), parent)
{
}

VornModelField ModelBlockView::field(const VorndocRender::NativeModelField& field)
{
    // The initialisers are positional: name, type, then the constraints in their parsed order.
    return {field.name, field.fieldType, QList<QString>(field.constraints.begin(), field.constraints.end())};
}

QList<VornModelField> ModelBlockView::fields(const std::vector<VorndocRender::NativeModelField>& fields)
{
    QList<VornModelField> mapped;
    mapped.reserve(qsizetype(fields.size()));
    for (const auto& one : fields) mapped.append(field(one));
    return mapped;
}

void ModelBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Model, ModelBlockView>(registry, &ModelBlockView::props);
}

} // namespace VornDocKit
