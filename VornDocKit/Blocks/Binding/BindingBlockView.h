#pragma once
// The `::binding` block as a document draws it: source, target and each parsed event copied unchanged
// (the card trims them when it resolves).
#include "VornDocKit/Blocks/Binding/VornBinding.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class BindingBlockView : public VornBinding {
    Q_OBJECT
public:
    explicit BindingBlockView(Props props, QWidget* parent = nullptr) : VornBinding(std::move(props), parent) {}

    static VornBindingEvent event(const VorndocRender::NativeBindingEvent& native);
    static QList<VornBindingEvent> events(const std::vector<VorndocRender::NativeBindingEvent>& native);
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
