#pragma once
// The `::page` block as a document draws it: its children through the dispatcher, at the page's own depth
// (a page is no nesting level), arranged by the page.
#include "VornDocKit/Blocks/Page/VornPage.h"
#include "VornDocKit/Renderer/BlockChildList.h"

namespace VornDocKit {

class PageBlockView : public VornPage {
    Q_OBJECT
public:
    PageBlockView(const VorndocRender::block::Page& page, const VornDocEnvironment& environment,
                  const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::Page& page, const VornDocEnvironment& environment);

    static void registerIn(BlockRegistry& registry);

private:
    BlockChildList list_;
};

} // namespace VornDocKit
