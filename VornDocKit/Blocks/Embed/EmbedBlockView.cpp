#include "VornDocKit/Blocks/Embed/EmbedBlockView.h"

#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

EmbedBlockView::EmbedBlockView(const block::Embed& embed, QWidget* parent) : VornEmbed(propsOf(embed), parent), native_(embed)
{
    setAccessibleDescription(VornDocHrefActivation::hint(embed.src));
}

void EmbedBlockView::setInputs(const block::Embed& embed)
{
    if (embed == native_) return;
    native_ = embed;
    setProps(propsOf(embed));
    setAccessibleDescription(VornDocHrefActivation::hint(embed.src));
}

VornEmbed::Props EmbedBlockView::propsOf(const block::Embed& embed)
{
    // Open performs the source through the link rule: a route navigates, a web or mail address opens,
    // anything else (a media reference, a relative path, a script) does nothing.
    return {embed.src, embed.title, embed.embedType, [src = embed.src] { VornDocHrefActivation::activate(src); }};
}

void EmbedBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(block::Embed::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new EmbedBlockView(*parsed.get_if<block::Embed>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<EmbedBlockView*>(view)->setInputs(*parsed.get_if<block::Embed>());
                  }});
}

} // namespace VornDocKit
