#pragma once
// The `::style` block as a document draws it: the parsed key and value lines handed to the card as they
// came, nothing trimmed or dropped here; it wires no action.
#include "VornDocKit/Blocks/Style/VornStyle.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class StyleBlockView : public VornStyle {
    Q_OBJECT
public:
    explicit StyleBlockView(Props props, QWidget* parent = nullptr) : VornStyle(std::move(props), parent) {}

    static QList<VornStyleProperty> mapped(const std::vector<VorndocRender::NativeStyleProperty>& properties);
    static Props propsFrom(const VorndocRender::block::Style& payload) { return {mapped(payload.properties)}; }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
