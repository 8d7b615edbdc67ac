/*
 * Registers the preset block and gives it a widget of no height that only carries the parsed
 * values.
 */
#include "VornDocKit/Blocks/Preset/PresetBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

PresetBlockView::PresetBlockView(block::Preset preset, QWidget* parent) : QWidget(parent), preset_(std::move(preset))
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(0);
}

void PresetBlockView::registerIn(BlockRegistry& registry)
{
    // The first function builds a view and the second puts new values into an existing one. Both
    // dereference get_if, so the block passed in must hold a Preset.
    registry.add(NativeBlock::Case::preset,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new PresetBlockView(*parsed.get_if<block::Preset>(), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<PresetBlockView*>(view)->setPreset(*parsed.get_if<block::Preset>());
                  }});
}

} // namespace VornDocKit
