#include "VornDocKit/Blocks/Schema/SchemaBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

namespace block = VorndocRender::block;

SchemaBlockView::SchemaBlockView(VornSchema::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornSchema(std::move(props), this);
    layout->addWidget(card_);
}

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

VornSchema::Props SchemaBlockView::props(const block::Schema& payload) { return {payload.name, fields(payload.fields)}; }

void SchemaBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Schema, SchemaBlockView>(registry, &SchemaBlockView::props);
}

} // namespace VornDocKit
