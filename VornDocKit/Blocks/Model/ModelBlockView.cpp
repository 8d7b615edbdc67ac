#include "VornDocKit/Blocks/Model/ModelBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

ModelBlockView::ModelBlockView(VornModel::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornModel(std::move(props), this);
    layout->addWidget(card_);
}

VornModelField ModelBlockView::field(const VorndocRender::NativeModelField& field)
{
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
