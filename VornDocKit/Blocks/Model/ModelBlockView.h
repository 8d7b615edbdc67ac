#pragma once
// The `::model` block as a document draws it: the name as parsed and each field's name, type and
// constraints. The owner and a field's computed expression are not the card's to show.
#include "VornDocKit/Blocks/Model/VornModel.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class ModelBlockView : public VornModel {
    Q_OBJECT
public:
    explicit ModelBlockView(VornModel::Props props, QWidget* parent = nullptr);

    static VornModelField field(const VorndocRender::NativeModelField& field);
    static QList<VornModelField> fields(const std::vector<VorndocRender::NativeModelField>& fields);
    static VornModel::Props props(const VorndocRender::block::Model& payload) { return {payload.name, fields(payload.fields)}; }

    void setInputs(VornModel::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornModel* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
