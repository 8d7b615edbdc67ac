/*
 * Converts a parsed features block into the grid's props and registers two callbacks, one building
 * a view and one updating it. Both go through `propsOf`, so a new view and a reused one show the
 * same content for the same block.
 */
#include "VornDocKit/Blocks/Features/FeaturesBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

FeaturesBlockView::FeaturesBlockView(const block::Features& features, QWidget* parent) : VornFeatures(propsOf(features), parent) {}

QList<VornFeatureCard> FeaturesBlockView::cards(const std::vector<VorndocRender::NativeFeatureCard>& cards)
{
    QList<VornFeatureCard> made;
    made.reserve(static_cast<qsizetype>(cards.size()));
    for (const auto& card : cards) made << VornFeatureCard{card.icon, card.title, card.body};
    return made;
}

std::optional<VornPerClassColumns> FeaturesBlockView::columns(const std::optional<VorndocRender::NativePerClassU32>& cols)
{
    return VornPerClassColumns::from(cols);
}

VornFeatures::Props FeaturesBlockView::propsOf(const block::Features& features)
{
    return {cards(features.cards), columns(features.cols)};
}

void FeaturesBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(block::Features::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // The result of `get_if` is dereferenced at once, so the record has to hold
                      // the case registered here.
                      return new FeaturesBlockView(*parsed.get_if<block::Features>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast relies on the view having come from the builder above. Equal
                      // props end in `setProps` without a new layout.
                      static_cast<FeaturesBlockView*>(view)->setProps(propsOf(*parsed.get_if<block::Features>()));
                  }});
}

} // namespace VornDocKit
