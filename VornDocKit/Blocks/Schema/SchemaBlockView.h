#pragma once
// The `::schema` block as a document draws it: the parsed name and fields handed to the card, each
// field as the view layer's own record (name, type, words; what a model computes is not the card's).
#include "VornDocKit/Blocks/Schema/VornSchema.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class SchemaBlockView : public QWidget {
    Q_OBJECT
public:
    explicit SchemaBlockView(VornSchema::Props props, QWidget* parent = nullptr);

    static VornModelField field(const VorndocRender::NativeModelField& field);
    static QList<VornModelField> fields(const std::vector<VorndocRender::NativeModelField>& fields);
    static VornSchema::Props props(const VorndocRender::block::Schema& payload);

    void setInputs(VornSchema::Props props) { card_->setProps(std::move(props)); }
    VornSchema* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornSchema* card_;
};

} // namespace VornDocKit
