#pragma once
// The `::subscribe` block as a document draws it: destination, placeholder and pitch handed to the card
// unchanged, with a submit callback that ignores the address, so nothing ever leaves a rendered document.
#include "VornDocKit/Blocks/Subscribe/VornSubscribe.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class SubscribeBlockView : public VornSubscribe {
    Q_OBJECT
public:
    explicit SubscribeBlockView(const VorndocRender::block::Subscribe& subscribe, QWidget* parent = nullptr);
    static Props propsOf(const VorndocRender::block::Subscribe& subscribe);
    void setInputs(const VorndocRender::block::Subscribe& subscribe) { setProps(propsOf(subscribe)); }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
