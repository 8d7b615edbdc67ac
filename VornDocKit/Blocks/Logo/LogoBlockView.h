#pragma once
// The `::logo` block as a document draws it: source, alt and size handed to the mark unchanged.
#include "VornDocKit/Blocks/Logo/VornLogo.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class LogoBlockView : public VornLogo {
    Q_OBJECT
public:
    explicit LogoBlockView(const VorndocRender::block::Logo& logo, QWidget* parent = nullptr);
    static Props propsOf(const VorndocRender::block::Logo& logo) { return {logo.src, logo.alt, logo.size}; }
    void setInputs(const VorndocRender::block::Logo& logo) { setProps(propsOf(logo)); }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
