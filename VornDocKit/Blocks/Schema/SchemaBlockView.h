#pragma once
// The `::schema` block as a document draws it: the parsed name and fields handed to the card, each
// field as the view layer's own record (name, type, words; what a model computes is not the card's).
#include "VornDocKit/Blocks/Schema/VornSchema.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class SchemaBlockView : public VornSchema {
    Q_OBJECT
public:
    explicit SchemaBlockView(Props props, QWidget* parent = nullptr) : VornSchema(std::move(props), parent) {}

    static VornModelField field(const VorndocRender::NativeModelField& field);
    static QList<VornModelField> fields(const std::vector<VorndocRender::NativeModelField>& fields);
    static Props propsFrom(const VorndocRender::block::Schema& payload);

    // The adapter is its card.
    VornSchema* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
