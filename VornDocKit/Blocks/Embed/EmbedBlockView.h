#pragma once
// The `::embed` block as a document draws it: the typed placeholder card, whose Open follows the source
// through the kit's one link rule and whose hint says where it leads. Nothing is loaded or framed.
#include "VornDocKit/Blocks/Embed/VornEmbed.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class EmbedBlockView : public VornEmbed {
    Q_OBJECT
public:
    explicit EmbedBlockView(const VorndocRender::block::Embed& embed, QWidget* parent = nullptr);

    static Props propsOf(const VorndocRender::block::Embed& embed);
    // A re-parse that left the block as it was changes nothing drawn.
    void setInputs(const VorndocRender::block::Embed& embed);

    static void registerIn(BlockRegistry& registry);

private:
    VorndocRender::block::Embed native_;
};

} // namespace VornDocKit
