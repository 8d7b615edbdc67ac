#pragma once
// The `::cta` block as a document draws it: the pill with its label, filled when primary, the outward
// mark, the link rule's hint, and a press that performs the href through the kit's one link rule.
#include "VornDocKit/Blocks/Cta/VornCta.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class CtaBlockView : public VornCta {
    Q_OBJECT
public:
    explicit CtaBlockView(const VorndocRender::block::Cta& cta, QWidget* parent = nullptr);

    static VornDocHrefActivation activation(const QString& href) { return VornDocHrefActivation::verb(href); }
    static QString hint(const QString& href) { return VornDocHrefActivation::hint(href); }
    static Props propsOf(const VorndocRender::block::Cta& cta);
    // A re-parse that left the block as it was changes nothing drawn.
    void setInputs(const VorndocRender::block::Cta& cta);

    static void registerIn(BlockRegistry& registry);

private:
    VorndocRender::block::Cta native_;
};

} // namespace VornDocKit
