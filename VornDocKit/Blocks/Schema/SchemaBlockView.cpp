/*
 * Converts a parsed schema payload into the card's props and registers that conversion for the
 * block type; propsFrom takes the name as it is and maps the fields one by one, in order.
 */
#include "VornDocKit/Blocks/Schema/SchemaBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

// The constraint words are copied as a range, with text and order unchanged.
VornModelField SchemaBlockView::field(const VorndocRender::NativeModelField& field)
{
    return {field.name, field.fieldType, QList<QString>(field.constraints.begin(), field.constraints.end())};
}

QList<VornModelField> SchemaBlockView::fields(const std::vector<VorndocRender::NativeModelField>& fields)
{
    QList<VornModelField> mapped;
    mapped.reserve(qsizetype(fields.size()));
    for (const auto& f : fields) mapped << field(f);
    return mapped;
}

SchemaBlockView::Props SchemaBlockView::propsFrom(const block::Schema& payload) { return {payload.name, fields(payload.fields)}; }

void SchemaBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<block::Schema, SchemaBlockView>(registry, &SchemaBlockView::propsFrom);
}

} // namespace VornDocKit
