#pragma once
// The `::post-grid` block as a document draws it: head and posts handed over as written, each post's
// href classified by the kit's one link rule into a pressable flag, a spoken hint and a press.
#include "VornDocKit/Blocks/PostGrid/VornPostGrid.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class PostGridBlockView : public VornPostGrid {
    Q_OBJECT
public:
    explicit PostGridBlockView(const VorndocRender::block::PostGrid& grid, QWidget* parent = nullptr);

    // The link rule finds somewhere to go: a route, or a web or mail address.
    static bool isLink(const QString& href);
    static std::vector<VornPostItem> postItems(const std::vector<VorndocRender::NativePostItem>& items);
    static Props propsOf(const VorndocRender::block::PostGrid& grid);

    void setInputs(const VorndocRender::block::PostGrid& grid);
    static void registerIn(BlockRegistry& registry);

private:
    VorndocRender::block::PostGrid native_;
};

} // namespace VornDocKit
